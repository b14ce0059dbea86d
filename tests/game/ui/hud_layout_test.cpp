// The heads-up display over the built battlefield: the two advert boost buttons on the
// right-hand panel stand clear of the launch pads — and of the rockets standing on them — at
// every screen shape the game supports and under every safe area development mode emulates.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/render.h"
#include "engine/ui_rect.h"
#include "game/battlefield/cell.h"
#include "game/battlefield/cell_place.h"
#include "game/battlefield/launcher.h"
#include "game/battlefield/rocket_manager.h"
#include "game/battlefield/rocket_pool.h"
#include "game/game_world.h"
#include "game/services/ad_manager.h"
#include "game/ui/ui_canvas_safe_area.h"

namespace game::test {
namespace hud_layout_test {

using SimDevice = UICanvasSafeArea::SimDevice;

struct Shape {
  const char* name;
  int width;
  int height;
};

// 3:4, 9:16 (two sizes), 9:19.5, 9:20, 9:21.
const Shape kShapes[] = {{"3:4", 600, 800},      {"9:16", 540, 960},   {"9:16", 1080, 1920},
                         {"9:19.5", 1080, 2340}, {"9:21", 1080, 2520}, {"9:21", 411, 960},
                         {"9:19.5", 444, 960},   {"9:20", 432, 960}};

const SimDevice kDevices[] = {SimDevice::None, SimDevice::iPhoneX, SimDevice::iPhoneXsMax,
                              SimDevice::Pixel3XL_LSL, SimDevice::Pixel3XL_LSR};

// The screen rectangle that `root`'s drawn meshes cover (their unit shapes through their world
// matrices, moved by `shift`), added to `box`; meshes below `skip` are left out.
void AddDrawn(eng::Camera* cam, eng::GameObject* root, const eng::Transform* skip, glm::vec3 shift,
              glm::vec2& lo, glm::vec2& hi) {
  for (eng::MeshRenderer* mesh : root->GetComponentsInChildren<eng::MeshRenderer>()) {
    if (!mesh->visible || (skip && mesh->transform()->IsChildOf(skip))) continue;
    const glm::mat4 m = mesh->transform()->LocalToWorld();
    for (int c = 0; c < 8; ++c) {
      const glm::vec4 corner((c & 1) - 0.5f, ((c >> 1) & 1) - 0.5f, ((c >> 2) & 1) - 0.5f, 1.0f);
      const glm::vec3 s = cam->WorldToScreenPoint(glm::vec3(m * corner) + shift);
      lo = glm::min(lo, glm::vec2(s));
      hi = glm::max(hi, glm::vec2(s));
    }
  }
}

// What the player sees of pad `i`, in screen pixels: the pad itself and the rocket standing on it
// (the model of the cell it comes from, set on the pad and raised by a unit as it lifts off).
// The rockets of its pool that fly away are left out.
eng::Rect PadScreenRect(eng::Engine& engine, GameController& gc, std::size_t i) {
  eng::Camera* cam = eng::Camera::main(engine);
  Launcher* pad = gc.launchers[i];
  Cell* cell = gc.cells[i]->cell;
  glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  AddDrawn(cam, pad->transform()->parent()->gameObject(), pad->pool->transform(), {}, lo, hi);
  const glm::vec3 onPad =
      pad->transform()->position() - cell->transform()->position() + glm::vec3(0, 1, 0);
  if (cell->model()) AddDrawn(cam, cell->model(), nullptr, onPad, lo, hi);
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// The safe area development mode emulates for `device` on a portrait screen, in pixels.
eng::Rect EmulatedArea(SimDevice device, int width, int height) {
  eng::Rect f{0.0f, 0.0f, 1.0f, 1.0f};
  switch (device) {
    case SimDevice::None:
      break;
    case SimDevice::iPhoneX:
      f = UICanvasSafeArea::NSA_iPhoneX[0];
      break;
    case SimDevice::iPhoneXsMax:
      f = UICanvasSafeArea::NSA_iPhoneXsMax[0];
      break;
    case SimDevice::Pixel3XL_LSL:
      f = UICanvasSafeArea::NSA_Pixel3XL_LSL[0];
      break;
    case SimDevice::Pixel3XL_LSR:
      f = UICanvasSafeArea::NSA_Pixel3XL_LSR[0];
      break;
  }
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  return {f.x * w, f.y * h, f.width * w, f.height * h};
}

bool Overlap(const eng::Rect& a, const eng::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

std::string Describe(const eng::Rect& r) {
  return "(" + std::to_string(static_cast<int>(r.x)) + ", " +
         std::to_string(static_cast<int>(r.y)) + ") " + std::to_string(static_cast<int>(r.width)) +
         " x " + std::to_string(static_cast<int>(r.height));
}

TEST(HudLayoutTest, TheAdvertBoostButtonsStandClearOfThePadsAtEveryShapeAndSafeArea) {
  for (const Shape& shape : kShapes) {
    for (SimDevice device : kDevices) {
      const std::string what = std::string(shape.name) + " " + std::to_string(shape.width) + "x" +
                               std::to_string(shape.height) + " device " +
                               std::to_string(static_cast<int>(device));
      SCOPED_TRACE(what);
      GameWorld w;
      eng::Engine& engine = w.engine();
      engine.screen.SetSize(shape.width, shape.height);
      // The HUD follows the platform's safe area; here it is the emulated one.
      engine.screen.safeArea = EmulatedArea(device, shape.width, shape.height);

      // Every pad open and loaded with the tallest rocket, as late in the game.
      GameController& gc = w.gc();
      const int top = static_cast<int>(gc.GetRocketManager()->GetRocketGameData().size()) - 1;
      gc.cellsUnlocked = static_cast<int>(gc.cells.size());
      gc.launchersUnlocked = static_cast<int>(gc.launchers.size());
      gc.UpdateUnlocks();
      for (std::size_t i = 0; i < gc.launchers.size(); ++i) {
        Cell* cell = gc.cells[i]->cell;
        cell->PlaceRocket(top);
        cell->SetLinkedLauncher(gc.launchers[i]);
      }
      w.StepSeconds(1.0f);  // the camera fits the shape, the launch button has slid in

      std::vector<eng::Rect> pads;
      for (std::size_t i = 0; i < gc.launchers.size(); ++i)
        pads.push_back(PadScreenRect(engine, gc, i));
      // The readout beside them must not take their place either.
      for (const char* name :
           {"btnDamageBoost", "btnLaunchTimeBoost", "btnBoosterPanel", "BoosterCheker"}) {
        eng::GameObject* part = engine.Find(name);
        ASSERT_NE(part, nullptr) << name;
        const eng::Rect r = part->GetComponent<eng::RectTransform>()->ScreenRect();
        for (std::size_t i = 0; i < pads.size(); ++i)
          EXPECT_FALSE(Overlap(r, pads[i]))
              << name << " " << Describe(r) << " covers pad " << i << " " << Describe(pads[i]);
      }
    }
  }
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace hud_layout_test {

// The header's chips — crystals with their "+", coins, the damage per second, the level badge,
// the settings button — and the footer's three buttons never touch one another at any screen
// shape the game is drawn at.
TEST(HudLayoutTest, TheHeaderChipsAndTheFooterButtonsStandApartAtEveryShape) {
  const char* chips[] = {"crystalBar", "coinsBar", "dpsBar",     "levelBadge",
                         "btnSettings", "btnShop",  "btnBuyRocket", "btnUpgrade"};
  GameWorld w;
  AdManager::Instance()->SetDisableNonRewardedAd(true);  // no banner measured on another screen
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(std::string(shape.name) + " " + std::to_string(shape.width) + "x" +
                 std::to_string(shape.height));
    w.engine().screen.SetSize(shape.width, shape.height);
    w.Step(2);
    std::vector<eng::Rect> rects;
    for (const char* name : chips) {
      eng::GameObject* chip = w.engine().FindAnyByName(name);
      ASSERT_NE(chip, nullptr) << name;
      rects.push_back(chip->GetComponent<eng::RectTransform>()->ScreenRect());
      const eng::Rect& r = rects.back();
      EXPECT_GE(r.x, 0.0f) << name << " " << Describe(r);
      EXPECT_LE(r.x + r.width, static_cast<float>(shape.width)) << name << " " << Describe(r);
    }
    for (std::size_t a = 0; a < rects.size(); ++a)
      for (std::size_t b = a + 1; b < rects.size(); ++b)
        EXPECT_FALSE(Overlap(rects[a], rects[b]))
            << chips[a] << " " << Describe(rects[a]) << " and " << chips[b] << " "
            << Describe(rects[b]);
  }
}

}  // namespace
}  // namespace game::test
