/*
 * Forwards the game's events to the service, copying any parameter map into the service's type.
 */
#include "app/analytics_adapter.h"

namespace app {

void AnalyticsAdapter::CustomEvent(const std::string& name, const std::optional<Params>& params) {
  if (params)
    service_.CustomEvent(name, platform::AnalyticsParams(params->begin(), params->end()));
  else
    service_.CustomEvent(name);
}

}  // namespace app
