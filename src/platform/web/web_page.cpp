/*
 * Connects the browser page to the game through JavaScript snippets and the C++ wrappers around
 * them. Install stores the caller's hooks in one static slot and registers the page listeners.
 * Browser events then come back through an exported C function or the visibility callback, which
 * look the hooks up at that moment. The remaining wrappers call straight into JavaScript; text it
 * returns is allocated on the program's heap and freed by the C++ side.
 */
#include "platform/web/web_page.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdlib>

#include "engine/log.h"
#include "platform/platform_log_ids.h"

namespace {

platform::web::PageHooks& Hooks() {
  static platform::web::PageHooks hooks;
  return hooks;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
  // Hiding can be reported here and again by pagehide, so onHidden must tolerate repeats.
  if (Hooks().onHidden) Hooks().onHidden(e->hidden != 0);
  return EM_FALSE;
}

}  // namespace

// Called by the page's listeners (below).
extern "C" EMSCRIPTEN_KEEPALIVE void tb_web_page_event(int kind) {
  // An empty hook is skipped and an unknown kind does nothing. Kind 2 is sent only when pageshow
  // restores a persisted page, so an ordinary first load never reports onHidden(false).
  auto& hooks = Hooks();
  if (kind == 1 && hooks.onHidden) hooks.onHidden(true);    // pagehide
  if (kind == 2 && hooks.onHidden) hooks.onHidden(false);   // pageshow
  if (kind == 3 && hooks.onBack) hooks.onBack();            // the browser's back
}

// clang-format off
EM_JS(void, tb_web_install_page, (), {
  window.addEventListener('pagehide', function() { _tb_web_page_event(1); });
  window.addEventListener('pageshow', function(e) { if (e.persisted) _tb_web_page_event(2); });
  // One entry of the page's own, so the back button comes to the game instead of leaving.
  history.pushState({tallowBeacon: true}, "");
  window.addEventListener('popstate', function() {
    if (Module.tbLeaving) return;
    // Back has just consumed the pushed entry; pushing it again keeps the history depth constant,
    // so the next press is caught too.
    history.pushState({tallowBeacon: true}, "");
    _tb_web_page_event(3);
  });
  function contexts() {
    return typeof AL !== 'undefined' && AL.contexts ? Object.values(AL.contexts) : [];
  }
  function unlock() {
    // The listeners stay registered, so a context created or suspended later is resumed by the
    // next gesture.
    contexts().forEach(function(c) {
      if (c && c.audioCtx && c.audioCtx.state === 'suspended') c.audioCtx.resume();
    });
  }
  ['touchstart', 'touchend', 'pointerdown', 'pointerup', 'mousedown', 'keydown'].forEach(
      function(name) { window.addEventListener(name, unlock, true); });
  Module.tbAudioState = function() {
    const all = contexts().filter(function(c) { return c && c.audioCtx; });
    return all.length ? all[0].audioCtx.state : 'none';
  };
});

// Two steps are needed: one from the pushed entry to the page's own, one more to whatever preceded
// it. The flag is set first so popstate does not push the entry back.
EM_JS(void, tb_web_leave_page, (), {
  Module.tbLeaving = true;
  history.go(-2);
});

EM_JS(char*, tb_web_query_parameter, (const char* name), {
  const value = new URLSearchParams(location.search).get(UTF8ToString(name));
  if (value === null) return 0;
  const size = lengthBytesUTF8(value) + 1;
  const text = _malloc(size);
  stringToUTF8(value, text, size);
  return text;
});

EM_JS(int, tb_web_open_url, (const char* url), {
  try {
    // With noopener, window.open returns null even on success, so only an exception counts as
    // refusal.
    window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer');
    return 1;
  } catch (e) {
    return 0;
  }
});

EM_JS(int, tb_web_vibrate, (int ms), {
  try {
    return navigator.vibrate && navigator.vibrate(ms) ? 1 : 0;
  } catch (e) {
    return 0;
  }
});

EM_JS(char*, tb_web_audio_state, (), {
  const value = Module.tbAudioState ? Module.tbAudioState() : 'none';
  const size = lengthBytesUTF8(value) + 1;
  const text = _malloc(size);
  stringToUTF8(value, text, size);
  return text;
});
// clang-format on

namespace platform::web {

void WebPage::Install(PageHooks hooks) {
  // Replaced on every call, while the listeners below are added once; a second set would report
  // each back press twice.
  Hooks() = std::move(hooks);
  static bool installed = false;
  if (installed) return;
  installed = true;
  emscripten_set_visibilitychange_callback(nullptr, false, OnVisibility);
  tb_web_install_page();
}

void WebPage::LeavePage() {
  tb_web_leave_page();
}

// A parameter present without a value gives an empty string, not nullopt.
std::optional<std::string> WebPage::QueryParameter(const std::string& name) {
  char* value = tb_web_query_parameter(name.c_str());
  if (!value) return std::nullopt;
  std::string out(value);
  std::free(value);
  return out;
}

bool WebPage::OpenUrl(const std::string& url) {
  if (tb_web_open_url(url.c_str())) return true;
  eng::Log::Error(UrlLog::SystemCouldNotOpen, "WEB: the browser would not open the address");
  return false;
}

bool WebPage::Vibrate(int ms) {
  return tb_web_vibrate(ms) != 0;
}

std::string WebPage::AudioState() {
  char* value = tb_web_audio_state();
  std::string out(value ? value : "none");
  std::free(value);
  return out;
}

}  // namespace platform::web
