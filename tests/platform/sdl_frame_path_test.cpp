// The two ways a frame reaches the window — drawn straight into it, or drawn off-screen and
// copied — give the same picture, and every reading of the frame (Capture, ReadPixels,
// Screenshot, PresentAgain) gives the picture the window was handed, even after a swap has left
// the window's buffer undefined.
//
// "What the window was handed" is its back buffer read just before the swap; the swap is then
// followed by painting that buffer over, so nothing can pass by reading a buffer a driver kept.
#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "engine/render.h"
#include "engine/ui_canvas.h"
#include "engine/ui_widgets.h"
#include "platform/sdl/image.h"
#include "platform/sdl/overlay_model.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/window.h"

namespace sdl_frame_path_test {

using platform::sdl::FramePath;
using platform::sdl::OverlayScene;
using platform::sdl::Renderer;
using platform::sdl::RendererOptions;
using platform::sdl::RgbaImage;
using platform::sdl::Window;
using platform::sdl::WindowOptions;
namespace fs = std::filesystem;

constexpr int kW = 270;
constexpr int kH = 480;

// A window of the test's size with a renderer on its context.
struct Surface {
  Window window;
  Renderer renderer;

  bool Open(WindowOptions wo, const RendererOptions& ro) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("LP_NUM_THREADS", "2", 0);
    wo.width = kW;
    wo.height = kH;
    wo.hidden = true;
    wo.vsync = false;
    if (!window.Open(wo)) return false;
    platform::sdl::PinLoadedLibraries();
    return renderer.Init(ro);
  }
  ~Surface() { renderer.Shutdown(); }
};

RendererOptions NoMultisampling(bool drawIntoWindow = true) {
  RendererOptions ro;
  ro.msaaSamples = 0;
  ro.drawIntoWindow = drawIntoWindow;
  return ro;
}

// Some of everything a frame holds: lit opaque and see-through meshes, a particle, UI shapes and
// a text, and a simulated service's screen on top.
std::unique_ptr<eng::Engine> MakeScene() {
  auto engine = std::make_unique<eng::Engine>();
  engine->screen.SetSize(kW, kH);
  auto& sky = engine->Sys<eng::RenderSettings>();
  sky.skyTop = glm::vec4(0.2f, 0.4f, 0.8f, 1.0f);
  sky.skyBottom = glm::vec4(0.9f, 0.8f, 0.6f, 1.0f);
  eng::GameObject* cam = engine->CreateObject("Main Camera");
  cam->transform().SetLocalPosition({0, 1, -7});
  cam->AddComponent<eng::Camera>();
  auto mesh = [&](const char* name, eng::MeshShape shape, glm::vec4 color, glm::vec3 at,
                  glm::vec3 scale) {
    eng::GameObject* go = engine->CreateObject(name);
    go->transform().SetLocalPosition(at);
    go->transform().SetLocalScale(scale);
    return go->AddComponent<eng::MeshRenderer>(shape, color);
  };
  mesh("box", eng::MeshShape::Box, {0.8f, 0.2f, 0.1f, 1}, {-1, 0, 0}, {1.5f, 1.5f, 1.5f});
  mesh("ball", eng::MeshShape::Sphere, {0.1f, 0.7f, 0.3f, 1}, {1.2f, 0.5f, 1}, {2, 2, 2});
  mesh("pane", eng::MeshShape::Quad, {0.2f, 0.3f, 1.0f, 0.5f}, {0, 0, -1}, {3, 2, 1});
  auto* ps = engine->CreateObject("sparks")->AddComponent<eng::ParticleSystem>();
  ps->Stop(/*clear=*/true);
  ps->startSpeed = 0.0f;
  ps->startSize = 0.8f;
  ps->startLifetime = 10.0f;
  ps->startColor = {1, 1, 0.6f, 0.9f};
  ps->shape = eng::ParticleShape::Sphere;
  ps->shapeRadius = 0.0f;
  ps->Emit(1);
  // A cloud of small see-through discs over slanted edges: blended pixels and edges at every
  // fraction of a pixel, where the way a buffer is rasterised shows.
  auto* cloud = engine->CreateObject("cloud")->AddComponent<eng::ParticleSystem>();
  cloud->Stop(/*clear=*/true);
  cloud->startSpeed = 0.0f;
  cloud->startSize = 0.15f;
  cloud->startLifetime = 10.0f;
  cloud->startColor = {0.3f, 0.9f, 1.0f, 0.6f};
  cloud->shape = eng::ParticleShape::Sphere;
  cloud->shapeRadius = 2.5f;
  cloud->Emit(300);

  eng::GameObject* canvas = eng::CreateUiObject(*engine, "Canvas");
  canvas->AddComponent<eng::Canvas>();
  auto ui = [&](glm::vec2 size, glm::vec2 pos) {
    eng::GameObject* go = eng::CreateUiObject(*engine, "ui", &canvas->transform());
    auto* rt = go->GetComponent<eng::RectTransform>();
    rt->sizeDelta = size;
    rt->anchoredPosition = pos;
    return go;
  };
  auto* badge = ui({300, 300}, {-300, 700})->AddComponent<eng::Image>();
  badge->sprite = "circle";
  badge->color = {1, 0.6f, 0.1f, 0.8f};
  auto* text = ui({900, 200}, {0, -600})->AddComponent<eng::Text>();
  text->text = "LEVEL 7";
  text->fontSize = 110;
  text->color = {1, 1, 1, 1};
  text->alignment = eng::TextAnchor::MiddleCenter;
  return engine;
}

