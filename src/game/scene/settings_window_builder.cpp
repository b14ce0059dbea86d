// The settings window: a row per setting — sound and vibration (a button with an on/off icon),
// restore purchases, rate us — and the version text under them.
//
// The rows and the version stack from the top of the body and the panel fits them, so a row that
// is switched off or destroyed leaves no gap: the window drops the restore row on its first frame
// outside Apple platforms, and the rows close up over it.
#include <string>

#include "game/scene/ui_factory.h"
#include "game/scene/window_builders.h"
#include "game/ui/settings_window.h"
#include "game/ui/ui_toggle_button.h"

namespace game::scene {

namespace {

using eng::GameObject;
using eng::Transform;
using ui::RectOf;
namespace palette = ui::palette;
namespace font = ui::font;

constexpr glm::vec2 kRowSize{780, 170};
constexpr glm::vec2 kButtonSize{180, 120};

struct Row {
  GameObject* panel = nullptr;
  eng::Button* button = nullptr;
  UIToggleButton* toggle = nullptr;
};

Row MakeRow(eng::Engine& engine, Transform* body, const std::string& name,
            const std::string& caption, bool withToggle) {
  Row r;
  r.panel = ui::Panel(engine, body, name, palette::kPanelInset, "rounded:36", kRowSize);
  ui::Place(RectOf(r.panel), {0.5f, 1}, {0.5f, 1}, kRowSize, {0, 0});
  eng::Text* text = ui::Label(engine, &r.panel->transform(), "caption", caption, font::kBody,
                              palette::kText, eng::TextAnchor::MiddleLeft);
  ui::Stretch(RectOf(text->gameObject()), eng::Padding{40, kButtonSize.x + 60, 0, 0});
  ui::ButtonParts b =
      ui::MakeButton(engine, &r.panel->transform(), "button", withToggle ? "" : "Go",
                     palette::kAction, kButtonSize, "pill", font::kBody, !withToggle);
  ui::Place(RectOf(b.object), {1, 0.5f}, {1, 0.5f}, kButtonSize, {-30, 0});
  r.button = b.button;
  if (withToggle) {
    eng::Image* icon =
        ui::Icon(engine, &b.object->transform(), "toggle", palette::kTextLight, "check", {80, 80});
    r.toggle = icon->gameObject()->AddComponent<UIToggleButton>();
    r.toggle->spriteOn = "check";
    r.toggle->spriteOff = "close";
  }
  return r;
}

}  // namespace

void BuildSettingsWindow(eng::Engine& engine, eng::Transform* uiRoot) {
  ui::WindowStyle style;
  style.panelSize = {900, 1140};
  style.fitToBody = true;
  ui::WindowParts w =
      ui::MakeWindowSkeleton(engine, uiRoot, SettingsWindow::kName, "Settings", style);
  Transform* body = &w.body->gameObject()->transform();

  Row sound = MakeRow(engine, body, "panelSounds", "Sound", true);
  Row vibro = MakeRow(engine, body, "panelVibro", "Vibration", true);
  Row restore = MakeRow(engine, body, "panelRestorePurchase", "Restore purchases", false);
  Row rate = MakeRow(engine, body, "panelRateUs", "Rate us", false);
  eng::Text* version = ui::Label(engine, body, "txtVersion", "", font::kSmall, palette::kTextMuted);
  ui::Place(RectOf(version->gameObject()), {0.5f, 1}, {0.5f, 1}, {kRowSize.x, 70}, {0, 0});

  auto* window = ui::AddWindow<SettingsWindow>(w);
  window->btnRateUs = rate.button;
  window->btnRestorePurchase = restore.button;
  window->btnSound = sound.button;
  window->toggleSound = sound.toggle;
  window->btnVibro = vibro.button;
  window->toggleVibro = vibro.toggle;
  window->txtVersion = version;
  window->panelRestorePurchase = restore.panel;
  window->panelSounds = sound.panel;
  window->panelVibro = vibro.panel;
  window->panelRateUs = rate.panel;
}

}  // namespace game::scene
