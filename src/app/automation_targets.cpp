/*
 * Resolves the text targets of automation commands to game objects or world points. A path is
 * split at slashes: its first name is looked up through the engine, and each later segment below
 * the object found before it. Scene selectors try cell:N, pad:N and castle against the game
 * controller, then fall back to the same path lookup. Nothing is cached, so each call searches the
 * scene as it is at that moment.
 */
#include "app/automation_targets.h"

#include <charconv>
#include <string_view>
#include <vector>

#include "engine/physics.h"
#include "game/battlefield/castle.h"
#include "game/battlefield/castle_manager.h"
#include "game/battlefield/cell.h"
#include "game/battlefield/cell_place.h"
#include "game/battlefield/launcher.h"
#include "game/core/game_controller.h"

namespace app {
namespace {

// Empty pieces are dropped: "/a//b/" gives a and b, and "/" gives nothing. The parts are views
// into the caller's string, which must outlive them.
std::vector<std::string_view> Split(std::string_view path) {
  std::vector<std::string_view> parts;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    if (!part.empty()) parts.push_back(part);
    if (slash == std::string_view::npos) break;
    path = path.substr(slash + 1);
  }
  return parts;
}

// "Row:2" gives the name Row and index 2. The number must fill everything after the first colon,
// so "Row:", "Row:2x", "Row:-1" and a value too large for int all fail. `name` and `index` may
// already be overwritten when this returns false.
bool ParseIndexed(std::string_view part, std::string_view& name, int& index) {
  const auto colon = part.find(':');
  if (colon == std::string_view::npos) return false;
  name = part.substr(0, colon);
  const std::string_view digits = part.substr(colon + 1);
  const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), index);
  return r.ec == std::errc() && r.ptr == digits.data() + digits.size() && index >= 0;
}

// Depth-first search below `root` (not root itself), active objects preferred.
eng::GameObject* FindBelow(eng::Transform* root, std::string_view name, bool activeOnly) {
  for (eng::Transform* child : root->children()) {
    eng::GameObject* go = child->gameObject();
    // An inactive object is passed over as a match when activeOnly is set, but its children are
    // still searched.
    if (go->name == name && (!activeOnly || go->activeInHierarchy())) return go;
    if (eng::GameObject* deeper = FindBelow(child, name, activeOnly)) return deeper;
  }
  return nullptr;
}

// The index-th object named `name` among the children of the first container below `root`
// that has such children (rows live in a scroll view's content).
eng::GameObject* FindNth(eng::Transform* root, std::string_view name, int index) {
  int seen = 0;
  // `seen` grows only on a name match. For index 1 among Title, Row, Row, the first Row compares 0
  // with 1 and the second compares 1 with 1 and is returned.
  for (eng::Transform* child : root->children())
    if (child->gameObject()->name == name && seen++ == index) return child->gameObject();
  // Matches exist at this level but too few, so the search does not go down into them; otherwise
  // an object nested inside a row could pass for a row.
  if (seen > 0) return nullptr;
  for (eng::Transform* child : root->children())
    if (eng::GameObject* found = FindNth(child, name, index)) return found;
  return nullptr;
}

// Where a finger presses an object: just below the top face of its collider, in the middle.
glm::vec3 PressPoint(eng::GameObject* go) {
  auto* col = go->GetComponent<eng::Collider>();
  if (!col) col = go->GetComponentInChildren<eng::Collider>();
  if (!col) return go->transform().position();
  const auto b = col->bounds();
  const glm::vec3 mid = (b.min + b.max) * 0.5f;
  // Bounds from y 0 to y 2 give a press height of 1.8.
  return {mid.x, b.min.y + 0.9f * (b.max.y - b.min.y), mid.z};
}

// A drop aims at the object's own position, not at its collider.
glm::vec3 AimAt(eng::GameObject* go, Aim aim) {
  return aim == Aim::Press ? PressPoint(go) : go->transform().position();
}

eng::GameObject* FindAnywhere(eng::Engine& engine, std::string_view name) {
  if (eng::GameObject* go = engine.Find(name)) return go;
  return engine.FindAnyByName(name);
}

}  // namespace