OverlayScene MakeOverlay() {
  OverlayScene overlay;
  overlay.AddRect({20, 20, 120, 60}, {0.1f, 0.1f, 0.1f, 0.7f}, 8.0f);
  overlay.AddText({20, 20, 120, 60}, "Ad", 24, {1, 1, 1, 1});
  return overlay;
}

// The window's back buffer as the next swap will show it, made opaque as screenshots are.
RgbaImage WindowBackBuffer() {
  RgbaImage image;
  image.width = kW;
  image.height = kH;
  std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(kW) * kH * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  image.pixels.resize(bottomUp.size());
  const std::size_t row = static_cast<std::size_t>(kW) * 4;
  for (int y = 0; y < kH; ++y)
    std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>(y * row), row,
                image.pixels.begin() + static_cast<std::ptrdiff_t>((kH - 1 - y) * row));
  for (std::size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
  return image;
}

// A swap, then the back buffer painted over: whatever a driver keeps after a swap is not there
// to be found.
void SwapAndSpoil(Window& window) {
  window.Swap();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, kW, kH);
  glClearColor(1, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

RgbaImage Opaque(RgbaImage image) {
  for (std::size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
  return image;
}

// Largest difference of one colour channel between two pictures of the same size (256 when the
// sizes differ).
int LargestDifference(const RgbaImage& a, const RgbaImage& b) {
  if (a.width != b.width || a.height != b.height || a.pixels.size() != b.pixels.size()) return 256;
  int most = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i)
    if (i % 4 != 3) most = std::max(most, std::abs(a.pixels[i] - b.pixels[i]));
  return most;
}

bool LoggedSince(std::uint64_t mark, const std::string& line) {
  for (const eng::LogEntry& e : eng::Log::Since(mark))
    if (e.text == line) return true;
  return false;
}

#define OPEN_OR_SKIP(surface, wo, ro) \
  if (!(surface).Open(wo, ro)) GTEST_SKIP() << "no window with OpenGL 3.3 in this environment"

TEST(FramePath, BothWaysGiveTheSamePictureAndItIsTheOneTheWindowShows) {
  WindowOptions noDepth;
  noDepth.depthBuffer = false;
  const struct {
    const char* what;
    WindowOptions window;
    RendererOptions renderer;
    FramePath path;
    const char* logged;
  } cases[] = {
      {"straight into the window",
       {},
       NoMultisampling(),
       FramePath::kWindow,
       "RENDERER: frames are drawn straight into the window"},
      {"off-screen, as asked",
       {},
       NoMultisampling(false),
       FramePath::kOffscreen,
       "RENDERER: frames are drawn off-screen and copied to the window: asked for"},
      {"off-screen, for a window without depth", noDepth, NoMultisampling(), FramePath::kOffscreen,
       "RENDERER: frames are drawn off-screen and copied to the window: the window has no depth "
       "buffer"},
  };
  const OverlayScene overlay = MakeOverlay();
  RgbaImage first;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Surface s;
    OPEN_OR_SKIP(s, c.window, c.renderer);
    auto engine = MakeScene();
    const std::uint64_t mark = eng::Log::NextSeq();  // the scene's engine keeps the log now
    s.renderer.RenderToWindow(*engine, kW, kH, kW, kH, &overlay);
    EXPECT_EQ(s.renderer.lastPath(), c.path);
    EXPECT_TRUE(LoggedSince(mark, c.logged));
    EXPECT_EQ(s.renderer.stats().scene.meshesDrawn, 3);
    EXPECT_EQ(s.renderer.stats().scene.particles, 301);
    EXPECT_EQ(s.renderer.stats().ui.texts, 1);
    const RgbaImage shown = WindowBackBuffer();
    SwapAndSpoil(s.window);

    const RgbaImage read = Opaque(s.renderer.Capture());
    EXPECT_EQ(LargestDifference(read, shown), 0) << "the frame read is the frame shown";
    EXPECT_EQ(s.renderer.frameSize(), glm::ivec2(kW, kH));
    if (first.empty())
      first = read;
    else
      EXPECT_LE(LargestDifference(read, first), 1) << "the same picture both ways";
  }
}

