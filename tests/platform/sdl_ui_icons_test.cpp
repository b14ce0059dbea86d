// The icon library as the renderer draws it, read back pixel by pixel: every icon stays in the
// square it is given, and the pictures say what they must (a gear has teeth and a hole, crystal
// packs grow with their amount, the no-adverts sign is a ring with one slash, not a cross).
//
// Without an OpenGL 3.3 context every drawing test skips with the reason.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/render.h"
#include "engine/ui_canvas.h"
#include "engine/ui_widgets.h"
#include "platform/hidden_gl_window.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/ui_icons.h"
#include "platform/sdl/ui_sprites.h"
#include "platform/sdl/window.h"

namespace sdl_ui_icons_test {

using platform::sdl::RgbaImage;

constexpr int kW = 270;
constexpr int kH = 480;
// The canvas maps 1080 × 1920 units to 270 × 480 pixels: 4 units a pixel.
constexpr float kUnitsPerPixel = 4.0f;

struct Rgb {
  int r, g, b;
};

class UiIconsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    platform::sdl::test::OpenHiddenGlWindow(kW, kH, window_, &renderer_);
  }
  static void TearDownTestSuite() { platform::sdl::test::CloseHiddenGlWindow(window_, &renderer_); }

  void SetUp() override {
    if (!renderer_) GTEST_SKIP() << "no OpenGL 3.3 core context in this environment";
    engine_ = std::make_unique<eng::Engine>();
    engine_->screen.SetSize(kW, kH);
    auto& sky = engine_->Sys<eng::RenderSettings>();
    sky.skyTop = sky.skyBottom = glm::vec4(0.1f, 0.1f, 0.1f, 1.0f);
    eng::GameObject* canvas = eng::CreateUiObject(*engine_, "Canvas");
    canvas->AddComponent<eng::Canvas>();
    eng::GameObject* go = eng::CreateUiObject(*engine_, "icon", &canvas->transform());
    rect_ = go->GetComponent<eng::RectTransform>();
    image_ = go->AddComponent<eng::Image>();
  }
  void TearDown() override { engine_.reset(); }

  // Draws `sprite` in a centred rectangle of `size` pixels.
  RgbaImage Draw(const std::string& sprite, glm::vec2 size) {
    rect_->sizeDelta = size * kUnitsPerPixel;
    image_->sprite = sprite;
    renderer_->Render(*engine_, kW, kH);
    return renderer_->Capture();
  }
  static Rgb At(const RgbaImage& img, int x, int yFromBottom) {
    auto p = img.At(x, img.height - 1 - yFromBottom);
    return {p[0], p[1], p[2]};
  }
  static bool Inked(Rgb c) {
    return std::abs(c.r - 25) > 8 || std::abs(c.g - 25) > 8 || std::abs(c.b - 25) > 8;
  }
  // Inked pixels inside and outside the centred box of `side` pixels (a pixel of soft edge
  // either side counts as inside).
  struct Ink {
    int inside = 0, outside = 0;
  };
  static Ink Count(const RgbaImage& img, glm::vec2 box) {
    Ink ink;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        if (!Inked(At(img, x, y))) continue;
        const bool in = std::abs(x + 0.5f - kW / 2.0f) <= box.x / 2 + 1.0f &&
                        std::abs(y + 0.5f - kH / 2.0f) <= box.y / 2 + 1.0f;
        (in ? ink.inside : ink.outside)++;
      }
    return ink;
  }
  // The pixel at (x, y) of the icon's square (-1..1, y up) drawn `side` pixels wide.
  static Rgb InSquare(const RgbaImage& img, float side, float x, float y) {
    return At(img, static_cast<int>(kW / 2.0f + x * side / 2),
              static_cast<int>(kH / 2.0f + y * side / 2));
  }

  static platform::sdl::Window* window_;
  static platform::sdl::Renderer* renderer_;
  std::unique_ptr<eng::Engine> engine_;
  eng::RectTransform* rect_ = nullptr;
  eng::Image* image_ = nullptr;
};

platform::sdl::Window* UiIconsTest::window_ = nullptr;
platform::sdl::Renderer* UiIconsTest::renderer_ = nullptr;