eng::GameObject* ResolveObject(eng::Engine& engine, const std::string& target, std::string& error) {
  const auto parts = Split(target);
  if (parts.empty()) {
    error = "empty target";
    return nullptr;
  }
  eng::GameObject* cur = nullptr;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    std::string_view name;
    int index = 0;
    // A segment whose colon is not followed by a valid index is looked up as a plain name, colon
    // included.
    const bool indexed = ParseIndexed(parts[i], name, index);
    eng::GameObject* next = nullptr;
    if (i == 0) {
      if (indexed) {
        error = "a path cannot start with an indexed segment: " + std::string(parts[i]);
        return nullptr;
      }
      next = FindAnywhere(engine, parts[i]);
    } else if (indexed) {
      next = FindNth(&cur->transform(), name, index);
    } else {
      // Two full passes, so an active object deep in the tree wins over an inactive one met
      // earlier.
      next = FindBelow(&cur->transform(), parts[i], true);
      if (!next) next = FindBelow(&cur->transform(), parts[i], false);
    }
    if (!next) {
      // `cur` still holds the parent here, which the message names; for the first segment it is
      // null and left out.
      error = "unknown target '" + target + "': no '" + std::string(parts[i]) + "'" +
              (i ? " under '" + cur->Path() + "'" : "");
      return nullptr;
    }
    cur = next;
  }
  return cur;
}

std::optional<glm::vec3> ResolveScenePoint(eng::Engine& engine, const std::string& selector,
                                           Aim aim, std::string& error) {
  game::GameController* gc = game::GameController::Instance();
  std::string_view name;
  int index = 0;
  // Other indexed selectors such as "Row:2" go on to the path lookup, which rejects them for
  // starting with an index.
  if (ParseIndexed(selector, name, index) && (name == "cell" || name == "pad")) {
    if (!gc) {
      error = "the game controller is not there yet";
      return std::nullopt;
    }
    if (name == "cell") {
      // ParseIndexed has already refused negative numbers, so only the upper end is checked: with
      // 9 cells, 8 is the last valid index.
      if (index >= static_cast<int>(gc->cells.size()) || !gc->cells[index]) {
        error = "no cell " + std::to_string(index);
        return std::nullopt;
      }
      game::CellPlace* holder = gc->cells[index];
      // Pressing aims at what occupies the slot; an empty slot, or a drop, uses the slot's own
      // position.
      if (aim == Aim::Press && holder->cell) return PressPoint(holder->cell->gameObject());
      return holder->transform()->position();
    }
    if (index >= static_cast<int>(gc->launchers.size()) || !gc->launchers[index]) {
      error = "no pad " + std::to_string(index);
      return std::nullopt;
    }
    return AimAt(gc->launchers[index]->gameObject(), aim);
  }
  if (selector == "castle") {
    game::CastleManager* cm = gc ? gc->GetCastleManager() : nullptr;
    game::Castle* castle = cm ? cm->GetCastle() : nullptr;
    if (!castle) {
      error = "there is no castle yet";
      return std::nullopt;
    }
    // Aim at the middle of what is shown of the castle, not its base.
    if (auto* col = castle->gameObject()->GetComponentInChildren<eng::Collider>()) {
      // `aim` plays no part for the castle: press and drop give the same point.
      const auto b = col->bounds();
      return (b.min + b.max) * 0.5f;
    }
    return castle->transform()->position();
  }
  eng::GameObject* go = ResolveObject(engine, selector, error);
  if (!go) return std::nullopt;
  return AimAt(go, aim);
}

// Handles only cell:N and pad:N. Any other selector, a missing controller or an index out of range
// gives nullopt without a message, leaving the caller to choose another aim.
std::optional<glm::vec3> ResolveCarriedSight(const std::string& selector,
                                             const game::Cell& carried) {
  game::GameController* gc = game::GameController::Instance();
  std::string_view name;
  int index = 0;
  if (!gc || !ParseIndexed(selector, name, index)) return std::nullopt;
  if (name == "cell" && index < static_cast<int>(gc->cells.size()) && gc->cells[index])
    return carried.SeenPointOver(gc->cells[index]);
  if (name == "pad" && index < static_cast<int>(gc->launchers.size()) && gc->launchers[index])
    return carried.SeenPointOver(gc->launchers[index]);
  return std::nullopt;
}

}  // namespace app
