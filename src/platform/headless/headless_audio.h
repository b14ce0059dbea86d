// HeadlessAudio: the audio backend with no device. It plays nothing and records every play.
//
// Tests and the automation driver read what the game asked to hear: Plays() gives the recorded
// plays still buffered (oldest first), PlaysSince(k) those with index >= k, where k is a
// PlayCount() taken earlier (indices count every play for the life of the backend, like the log's
// sequence numbers). The buffer keeps the latest `capacity` plays so long runs stay bounded.
//
// Clip lengths are unknown (the engine then counts 1 s) unless set with SetClipLength or given
// as samples to LoadClip. A play requested while the listener is paused is recorded with
// heard = false, as is a play at volume 0 (muted).
//
// Install it with UseHeadlessAudio(engine) for one engine, or UseHeadlessAudioByDefault() for
// every engine of the process whose backend was not set. Main thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/audio.h"

namespace platform {

struct HeadlessPlay {
  std::uint64_t index = 0;  // 0-based, counts every play of this backend
  double time = 0.0;        // engine game time of the request
  std::string clip;
  float volume = 0.0f;
  float pitch = 1.0f;
  std::string sourceName;
  int sourceId = 0;
  bool loop = false;
  bool oneShot = false;
  bool heard = true;  // not paused and not silent
};

class HeadlessAudio final : public eng::AudioBackend {
 public:
  static constexpr std::size_t kDefaultCapacity = 4096;

  bool LoadClip(const std::string& name, const float* samples, std::size_t frames, int channels,
                int sampleRate) override;
  void Play(const eng::AudioPlayRequest& request) override;
  void Stop(int sourceId) override;
  void SetVolume(int sourceId, float volume) override;
  void SetPaused(bool paused) override { paused_ = paused; }
  float ClipLength(const std::string& clip) const override;

  void SetClipLength(const std::string& clip, float seconds) { lengths_[clip] = seconds; }
  std::vector<HeadlessPlay> Plays() const { return {plays_.begin(), plays_.end()}; }
  std::vector<HeadlessPlay> PlaysSince(std::uint64_t index) const;
  // Index the next play will get.
  std::uint64_t PlayCount() const { return next_; }
  // Source ids in the order Stop was called for them (the latest `capacity`).
  std::vector<int> Stops() const { return {stops_.begin(), stops_.end()}; }
  bool paused() const { return paused_; }
  void SetCapacity(std::size_t plays);
  void Clear();

 private:
  std::deque<HeadlessPlay> plays_;
  std::size_t capacity_ = kDefaultCapacity;
  std::uint64_t next_ = 0;
  std::deque<int> stops_;
  std::map<std::string, float> lengths_;
  bool paused_ = false;
};

// Installs a HeadlessAudio on `engine` (or returns the one already installed).
HeadlessAudio& UseHeadlessAudio(eng::Engine& engine);
// Makes HeadlessAudio the backend of every engine that was given none.
void UseHeadlessAudioByDefault();

}  // namespace platform
