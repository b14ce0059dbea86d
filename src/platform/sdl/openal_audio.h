// OpenAlAudio: the engine's AudioBackend on an OpenAL Soft device.
//
// One AL source per engine AudioSource carries its clip (a new Play replaces what it played);
// one-shots take voices from a small shared pool (the oldest is reused when all are busy). Gain
// and pitch are per voice; pitch is |pitch|, at least 0.01. The global pause pauses every
// playing voice where it stands and resumes exactly those; a play asked for during the pause is
// never heard, as the engine promises. Clips arrive as float PCM through LoadClip (mono or
// stereo) and are kept as 16-bit AL buffers; loading a name again replaces the clip.
//
// The device is opened once per process and shared by every backend alive (each has its own
// voices and clips). When no device can be opened (no sound card, a headless machine) the
// backend logs one warning and stays silent, still answering ClipLength for the clips it was
// given, so sources time out as they would with sound. Unknown clips warn once per name.
// Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/audio.h"

namespace platform::sdl {

// What a voice is doing, read back from OpenAL (for tests and diagnostics).
struct OpenAlVoiceState {
  bool exists = false;
  bool playing = false;
  bool paused = false;
  bool looping = false;
  float gain = 0.0f;
  float pitch = 0.0f;
  std::string clip;
};

class OpenAlAudio final : public eng::AudioBackend {
 public:
  static constexpr int kMaxOneShotVoices = 32;
  // Clip voices beyond this are recycled from sources that have gone quiet (the engine does not
  // say when a source is destroyed).
  static constexpr int kMaxClipVoices = 128;

  OpenAlAudio();
  ~OpenAlAudio() override;
  OpenAlAudio(const OpenAlAudio&) = delete;
  OpenAlAudio& operator=(const OpenAlAudio&) = delete;

  bool hasDevice() const { return device_; }
  // The device's name, "" without one.
  static std::string DeviceName();

  bool LoadClip(const std::string& name, const float* samples, std::size_t frames, int channels,
                int sampleRate) override;
  void Play(const eng::AudioPlayRequest& request) override;
  void Stop(int sourceId) override;
  void SetVolume(int sourceId, float volume) override;
  void SetPaused(bool paused) override;
  float ClipLength(const std::string& clip) const override;

  // The voice carrying the source's clip.
  OpenAlVoiceState ClipVoice(int sourceId) const;
  // Voices playing right now (clips and one-shots), paused ones included.
  int SoundingVoices() const;

 private:
  struct Clip {
    unsigned buffer = 0;  // 0 without a device
    float length = 0.0f;
  };
  struct Voice {
    unsigned source = 0;
    int sourceId = 0;
    std::string clip;
    bool pausedByUs = false;
    std::uint64_t started = 0;
  };
  Voice* MainVoice(int sourceId, bool create);
  Voice* OneShotVoice();
  void Start(Voice& voice, const Clip& clip, const eng::AudioPlayRequest& request);

  bool device_ = false;
  bool paused_ = false;
  std::uint64_t playCounter_ = 0;
  std::map<std::string, Clip> clips_;
  std::map<int, Voice> voices_;  // by engine source id
  std::vector<Voice> oneShots_;
  std::map<std::string, bool> warnedClips_;
};

// Reads a sound set file (see eng::LoadSynthBank) and renders its clips into `backend`. A missing
// or malformed file is logged ("AUDIO: ...") and loads nothing. Returns the number of clips.
int LoadSoundBankFile(eng::AudioBackend& backend, const std::string& path);

// Makes every engine created from now on (whose backend is not set) use an OpenAlAudio, filled
// with the clips of `soundBankFile` when one is given.
void UseOpenAlAudioByDefault(const std::string& soundBankFile = "");

}  // namespace platform::sdl
