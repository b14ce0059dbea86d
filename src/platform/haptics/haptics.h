// Haptics: the simulated haptics plugin — light, medium and heavy impacts.
//
// Every impact is recorded at once as {time, kind} (time in real seconds on the clock passed in)
// and numbered from 0 for Since(k); the newest 4096 are kept. An optional hook (the desktop
// frontend nudges the camera with it) is called from Pump() on the main thread, once per impact
// in order, never from inside the call that asked for the impact. Impacts made while no hook is
// set are recorded but not replayed to a hook set later.
//
// The clock must outlive the object. Main thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "engine/clock.h"

namespace platform {

enum class HapticImpact { Light, Medium, Heavy };
// "light", "medium", "heavy".
const char* HapticImpactName(HapticImpact kind);

struct HapticRecord {
  std::uint64_t index = 0;
  double time = 0.0;
  HapticImpact kind = HapticImpact::Light;
};

class Haptics {
 public:
  explicit Haptics(const eng::Clock& clock) : clock_(clock) {}

  void Light() { Impact(HapticImpact::Light); }
  void Medium() { Impact(HapticImpact::Medium); }
  void Heavy() { Impact(HapticImpact::Heavy); }
  void Impact(HapticImpact kind);

  // Recorded impacts with index >= k that are still held, oldest first.
  std::vector<HapticRecord> Since(std::uint64_t k) const;
  std::uint64_t NextIndex() const { return next_; }

  // Replaces the hook; an empty function removes it.
  void SetHook(std::function<void(HapticImpact)> hook) { hook_ = std::move(hook); }
  // Calls the hook for every impact since the last Pump.
  void Pump();

 private:
  static constexpr std::size_t kCapacity = 4096;
  const eng::Clock& clock_;
  std::deque<HapticRecord> records_;
  std::vector<HapticImpact> undelivered_;
  std::function<void(HapticImpact)> hook_;
  std::uint64_t next_ = 0;
};

}  // namespace platform
