// The whole game in a hidden window, steered through the automation driver inside the test.
//
// WindowGame is a tbtest::GameSession like InProcessGame, but its frames go through the window
// (app::WindowSession): each is drawn and presented, and the engine's screen is the window's
// drawable size (540 × 960 by default). Tests read the presented frame back (Frame), redraw the
// current state without running a frame (Redraw: for comparing a picture with and without one
// element), and ask the layout where things are (ScreenRectOf, CastleScreenRect). Uses the
// environment's SDL video driver, offscreen by default; opened() is false without OpenGL 3.3.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <glm/glm.hpp>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/automation_driver.h"
#include "app/automation_targets.h"
#include "app/game_app.h"
#include "app/window_session.h"
#include "engine/camera.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/ui_rect.h"
#include "engine/ui_system.h"
#include "game/battlefield/castle.h"
#include "game/battlefield/castle_manager.h"
#include "platform/sdl/image.h"
#include "platform/sdl/window.h"
#include "support/automation_client.h"

namespace sdl_test {

using nlohmann::json;
using platform::sdl::RgbaImage;

// A rectangle of whole pixels, origin bottom-left (the engine's screen convention).
struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool Contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
  PixelRect Grown(int by) const { return {x - by, y - by, w + 2 * by, h + 2 * by}; }
};

inline PixelRect ToPixels(const eng::Rect& r) {
  const int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
  const int x1 = static_cast<int>(std::ceil(r.x + r.width));
  const int y1 = static_cast<int>(std::ceil(r.y + r.height));
  return {x0, y0, x1 - x0, y1 - y0};
}

// Pixel at (x, y) from the bottom-left.
inline glm::ivec3 PixelAt(const RgbaImage& img, int x, int yFromBottom) {
  auto p = img.At(x, img.height - 1 - yFromBottom);
  return {p[0], p[1], p[2]};
}

inline bool Differs(glm::ivec3 a, glm::ivec3 b, int by = 24) {
  return std::abs(a.r - b.r) > by || std::abs(a.g - b.g) > by || std::abs(a.b - b.b) > by;
}

// Share of the pixels of `r` (clipped to the picture) that differ between two pictures.
inline double ChangedInside(const RgbaImage& a, const RgbaImage& b, PixelRect r) {
  int changed = 0, all = 0;
  for (int y = std::max(r.y, 0); y < std::min(r.y + r.h, a.height); ++y)
    for (int x = std::max(r.x, 0); x < std::min(r.x + r.w, a.width); ++x, ++all)
      changed += Differs(PixelAt(a, x, y), PixelAt(b, x, y)) ? 1 : 0;
  return all ? static_cast<double>(changed) / all : 0.0;
}

// Share of the pixels outside `r` that differ between two pictures.
inline double ChangedOutside(const RgbaImage& a, const RgbaImage& b, PixelRect r) {
  int changed = 0, all = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      if (r.Contains(x, y)) continue;
      ++all;
      changed += Differs(PixelAt(a, x, y), PixelAt(b, x, y)) ? 1 : 0;
    }
  return all ? static_cast<double>(changed) / all : 0.0;
}

struct RegionStats {
  glm::dvec3 mean{0.0};
  double spread = 0.0;  // standard deviation of the luminance
};

inline RegionStats StatsOf(const RgbaImage& img, PixelRect r) {
  RegionStats s;
  double lum = 0.0, lum2 = 0.0;
  int n = 0;
  for (int y = std::max(r.y, 0); y < std::min(r.y + r.h, img.height); ++y)
    for (int x = std::max(r.x, 0); x < std::min(r.x + r.w, img.width); ++x, ++n) {
      const glm::dvec3 c(PixelAt(img, x, y));
      s.mean += c;
      const double l = 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
      lum += l;
      lum2 += l * l;
    }
  if (n == 0) return s;
  s.mean /= n;
  const double m = lum / n;
  s.spread = std::sqrt(std::max(0.0, lum2 / n - m * m));
  return s;
}

