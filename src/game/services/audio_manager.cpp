/*
 * Gives each listed sound its own audio source and plays sounds by name on those sources. The list
 * must be filled before Awake, which creates the sources that Play needs. Muting acts on the
 * global listener and is brought in line with the player's setting when DATA_LOADED arrives.
 */
#include "game/services/audio_manager.h"

#include "engine/log.h"
#include "game/core/event_manager.h"
#include "game/core/game_controller.h"
#include "game/services/services_log_ids.h"

namespace game {

bool Read(const eng::JsonReader& r, Sound& out) {
  r.Field("name", out.name);
  r.Field("clip", out.clip);
  r.Field("volume", out.volume);
  r.Field("volumeVariance", out.volumeVariance);
  r.Field("pitch", out.pitch);
  r.Field("pitchVariance", out.pitchVariance);
  r.Field("loop", out.loop);
  r.Field("mixerGroup", out.mixerGroup);
  // A sound without a clip uses its name as the clip, so an entry with only the name "hit" plays
  // the clip "hit".
  if (out.clip.empty()) out.clip = out.name;
  return true;
}

bool Read(const eng::JsonReader& r, SoundBank& out) {
  r.Field("sounds", out.sounds);
  return true;
}

void AudioManager::Awake() {
  Singleton<AudioManager>::Awake();
  EventManager::StartListening(GameEvent::DATA_LOADED, Listener(this, &AudioManager::OnDataLoaded));
  for (Sound& s : sounds) {
    s.source = gameObject()->AddComponent<eng::AudioSource>();
    s.source->clip = s.clip;
    s.source->loop = s.loop;
  }
}

void AudioManager::OnDestroy() {
  EventManager::StopListening(GameEvent::DATA_LOADED, Listener(this, &AudioManager::OnDataLoaded));
  Singleton<AudioManager>::OnDestroy();
}

// Without a game controller the sound is left on.
void AudioManager::OnDataLoaded(const EventArgs*) {
  GameController* gc = GameController::Instance();
  SwitchMute(gc && !gc->IsSoundEnabled);
}

void AudioManager::Play(const std::string& sound, float pitch) {
  Sound* found = nullptr;
  for (Sound& s : sounds)
    if (s.name == sound) {
      found = &s;
      break;
    }
  // A sound added after Awake has no source and is reported the same way as an unknown name.
  if (!found || !found->source) {
    eng::Log::Warning(GameSoundsLog::SoundNotFound, "Sound: " + sound + " not found!");
    return;
  }
  eng::Random& rnd = engine().random();
  // The variance is the full width of the spread: volume 0.75 with variance 0.1 gives a factor
  // from 0.95 to 1.05, so about 0.71 to 0.79.
  const float r = rnd.Range(-found->volumeVariance / 2.0f, found->volumeVariance / 2.0f);
  found->source->volume = found->volume * (1.0f + r);
  if (pitch == 0.0f) {
    const float rp = rnd.Range(-found->pitchVariance / 2.0f, found->pitchVariance / 2.0f);
    found->source->pitch = found->pitch * (1.0f + rp);
  } else {
    found->source->pitch = pitch;
  }
  found->source->Play();
}

void AudioManager::SwitchMute(bool mute) { eng::AudioListener::SetPause(mute); }

}  // namespace game
