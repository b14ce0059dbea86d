// The GL renderer, read back pixel by pixel: the scene under the main camera, then the UI tree.
//
// Runs on whatever SDL video driver the environment gives (SDL_VIDEODRIVER=offscreen with Mesa
// in CI). Without an OpenGL 3.3 context every test skips with the reason.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "engine/render.h"
#include "engine/ui_canvas.h"
#include "engine/ui_canvas_group.h"
#include "engine/ui_scroll.h"
#include "engine/ui_widgets.h"
#include "platform/hidden_gl_window.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/window.h"

namespace sdl_render_test {

using platform::sdl::RgbaImage;

// Renders small scenes and compares chosen pixels and the renderer's counters with what each scene
// should show. One hidden window and one renderer serve the whole suite, while each test starts
// with a new engine. A test adds objects through the Add helpers, Frame renders them and copies
// the picture back, and At reads it from the bottom left. Colours are checked against bounds,
// which leaves room for lighting and for differences between drivers.
constexpr int kW = 270;
// Pixel offsets in the UI tests are worked out from this frame being a quarter of the canvas in
// each direction; another size would move them all.
constexpr int kH = 480;

struct Rgb {
  int r, g, b;
};

class RenderTest : public ::testing::Test {
 protected:
  // Runs once, before the suite's first test. Without a usable context renderer_ stays null, and
  // SetUp turns that into a skip.
  static void SetUpTestSuite() {
    platform::sdl::test::OpenHiddenGlWindow(kW, kH, window_, &renderer_);
  }
  static void TearDownTestSuite() { platform::sdl::test::CloseHiddenGlWindow(window_, &renderer_); }

  void SetUp() override {
    if (!renderer_) GTEST_SKIP() << "no OpenGL 3.3 core context in this environment";
    engine_ = std::make_unique<eng::Engine>();
    // Has to match the size Frame passes to Render, so that the layout and the picture agree.
    engine_->screen.SetSize(kW, kH);
    // A dark, even sky so that coloured objects stand out.
    auto& sky = engine_->Sys<eng::RenderSettings>();
    sky.skyTop = sky.skyBottom = glm::vec4(0.1f, 0.1f, 0.1f, 1.0f);
  }
  void TearDown() override { engine_.reset(); }

  eng::Camera* AddCamera() {
    eng::GameObject* go = engine_->CreateObject("Main Camera");
    // The camera looks along positive z from -5, so a larger z is farther away: a mesh at 2 lies
    // behind one at 0.
    go->transform().SetLocalPosition({0, 0, -5});
    return go->AddComponent<eng::Camera>();
  }
  // The component belongs to the engine, so the pointer is no longer valid once a test replaces
  // engine_.
  eng::MeshRenderer* AddMesh(eng::MeshShape shape, glm::vec4 color, glm::vec3 pos = {0, 0, 0},
                             glm::vec3 scale = {2, 2, 2}) {
    eng::GameObject* go = engine_->CreateObject("mesh");
    go->transform().SetLocalPosition(pos);
    go->transform().SetLocalScale(scale);
    return go->AddComponent<eng::MeshRenderer>(shape, color);
  }
  // The frame in engine screen pixels (origin bottom-left).
  RgbaImage Frame() {
    renderer_->Render(*engine_, kW, kH);
    return renderer_->Capture();
  }
  static Rgb At(const RgbaImage& img, int x, int yFromBottom) {
    // The image stores its top row first. In a frame 480 high, 3 from the bottom is row 476.
    auto p = img.At(x, img.height - 1 - yFromBottom);
    return {p[0], p[1], p[2]};
  }
  static bool IsSky(Rgb c) {
    // SetUp's sky is 0.1 in each channel, and 0.1 of 255 is 25.5. Each channel may differ from 25
    // by up to 3. This holds only while the test keeps that sky.
    return std::abs(c.r - 25) < 4 && std::abs(c.g - 25) < 4 && std::abs(c.b - 25) < 4;
  }
  eng::GameObject* AddCanvas() {
    eng::GameObject* c = eng::CreateUiObject(*engine_, "Canvas");
    c->AddComponent<eng::Canvas>();
    return c;
  }
  // A UI element of `size` canvas units at the centre of its parent, offset by `pos`.
  eng::GameObject* AddUi(eng::GameObject* parent, glm::vec2 size, glm::vec2 pos = {0, 0}) {
    eng::GameObject* go = eng::CreateUiObject(*engine_, "ui", &parent->transform());
    auto* rt = go->GetComponent<eng::RectTransform>();
    rt->sizeDelta = size;
    rt->anchoredPosition = pos;
    return go;
  }

