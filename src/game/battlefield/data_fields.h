// Reading helpers shared by the battlefield's content records (rocket catalog, booster catalog,
// castles of the level scenes), on top of eng::JsonReader.
//
// Promises (same as JsonReader): a missing field leaves the value as it was; a present field that
// is wrong logs one error line "RESOURCES: <file>: field '<path>' ..." and leaves the value as it
// was; nothing throws.
//  - Colours are RGBA in 0..1, written "#RRGGBB", "#RRGGBBAA" or as an array of 3 or 4 numbers
//    (alpha 1 when left out).
//  - Shapes are the engine's mesh shape names ("Box", "Cylinder", "Cone", ...).
//  - Keys a record does not know are logged as warnings (they are usually typos that would
//    otherwise silently fall back to a default).
#pragma once

#include <glm/glm.hpp>
#include <initializer_list>
#include <string_view>

#include "engine/json_reader.h"
#include "engine/render.h"

namespace game {

bool ReadColorField(const eng::JsonReader& r, std::string_view field, glm::vec4& out);
bool ReadShapeField(const eng::JsonReader& r, std::string_view field, eng::MeshShape& out);

// Range checks for a value already read: log "should be ..." and restore `fallback` when outside.
bool CheckAtLeast(const eng::JsonReader& r, std::string_view field, float& value, float min,
                  float fallback);
bool CheckAbove(const eng::JsonReader& r, std::string_view field, float& value, float min,
                float fallback);
bool CheckRange(const eng::JsonReader& r, std::string_view field, int& value, int min, int max,
                int fallback);

// Warns about every key of the reader's object that is not in `known`.
void WarnUnknownFields(const eng::JsonReader& r, std::initializer_list<std::string_view> known);

}  // namespace game
