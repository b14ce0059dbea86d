#include "platform/haptics/haptics.h"

#include <utility>

namespace platform {

const char* HapticImpactName(HapticImpact kind) {
  switch (kind) {
    case HapticImpact::Light:
      return "light";
    case HapticImpact::Medium:
      return "medium";
    case HapticImpact::Heavy:
      return "heavy";
  }
  return "light";
}

void Haptics::Impact(HapticImpact kind) {
  records_.push_back(HapticRecord{next_++, clock_.RealtimeSinceStartup(), kind});
  while (records_.size() > kCapacity) records_.pop_front();
  // Without a hook nothing waits: a frontend that attaches later starts from then on.
  if (hook_ && undelivered_.size() < kCapacity) undelivered_.push_back(kind);
}

std::vector<HapticRecord> Haptics::Since(std::uint64_t k) const {
  std::vector<HapticRecord> out;
  for (const HapticRecord& r : records_)
    if (r.index >= k) out.push_back(r);
  return out;
}

void Haptics::Pump() {
  // Swap first: the hook may ask for more impacts, which wait for the next Pump.
  std::vector<HapticImpact> due;
  due.swap(undelivered_);
  for (HapticImpact kind : due)
    if (hook_) hook_(kind);
}

}  // namespace platform
