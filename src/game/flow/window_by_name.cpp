/*
 * Finds windows by comparing the readable run-time class name of each one with the wanted name;
 * showing and closing both go through that search.
 */
#include "game/flow/window_by_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/log.h"
#include "game/ui/ui_base_window.h"
#include "game/ui/ui_controller.h"
#include "game/ui/ui_log_ids.h"

namespace game {

namespace {

std::string ClassName(const UIBaseWindow& window) {
  int status = 0;
  const char* mangled = typeid(window).name();
  // With no buffer given, __cxa_demangle returns malloc'd memory, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  // On failure the mangled name is returned, which matches no game:: name.
  return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

}  // namespace

UIBaseWindow* GetWindowNamed(const UIController& ui, const char* name) {
  // name must not be null. "SettingsWindow" becomes "game::SettingsWindow" and must match exactly,
  // so a derived class isn't found by its base's name.
  const std::string wanted = std::string("game::") + name;
  for (const eng::Ref<UIBaseWindow>& w : ui.Windows())
    if (w && ClassName(*w) == wanted) return w.get();
  eng::Log::Error(WindowsLog::GetWindowNotFound,
                  std::string("UI CONTROLLER: Get Window: window is not found! ") + name);
  return nullptr;
}

void ShowWindowNamed(const UIController& ui, const char* name) {
  if (UIBaseWindow* w = GetWindowNamed(ui, name))
    w->Show();
  else
    eng::Log::Error(WindowsLog::ShowWindowNotFound,
                    std::string("UI CONTROLLER: Show Window: window is not found! ") + name);
}

void CloseWindowNamed(const UIController& ui, const char* name) {
  if (UIBaseWindow* w = GetWindowNamed(ui, name))
    w->Close();
  else
    eng::Log::Error(WindowsLog::CloseWindowNotFound,
                    std::string("UI CONTROLLER: Close Window: window is not found! ") + name);
}

}  // namespace game