class WindowGame final : public tbtest::GameSession {
 public:
  // `hidden` off shows the window (a window manager's full screen needs a shown window).
  explicit WindowGame(const std::filesystem::path& dataDir, tbtest::RunOptions run = {},
                      int width = 540, int height = 960, bool hidden = true) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("LP_NUM_THREADS", "2", 0);
    eng::Log::SetStderr(false);
    app::AppOptions o;
    o.automation = true;  // a window run steered from outside: manual clock, recorded sound
    o.dataDir = dataDir.string();
    o.seed = run.seed;
    o.seedGiven = true;
    o.now = run.now;
    o.windowWidth = width;
    o.windowHeight = height;
    game_ = std::make_unique<app::GameApp>(o);
    session_ = std::make_unique<app::WindowSession>(*game_);
    platform::sdl::FrontendOptions fo = app::SessionFrontendOptions(o);
    fo.window.hidden = hidden;
    if (!session_->Open(fo)) return;
    platform::sdl::PinLoadedLibraries();
    opened_ = game_->Start();
    driver_ = std::make_unique<app::AutomationDriver>(*game_);
    driver_->SetWindow(session_.get());
  }
  ~WindowGame() override {
    driver_.reset();
    if (game_) game_->Shutdown();
    session_.reset();
    game_.reset();
  }

  bool opened() const { return opened_; }
  json Send(const json& command) override {
    return json::parse(
        driver_->HandleLine(command.dump()).dump(-1, ' ', false, json::error_handler_t::replace));
  }

  app::GameApp& game() { return *game_; }
  eng::Engine& engine() { return game_->engine(); }
  app::WindowSession& session() { return *session_; }
  platform::sdl::Frontend& frontend() { return session_->frontend(); }

  // The last presented frame.
  RgbaImage Frame() { return frontend().renderer().Capture(); }
  // Draws the game as it stands now, without running a frame, and reads it back.
  RgbaImage Redraw() {
    engine().Sys<eng::UiSystem>().RebuildLayout();
    frontend().Render(engine());
    return Frame();
  }

  // Where the layout puts a UI object (by name or path), in screen pixels.
  std::optional<PixelRect> ScreenRectOf(const std::string& target) {
    std::string error;
    eng::GameObject* go = app::ResolveObject(engine(), target, error);
    if (!go) return std::nullopt;
    auto* rt = go->GetComponent<eng::RectTransform>();
    if (!rt) return std::nullopt;
    engine().Sys<eng::UiSystem>().RebuildLayout();
    return ToPixels(rt->ScreenRect());
  }

  game::Castle* Castle() {
    auto* cm = engine().FindObjectOfType<game::CastleManager>();
    return cm ? cm->GetCastle() : nullptr;
  }

  // The screen box of the castle's collider (its eight corners seen through the main camera).
  std::optional<PixelRect> CastleScreenRect() {
    game::Castle* castle = Castle();
    eng::Camera* cam = eng::Camera::main(engine());
    if (!castle || !cam) return std::nullopt;
    auto* col = castle->gameObject()->GetComponentInChildren<eng::Collider>();
    if (!col) return std::nullopt;
    const eng::Bounds b = col->bounds();
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (int i = 0; i < 8; ++i) {
      const glm::vec3 corner(i & 1 ? b.max.x : b.min.x, i & 2 ? b.max.y : b.min.y,
                             i & 4 ? b.max.z : b.min.z);
      const glm::vec3 s = cam->WorldToScreenPoint(corner);
      if (s.z <= 0) return std::nullopt;
      lo = glm::min(lo, glm::vec2(s));
      hi = glm::max(hi, glm::vec2(s));
    }
    return ToPixels(eng::Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y});
  }

 private:
  std::unique_ptr<app::GameApp> game_;
  std::unique_ptr<app::WindowSession> session_;
  std::unique_ptr<app::AutomationDriver> driver_;
  bool opened_ = false;
};

}  // namespace sdl_test