  static platform::sdl::Window* window_;
  static platform::sdl::Renderer* renderer_;
  std::unique_ptr<eng::Engine> engine_;
};

platform::sdl::Window* RenderTest::window_ = nullptr;
platform::sdl::Renderer* RenderTest::renderer_ = nullptr;

TEST_F(RenderTest, ABoxInFrontOfTheCameraShowsItsColourAtTheCentre) {
  AddCamera();
  AddMesh(eng::MeshShape::Box, {1, 0, 0, 1});
  RgbaImage img = Frame();
  ASSERT_EQ(img.width, kW);
  ASSERT_EQ(img.height, kH);
  for (int dx : {-8, 0, 8})
    for (int dy : {-8, 0, 8}) {
      Rgb c = At(img, kW / 2 + dx, kH / 2 + dy);
      // The box is lit, so its red may fall well short of 255; the check asks for clear red with
      // almost no green or blue.
      EXPECT_GT(c.r, 90);
      EXPECT_LT(c.g, 10);
      EXPECT_LT(c.b, 10);
    }
  EXPECT_TRUE(IsSky(At(img, 3, 3)));
  EXPECT_TRUE(IsSky(At(img, kW - 3, kH - 3)));
  EXPECT_EQ(renderer_->stats().scene.meshesDrawn, 1);
}

TEST_F(RenderTest, EveryShapeIsVisibleFromTheFrontEvenMirroredByANegativeScale) {
  for (eng::MeshShape shape :
       {eng::MeshShape::Box, eng::MeshShape::Cylinder, eng::MeshShape::Cone, eng::MeshShape::Sphere,
        eng::MeshShape::Capsule, eng::MeshShape::Quad, eng::MeshShape::Torus,
        eng::MeshShape::Wedge}) {
    for (float mirror : {1.0f, -1.0f}) {
      // A new engine brings its own RenderSettings, so SetUp's dark sky is gone and IsSky does not
      // apply to these frames.
      engine_ = std::make_unique<eng::Engine>();
      engine_->screen.SetSize(kW, kH);
      AddCamera();
      // A negative x scale reverses the winding of the triangles. A renderer that culls back faces
      // without allowing for that would drop the sides that face the camera.
      eng::MeshRenderer* m = AddMesh(shape, {0, 1, 0, 1}, {0, 0, 0}, {2.5f * mirror, 2.5f, 2.5f});
      // The torus is a flat ring: tip it up so the camera sees its face.
      if (shape == eng::MeshShape::Torus) m->transform()->SetLocalEulerAngles({90, 0, 0});
      RgbaImage img = Frame();
      int green = 0;
      // Samples every fourth pixel of the middle 120 by 120, 900 points in all. Asking for just
      // over 40 green ones lets thin shapes such as the ring pass.
      for (int y = kH / 2 - 60; y < kH / 2 + 60; y += 4)
        for (int x = kW / 2 - 60; x < kW / 2 + 60; x += 4) {
          Rgb c = At(img, x, y);
          green += (c.g > 60 && c.r < 20 && c.b < 20) ? 1 : 0;
        }
      EXPECT_GT(green, 40) << eng::MeshShapeName(shape) << " mirror " << mirror;
    }
  }
}

TEST_F(RenderTest, TheTwoColoursMakeAVerticalGradientAndEmissionGlows) {
  AddCamera();
  eng::MeshRenderer* m = AddMesh(eng::MeshShape::Quad, {0, 1, 0, 1}, {0, 0, 0}, {3, 3, 3});
  // The material's own colour belongs at the top and _Color2 at the bottom, so the samples 60
  // pixels above and below the centre each lean towards one of them.
  m->material.SetColor("_Color2", {0, 0, 1, 1});
  RgbaImage img = Frame();
  Rgb top = At(img, kW / 2, kH / 2 + 60), bottom = At(img, kW / 2, kH / 2 - 60);
  EXPECT_GT(top.g, top.b);
  EXPECT_GT(bottom.b, bottom.g);

  // A black base leaves emission as the only source of colour, and it must come out at nearly full
  // strength whatever the lighting.
  m->material = eng::Material({0, 0, 0, 1});
  m->material.SetColor("_EmissionColor", {1, 0, 1, 1});
  Rgb glow = At(Frame(), kW / 2, kH / 2);
  EXPECT_GT(glow.r, 240);
  EXPECT_GT(glow.b, 240);
  EXPECT_LT(glow.g, 10);
}

TEST_F(RenderTest, TheCullingMaskAndTheUiLayerKeepObjectsOutOfTheMainCamera) {
  eng::Camera* cam = AddCamera();
  eng::MeshRenderer* box = AddMesh(eng::MeshShape::Box, {1, 0, 0, 1});
  box->gameObject()->layer = 8;
  // The mask has one bit per layer, so this clears the bit of layer 8, where the box now is, and
  // keeps the rest.
  cam->cullingMask = ~(1 << 8);
  EXPECT_TRUE(IsSky(At(Frame(), kW / 2, kH / 2)));
  EXPECT_EQ(renderer_->stats().scene.meshesCulled, 1);

  cam->cullingMask = eng::LayerMask::kEverything;
  // With the mask open again, it is the UI layer itself that keeps the box out of the world
  // camera's picture.
  box->gameObject()->layer = eng::Layers::kUI;
  EXPECT_TRUE(IsSky(At(Frame(), kW / 2, kH / 2)));

  box->gameObject()->layer = 0;
  box->visible = false;
  EXPECT_TRUE(IsSky(At(Frame(), kW / 2, kH / 2)));
  box->visible = true;
  box->gameObject()->SetActive(false);
  EXPECT_TRUE(IsSky(At(Frame(), kW / 2, kH / 2)));
  box->gameObject()->SetActive(true);
  // The box has to come back, or a scene that drew nothing at all would pass the checks above.
  EXPECT_FALSE(IsSky(At(Frame(), kW / 2, kH / 2)));
}

TEST_F(RenderTest, WithoutACameraOnlyTheSkyGradientIsDrawn) {
  AddMesh(eng::MeshShape::Box, {1, 0, 0, 1});
  auto& sky = engine_->Sys<eng::RenderSettings>();
  sky.skyTop = {0, 0, 1, 1};
  sky.skyBottom = {1, 1, 0, 1};
  RgbaImage img = Frame();
  // One or two pixels from the edge the gradient is almost its end colour: at row 478 of 480 about
  // 0.3 percent of the other is mixed in, less than one step of 255.
  Rgb top = At(img, kW / 2, kH - 2), bottom = At(img, kW / 2, 1);
  EXPECT_GT(top.b, 240);
  EXPECT_LT(top.r, 15);
  EXPECT_GT(bottom.r, 240);
  EXPECT_LT(bottom.b, 15);
  EXPECT_FALSE(renderer_->stats().scene.hadCamera);
}

TEST_F(RenderTest, NearerOpaqueObjectsHideFartherOnesAndSeeThroughOnesBlend) {
  AddCamera();
  AddMesh(eng::MeshShape::Box, {1, 0, 0, 1}, {0, 0, 2});
  AddMesh(eng::MeshShape::Box, {0, 0, 1, 1}, {0, 0, 0}, {1, 1, 1});  // nearer, created later
  Rgb c = At(Frame(), kW / 2, kH / 2);
  EXPECT_GT(c.b, 90);
  EXPECT_LT(c.r, 10);

  engine_ = std::make_unique<eng::Engine>();
  engine_->screen.SetSize(kW, kH);
  AddCamera();
  AddMesh(eng::MeshShape::Quad, {1, 0, 0, 1}, {0, 0, 1}, {3, 3, 3});
  // The see-through quad must be blended after the opaque one behind it is drawn; in the other
  // order one of the two colours would be missing at the centre.
  AddMesh(eng::MeshShape::Quad, {0, 0, 1, 0.5f}, {0, 0, 0}, {3, 3, 3});
  c = At(Frame(), kW / 2, kH / 2);
  EXPECT_GT(c.r, 40);
  EXPECT_GT(c.b, 40);
}

// A big world goes to the driver in several parts; the depth the first part leaves must still
// turn away what later parts put behind it.
TEST_F(RenderTest, AWorldSentInPartsKeepsNearerMeshesInFront) {
  AddCamera();
  AddMesh(eng::MeshShape::Box, {1, 0, 0, 1}, {0, 0, 0}, {1, 1, 1});  // near: the first part
  // Their z runs from 3.00 to 3.29, so the centre of each is behind the box at 0.
  for (int i = 0; i < 30; ++i)  // far and finely divided: the parts after it
    AddMesh(eng::MeshShape::Sphere, {0, 0, 1, 1}, {0, 0, 3.0f + 0.01f * i}, {4, 4, 4});
  RgbaImage img = Frame();
  // Guards the test itself: 12000 triangles are 400 for each of the 30 spheres, and if the spheres
  // became coarser the test would stop here instead of passing without a second part.
  ASSERT_GT(renderer_->stats().scene.triangles, 12000) << "the world fits in one part";
  Rgb centre = At(img, kW / 2, kH / 2);
  EXPECT_GT(centre.r, 90);
  EXPECT_LT(centre.b, 10);
  // Sixty pixels to the side is past the small box, so blue here proves that the later parts were
  // drawn at all.
  Rgb beside = At(img, kW / 2 + 60, kH / 2);
  EXPECT_GT(beside.b, 90);
  EXPECT_LT(beside.r, 10);
}

TEST_F(RenderTest, ParticlesAreSoftDiscsFacingTheCameraAndFadeAtTheEndOfTheirLife) {
  AddCamera();
  eng::GameObject* go = engine_->CreateObject("sparks");
  auto* ps = go->AddComponent<eng::ParticleSystem>();
  ps->Stop(/*clear=*/true);  // it started on its own when added
  // Without speed or radius the particle stays at the origin, in the middle of the picture, where
  // the samples are taken.
  ps->startSpeed = 0.0f;
  ps->startSize = 1.0f;
  ps->startLifetime = 10.0f;
  ps->startColor = {1, 1, 1, 1};
  ps->shape = eng::ParticleShape::Sphere;
  ps->shapeRadius = 0.0f;
  ps->Emit(1);
  ASSERT_EQ(ps->particleCount(), 1);
  RgbaImage img = Frame();
  EXPECT_EQ(renderer_->stats().scene.particles, 1);
  Rgb centre = At(img, kW / 2, kH / 2);
  EXPECT_GT(centre.r, 240);
  EXPECT_GT(centre.b, 240);
  // A disc, not a square: the corner of its quad shows the sky.
  EXPECT_TRUE(IsSky(At(img, kW / 2 + 35, kH / 2 + 35)));

  go->layer = eng::Layers::kUI;
  // Rendered for the counters alone; the picture is not used.
  Frame();
  EXPECT_EQ(renderer_->stats().scene.particles, 0);
  go->layer = 0;
  // Leaves a thousandth of the ten-second life, so the centre should be close to the sky's 25 and
  // under the bound of 40.
  ps->Simulate(9.99f);  // almost dead: faded out
  EXPECT_LT(At(Frame(), kW / 2, kH / 2).r, 40);
}

TEST_F(RenderTest, UiImagesAreDrawnOverTheSceneWithTheirShapesAndFill) {
  AddCamera();
  AddMesh(eng::MeshShape::Box, {1, 0, 0, 1});
  eng::GameObject* canvas = AddCanvas();
  // The canvas maps 1080 × 1920 units to 270 × 480 pixels: 4 units per pixel.
  auto* plain = AddUi(canvas, {400, 400})->AddComponent<eng::Image>();
  plain->color = {1, 1, 0, 1};
  RgbaImage img = Frame();
  Rgb c = At(img, kW / 2, kH / 2);
  EXPECT_GT(c.r, 250);
  EXPECT_GT(c.g, 250);
  EXPECT_LT(c.b, 5);
  EXPECT_EQ(renderer_->stats().ui.images, 1);

  plain->sprite = "circle";
  img = Frame();
  EXPECT_GT(At(img, kW / 2, kH / 2).g, 250);
  // The image reaches 50 pixels from its centre. A point 48 out on both axes is inside the square
  // but 68 from the centre, outside the circle. The bound of 10 is below the sky's 25, because the
  // red box behind is what shows there.
  EXPECT_LT(At(img, kW / 2 - 48, kH / 2 + 48).g, 10) << "the corner of a circle is empty";

  plain->sprite = "";
  plain->type = eng::Image::Type::Filled;
  plain->fillMethod = eng::Image::FillMethod::Horizontal;
  // Half filled from the left: the sample 25 pixels left of the centre is covered, the one 25 to
  // the right is not.
  plain->SetFillAmount(0.5f);
  img = Frame();
  EXPECT_GT(At(img, kW / 2 - 25, kH / 2).g, 250);
  EXPECT_LT(At(img, kW / 2 + 25, kH / 2).g, 10);

  plain->fillMethod = eng::Image::FillMethod::Radial360;
  plain->fillOrigin = 2;  // top, clockwise: the right half is filled first
  // A quarter turn covers the upper right alone, so the upper left and lower right samples must
  // both be empty.
  plain->SetFillAmount(0.25f);
  img = Frame();
  EXPECT_GT(At(img, kW / 2 + 25, kH / 2 + 25).g, 250);
  EXPECT_LT(At(img, kW / 2 - 25, kH / 2 + 25).g, 10);
  EXPECT_LT(At(img, kW / 2 + 25, kH / 2 - 25).g, 10);
}

TEST_F(RenderTest, CanvasGroupsFadeAndMasksClip) {
  eng::GameObject* canvas = AddCanvas();
  eng::GameObject* panel = AddUi(canvas, {400, 400});
  auto* group = panel->AddComponent<eng::CanvasGroup>();
  eng::GameObject* child = AddUi(panel, {800, 800});
  child->AddComponent<eng::Image>()->color = {1, 1, 1, 1};
  // The child is 200 pixels wide and the panel 100, so a point 80 from the centre is on the child
  // but beyond the panel: white now, sky once the panel has a mask.
  EXPECT_GT(At(Frame(), kW / 2 + 80, kH / 2).g, 250);

  panel->AddComponent<eng::RectMask2D>();
  RgbaImage img = Frame();
  EXPECT_GT(At(img, kW / 2 + 40, kH / 2).g, 250);
  EXPECT_TRUE(IsSky(At(img, kW / 2 + 80, kH / 2))) << "outside the 100-pixel mask";

  group->alpha = 0.0f;
  EXPECT_TRUE(IsSky(At(Frame(), kW / 2, kH / 2)));
  group->alpha = 0.5f;
  Rgb half = At(Frame(), kW / 2, kH / 2);
  // White at half strength over the sky gives 140, the mean of 255 and 25. The alpha is set on the
  // panel, so it has to reach the child.
  EXPECT_NEAR(half.g, (255 + 25) / 2, 6);
}

TEST_F(RenderTest, UiModelsAreDrawnInHierarchyOrderAtTheirRectangle) {
  AddCamera();
  eng::GameObject* canvas = AddCanvas();
  eng::GameObject* background = AddUi(canvas, {800, 800});
  background->AddComponent<eng::Image>()->color = {1, 1, 1, 1};
  // The container is only 2.5 pixels wide. It gives the model its place, while the model's own
  // scale gives its size.
  eng::GameObject* container = AddUi(background, {10, 10}, {-200, 0});
  eng::GameObject* model = engine_->CreateObject("rocket", &container->transform());
  // This layer moves the mesh from the world's pass to the UI's, which the two counters below
  // confirm.
  model->layer = eng::Layers::kUI;
  model->transform().SetLocalScale({2, 2, 2});  // 200 canvas units = 50 pixels
  model->AddComponent<eng::MeshRenderer>(eng::MeshShape::Box, glm::vec4(0, 0, 1, 1));
  RgbaImage img = Frame();
  EXPECT_EQ(renderer_->stats().ui.models, 1);
  EXPECT_EQ(renderer_->stats().scene.meshesDrawn, 0) << "the world camera leaves UI models alone";
  const int cx = kW / 2 - 50;  // -200 canvas units
  Rgb c = At(img, cx, kH / 2);
  EXPECT_GT(c.b, 90);
  EXPECT_LT(c.r, 10) << "drawn over the background that comes before it";
  // Half of 50 is 25, so 30 pixels out is already background, while 20 is still the model.
  EXPECT_GT(At(img, cx + 30, kH / 2).r, 250) << "50 pixels wide, centred on its rectangle";
  EXPECT_LT(At(img, cx + 20, kH / 2).r, 10);

  // A later sibling of the container covers the model.
  eng::GameObject* cover = AddUi(background, {100, 100}, {-200, 0});
  cover->AddComponent<eng::Image>()->color = {1, 0, 0, 1};
  // The cover comes after the container among its siblings, so it must be painted over the model
  // even though the model is a mesh with depth.
  c = At(Frame(), cx, kH / 2);
  EXPECT_GT(c.r, 250);
  EXPECT_LT(c.b, 10);
  cover->SetActive(false);

  // Clipped by a mask above it.
  eng::GameObject* viewport = AddUi(canvas, {160, 2000}, {-280, 0});
  // The viewport follows the background under the canvas, so what moves into it is still drawn
  // over the white.
  viewport->AddComponent<eng::RectMask2D>();
  container->transform().SetParent(&viewport->transform(), false);
  // The viewport is centred at -280, so 80 puts the container back at -200, where it was. The mask
  // is 160 units wide and its right edge is at -200 too, so it cuts the model down the middle.
  container->GetComponent<eng::RectTransform>()->anchoredPosition = {80, 0};
  img = Frame();
  EXPECT_LT(At(img, cx - 10, kH / 2).r, 10) << "inside the mask the model shows";
  EXPECT_GT(At(img, cx + 15, kH / 2).r, 250) << "beyond the mask the white background shows";
}

TEST_F(RenderTest, TextIsDrawnInItsColourInsideItsRectangle) {
  eng::GameObject* canvas = AddCanvas();
  auto* text = AddUi(canvas, {1000, 300})->AddComponent<eng::Text>();
  text->text = "MERGE 128";
  text->fontSize = 120;
  text->color = {1, 0.5f, 0, 1};
  text->alignment = eng::TextAnchor::MiddleCenter;
  RgbaImage img = Frame();
  EXPECT_EQ(renderer_->stats().ui.texts, 1);
  int lit = 0, outside = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      Rgb c = At(img, x, y);
      // Full orange is about 255, 128, 0. The looser bounds also count letter edges partly blended
      // with the dark sky.
      bool orange = c.r > 150 && c.g > 60 && c.b < 40;
      // The rectangle of 1000 by 300 units is 250 by 75 pixels. Its halves are 125 and 37.5, the
      // latter rounded up so that a row on the edge counts as inside.
      bool inside = std::abs(x - kW / 2) <= 125 && std::abs(y - kH / 2) <= 38;
      (inside ? lit : outside) += orange ? 1 : 0;
    }
  EXPECT_GT(lit, 200);
  EXPECT_EQ(outside, 0);
}