TEST(FramePath, AWindowOfAnotherSizeGetsTheFrameScaledAndTheSameSizeGoesStraightInAgain) {
  Surface s;
  OPEN_OR_SKIP(s, WindowOptions{}, NoMultisampling());
  auto engine = MakeScene();
  const std::uint64_t mark = eng::Log::NextSeq();
  s.renderer.RenderToWindow(*engine, kW / 2, kH / 2, kW, kH);
  EXPECT_EQ(s.renderer.lastPath(), FramePath::kOffscreen);
  EXPECT_TRUE(LoggedSince(mark,
                          "RENDERER: frames are drawn off-screen and copied to the window: "
                          "the window's size differs from the frame's"));
  const RgbaImage shown = WindowBackBuffer();
  const RgbaImage half = Opaque(s.renderer.Capture());
  ASSERT_EQ(half.width, kW / 2);
  ASSERT_EQ(half.height, kH / 2);
  // The window shows the frame stretched over it: a pixel of the half-size frame covers two by
  // two of the window's. Compared away from edges, where filtering mixes neighbours.
  for (const glm::ivec2 at : {glm::ivec2(40, 40), glm::ivec2(90, 170), glm::ivec2(67, 120)}) {
    const auto want = half.At(at.x, at.y);
    const auto got = shown.At(at.x * 2 + 1, at.y * 2 + 1);
    for (int ch = 0; ch < 3; ++ch) EXPECT_NEAR(got[ch], want[ch], 24) << at.x << "," << at.y;
  }

  s.renderer.RenderToWindow(*engine, kW, kH, kW, kH);
  EXPECT_EQ(s.renderer.lastPath(), FramePath::kWindow);
  EXPECT_TRUE(LoggedSince(mark, "RENDERER: frames are drawn straight into the window"));

  // Resized before the frame is read: the frame is still the one drawn, at its own size (drawn
  // again off-screen, so alike but for the odd edge pixel), and shown again scaled.
  const RgbaImage full = WindowBackBuffer();
  SwapAndSpoil(s.window);
  SDL_SetWindowSize(s.window.handle(), kW / 2, kH / 2);
  const glm::ivec2 now = s.window.drawableSize();
  if (now == glm::ivec2(kW, kH)) GTEST_SKIP() << "this video driver does not resize windows";
  const RgbaImage read = Opaque(s.renderer.Capture());
  ASSERT_EQ(read.width, kW);
  ASSERT_EQ(read.height, kH);
  int unlike = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      for (int ch = 0; ch < 3; ++ch)
        unlike += std::abs(read.At(x, y)[ch] - full.At(x, y)[ch]) > 1 ? 1 : 0;
  EXPECT_LT(unlike, kW * kH / 500);
  EXPECT_TRUE(s.renderer.PresentAgain(now.x, now.y));
}

