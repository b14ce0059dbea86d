// Shared set-up for the UI tests: an engine with a 1080 × 1920 screen (scale factor 1), one root
// canvas, helpers that place elements in canvas pixels, and taps through the Input system.
#pragma once

#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/ui_canvas.h"
#include "engine/ui_canvas_group.h"
#include "engine/ui_layout.h"
#include "engine/ui_rect.h"
#include "engine/ui_scroll.h"
#include "engine/ui_system.h"
#include "engine/ui_widgets.h"

namespace uitest {

inline void ExpectRect(const eng::Rect& got, const eng::Rect& want, float tol = 0.01f) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.width, want.width, tol);
  EXPECT_NEAR(got.height, want.height, tol);
}

class UiFixture : public ::testing::Test {
 protected:
  UiFixture() {
    engine.screen.SetSize(1080, 1920);
    canvasObject = eng::CreateUiObject(engine, "Canvas");
    canvas = canvasObject->AddComponent<eng::Canvas>();
  }

  eng::UiSystem& ui() { return engine.Sys<eng::UiSystem>(); }
  eng::Input& input() { return engine.Sys<eng::Input>(); }
  eng::Transform* root() { return &canvasObject->transform(); }

  // An element whose bottom-left corner is at (x, y) of its parent, w × h, pivot bottom-left.
  eng::GameObject* Box(const std::string& name, eng::Transform* parent, float x, float y, float w,
                       float h) {
    eng::GameObject* go = eng::CreateUiObject(engine, name, parent ? parent : root());
    auto* rt = go->GetComponent<eng::RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = glm::vec2(0.0f);
    rt->sizeDelta = {w, h};
    rt->anchoredPosition = {x, y};
    return go;
  }
  eng::Image* ImageBox(const std::string& name, eng::Transform* parent, float x, float y, float w,
                       float h) {
    return Box(name, parent, x, y, w, h)->AddComponent<eng::Image>();
  }
  eng::Button* ButtonBox(const std::string& name, eng::Transform* parent, float x, float y, float w,
                         float h) {
    eng::Image* img = ImageBox(name, parent, x, y, w, h);
    return img->gameObject()->AddComponent<eng::Button>();
  }

  void Step() { engine.Frame(1.0f / 60.0f); }
  void Down(glm::vec2 p, int id = 0) {
    input().PushPointerDown(id, p);
    Step();
  }
  void Move(glm::vec2 p, int id = 0) {
    input().PushPointerMove(id, p);
    Step();
  }
  void Up(glm::vec2 p, int id = 0) {
    input().PushPointerUp(id, p);
    Step();
  }
  void Tap(glm::vec2 p) {
    Down(p);
    Up(p);
  }

  eng::Engine engine;
  eng::GameObject* canvasObject = nullptr;
  eng::Canvas* canvas = nullptr;
};

// Counts the clicks of a button.
inline std::shared_ptr<int> CountClicks(eng::Button* b) {
  auto n = std::make_shared<int>(0);
  b->onClick.AddListener([n] { ++*n; });
  return n;
}

}  // namespace uitest
