// The automation driver's readings of what the game sent out of itself: "events" (the analytics
// events, as DIR/analytics.jsonl holds them) and "urls" (the addresses the game asked the system
// to open). Both answer the records with index >= since, oldest first, and `next`, the index to
// ask from next time; docs/automation.md describes the fields.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>

#include "app/game_app.h"

namespace app {

// {"ok":true,"events":[{"index","time","name","params"}],"next"}. An event's time, name and
// params are those of its line in the analytics file, and its index is that line's number
// (0-based), so the two can be compared line for line.
nlohmann::json EventsReading(GameApp& game, std::uint64_t since);

// {"ok":true,"urls":[{"index","time","url"}],"next"}.
nlohmann::json UrlsReading(GameApp& game, std::uint64_t since);

}  // namespace app
