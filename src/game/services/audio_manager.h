// AudioManager: every sound effect of the game goes through here, by name.
//
// Each `Sound` gets one audio source on the manager's object when the manager is created; Play
// restarts that source with a little random spread of volume and (unless a pitch is asked for)
// pitch, so repeated sounds do not sound mechanical. Sound as a whole is switched on and off by
// pausing the engine's global listener. The sound list is scene data (the scene builder fills it
// from the "sounds" resource).
#pragma once

#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/json_reader.h"
#include "game/core/event_listener.h"
#include "game/core/singleton.h"

namespace game {

struct Sound {
  std::string name;
  std::string clip;  // clip name known to the audio backend
  float volume = 0.75f;
  float volumeVariance = 0.1f;
  float pitch = 1.0f;
  float pitchVariance = 0.1f;
  bool loop = false;
  std::string mixerGroup;  // per-sound group; output always goes to the manager's group
  eng::AudioSource* source = nullptr;
};
bool Read(const eng::JsonReader& r, Sound& out);

// The "sounds" resource: {"sounds":[{...Sound...}, ...]} (extra synthesis fields are the sound
// device's business and ignored here).
struct SoundBank {
  std::vector<Sound> sounds;
};
bool Read(const eng::JsonReader& r, SoundBank& out);

class AudioManager : public Singleton<AudioManager> {
 public:
  std::string mixerGroup = "Master";
  std::vector<Sound> sounds;

  void Awake() override;
  void OnDestroy() override;

  // Plays the named sound; pitch 0 means the sound's own pitch with its variance.
  void Play(const std::string& sound, float pitch);
  // Pauses (true) or resumes (false) the global listener.
  void SwitchMute(bool mute);

 private:
  void OnDataLoaded(const EventArgs* params);
};

}  // namespace game