TEST_F(RenderTest, UiQuadsAreLeftOutOnlyWhenNoneOfTheirPixelsCanShow) {
  // 4 canvas units per pixel; positions are from the screen's centre.
  eng::GameObject* canvas = AddCanvas();
  // 540 units are 135 pixels, exactly the right edge of the screen, so half of this quad is
  // visible and it must be kept.
  AddUi(canvas, {200, 200}, {540, 0})->AddComponent<eng::Image>()->color = {1, 0, 0, 1};
  // 900 units are 225 pixels, and the quad's left side is at 200, well past the edge at 135.
  AddUi(canvas, {200, 200}, {900, 0})->AddComponent<eng::Image>();  // wholly off the screen
  // Two alike quads in a row share one draw; both show.
  for (float y : {-400.0f, -600.0f})
    AddUi(canvas, {160, 160}, {0, y})->AddComponent<eng::Image>()->color = {0, 1, 0, 1};
  // A one-line text much wider than its small rectangle, which lies off the left edge: the text
  // reaches well into the screen.
  auto* text = AddUi(canvas, {40, 40}, {-660, 400})->AddComponent<eng::Text>();
  text->text = "MERGE 128 MERGE";
  text->fontSize = 120;
  // The rectangle lies 160 to 170 pixels left of the centre, beyond the edge at 135. Unwrapped,
  // the line runs far out of it on both sides, so the rectangle alone cannot decide whether the
  // text is visible.
  text->wrap = false;
  text->color = {1, 0.5f, 0, 1};
  text->alignment = eng::TextAnchor::MiddleCenter;
  // Inside a mask, a child placed beyond it.
  eng::GameObject* panel = AddUi(canvas, {400, 400}, {0, 300});
  panel->AddComponent<eng::RectMask2D>();
  // The child spans 87.5 to 112.5 pixels right of the centre: on the screen, but past the mask's
  // edge at 50.
  AddUi(panel, {100, 100}, {400, 0})->AddComponent<eng::Image>()->color = {0, 0, 1, 1};

  RgbaImage img = Frame();
  // Images are counted singly even where two share a draw: the quad on the edge and the two green
  // ones, out of five.
  EXPECT_EQ(renderer_->stats().ui.images, 3) << "the one off the screen and the masked one";
  EXPECT_EQ(renderer_->stats().ui.texts, 1);
  EXPECT_GT(At(img, kW - 5, kH / 2).r, 250) << "the half on the screen";
  EXPECT_GT(At(img, kW / 2, kH / 2 - 100).g, 250);
  EXPECT_GT(At(img, kW / 2, kH / 2 - 150).g, 250);
  int orange = 0;
  // The text's centre is 100 pixels above the middle, so these 40 rows lie around it.
  for (int y = kH / 2 + 80; y < kH / 2 + 120; ++y)
    for (int x = 0; x < 60; ++x) {
      const Rgb c = At(img, x, y);
      orange += c.r > 150 && c.g > 60 && c.b < 40 ? 1 : 0;
    }
  EXPECT_GT(orange, 50);
  EXPECT_TRUE(IsSky(At(img, kW / 2 + 100, kH / 2 + 75))) << "the masked child stays hidden";
}

