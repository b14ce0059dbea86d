// Per-frame cost of the UI model on a tree the size of the game's: a heads-up display of 40
// widgets, a shop list of 40 rows (six parts each) in a scroll view, and 2000 scene components
// beside it (the UI system looks its canvases up among all components).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/engine.h"
#include "engine/ui_canvas.h"
#include "engine/ui_layout.h"
#include "engine/ui_rect.h"
#include "engine/ui_scroll.h"
#include "engine/ui_system.h"
#include "engine/ui_widgets.h"

namespace {

// Carries no data or behaviour; it only makes the set of components larger.
struct SceneThing : eng::Component {};

// Both anchors and the pivot sit at zero, so x and y are the offset of the box's zero corner from
// its parent's, and w and h are its whole size instead of an addition to a stretched one.
eng::GameObject* Box(eng::Engine& e, const std::string& name, eng::Transform* parent, float x,
                     float y, float w, float h) {
  eng::GameObject* go = eng::CreateUiObject(e, name, parent);
  auto* rt = go->GetComponent<eng::RectTransform>();
  rt->anchorMin = rt->anchorMax = rt->pivot = glm::vec2(0.0f);
  rt->sizeDelta = {w, h};
  rt->anchoredPosition = {x, y};
  return go;
}

void BuildGameSizedUi(eng::Engine& e) {
  for (int i = 0; i < 2000; ++i) e.CreateObject("thing")->AddComponent<SceneThing>();
  eng::GameObject* hud = eng::CreateUiObject(e, "HUD");
  hud->AddComponent<eng::Canvas>();
  for (int i = 0; i < 40; ++i) {
    // Eight columns 130 apart and five rows 80 apart: widget 10 lands in column 2, row 1, at x =
    // 260 and y = 1580.
    eng::GameObject* w = Box(e, "w" + std::to_string(i), &hud->transform(), (i % 8) * 130.0f,
                             1500.0f + (i / 8) * 80.0f, 120, 70);
    w->AddComponent<eng::Image>();
    // Half of the widgets are buttons, so the display mixes 20 that take clicks with 20 that only
    // show.
    if (i % 2 == 0) w->AddComponent<eng::Button>();
    Box(e, "label", &w->transform(), 0, 0, 120, 70)->AddComponent<eng::Text>()->text = "123";
  }
  eng::GameObject* shop = eng::CreateUiObject(e, "Shop");
  shop->AddComponent<eng::Canvas>()->sortingOrder = 1;
  eng::GameObject* view = Box(e, "scroll", &shop->transform(), 40, 200, 1000, 1200);
  auto* scroll = view->AddComponent<eng::ScrollRect>();
  eng::GameObject* vp = eng::CreateUiObject(e, "viewport", &view->transform());
  vp->GetComponent<eng::RectTransform>()->Stretch();
  vp->AddComponent<eng::RectMask2D>();
  vp->AddComponent<eng::Image>();
  eng::GameObject* content = eng::CreateUiObject(e, "content", &vp->transform());
  auto* crt = content->GetComponent<eng::RectTransform>();
  // The anchors span the viewport's full width along its top edge and the pivot is at the top, so
  // the list keeps its top in place and grows downwards. Its height starts at zero and is left to
  // the size fitter below.
  crt->anchorMin = {0, 1};
  crt->anchorMax = {1, 1};
  crt->pivot = {0.5f, 1};
  crt->sizeDelta = {0, 0};
  content->AddComponent<eng::VerticalLayoutGroup>()->spacing = 10;
  content->AddComponent<eng::ContentSizeFitter>()->verticalFit =
      eng::ContentSizeFitter::FitMode::PreferredSize;
  // The scroll view is linked to its parts only here, once the viewport and the content under it
  // both exist.
  scroll->viewport = vp->GetComponent<eng::RectTransform>();
  scroll->content = crt;
  for (int r = 0; r < 40; ++r) {
    // The zero position is only a start, since the layout group on the content arranges the rows.
    // At 300 high each, 40 of them far exceed the 1,200-high view, so most of the list lies
    // outside the mask.
    eng::GameObject* row = Box(e, "row", &content->transform(), 0, 0, 100, 300);
    row->AddComponent<eng::Image>();
    Box(e, "icon", &row->transform(), 10, 10, 280, 280)->AddComponent<eng::Image>();
    Box(e, "name", &row->transform(), 300, 200, 400, 80)->AddComponent<eng::Text>();
    Box(e, "desc", &row->transform(), 300, 100, 400, 80)->AddComponent<eng::Text>();
    eng::GameObject* btn = Box(e, "btnBuy", &row->transform(), 720, 20, 260, 120);
    btn->AddComponent<eng::Image>();
    btn->AddComponent<eng::Button>();
    Box(e, "price", &btn->transform(), 0, 0, 260, 120)->AddComponent<eng::Text>();
  }
}

void BM_UiEndFrame(benchmark::State& state) {
  eng::Engine e;
  BuildGameSizedUi(e);
  auto& ui = e.Sys<eng::UiSystem>();
  // Nothing changes the tree between iterations, so this measures the repeated cost of a frame in
  // which the interface stands still.
  for (auto _ : state) ui.EndFrame();
}
BENCHMARK(BM_UiEndFrame);

void BM_UiBuildDrawList(benchmark::State& state) {
  eng::Engine e;
  BuildGameSizedUi(e);
  auto& ui = e.Sys<eng::UiSystem>();
  // The list is built without an EndFrame before it, which keeps the two costs apart.
  for (auto _ : state) benchmark::DoNotOptimize(ui.BuildDrawList());
}
BENCHMARK(BM_UiBuildDrawList);

// The usual case: the heads-up display alone, the shop window closed.
void BM_UiEndFrameShopClosed(benchmark::State& state) {
  eng::Engine e;
  BuildGameSizedUi(e);
  // Only the shop's root is switched off. Its rows and the 2,000 other components still exist, so
  // the difference from BM_UiEndFrame is what an open shop adds.
  e.Find("Shop")->SetActive(false);
  auto& ui = e.Sys<eng::UiSystem>();
  for (auto _ : state) ui.EndFrame();
}
BENCHMARK(BM_UiEndFrameShopClosed);

void BM_UiPressAndRelease(benchmark::State& state) {
  eng::Engine e;
  BuildGameSizedUi(e);
  auto& ui = e.Sys<eng::UiSystem>();
  for (auto _ : state) {
    // Press and release use the same point, so the pointer never travels as in a drag, and each
    // iteration ends with pointer 0 up, ready for the next press.
    ui.PointerDown(0, {900, 1300});
    ui.PointerUp(0, {900, 1300});
  }
}
BENCHMARK(BM_UiPressAndRelease);

}  // namespace
