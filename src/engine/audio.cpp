/*
 * Keeps the play state of sound sources on a clock that stands still while the listener is paused,
 * and passes requests to a replaceable backend. A source first checks that it may play, then
 * builds a request, records when the sound will end and hands the request over. Whether it is
 * playing is later worked out from those end times and the clock, without asking the backend. The
 * backend is made on first use.
 */
#include "engine/audio.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/log_ids.h"

namespace eng {
namespace {

Audio::BackendFactory& DefaultFactory() {
  // Built on first call, so a factory can be set even during static initialisation of another
  // source file.
  static Audio::BackendFactory factory;
  return factory;
}

// A pitch near zero would make a clip last for ever; treat it as very slow instead.
double PlayLength(float clipLength, float pitch) {
  // A 3 s clip lasts 1.5 s at pitch 2 or -2, and 300 s at pitch 0.
  return static_cast<double>(clipLength) / std::max(0.01, std::fabs(static_cast<double>(pitch)));
}

}  // namespace

// ---------------------------------------------------------------- Audio system

AudioBackend& Audio::backend() {
  if (!backend_) {
    std::unique_ptr<AudioBackend> made;
    // With no factory, or one that returns null, `made` stays null and SetBackend installs the
    // silent backend, so the dereference below holds.
    if (DefaultFactory()) made = DefaultFactory()();
    SetBackend(std::move(made));
  }
  return *backend_;
}

AudioBackend& Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
  backend_ = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
  backend_->SetPaused(paused_);
  return *backend_;
}

void Audio::SetDefaultBackendFactory(BackendFactory factory) {
  DefaultFactory() = std::move(factory);
}

void Audio::SetPaused(bool paused) {
  // Stored before backend() runs, because that call may create the backend and SetBackend passes
  // this value on.
  paused_ = paused;
  backend().SetPaused(paused);
}

float Audio::ClipLength(const std::string& clip) {
  const float length = backend().ClipLength(clip);
  // NaN, infinite, zero and negative lengths all take the fallback, which keeps end times finite
  // and ahead of the clock.
  return std::isfinite(length) && length > 0.0f ? length : kUnknownClipLength;
}

void Audio::AfterUpdate(float /*dt*/) {
  // Sound runs on real time, not on the capped game frame time.
  if (!paused_) playbackTime_ += engine_.time().unscaledDeltaTime;
}

// ---------------------------------------------------------------- AudioListener

void AudioListener::SetPause(bool paused) {
  if (Engine* e = Engine::Current()) {
    e->Sys<Audio>().SetPaused(paused);
    return;
  }
  Log::Error(AudioLog::SetPauseWithoutEngine,
             "AUDIO: AudioListener::SetPause with no engine running; ignored");
}

bool AudioListener::IsPaused() {
  const Engine* e = Engine::Current();
  const Audio* audio = e ? e->FindSys<Audio>() : nullptr;
  return audio && audio->paused();
}

// ---------------------------------------------------------------- AudioSource

bool AudioSource::CanPlay(const std::string& what) const {
  if (!gameObject()) return false;
  if (!isActiveAndEnabled()) {
    Log::Warning(AudioLog::SourceCannotPlay,
                 "AUDIO: cannot play '" + what + "' on '" + name() +
                     "': the source is disabled or its object is inactive");
    return false;
  }
  if (what.empty()) {
    Log::Warning(AudioLog::NoClip, "AUDIO: '" + name() + "' has no clip to play");
    return false;
  }
  return true;
}

AudioPlayRequest AudioSource::Request(const std::string& clipName, float vol, Audio& audio) {
  // The id is given at the first request and then kept; Stop and SetMute read 0 as never played.
  if (run_.id == 0) run_.id = audio.NewSourceId();
  AudioPlayRequest r;
  r.sourceId = run_.id;
  r.clip = clipName;
  // Clamping alone would let NaN through, hence the finite test. A volume of 0.8 with a scale of 2
  // gives 1.6, sent as 1.
  r.volume = mute || !std::isfinite(vol) ? 0.0f : std::clamp(vol, 0.0f, 1.0f);
  r.pitch = std::isfinite(pitch) ? pitch : 1.0f;
  r.loop = loop;
  r.sourceName = name();
  r.time = engine().time().time;
  r.paused = audio.paused();
  return r;
}

void AudioSource::Play() {
  if (!CanPlay(clip)) return;
  Audio& audio = engine().Sys<Audio>();
  AudioPlayRequest r = Request(clip, volume, audio);
  run_.playing = true;
  run_.looping = r.loop;
  run_.clipEnd = audio.playbackTime() + PlayLength(audio.ClipLength(clip), r.pitch);
  audio.backend().Play(r);
}

void AudioSource::PlayOneShot(const std::string& clipName, float volumeScale) {
  if (!CanPlay(clipName)) return;
  Audio& audio = engine().Sys<Audio>();
  AudioPlayRequest r = Request(clipName, volume * volumeScale, audio);
  r.loop = false;
  r.oneShot = true;
  // One end time covers all one-shots: at clock 10, a 3 s shot and then a 1 s shot leave it at 13,
  // not 11.
  run_.shotEnd = std::max(run_.shotEnd,
                          audio.playbackTime() + PlayLength(audio.ClipLength(clipName), r.pitch));
  audio.backend().Play(r);
}

void AudioSource::Stop() {
  // Neither value is reset when a sound simply runs out, so the first Stop after that still
  // reaches the backend, while a repeated one does not.
  const bool sounding = run_.playing || run_.shotEnd > 0.0;
  run_.playing = false;
  run_.shotEnd = 0.0;
  if (!sounding || run_.id == 0 || !gameObject()) return;
  if (Audio* audio = engine().FindSys<Audio>()) audio->backend().Stop(run_.id);
}

bool AudioSource::isPlaying() const {
  if (!gameObject()) return false;
  const Audio* audio = engine().FindSys<Audio>();
  if (!audio) return false;
  const double now = audio->playbackTime();
  // `playing` stays set after the clip's end, so the clock decides for a clip that does not loop.
  return (run_.playing && (run_.looping || now < run_.clipEnd)) || now < run_.shotEnd;
}

void AudioSource::SetMute(bool muted) {
  mute = muted;
  if (run_.id == 0 || !isPlaying()) return;
  if (Audio* audio = engine().FindSys<Audio>())
    audio->backend().SetVolume(run_.id, muted ? 0.0f : std::clamp(volume, 0.0f, 1.0f));
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  Stop();
}

}  // namespace eng