TEST_F(RenderTest, AScreenshotIsAPngOfTheFrameSize) {
  AddCamera();
  AddMesh(eng::MeshShape::Sphere, {0, 0, 1, 1});
  Frame();
  // The process id keeps test runs going on at the same time from writing to one file.
  const auto path = std::filesystem::temp_directory_path() /
                    ("tb_render_shot_" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(renderer_->Screenshot(path.string()));
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
  // The PNG signature takes 8 bytes and the IHDR chunk 25, so the fixed offsets read below are
  // within the data.
  ASSERT_GT(bytes.size(), 33u);
  EXPECT_EQ(bytes[1], 'P');
  EXPECT_EQ(std::string(bytes.begin() + 12, bytes.begin() + 16), "IHDR");
  // PNG stores numbers with the high byte first. The width 270 is 0, 0, 1, 14, that is 256 + 14.
  auto be = [&](int at) {
    return (bytes[at] << 24) | (bytes[at + 1] << 16) | (bytes[at + 2] << 8) | bytes[at + 3];
  };
  EXPECT_EQ(be(16), kW);
  EXPECT_EQ(be(20), kH);
  // 8-bit RGBA, stored blocks: the file holds every pixel and a little framing.
  EXPECT_GE(bytes.size(), static_cast<std::size_t>(kW * kH * 4));
  std::filesystem::remove(path);
}

TEST_F(RenderTest, ResizingFollowsTheRequestedSize) {
  AddCamera();
  AddMesh(eng::MeshShape::Box, {1, 0, 0, 1});
  engine_->screen.SetSize(200, 100);
  // Frame passes kW and kH, so the new size goes to Render directly.
  renderer_->Render(*engine_, 200, 100);
  RgbaImage img = renderer_->Capture();
  EXPECT_EQ(img.width, 200);
  EXPECT_EQ(img.height, 100);
  EXPECT_GT(img.At(100, 50)[0], 90);
  // From x 190 only 10 of the 50 columns asked for lie inside a frame 200 wide.
  EXPECT_EQ(renderer_->ReadPixels(190, 90, 50, 50).width, 10) << "clipped to the frame";
}

}  // namespace sdl_render_test
