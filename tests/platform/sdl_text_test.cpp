// Text: SDL_ttf rasterisation (no window needed) and the GL texture cache (needs a context).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <numeric>

#include "engine/log.h"
#include "platform/platform_log_ids.h"
#include "platform/sdl/text_cache.h"
#include "platform/sdl/text_raster.h"
#include "platform/sdl/window.h"

namespace sdl_text_test {

using platform::sdl::TextAlign;
using platform::sdl::TextRasterizer;
using platform::sdl::TextStyle;

// Checks text drawing in two stages: the rasterizer turning a string and style into a coverage
// bitmap on the CPU, then the cache turning such bitmaps into GL textures. The raster tests
// compare sizes and summed coverage between renderings, so no font metrics are hard-coded. The
// cache tests share one hidden window, opened once for the suite, while each test gets its own
// rasterizer, which must pass Init before use. Textures are read back from GL to compare the
// reported ink box with the real texels.
int Coverage(const platform::sdl::TextBitmap& b) {
  return std::accumulate(b.coverage.begin(), b.coverage.end(), 0);
}

// A skip raised in SetUp also skips the test body, so each test here can rely on an initialised
// rasterizer.
class TextRasterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!raster.Init()) GTEST_SKIP() << "the UI font " TB_FONT_FILE " cannot be opened";
  }
  TextRasterizer raster;
};

TEST_F(TextRasterTest, RendersVisibleCoverageThatGrowsWithTheSize) {
  auto small = raster.Rasterize("1.5K", {20, false, 0, TextAlign::Left});
  auto big = raster.Rasterize("1.5K", {40, false, 0, TextAlign::Left});
  ASSERT_FALSE(small.empty());
  EXPECT_EQ(small.coverage.size(), static_cast<std::size_t>(small.width * small.height));
  EXPECT_GT(Coverage(small), 0);
  // Doubling the size should about double both dimensions; asking only for more than 1.5 times
  // leaves room for rounding to whole pixels.
  EXPECT_GT(big.width, small.width * 3 / 2);
  EXPECT_GT(big.height, small.height * 3 / 2);
  EXPECT_EQ(raster.Measure("1.5K", 40, false).first, big.width);
}

TEST_F(TextRasterTest, BreaksAtNewlinesAndWrapsAtTheWidth) {
  const int line = raster.LineHeight(24, false);
  auto one = raster.Rasterize("Boosters shop", {24, false, 0, TextAlign::Left});
  auto two = raster.Rasterize("Boosters\nshop", {24, false, 0, TextAlign::Center});
  // The third style field is the wrap width, with 0 meaning no wrapping. Half the line plus 10 is
  // too narrow for both words: a 160 pixel line would get a limit of 90.
  auto wrapped =
      raster.Rasterize("Boosters shop", {24, false, one.width / 2 + 10, TextAlign::Left});
  EXPECT_NEAR(one.height, line, 2);
  EXPECT_NEAR(two.height, 2 * line, 2);
  EXPECT_NEAR(wrapped.height, 2 * line, 2);
  EXPECT_LT(two.width, one.width);
  // Measuring without drawing has to apply the same wrapping, or layout would reserve the wrong
  // height.
  auto measured =
      raster.MeasureBlock("Boosters shop", {24, false, one.width / 2 + 10, TextAlign::Left});
  EXPECT_EQ(measured.second, wrapped.height);
}

TEST_F(TextRasterTest, BoldIsHeavierAndBadInputIsRefusedWithALogLine) {
  auto regular = raster.Rasterize("Level 12", {32, false, 0, TextAlign::Left});
  auto bold = raster.Rasterize("Level 12", {32, true, 0, TextAlign::Left});
  EXPECT_GT(Coverage(bold), Coverage(regular));

  EXPECT_TRUE(raster.Rasterize("", {}).empty());
  // 0xC3 opens a two-byte UTF-8 sequence, and the string ends before its second byte.
  EXPECT_TRUE(raster.Rasterize("bad \xC3", {}).empty());
  EXPECT_TRUE(eng::Log::Contains(platform::TextLog::NotUtf8));
  EXPECT_FALSE(raster.Rasterize("Kristalle \xC3\xBC \xE2\x82\xAC", {}).empty());
  // Sizes out of range are clamped, not refused.
  EXPECT_FALSE(raster.Rasterize("x", {0, false, 0, TextAlign::Left}).empty());
  EXPECT_FALSE(raster.Rasterize("x", {100000, false, 0, TextAlign::Left}).empty());
}

TEST(TextRasterizer, AMissingFontFailsInitWithAnError) {
  TextRasterizer raster("/nonexistent/font.ttf");
  EXPECT_FALSE(raster.Init());
  EXPECT_TRUE(eng::Log::Contains(platform::TextLog::CannotOpenFont));
  EXPECT_TRUE(raster.Rasterize("x", {}).empty());
}

class TextCacheTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The final 0 keeps a video driver already set in the environment; it must be set before the
    // window opens.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    window_ = new platform::sdl::Window();
    platform::sdl::WindowOptions o;
    o.hidden = true;
    o.width = o.height = 64;
    // On failure the pointer goes back to null, which SetUp reads as the signal to skip; deleting
    // null at teardown is harmless.
    if (!window_->Open(o)) {
      delete window_;
      window_ = nullptr;
      return;
    }
    platform::sdl::PinLoadedLibraries();
  }
  static void TearDownTestSuite() {
    delete window_;
    window_ = nullptr;
  }
  void SetUp() override {
    if (!window_) GTEST_SKIP() << "no OpenGL 3.3 core context in this environment";
    if (!raster.Init()) GTEST_SKIP() << "no font";
  }
  static platform::sdl::Window* window_;
  TextRasterizer raster;
};
platform::sdl::Window* TextCacheTest::window_ = nullptr;

TEST_F(TextCacheTest, UploadsANonEmptyTextureAndReusesIt) {
  platform::sdl::TextCache cache(raster, 4);
  auto tex = cache.Get("Coins 1.2M", {32, false, 0, TextAlign::Left});
  ASSERT_NE(tex.id, 0u);
  EXPECT_GT(tex.width, 0);
  std::vector<unsigned char> pixels(static_cast<std::size_t>(tex.width * tex.height));
  glBindTexture(GL_TEXTURE_2D, tex.id);
  // Rows are packed to 4 bytes by default: a 10 texel row would take 12 bytes and overrun the
  // buffer, which has no padding.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
  // A texel adds at most 255, so passing 1000 takes at least four inked texels.
  EXPECT_GT(std::accumulate(pixels.begin(), pixels.end(), 0), 1000);
  EXPECT_EQ(cache.Get("Coins 1.2M", {32, false, 0, TextAlign::Left}).id, tex.id);
  EXPECT_EQ(cache.size(), 1u);
  EXPECT_EQ(cache.Get("", {}).id, 0u);
}

// Only the inked part of a text is drawn, so it must hold every covered texel, with the texel of
// blank around it that filtering reads, and no more than that.
TEST_F(TextCacheTest, TheInkBoxHoldsEveryCoveredTexelWithOneTexelToSpare) {
  platform::sdl::TextCache cache(raster, 8);
  for (const char* text : {"-", "Coins 1.2M", "gyp", "x2\nspeed"}) {
    SCOPED_TRACE(text);
    auto tex = cache.Get(text, {32, false, 0, TextAlign::Center});
    ASSERT_NE(tex.id, 0u);
    std::vector<unsigned char> pixels(static_cast<std::size_t>(tex.width * tex.height));
    glBindTexture(GL_TEXTURE_2D, tex.id);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
    // The box starts inside out, so the first inked texel sets all four sides, and right stays -1
    // if there is none.
    int left = tex.width, right = -1, top = tex.height, bottom = -1;
    for (int y = 0; y < tex.height; ++y)
      for (int x = 0; x < tex.width; ++x)
        if (pixels[static_cast<std::size_t>(y * tex.width + x)]) {
          left = std::min(left, x);
          right = std::max(right, x);
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
    ASSERT_GE(right, 0);
    EXPECT_EQ(tex.inkX, std::max(left - 1, 0));
    EXPECT_EQ(tex.inkY, std::max(top - 1, 0));
    // The end is exclusive: ink in columns 3 to 10 gives inkX 2 and an end of 12, a width of 10.
    // The clamps apply when ink touches the texture's edge.
    EXPECT_EQ(tex.inkX + tex.inkWidth, std::min(right + 2, tex.width));
    EXPECT_EQ(tex.inkY + tex.inkHeight, std::min(bottom + 2, tex.height));
  }
  auto dash = cache.Get("-", {32, false, 0, TextAlign::Center});
  EXPECT_LT(dash.inkHeight * 3, dash.height);  // a dash is a sliver of its line
  auto blank = cache.Get("   ", {32, false, 0, TextAlign::Center});
  EXPECT_EQ(blank.inkWidth * blank.inkHeight, 0);
}

TEST_F(TextCacheTest, EvictsTheLeastRecentlyUsedButNothingUsedThisFrame) {
  // The limit of 2 is soft: the first frame exceeds it with three entries, and the second gets
  // back to it by dropping b and c, leaving a and d.
  platform::sdl::TextCache cache(raster, 2);
  TextStyle s{24, false, 0, TextAlign::Left};
  cache.BeginFrame();
  cache.Get("a", s);
  cache.Get("b", s);
  cache.Get("c", s);  // all three are in use this frame: none may go
  EXPECT_EQ(cache.size(), 3u);
  cache.BeginFrame();
  cache.Get("a", s);  // a is fresh; b is the oldest
  cache.Get("d", s);
  EXPECT_EQ(cache.size(), 2u);
  const std::size_t before = cache.bytes();
  cache.Get("a", s);  // still cached: no new texture
  EXPECT_EQ(cache.bytes(), before);
  // Clearing ignores the in-use rule, dropping even the entries fetched this frame.
  cache.Clear();
  EXPECT_EQ(cache.size(), 0u);
  EXPECT_EQ(cache.bytes(), 0u);
}

}  // namespace
