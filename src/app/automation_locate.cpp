/*
 * Answers where on the screen a target would be touched. The name is tried as an object carrying a
 * button, whose centre comes from the UI layout; failing that, it becomes a world point that the
 * main camera projects. Both routes fill the same answer object, while errors return a separate
 * one with ok:false.
 */
#include "app/automation_locate.h"

#include "app/automation_targets.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/ui_system.h"
#include "engine/ui_widgets.h"
#include "game/battlefield/cell.h"

namespace app {

using nlohmann::json;

json LocateCommand(GameApp& game, const json& c) {
  auto fail = [](const std::string& error) { return json{{"ok", false}, {"error", error}}; };
  if (!c.contains("target") || !c["target"].is_string()) return fail("'target' should be a string");
  const std::string target = c["target"].get<std::string>();
  Aim aim = Aim::Press;
  if (c.contains("aim")) {
    const json& a = c["aim"];
    if (a == "drop")
      aim = Aim::Drop;
    else if (a != "press")
      return fail("'aim' should be \"press\" or \"drop\"");
  }
  eng::Engine& engine = game.engine();
  json answer = {{"ok", true},
                 {"screen", {{"width", engine.screen.width}, {"height", engine.screen.height}}}};
  // Returns a copy of the answer, so "kind" has to be set before this is called. Without a point,
  // "x" and "y" are left out altogether.
  auto at = [&answer](std::optional<glm::vec2> point) {
    answer["onScreen"] = point.has_value();
    if (point) {
      answer["x"] = point->x;
      answer["y"] = point->y;
    }
    return answer;
  };
  std::string error;
  // Buttons first, as click finds them; a failed lookup here may still be a scene selector.
  if (eng::GameObject* go = ResolveObject(engine, target, error)) {
    auto* button = go->GetComponent<eng::Button>();
    if (!button) button = go->GetComponentInChildren<eng::Button>(true);
    if (button) {
      answer["kind"] = "button";
      auto& ui = engine.Sys<eng::UiSystem>();
      ui.RebuildLayout();
      return at(go->activeInHierarchy() ? ui.ButtonCenter(button) : std::nullopt);
    }
  }
  // For "cell:3" the lookup above fails because a path cannot start with an index, yet the
  // selector is valid here. On failure `error` is overwritten with this lookup's own message.
  const std::optional<glm::vec3> world = ResolveScenePoint(engine, target, aim, error);
  if (!world) return fail(error);
  answer["kind"] = "scene";
  // A rocket being carried is dropped where it is drawn over the slot or pad, as drag lets go.
  eng::GameObject* pressed = engine.Sys<eng::Input>().PressTarget();
  // When no pointer position can be worked out, control falls through to the ordinary drop point.
  if (auto* cell = pressed ? pressed->GetComponent<game::Cell>() : nullptr;
      aim == Aim::Drop && cell && cell->dragging()) {
    if (auto seen = ResolveCarriedSight(target, *cell))
      if (auto pointer = cell->PointerShowingAt(*seen)) return at(*pointer);
  }
  eng::Camera* camera = eng::Camera::main(engine);
  if (!camera) return at(std::nullopt);
  const glm::vec3 s = camera->WorldToScreenPoint(*world);
  // A point behind the camera can still project to plausible x and y, so depth decides.
  return at(s.z > 0 ? std::optional<glm::vec2>(glm::vec2(s.x, s.y)) : std::nullopt);
}

}  // namespace app