TEST(UiIconNamesTest, IconNamesAreMatchedWholeAndOtherNamesKeepTheirShapeWords) {
  for (std::string_view name : platform::sdl::UiIconNames()) {
    SCOPED_TRACE(std::string(name));
    EXPECT_NE(platform::sdl::ParseSpriteName(name).icon, nullptr);
    std::string upper(name);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(platform::sdl::FindUiIcon(upper), platform::sdl::FindUiIcon(name));
  }
  // Part of an icon's name is no icon: "icon_star" is still the star shape.
  const platform::sdl::UiSprite star = platform::sdl::ParseSpriteName("icon_star");
  EXPECT_EQ(star.icon, nullptr);
  EXPECT_EQ(star.shape, platform::sdl::UiShape::Star);
  EXPECT_EQ(platform::sdl::ParseSpriteName("icon_gear_big").icon, nullptr);
  EXPECT_EQ(platform::sdl::ParseSpriteName("").icon, nullptr);
}

// Each icon fills a good part of its square and nothing outside it, in a square rectangle and in
// a wide one (where it keeps its aspect in the middle).
TEST_F(UiIconsTest, EveryIconDrawsInsideItsSquareAndFillsPartOfIt) {
  for (std::string_view name : platform::sdl::UiIconNames()) {
    SCOPED_TRACE(std::string(name));
    for (glm::vec2 size : {glm::vec2(160, 160), glm::vec2(240, 120)}) {
      const float side = std::min(size.x, size.y);
      const Ink ink = Count(Draw(std::string(name), size), {side, side});
      EXPECT_EQ(ink.outside, 0) << size.x << " x " << size.y;
      EXPECT_GT(ink.inside, static_cast<int>(side * side * 0.12f)) << size.x << " x " << size.y;
    }
  }
}

TEST_F(UiIconsTest, TheGearHasTeethAroundAHole) {
  constexpr float kSide = 200.0f;
  const RgbaImage img = Draw("icon_gear", {kSide, kSide});
  EXPECT_FALSE(Inked(InSquare(img, kSide, 0.0f, 0.0f))) << "the hole";
  EXPECT_TRUE(Inked(InSquare(img, kSide, 0.55f, 0.0f))) << "the rim";
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    const float tooth = 2.0f * 3.14159265f * static_cast<float>(i) / 8.0f;
    const float gap = tooth + 3.14159265f / 8.0f;
    EXPECT_TRUE(Inked(InSquare(img, kSide, 0.88f * std::cos(tooth), 0.88f * std::sin(tooth))));
    EXPECT_FALSE(Inked(InSquare(img, kSide, 0.88f * std::cos(gap), 0.88f * std::sin(gap))));
  }
}

TEST_F(UiIconsTest, CrystalPacksGrowWithTheirAmount) {
  constexpr float kSide = 200.0f;
  int before = 0;
  // In the order of their amounts (data/inapp_products.json): each covers more of its square.
  for (const char* pack :
       {"crystal_pack_small", "crystal_pack_pouch", "crystal_pack_chest", "crystal_pack_vault"}) {
    SCOPED_TRACE(pack);
    const RgbaImage img = Draw(pack, {kSide, kSide});
    const int ink = Count(img, {kSide, kSide}).inside;
    EXPECT_GT(ink, before);
    before = ink;
  }
}

// A close button is a cross: ink on both diagonals. The no-adverts sign is a red ring with one
// slash from the upper left to the lower right.
TEST_F(UiIconsTest, TheNoAdvertsSignIsARingWithOneSlashNotACross) {
  constexpr float kSide = 200.0f;
  const RgbaImage img = Draw("no_ads_sign", {kSide, kSide});
  auto red = [](Rgb c) { return c.r > 180 && c.g < 80 && c.b < 80; };
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    const float a = 2.0f * 3.14159265f * static_cast<float>(i) / 12.0f;
    EXPECT_TRUE(red(InSquare(img, kSide, 0.86f * std::cos(a), 0.86f * std::sin(a)))) << "ring";
  }
  EXPECT_TRUE(red(InSquare(img, kSide, -0.45f, 0.45f)));
  EXPECT_TRUE(red(InSquare(img, kSide, 0.45f, -0.45f)));
  EXPECT_FALSE(red(InSquare(img, kSide, 0.45f, 0.45f))) << "no second bar";
  EXPECT_FALSE(red(InSquare(img, kSide, -0.45f, -0.45f))) << "no second bar";

  const RgbaImage close = Draw("close", {kSide, kSide});
  EXPECT_TRUE(Inked(InSquare(close, kSide, 0.45f, 0.45f)));
  EXPECT_TRUE(Inked(InSquare(close, kSide, -0.45f, 0.45f)));
}

