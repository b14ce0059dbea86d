/*
 * Stands in for a sound device by recording play and stop requests and keeping just the length of
 * each loaded clip. Both records drop their oldest entries beyond one shared capacity, while play
 * indices keep rising.
 */
#include "platform/headless/headless_audio.h"

#include <algorithm>

namespace platform {

bool HeadlessAudio::LoadClip(const std::string& name, const float* /*samples*/, std::size_t frames,
                             int channels, int sampleRate) {
  if (name.empty() || channels <= 0 || sampleRate <= 0) return false;
  // Frames are not divided by channels: 22050 frames at 44100 Hz give 0.5 s, mono or stereo.
  lengths_[name] = static_cast<float>(static_cast<double>(frames) / sampleRate);
  return true;
}

void HeadlessAudio::Play(const eng::AudioPlayRequest& r) {
  HeadlessPlay p;
  p.index = next_++;
  p.time = r.time;
  p.clip = r.clip;
  p.volume = r.volume;
  p.pitch = r.pitch;
  p.sourceName = r.sourceName;
  p.sourceId = r.sourceId;
  p.loop = r.loop;
  p.oneShot = r.oneShot;
  // Silent or paused requests are still recorded, only marked as not heard.
  p.heard = !r.paused && !paused_ && r.volume > 0.0f;
  plays_.push_back(std::move(p));
  while (plays_.size() > capacity_) plays_.pop_front();
}

void HeadlessAudio::Stop(int sourceId) {
  stops_.push_back(sourceId);
  while (stops_.size() > capacity_) stops_.pop_front();
}

void HeadlessAudio::SetVolume(int /*sourceId*/, float /*volume*/) {}

float HeadlessAudio::ClipLength(const std::string& clip) const {
  auto it = lengths_.find(clip);
  return it == lengths_.end() ? 0.0f : it->second;
}

// With capacity 2 and plays 0, 1 and 2 made, PlaysSince(0) returns 1 and 2.
std::vector<HeadlessPlay> HeadlessAudio::PlaysSince(std::uint64_t index) const {
  std::vector<HeadlessPlay> out;
  for (const HeadlessPlay& p : plays_)
    if (p.index >= index) out.push_back(p);
  return out;
}

void HeadlessAudio::SetCapacity(std::size_t plays) {
  capacity_ = std::max<std::size_t>(plays, 1);
  while (plays_.size() > capacity_) plays_.pop_front();
  while (stops_.size() > capacity_) stops_.pop_front();
}

// Clip lengths and next_ survive, so an index taken before a Clear still works afterwards.
void HeadlessAudio::Clear() {
  plays_.clear();
  stops_.clear();
}

HeadlessAudio& UseHeadlessAudio(eng::Engine& engine) {
  auto& audio = engine.Sys<eng::Audio>();
  // Reusing an installed recorder keeps its clips and plays.
  if (auto* existing = audio.backendAs<HeadlessAudio>()) return *existing;
  return static_cast<HeadlessAudio&>(audio.SetBackend(std::make_unique<HeadlessAudio>()));
}

void UseHeadlessAudioByDefault() {
  eng::Audio::SetDefaultBackendFactory([] { return std::make_unique<HeadlessAudio>(); });
}

}  // namespace platform
