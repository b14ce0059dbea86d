// Builders of the modal windows, one per window, each in its own *_window_builder.cpp.
//
// Each creates its window object under the UI root `uiRoot` (the object carrying the window
// manager), adds the window component with every scene-set reference filled in, and leaves the
// window object active with its `container` switched off (ui_factory.h's MakeWindowSkeleton does
// both). They run inside the scene builder's creation batch, before the window manager's
// creation collects the windows, in the order BuildUiRoot calls them.
#pragma once

#include "engine/engine.h"
#include "engine/transform.h"

namespace game::scene {

// The level-complete window's opening: drawn from nothing after the hold, whole at hold + open,
// which is while the castle has just finished its fall (Castle::kCollapseSeconds) and before the
// first crystal flies (a second after the window opens).
inline constexpr float kLevelCompleteHoldSeconds = 0.6f;
inline constexpr float kLevelCompleteOpenSeconds = 0.3f;

void BuildShopWindow(eng::Engine& engine, eng::Transform* uiRoot);
void BuildUpgradeRocketWindow(eng::Engine& engine, eng::Transform* uiRoot);
void BuildNewRocketUnlockedWindow(eng::Engine& engine, eng::Transform* uiRoot);
void BuildOfflineEarningsWindow(eng::Engine& engine, eng::Transform* uiRoot);
void BuildBoostersShopWindow(eng::Engine& engine, eng::Transform* uiRoot);
void BuildCrystalsShopWindow(eng::Engine& engine, eng::Transform* uiRoot);
void BuildLevelCompleteWindow(eng::Engine& engine, eng::Transform* uiRoot);
void BuildInAppPurchaseResultWindow(eng::Engine& engine, eng::Transform* uiRoot);
void BuildSettingsWindow(eng::Engine& engine, eng::Transform* uiRoot);
void BuildRateMeWindow(eng::Engine& engine, eng::Transform* uiRoot);
// The developers' cheats panel (not a window): made a debug object of the heads-up display, so
// it is switched off with them; built after the display.
void BuildDebugCheats(eng::Engine& engine, eng::Transform* uiRoot);

}  // namespace game::scene