// The Image's colour multiplies the icon's own, as a button's pressed tint does: a grey image
// draws the icon at half its brightness, a black one black.
TEST_F(UiIconsTest, TheImagesColourTintsTheWholeIcon) {
  constexpr float kSide = 200.0f;
  const Rgb full = InSquare(Draw("no_ads_sign", {kSide, kSide}), kSide, 0.0f, 0.86f);
  image_->color = {0.5f, 0.5f, 0.5f, 1.0f};
  const Rgb half = InSquare(Draw("no_ads_sign", {kSide, kSide}), kSide, 0.0f, 0.86f);
  EXPECT_NEAR(half.r, full.r / 2, 6);
  image_->color = {0.0f, 0.0f, 0.0f, 1.0f};
  const Rgb black = InSquare(Draw("no_ads_sign", {kSide, kSide}), kSide, 0.0f, 0.86f);
  EXPECT_LT(black.r, 5);
}

// A fading icon (a window's fade-in) fades as one picture: where its parts overlap, the pixel is
// one blend of the top part over the background, not of each part over the one under it.
TEST_F(UiIconsTest, AFadedIconIsOneBlendOfItsTopPartOverTheBackground) {
  constexpr float kSide = 200.0f;
  const struct {
    const char* sprite;
    glm::vec2 at;      // in the icon's square, where the top part covers others
    glm::vec3 top;     // the top part's own colour there
    glm::vec4 colour;  // the Image's
  } cases[] = {
      // The gem's body over its dark rim.
      {"icon_crystal", {0.0f, 0.0f}, {0.52f, 0.28f, 0.82f}, {1.0f, 1.0f, 1.0f, 0.5f}},
      // The badge's face over its gold ring, tinted.
      {"icon_level_badge", {0.0f, 0.2f}, {0.66f, 0.28f, 0.02f}, {0.8f, 0.9f, 1.0f, 0.35f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sprite);
    image_->color = c.colour;
    const RgbaImage img = Draw(c.sprite, {kSide, kSide});
    const Rgb back = At(img, 2, 2);
    const Rgb got = InSquare(img, kSide, c.at.x, c.at.y);
    const glm::vec3 top = c.top * glm::vec3(c.colour) * 255.0f;
    const float a = c.colour.a;
    EXPECT_NEAR(got.r, top.r * a + back.r * (1.0f - a), 2.0f);
    EXPECT_NEAR(got.g, top.g * a + back.g * (1.0f - a), 2.0f);
    EXPECT_NEAR(got.b, top.b * a + back.b * (1.0f - a), 2.0f);
  }
}

// Faded by a hair, an icon is the opaque picture, pixel for pixel but for rounding: the layer
// sits exactly where the icon is, cuts none of its edges and keeps its see-through parts (the
// vault's glow) as they are. Turned, so the layer's box follows the turned parts.
TEST_F(UiIconsTest, AnIconFadedByAHairLooksLikeTheOpaqueOne) {
  for (float turn : {0.0f, 30.0f}) {
    SCOPED_TRACE(turn);
    rect_->transform()->SetLocalEulerAngles({0.0f, 0.0f, turn});
    image_->color = {1.0f, 1.0f, 1.0f, 1.0f};
    const RgbaImage opaque = Draw("crystal_pack_vault", {150.0f, 150.0f});
    image_->color.a = 0.999f;
    const RgbaImage faded = Draw("crystal_pack_vault", {150.0f, 150.0f});
    int most = 0;
    for (std::size_t i = 0; i < opaque.pixels.size(); ++i)
      if (i % 4 != 3) most = std::max(most, std::abs(opaque.pixels[i] - faded.pixels[i]));
    EXPECT_LE(most, 2);
  }
}

}  // namespace sdl_ui_icons_test
