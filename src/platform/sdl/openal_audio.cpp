/*
 * Plays the engine's sounds on OpenAL sources. Float samples become 16-bit buffers kept by clip
 * name; a play request is looked up by that name, given a voice (one per source id, or one from
 * the one-shot pool) and started on it with fresh gain, pitch and looping. Backends share one
 * counted device and context, so a source or buffer may only be touched while device_ is true.
 * Without a device, clips still keep their length. The last functions fill a backend from a JSON
 * sound set and install it as the engine's default.
 */
#include "platform/sdl/openal_audio.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/log.h"
#include "engine/synth.h"
#include "platform/platform_log_ids.h"

namespace platform::sdl {
namespace {

// The process's one device and context, shared by every backend alive.
struct SharedDevice {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  // Counts only the backends that got the device, so a failed opening leaves it at 0 and the next
  // backend tries again. Two backends take it 0, 1, 2; the device closes when the second release
  // brings it back to 0.
  int users = 0;
  bool warned = false;
};

SharedDevice& Shared() {
  static SharedDevice shared;
  return shared;
}

bool Acquire() {
  SharedDevice& s = Shared();
  if (s.users > 0) {
    ++s.users;
    return s.context != nullptr;
  }
  s.device = alcOpenDevice(nullptr);
  if (s.device) {
    s.context = alcCreateContext(s.device, nullptr);
    if (!s.context || !alcMakeContextCurrent(s.context)) {
      if (s.context) alcDestroyContext(s.context);
      alcCloseDevice(s.device);
      s.context = nullptr;
      s.device = nullptr;
    }
  }
  if (!s.context) {
    // One warning per process: every engine of a test run would repeat it otherwise.
    if (!s.warned)
      eng::Log::Warning(SoundDeviceLog::NoSoundDevice,
                        "AUDIO: no sound device could be opened; playing silently");
    s.warned = true;
    return false;
  }
  ++s.users;
  const char* name = alcGetString(s.device, ALC_DEVICE_SPECIFIER);
  eng::Log::Info(SoundDeviceLog::DeviceOpened,
                 std::string("AUDIO: OpenAL device \"") + (name ? name : "?") + "\"");
  return true;
}

void Release() {
  SharedDevice& s = Shared();
  if (s.users == 0 || --s.users > 0) return;
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(s.context);
  alcCloseDevice(s.device);
  s.context = nullptr;
  s.device = nullptr;
}

// OpenAL takes only positive pitches, so -2 plays as 2 and 0 as 0.01; NaN or infinity falls back
// to normal speed.
float SafePitch(float pitch) {
  if (!std::isfinite(pitch)) return 1.0f;
  return std::clamp(std::fabs(pitch), 0.01f, 16.0f);
}

float SafeGain(float gain) {
  return std::isfinite(gain) ? std::clamp(gain, 0.0f, 4.0f) : 0.0f;
}

// A paused voice counts as sounding, so its source is not handed to another sound. The preset
// state makes a failed query read as quiet.
bool Sounding(ALuint source) {
  ALint state = AL_STOPPED;
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING || state == AL_PAUSED;
}

}  // namespace

OpenAlAudio::OpenAlAudio() : device_(Acquire()) {}

OpenAlAudio::~OpenAlAudio() {
  // Sources go first, since a buffer attached to one cannot be deleted, and the device last, since
  // they all depend on it. A backend without the device holds no count in it and so must not
  // release it.
  if (device_) {
    for (auto& [id, v] : voices_) {
      alSourceStop(v.source);
      alDeleteSources(1, &v.source);
    }
    for (Voice& v : oneShots_) {
      alSourceStop(v.source);
      alDeleteSources(1, &v.source);
    }
    for (auto& [name, c] : clips_)
      if (c.buffer) alDeleteBuffers(1, &c.buffer);
    Release();
  }
}

std::string OpenAlAudio::DeviceName() {
  const SharedDevice& s = Shared();
  if (!s.device) return {};
  const char* name = alcGetString(s.device, ALC_DEVICE_SPECIFIER);
  return name ? name : "";
}

bool OpenAlAudio::LoadClip(const std::string& name, const float* samples, std::size_t frames,
                           int channels, int sampleRate) {
  if (name.empty() || !samples || frames == 0 || (channels != 1 && channels != 2) ||
      sampleRate < 1000 || sampleRate > 192000) {
    eng::Log::Error(SoundDeviceLog::ClipRefused,
                    "AUDIO: clip \"" + name + "\" refused: " + std::to_string(frames) +
                        " frames, " + std::to_string(channels) + " channels at " +
                        std::to_string(sampleRate) + " Hz");
    return false;
  }
  Clip clip;
  // Frames, not samples, give the length: 22050 stereo frames at 44100 Hz last 0.5 s although they
  // hold 44100 samples.
  clip.length = static_cast<float>(frames) / static_cast<float>(sampleRate);
  if (device_) {
    const std::size_t count = frames * static_cast<std::size_t>(channels);
    std::vector<std::int16_t> pcm(count);
    for (std::size_t i = 0; i < count; ++i) {
      float s = std::isfinite(samples[i]) ? std::clamp(samples[i], -1.0f, 1.0f) : 0.0f;
      // Scaling by 32767 rather than 32768 keeps a full-scale 1.0 inside 16 bits; 0.5 becomes
      // 16384 after rounding 16383.5.
      pcm[i] = static_cast<std::int16_t>(std::lround(s * 32767.0f));
    }
    // Reading the error clears it, so the check below sees only what the next two calls caused.
    alGetError();
    alGenBuffers(1, &clip.buffer);
    alBufferData(clip.buffer, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, pcm.data(),
                 static_cast<ALsizei>(count * sizeof(std::int16_t)), sampleRate);
    if (alGetError() != AL_NO_ERROR) {
      eng::Log::Error(SoundDeviceLog::ClipDataRefused,
                      "AUDIO: OpenAL refused the data of clip \"" + name + "\"");
      if (clip.buffer) alDeleteBuffers(1, &clip.buffer);
      return false;
    }
  }
  if (auto old = clips_.find(name); old != clips_.end()) {
    // A buffer still attached to a source cannot be deleted: let go of it everywhere first.
    auto detach = [&](Voice& v) {
      if (v.clip != name) return;
      alSourceStop(v.source);
      alSourcei(v.source, AL_BUFFER, 0);
      v.clip.clear();
    };
    if (device_) {
      for (auto& [id, v] : voices_) detach(v);
      for (Voice& v : oneShots_) detach(v);
      if (old->second.buffer) alDeleteBuffers(1, &old->second.buffer);
    }
    clips_.erase(old);
  }
  clips_[name] = clip;
  warnedClips_.erase(name);
  return true;
}

// Finds the source's own voice, and with `create` makes one if it has none. Callers that only stop
// or adjust pass false, so they never use up an OpenAL source. The pointer stays valid until that
// voice is erased, as map entries do not move.
OpenAlAudio::Voice* OpenAlAudio::MainVoice(int sourceId, bool create) {
  if (auto it = voices_.find(sourceId); it != voices_.end()) return &it->second;
  if (!create || !device_) return nullptr;
  if (static_cast<int>(voices_.size()) >= kMaxClipVoices) {
    auto quiet = voices_.end();
    // Among voices gone quiet the smallest start number wins: with 7, 3 and 12 quiet, 3 is taken.
    // If all are sounding, a new source is made past the limit rather than cutting one off.
    for (auto it = voices_.begin(); it != voices_.end(); ++it)
      if (!Sounding(it->second.source) &&
          (quiet == voices_.end() || it->second.started < quiet->second.started))
        quiet = it;
    if (quiet != voices_.end()) {
      Voice v = quiet->second;
      voices_.erase(quiet);
      alSourcei(v.source, AL_BUFFER, 0);
      v.sourceId = sourceId;
      v.clip.clear();
      return &voices_.emplace(sourceId, v).first->second;
    }
  }
  Voice v;
  v.sourceId = sourceId;
  alGetError();
  alGenSources(1, &v.source);
  if (alGetError() != AL_NO_ERROR) {
    eng::Log::Error(SoundDeviceLog::OutOfSources, "AUDIO: out of OpenAL sources");
    return nullptr;
  }
  return &voices_.emplace(sourceId, v).first->second;
}

// Takes a quiet voice, else grows the pool, else cuts off the one started longest ago, which also
// covers a source that could not be made. Use the pointer at once: a later push_back may move the
// voices.
OpenAlAudio::Voice* OpenAlAudio::OneShotVoice() {
  for (Voice& v : oneShots_)
    if (!Sounding(v.source)) return &v;
  if (static_cast<int>(oneShots_.size()) < kMaxOneShotVoices) {
    Voice v;
    alGetError();
    alGenSources(1, &v.source);
    if (alGetError() == AL_NO_ERROR) {
      oneShots_.push_back(v);
      return &oneShots_.back();
    }
  }
  if (oneShots_.empty()) return nullptr;
  return &*std::min_element(oneShots_.begin(), oneShots_.end(),
                            [](const Voice& a, const Voice& b) { return a.started < b.started; });
}

void OpenAlAudio::Start(Voice& v, const Clip& clip, const eng::AudioPlayRequest& r) {
  // OpenAL refuses a new buffer on a playing or paused source, so the stop comes first.
  alSourceStop(v.source);
  alSourcei(v.source, AL_BUFFER, static_cast<ALint>(clip.buffer));
  alSourcef(v.source, AL_GAIN, SafeGain(r.volume));
  alSourcef(v.source, AL_PITCH, SafePitch(r.pitch));
  alSourcei(v.source, AL_LOOPING, r.loop && !r.oneShot ? AL_TRUE : AL_FALSE);
  // Sounds of a 2D game: no distance attenuation, always at the listener.
  alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(v.source, AL_POSITION, 0.0f, 0.0f, 0.0f);
  v.clip = r.clip;
  v.sourceId = r.sourceId;
  v.pausedByUs = false;
  v.started = ++playCounter_;
  alSourcePlay(v.source);
}

void OpenAlAudio::Play(const eng::AudioPlayRequest& r) {
  if (!r.oneShot)
    if (Voice* v = MainVoice(r.sourceId, false)) {
      // The new clip replaces the old one, heard or not.
      alSourceStop(v->source);
      v->pausedByUs = false;
    }
  // The old clip is already stopped by now, so a request during a pause or for an unknown clip
  // still silences the source.
  if (r.paused || paused_) return;
  auto it = clips_.find(r.clip);
  if (it == clips_.end()) {
    if (!warnedClips_[r.clip])
      eng::Log::Warning(SoundDeviceLog::ClipNotLoaded,
                        "AUDIO: clip \"" + r.clip + "\" is not loaded; nothing played");
    warnedClips_[r.clip] = true;
    return;
  }
  // Checked after the lookup, so an unknown clip is reported on a silent machine too.
  if (!device_) return;
  Voice* v = r.oneShot ? OneShotVoice() : MainVoice(r.sourceId, true);
  if (v) Start(*v, it->second, r);
}

void OpenAlAudio::Stop(int sourceId) {
  if (!device_) return;
  if (Voice* v = MainVoice(sourceId, false)) {
    alSourceStop(v->source);
    v->pausedByUs = false;
  }
  // A pool voice keeps the id of its last request, so this reaches each one-shot the source still
  // has sounding.
  for (Voice& v : oneShots_)
    if (v.sourceId == sourceId) {
      alSourceStop(v.source);
      v.pausedByUs = false;
    }
}

void OpenAlAudio::SetVolume(int sourceId, float volume) {
  if (!device_) return;
  if (Voice* v = MainVoice(sourceId, false)) alSourcef(v->source, AL_GAIN, SafeGain(volume));
  for (Voice& v : oneShots_)
    if (v.sourceId == sourceId && Sounding(v.source))
      alSourcef(v.source, AL_GAIN, SafeGain(volume));
}

void OpenAlAudio::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  if (!device_) return;
  auto apply = [paused](Voice& v) {
    ALint state = AL_STOPPED;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    if (paused && state == AL_PLAYING) {
      alSourcePause(v.source);
      v.pausedByUs = true;
    } else if (!paused && v.pausedByUs) {
      // The state is asked again because LoadClip may have stopped the voice during the pause;
      // such a voice must not start.
      if (state == AL_PAUSED) alSourcePlay(v.source);
      v.pausedByUs = false;
    }
  };
  for (auto& [id, v] : voices_) apply(v);
  for (Voice& v : oneShots_) apply(v);
}

