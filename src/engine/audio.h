// Audio: sound sources as engine state, a global listener pause, and the backend interface.
//
// An AudioSource component plays one clip by name (`clip`, `volume`, `pitch`, `loop`, `mute`,
// `playOnAwake`) and one-shot clips on top of it. It keeps its own state — `isPlaying()` holds
// for the clip's length (the backend's ClipLength, 1 s when the backend does not know the clip)
// divided by |pitch|, or until Stop for a looping clip — so game code behaves the same with a
// real device, the headless recorder or no sound at all.
//
// The listener pause (AudioListener::SetPause) is global to the engine: while paused nothing is
// heard and playing sources hold their place, resuming when the pause ends (sound switched off and
// on again). A play requested during the pause is never heard — it does not burst out when the
// pause ends — but the source counts it as playing like any held source, so its isPlaying runs
// out only after the pause. The pause is state that survives until changed.
//
// The backend receives every request: AudioBackend is the interface a device backend implements
// (the OpenAL one on the desktop; platform/headless/headless_audio.h records plays for tests and
// the automation driver). The engine cannot see platform code, so an engine whose backend was
// not set uses the process-wide default factory (Audio::SetDefaultBackendFactory) or, with none,
// a silent backend that plays nothing. Backends must not call back into the engine.
//
// Field changes take effect at the next Play, except SetMute, which also reaches a playing
// source. A disabled source, or one on an inactive object, does not play (a warning says so);
// disabling it stops it. Main thread only.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "engine/engine.h"

namespace eng {

struct AudioPlayRequest {
  int sourceId = 0;     // stable per source; a new Play replaces the source's clip
  std::string clip;     // clip name
  float volume = 1.0f;  // what is to be heard: source volume × one-shot scale, 0 when muted
  float pitch = 1.0f;   // playback rate
  bool loop = false;
  bool oneShot = false;    // an extra voice on the source; does not replace its clip
  std::string sourceName;  // name of the source's object, for records and diagnostics
  double time = 0.0;       // engine game time of the request
  bool paused = false;     // the listener is paused: this voice is not to be heard, ever
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Optional: hands over PCM data for a clip (interleaved floats in -1..1). False if unsupported.
  virtual bool LoadClip(const std::string& /*name*/, const float* /*samples*/,
                        std::size_t /*frames*/, int /*channels*/, int /*sampleRate*/) {
    return false;
  }
  virtual void Play(const AudioPlayRequest& request) = 0;
  // Stops every voice of the source.
  virtual void Stop(int sourceId) = 0;
  // Changes the volume of the source's voices (mute toggled while playing).
  virtual void SetVolume(int /*sourceId*/, float /*volume*/) {}
  // Global pause: held voices keep their place.
  virtual void SetPaused(bool paused) = 0;
  // Length of a clip at pitch 1, in seconds; 0 or less when unknown.
  virtual float ClipLength(const std::string& clip) const = 0;
};

// Plays nothing; the fallback backend.
class SilentAudioBackend final : public AudioBackend {
 public:
  void Play(const AudioPlayRequest&) override {}
  void Stop(int) override {}
  void SetPaused(bool) override {}
  float ClipLength(const std::string&) const override { return 0.0f; }
};

class Audio final : public System {
 public:
  static constexpr float kUnknownClipLength = 1.0f;
  using BackendFactory = std::function<std::unique_ptr<AudioBackend>()>;

  explicit Audio(Engine& engine) : System(engine) {}
  SystemOrder order() const override { return SystemOrder::Audio; }

  // The backend in use (made from the default factory on first use when none was set).
  AudioBackend& backend();
  // Installs `backend` (null: the silent one) and tells it the current pause; returns it.
  AudioBackend& SetBackend(std::unique_ptr<AudioBackend> backend);
  template <class B>
  B* backendAs() {
    return dynamic_cast<B*>(&backend());
  }
  // Backend used by engines that were given none (process-wide; empty: silent).
  static void SetDefaultBackendFactory(BackendFactory factory);

  void SetPaused(bool paused);
  bool paused() const { return paused_; }
  // Seconds of unpaused listening since the engine started: the clock source end times use.
  double playbackTime() const { return playbackTime_; }
  // The backend's clip length, or kUnknownClipLength.
  float ClipLength(const std::string& clip);
  int NewSourceId() { return ++lastSourceId_; }

  void AfterUpdate(float dt) override;

 private:
  std::unique_ptr<AudioBackend> backend_;
  bool paused_ = false;
  double playbackTime_ = 0.0;
  int lastSourceId_ = 0;
};

// The global listener of Engine::Current().
class AudioListener {
 public:
  static void SetPause(bool paused);
  static bool IsPaused();
};

class AudioSource : public Cloneable<AudioSource> {
 public:
  std::string clip;
  float volume = 1.0f;  // 0..1
  float pitch = 1.0f;
  bool loop = false;
  bool playOnAwake = false;  // plays whenever the source becomes enabled
  bool mute = false;

  // Starts `clip` from the beginning (restarts it when playing).
  void Play();
  // Stops the clip and every one-shot of this source.
  void Stop();
  // Plays `clipName` once on top of whatever plays, at volume × volumeScale.
  void PlayOneShot(const std::string& clipName, float volumeScale = 1.0f);
  bool isPlaying() const;
  void SetMute(bool muted);
  // Backend id of this source (0 until it first plays).
  int sourceId() const { return run_.id; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  // Per-instance playing state; a clone starts silent with an id of its own.
  struct Runtime {
    int id = 0;
    bool playing = false;  // the clip (not a one-shot) was started and not stopped
    bool looping = false;  // `loop` as it was at Play
    double clipEnd = 0.0;  // on the Audio playback clock
    double shotEnd = 0.0;
    Runtime() = default;
    Runtime(const Runtime&) {}
    Runtime& operator=(const Runtime&) { return *this; }
  };
  bool CanPlay(const std::string& what) const;
  AudioPlayRequest Request(const std::string& clipName, float vol, Audio& audio);

  Runtime run_;
};

}  // namespace eng
