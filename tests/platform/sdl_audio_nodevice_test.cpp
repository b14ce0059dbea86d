// Without any sound device the OpenAL backend stays silent but still knows its clips.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/log.h"
#include "platform/platform_log_ids.h"
#include "platform/sdl/openal_audio.h"

namespace sdl_audio_nodevice_test {

TEST(OpenAlAudioWithoutDevice, WarnsOnceAndPlaysNothingButKnowsClipLengths) {
  // Set before the backend is built, since OpenAL Soft chooses its driver when it starts up; the 1
  // overwrites a value already in the environment.
  setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
  platform::sdl::OpenAlAudio audio;
  // A second backend finds no device either, yet the log count below stays at one for the two.
  platform::sdl::OpenAlAudio second;
  EXPECT_FALSE(audio.hasDevice());
  EXPECT_EQ(eng::Log::CountSince(0, platform::SoundDeviceLog::NoSoundDevice), 1);

  // 22050 mono samples at 44100 Hz last 0.5 s, the length expected below.
  std::vector<float> pcm(22050, 0.25f);
  ASSERT_TRUE(audio.LoadClip("Click", pcm.data(), pcm.size(), 1, 44100));
  EXPECT_NEAR(audio.ClipLength("Click"), 0.5f, 1e-5f);
  eng::AudioPlayRequest r;
  r.sourceId = 1;
  r.clip = "Click";
  audio.Play(r);
  audio.SetPaused(true);
  audio.SetPaused(false);
  audio.Stop(1);
  // Play left no voice behind, not even a stopped one.
  EXPECT_FALSE(audio.ClipVoice(1).exists);
  EXPECT_EQ(audio.SoundingVoices(), 0);
}

TEST(OpenAlAudioWithoutDevice, TheGamesSoundSetGivesEveryNamedClip) {
  setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
  platform::sdl::OpenAlAudio audio;
  EXPECT_EQ(platform::sdl::LoadSoundBankFile(audio, std::string(TB_RESOURCE_DIR) + "/sounds.json"),
            8);
  for (const char* name :
       {"Click", "Merge", "Release", "Launch", "Hit", "Zap", "BigExplosion", "10"})
    EXPECT_GT(audio.ClipLength(name), 0.0f) << name;

  // An unreadable file counts as zero clips and leaves a log line.
  EXPECT_EQ(platform::sdl::LoadSoundBankFile(audio, "/no/such/sounds.json"), 0);
  EXPECT_TRUE(eng::Log::Contains(platform::SoundDeviceLog::SoundSetUnreadable));
}

}  // namespace
