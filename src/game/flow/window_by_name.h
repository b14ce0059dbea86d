// Opening and closing a window by its class name, for screens whose window classes come with
// later parts of the game (crystal shop, boosters shop, purchase result, level complete,
// settings, rate-me). A window is found when its run-time class is game::<name>; a missing one
// is reported with the window manager's own two "not found" lines and nothing changes, exactly
// as UIController::ShowWindow<T> / CloseWindow<T> do. Once a window class exists, its screen
// state calls the typed form instead.
#pragma once

namespace game {

class UIBaseWindow;
class UIController;

// The first window of the manager whose class is game::<name>, or null (with the "Get Window"
// error logged).
UIBaseWindow* GetWindowNamed(const UIController& ui, const char* name);
void ShowWindowNamed(const UIController& ui, const char* name);
void CloseWindowNamed(const UIController& ui, const char* name);

}  // namespace game
