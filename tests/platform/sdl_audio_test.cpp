// OpenAL backend on OpenAL Soft's software devices: "null" for voice state, "wave" to hear the
// mixed result. Each test process opens the device once; the wave file is checked last.
#include <AL/al.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/synth.h"
#include "platform/platform_log_ids.h"
#include "platform/sdl/openal_audio.h"

namespace sdl_audio_test {

using platform::sdl::OpenAlAudio;

const std::filesystem::path kWaveFile =
    std::filesystem::temp_directory_path() /
    ("tb_openal_test_out_" + std::to_string(::getpid()) + ".wav");

// Routes OpenAL Soft to its wave writer, before the first device opens in this process.
class WaveDevice : public ::testing::Environment {
 public:
  void SetUp() override {
    const auto conf = std::filesystem::temp_directory_path() /
                      ("tb_openal_test_" + std::to_string(::getpid()) + ".conf");
    std::ofstream(conf) << "[general]\ndrivers=wave\nfrequency=44100\nchannels=mono\n"
                        << "[wave]\nfile=" << kWaveFile.string() << "\n";
    setenv("ALSOFT_CONF", conf.c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);
    conf_ = conf;
  }
  void TearDown() override { std::filesystem::remove(conf_); }

 private:
  std::filesystem::path conf_;
};
const auto* const kWave = ::testing::AddGlobalTestEnvironment(new WaveDevice);

eng::AudioPlayRequest Request(int source, const std::string& clip, float pitch, bool loop = false) {
  eng::AudioPlayRequest r;
  r.sourceId = source;
  r.clip = clip;
  r.pitch = pitch;
  r.volume = 0.8f;
  r.loop = loop;
  return r;
}

bool Load(OpenAlAudio& audio, const std::string& name, float seconds, float hz) {
  eng::SynthParams p;
  p.duration = seconds;
  p.release = 0.0f;
  p.attack = 0.0f;
  p.decay = 0.0f;
  p.sustain = 1.0f;
  p.frequency = hz;
  eng::SynthClip clip = eng::Synthesize(p);
  return audio.LoadClip(name, clip.samples.data(), clip.samples.size(), 1, clip.sampleRate);
}

TEST(OpenAlAudio, PlaysAClipAtTheRequestedPitchAndGain) {
  OpenAlAudio audio;
  if (!audio.hasDevice()) GTEST_SKIP() << "OpenAL Soft has no device here";
  ASSERT_TRUE(Load(audio, "Merge", 1.0f, 440.0f));
  EXPECT_NEAR(audio.ClipLength("Merge"), 1.0f, 1e-4f);
  audio.Play(Request(7, "Merge", 2.0f));
  auto v = audio.ClipVoice(7);
  EXPECT_TRUE(v.playing);
  EXPECT_FLOAT_EQ(v.pitch, 2.0f);
  EXPECT_FLOAT_EQ(v.gain, 0.8f);
  EXPECT_EQ(v.clip, "Merge");
  audio.SetVolume(7, 0.0f);
  EXPECT_FLOAT_EQ(audio.ClipVoice(7).gain, 0.0f);
  audio.Stop(7);
  EXPECT_FALSE(audio.ClipVoice(7).playing);

  // Pitches OpenAL cannot take are tamed, not passed on.
  audio.Play(Request(7, "Merge", -0.5f));
  EXPECT_FLOAT_EQ(audio.ClipVoice(7).pitch, 0.5f);
  audio.Play(Request(7, "Merge", 0.0f));
  EXPECT_FLOAT_EQ(audio.ClipVoice(7).pitch, 0.01f);
  audio.Play(Request(7, "Merge", std::nanf("")));
  EXPECT_FLOAT_EQ(audio.ClipVoice(7).pitch, 1.0f);
  audio.Stop(7);
}

TEST(OpenAlAudio, TheGlobalPauseHoldsVoicesAndResumesOnlyThose) {
  OpenAlAudio audio;
  if (!audio.hasDevice()) GTEST_SKIP() << "OpenAL Soft has no device here";
  ASSERT_TRUE(Load(audio, "Launch", 2.0f, 300.0f));
  audio.Play(Request(1, "Launch", 1.0f, /*loop=*/true));
  audio.Play(Request(2, "Launch", 1.0f));
  audio.Stop(2);
  audio.SetPaused(true);
  EXPECT_TRUE(audio.ClipVoice(1).paused);
  EXPECT_FALSE(audio.ClipVoice(2).paused);
  audio.Play(Request(3, "Launch", 1.0f));  // asked for during the pause: never heard
  EXPECT_FALSE(audio.ClipVoice(3).playing);
  audio.SetPaused(false);
  EXPECT_TRUE(audio.ClipVoice(1).playing);
  EXPECT_TRUE(audio.ClipVoice(1).looping);
  EXPECT_FALSE(audio.ClipVoice(2).playing) << "a stopped voice stays stopped";
  EXPECT_FALSE(audio.ClipVoice(3).playing);
  audio.Stop(1);
  EXPECT_EQ(audio.SoundingVoices(), 0);
}

TEST(OpenAlAudio, OneShotsAddVoicesAndBadClipsAreRefusedWithALogLine) {
  OpenAlAudio audio;
  if (!audio.hasDevice()) GTEST_SKIP() << "OpenAL Soft has no device here";
  ASSERT_TRUE(Load(audio, "Hit", 0.5f, 200.0f));
  auto shot = Request(4, "Hit", 1.0f);
  shot.oneShot = true;
  for (int i = 0; i < OpenAlAudio::kMaxOneShotVoices + 5; ++i) audio.Play(shot);
  EXPECT_EQ(audio.SoundingVoices(), OpenAlAudio::kMaxOneShotVoices);  // the pool is bounded
  audio.Stop(4);
  EXPECT_EQ(audio.SoundingVoices(), 0);

  audio.Play(Request(5, "Nope", 1.0f));
  EXPECT_TRUE(eng::Log::Contains(platform::SoundDeviceLog::ClipNotLoaded));
  EXPECT_FALSE(audio.ClipVoice(5).playing);
  float pcm[4] = {0, 0, 0, 0};
  EXPECT_FALSE(audio.LoadClip("x", pcm, 4, 3, 44100));
  EXPECT_FALSE(audio.LoadClip("x", nullptr, 4, 1, 44100));
  EXPECT_FALSE(audio.LoadClip("x", pcm, 4, 1, 0));
  EXPECT_EQ(audio.ClipLength("x"), 0.0f);

  // Replacing a clip that is playing is safe and takes effect.
  audio.Play(Request(6, "Hit", 1.0f));
  ASSERT_TRUE(Load(audio, "Hit", 0.25f, 200.0f));
  EXPECT_NEAR(audio.ClipLength("Hit"), 0.25f, 1e-4f);
  audio.Play(Request(6, "Hit", 1.0f));
  EXPECT_TRUE(audio.ClipVoice(6).playing);
  audio.Stop(6);
}

TEST(OpenAlAudio, DrivesTheEnginesAudioSourcesAsTheirBackend) {
  eng::Engine engine;
  auto& sys = engine.Sys<eng::Audio>();
  auto* audio = static_cast<OpenAlAudio*>(&sys.SetBackend(std::make_unique<OpenAlAudio>()));
  if (!audio->hasDevice()) GTEST_SKIP() << "OpenAL Soft has no device here";
  ASSERT_TRUE(Load(*audio, "Zap", 0.5f, 600.0f));
  auto* src = engine.CreateObject("zap")->AddComponent<eng::AudioSource>();
  src->clip = "Zap";
  src->pitch = 1.5f;
  src->Play();
  EXPECT_TRUE(src->isPlaying());
  auto v = audio->ClipVoice(src->sourceId());
  EXPECT_TRUE(v.playing);
  EXPECT_FLOAT_EQ(v.pitch, 1.5f);
  eng::AudioListener::SetPause(true);
  EXPECT_TRUE(audio->ClipVoice(src->sourceId()).paused);
  eng::AudioListener::SetPause(false);
  EXPECT_TRUE(audio->ClipVoice(src->sourceId()).playing);
  src->Stop();
  EXPECT_FALSE(audio->ClipVoice(src->sourceId()).playing);
}

// Zero crossings per second of a stretch of samples: twice the frequency of a pure tone.
double CrossingsPerSecond(const std::vector<float>& s, std::size_t from, std::size_t to, int rate) {
  int n = 0;
  for (std::size_t i = from + 1; i < to; ++i) n += (s[i - 1] < 0.0f) != (s[i] < 0.0f) ? 1 : 0;
  return n * static_cast<double>(rate) / static_cast<double>(to - from);
}

// Last, because it reads the wave file the device writes while the process runs.
TEST(OpenAlAudioWave, ATwoTimesPitchIsHeardAnOctaveUpForHalfAsLong) {
  std::vector<float> out;
  {
    OpenAlAudio audio;
    if (!audio.hasDevice()) GTEST_SKIP() << "OpenAL Soft has no device here";
    ASSERT_TRUE(Load(audio, "Tone", 0.4f, 500.0f));
    audio.Play(Request(9, "Tone", 2.0f));
    // The wave device writes in real time; 0.2 s of sound needs a little longer than that.
    for (int i = 0; i < 100 && audio.ClipVoice(9).playing; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(audio.ClipVoice(9).playing);
  }
  // The device is closed with the last backend, which finishes the file.
  std::ifstream in(kWaveFile, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  ASSERT_GT(bytes.size(), 100u) << "no wave output at " << kWaveFile;
  // Find the "data" chunk; the writer uses 32-bit float or 16-bit samples.
  std::size_t pos = 12;
  std::uint16_t format = 0, bits = 0;
  std::size_t dataAt = 0, dataLen = 0;
  while (pos + 8 <= bytes.size()) {
    std::string id(&bytes[pos], 4);
    std::uint32_t len;
    std::memcpy(&len, &bytes[pos + 4], 4);
    if (id == "fmt ") {
      std::memcpy(&format, &bytes[pos + 8], 2);
      std::memcpy(&bits, &bytes[pos + 22], 2);
    } else if (id == "data") {
      dataAt = pos + 8;
      dataLen = std::min<std::size_t>(len, bytes.size() - dataAt);
      break;
    }
    pos += 8 + len;
  }
  ASSERT_GT(dataLen, 0u);
  for (std::size_t i = dataAt; i + bits / 8 <= dataAt + dataLen; i += bits / 8) {
    if (bits == 32) {
      float f;
      std::memcpy(&f, &bytes[i], 4);
      out.push_back(f);
    } else if (bits == 16) {
      std::int16_t v;
      std::memcpy(&v, &bytes[i], 2);
      out.push_back(v / 32768.0f);
    }
  }
  ASSERT_FALSE(out.empty()) << "format " << format << ", " << bits << " bits";
  // The sounding part: from the first to the last clearly audible sample.
  std::size_t first = 0, last = 0;
  for (std::size_t i = 0; i < out.size(); ++i)
    if (std::fabs(out[i]) > 0.05f) {
      if (!first) first = i;
      last = i;
    }
  ASSERT_GT(last, first);
  const double seconds = static_cast<double>(last - first) / 44100.0;
  EXPECT_NEAR(seconds, 0.2, 0.02);
  EXPECT_NEAR(CrossingsPerSecond(out, first, last, 44100) / 2.0, 1000.0, 30.0);
  std::filesystem::remove(kWaveFile);
}

}  // namespace