TEST(FramePath, BetweenFramesEveryReadingIsThePresentedFrame) {
  Surface s;
  OPEN_OR_SKIP(s, WindowOptions{}, NoMultisampling());
  auto engine = MakeScene();
  const OverlayScene overlay = MakeOverlay();
  s.renderer.RenderToWindow(*engine, kW, kH, kW, kH, &overlay);
  ASSERT_EQ(s.renderer.lastPath(), FramePath::kWindow);
  const RgbaImage shown = WindowBackBuffer();
  SwapAndSpoil(s.window);
  // Meanwhile the window is resized: the engine's screen follows it at once, the frame not yet.
  engine->screen.SetSize(kW * 2, kH);

  // The screenshot file holds the presented frame.
  const fs::path file =
      fs::temp_directory_path() / ("tb_frame_path_shot_" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(s.renderer.Screenshot(file.string()));
  std::ifstream in(file, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  in.close();
  fs::remove(file);
  EXPECT_TRUE(bytes == platform::sdl::EncodePng(shown)) << "the file is the presented frame";

  // A region reads as the same part of it (origin bottom-left).
  const RgbaImage corner = Opaque(s.renderer.ReadPixels(10, 20, 30, 40));
  ASSERT_EQ(corner.width, 30);
  ASSERT_EQ(corner.height, 40);
  for (int y = 0; y < 40; y += 13)
    for (int x = 0; x < 30; x += 7) EXPECT_EQ(corner.At(x, y), shown.At(10 + x, kH - 20 - 40 + y));

  // The next frame, right after those readings, goes to the window, and it is what is read from
  // then on, not the copy made of the one before.
  engine->screen.SetSize(kW, kH);
  engine->FindAnyByName("box")->GetComponent<eng::MeshRenderer>()->material.SetColor(
      eng::Material::kColor1, glm::vec4(0.1f, 0.2f, 0.9f, 1));
  s.renderer.RenderToWindow(*engine, kW, kH, kW, kH, &overlay);
  const RgbaImage next = WindowBackBuffer();
  SwapAndSpoil(s.window);
  EXPECT_GT(LargestDifference(next, shown), 100) << "the box changed colour";
  EXPECT_EQ(LargestDifference(Opaque(s.renderer.Capture()), next), 0);

  // Shown again after the swap spoiled the window's buffer, twice: the same picture.
  for (int again = 0; again < 2; ++again) {
    ASSERT_TRUE(s.renderer.PresentAgain(kW, kH));
    EXPECT_EQ(LargestDifference(WindowBackBuffer(), next), 0) << "shown again, " << again;
    SwapAndSpoil(s.window);
  }
}

TEST(FramePath, AFrameWhoseEngineIsGoneIsNoLongerReadableAndTheNextOneIs) {
  Surface s;
  OPEN_OR_SKIP(s, WindowOptions{}, NoMultisampling());
  auto engine = MakeScene();
  s.renderer.RenderToWindow(*engine, kW, kH, kW, kH);
  ASSERT_EQ(s.renderer.lastPath(), FramePath::kWindow);
  SwapAndSpoil(s.window);
  engine.reset();

  const std::uint64_t mark = eng::Log::NextSeq();
  EXPECT_TRUE(s.renderer.Capture().empty());
  EXPECT_TRUE(LoggedSince(
      mark, "RENDERER: the engine of the last frame is gone; the frame cannot be read"));
  EXPECT_FALSE(s.renderer.PresentAgain(kW, kH)) << "nothing to show: the caller does not swap";
  const fs::path gone =
      fs::temp_directory_path() / ("tb_gone_" + std::to_string(::getpid()) + ".png");
  EXPECT_FALSE(s.renderer.Screenshot(gone.string()));
  EXPECT_FALSE(fs::exists(gone));

  engine = MakeScene();
  s.renderer.RenderToWindow(*engine, kW, kH, kW, kH);
  const RgbaImage shown = WindowBackBuffer();
  SwapAndSpoil(s.window);
  EXPECT_EQ(LargestDifference(Opaque(s.renderer.Capture()), shown), 0);
}

}  // namespace