float OpenAlAudio::ClipLength(const std::string& clip) const {
  auto it = clips_.find(clip);
  return it == clips_.end() ? 0.0f : it->second.length;
}

OpenAlVoiceState OpenAlAudio::ClipVoice(int sourceId) const {
  OpenAlVoiceState out;
  auto it = voices_.find(sourceId);
  if (it == voices_.end() || !device_) return out;
  const ALuint src = it->second.source;
  out.exists = true;
  ALint state = AL_STOPPED, looping = AL_FALSE;
  alGetSourcei(src, AL_SOURCE_STATE, &state);
  alGetSourcei(src, AL_LOOPING, &looping);
  alGetSourcef(src, AL_GAIN, &out.gain);
  alGetSourcef(src, AL_PITCH, &out.pitch);
  out.playing = state == AL_PLAYING;
  out.paused = state == AL_PAUSED;
  out.looping = looping == AL_TRUE;
  out.clip = it->second.clip;
  return out;
}

int OpenAlAudio::SoundingVoices() const {
  if (!device_) return 0;
  int n = 0;
  for (const auto& [id, v] : voices_) n += Sounding(v.source) ? 1 : 0;
  for (const Voice& v : oneShots_) n += Sounding(v.source) ? 1 : 0;
  return n;
}

int LoadSoundBankFile(eng::AudioBackend& backend, const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    eng::Log::Warning(SoundDeviceLog::SoundSetUnreadable,
                      "AUDIO: sound set \"" + path + "\" cannot be read; no sounds");
    return 0;
  }
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions off, bad JSON comes back as a discarded value, tested next.
  const nlohmann::json bank =
      nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
  if (bank.is_discarded()) {
    eng::Log::Error(SoundDeviceLog::SoundSetNotJson,
                    "AUDIO: sound set \"" + path + "\" is not valid JSON; no sounds");
    return 0;
  }
  const int loaded = eng::LoadSynthBank(bank, backend, "AUDIO: " + path);
  eng::Log::Info(SoundDeviceLog::ClipsMade,
                 "AUDIO: " + std::to_string(loaded) + " clips made from " + path);
  return loaded;
}

void UseOpenAlAudioByDefault(const std::string& soundBankFile) {
  // The path is captured by value because the factory runs later, when the caller's string may be
  // gone; each backend made reads the file and renders its own clips.
  eng::Audio::SetDefaultBackendFactory([soundBankFile] {
    auto audio = std::make_unique<OpenAlAudio>();
    if (!soundBankFile.empty()) LoadSoundBankFile(*audio, soundBankFile);
    return audio;
  });
}

}  // namespace platform::sdl
