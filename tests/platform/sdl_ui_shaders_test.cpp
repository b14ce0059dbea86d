// The UI's per-kind programs against the single shader they replaced.
//
// The former fragment shader, which picked text, shape and fill with uniforms, is kept below as
// the reference. Every shape, with no fill and with each fill method (origins, directions,
// amounts), is drawn once by it and once by the program UiShaders picks, over the same
// half-transparent background, and the two frames must agree to within one step of 255 on every
// channel of every pixel. Needs an OpenGL 3.3 context (SDL's offscreen driver with Mesa in CI);
// without one every test skips.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/hidden_gl_window.h"
#include "platform/sdl/gl_util.h"
#include "platform/sdl/ui_shaders.h"
#include "platform/sdl/window.h"

namespace sdl_ui_shaders_test {

using platform::sdl::UiFill;
using platform::sdl::UiQuadStyle;
using platform::sdl::UiShaders;
using platform::sdl::UiShape;
using platform::sdl::UiVertex;

// Size of the window, renderbuffer, viewport and uScreen alike, so one unit of a Placement is one
// pixel. Every placement in the tests, the turned ones included, lies wholly inside this area.
constexpr int kW = 160;
constexpr int kH = 128;

// Maps pixels to clip space with y up: in a frame 160 wide, x = 80 gives 80 / 160 * 2 - 1 = 0, the
// middle. Both programs draw from the same vertex array, so locations 0 and 1 must stay position
// and uv.
const char* kReferenceVs = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
uniform vec2 uScreen;
out vec2 vUv;
void main() {
  vUv = aUv;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Each shape yields d, a signed distance in pixels, negative inside; coverage 0.5 - d makes a
// one-pixel soft edge, half covered at d = 0. The shape and fill numbers are a contract with
// UiShape and UiFill, which DrawReference casts to int: a negative method means no fill, 0
// horizontal, 1 vertical, anything else radial, and a shape past 10 is drawn as the coin.
const char* kReferenceFs = R"(#version 330 core
in vec2 vUv;
uniform int uText;
uniform sampler2D uTexture;
uniform int uShape;
uniform vec2 uSize;
uniform float uRadius;
uniform int uKeepAspect;
uniform vec4 uColor;
uniform int uFillMethod;
uniform int uFillOrigin;
uniform int uFillClockwise;
uniform float uFillAmount;
out vec4 fragColor;

float sdBox(vec2 p, vec2 b, float r) {
  vec2 q = abs(p) - b + r;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
float sdEllipse(vec2 p, vec2 h) { return (length(p / h) - 1.0) * min(h.x, h.y); }
float sdSegment(vec2 p, vec2 a, vec2 b) {
  vec2 pa = p - a, ba = b - a;
  return length(pa - ba * clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0));
}
float sdStar5(vec2 p, float r, float rf) {
  const vec2 k1 = vec2(0.809016994375, -0.587785252292);
  const vec2 k2 = vec2(-k1.x, k1.y);
  p.x = abs(p.x);
  p -= 2.0 * max(dot(k1, p), 0.0) * k1;
  p -= 2.0 * max(dot(k2, p), 0.0) * k2;
  p.x = abs(p.x);
  p.y -= r;
  vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0.0, 1.0);
  float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
  return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}
float sdTriangle(vec2 p, float r) {
  const float k = sqrt(3.0);
  p.x = abs(p.x) - r;
  p.y = p.y + r / k;
  if (p.x + k * p.y > 0.0) p = vec2(p.x - k * p.y, -k * p.x - p.y) / 2.0;
  p.x -= clamp(p.x, -2.0 * r, 0.0);
  return -length(p) * sign(p.y);
}

bool Filled() {
  if (uFillMethod < 0) return true;
  if (uFillMethod == 0) return (uFillOrigin == 1 ? 1.0 - vUv.x : vUv.x) <= uFillAmount;
  if (uFillMethod == 1) return (uFillOrigin == 1 ? 1.0 - vUv.y : vUv.y) <= uFillAmount;
  vec2 d = uFillOrigin == 1 ? vec2(1, 0) : uFillOrigin == 2 ? vec2(0, 1)
         : uFillOrigin == 3 ? vec2(-1, 0) : vec2(0, -1);
  vec2 v = vUv - 0.5;
  float a = atan(d.x * v.y - d.y * v.x, dot(d, v));
  if (uFillClockwise != 0) a = -a;
  return mod(a, 6.28318530718) / 6.28318530718 <= uFillAmount;
}

void main() {
  if (!Filled()) discard;
  if (uText != 0) {
    fragColor = vec4(uColor.rgb, uColor.a * texture(uTexture, vUv).r);
    return;
  }
  vec2 h = uSize * 0.5;
  vec2 p = (vUv - 0.5) * uSize;
  float s = max(min(h.x, h.y), 1e-3);
  vec2 q = p / s;
  vec2 eh = uKeepAspect != 0 ? vec2(s) : h;
  float d;
  vec3 shade = vec3(1.0);
  if (uShape == 0) d = sdBox(p, h, 0.0);
  else if (uShape == 1) d = sdBox(p, h, min(uRadius, s));
  else if (uShape == 2) d = sdEllipse(p, eh);
  else if (uShape == 3) d = abs(sdEllipse(p, eh) + 0.1 * s) - 0.1 * s;
  else if (uShape == 4) d = (abs(q.x) / 0.78 + abs(q.y) - 1.0) * 0.62 * s;
  else if (uShape == 5) d = sdStar5(q, 0.95, 0.45) * s;
  else if (uShape == 6) d = sdTriangle(q + vec2(0.0, 0.15), 0.85) * s;
  else if (uShape == 7) d = sdTriangle(vec2(-q.y, q.x) + vec2(0.0, 0.15), 0.85) * s;
  else if (uShape == 8)
    d = (min(sdSegment(q, vec2(-0.62), vec2(0.62)), sdSegment(q, vec2(-0.62, 0.62), vec2(0.62, -0.62))) - 0.16) * s;
  else if (uShape == 9)
    d = (min(sdSegment(q, vec2(-0.7, 0.0), vec2(0.7, 0.0)), sdSegment(q, vec2(0.0, -0.7), vec2(0.0, 0.7))) - 0.16) * s;
  else if (uShape == 10)
    d = (min(sdSegment(q, vec2(-0.62, 0.02), vec2(-0.18, -0.45)), sdSegment(q, vec2(-0.18, -0.45), vec2(0.66, 0.52))) - 0.14) * s;
  else {
    d = sdEllipse(p, eh);
    float inner = sdEllipse(p, eh * 0.72);
    if (abs(inner) < 0.06 * s) shade = vec3(0.78);
  }
  float coverage = clamp(0.5 - d, 0.0, 1.0);
  if (coverage <= 0.0) discard;
  fragColor = vec4(uColor.rgb * shade, uColor.a * coverage);
}
)";

// Where a quad lies: a rectangle in pixels (origin bottom-left), turned about its centre.
struct Placement {
  float x, y, w, h;
  // Positive angles turn counter-clockwise, since y points up.
  float degrees = 0.0f;
};

// Gives six vertices, two triangles sharing the diagonal from corner 0 to corner 2, matching the
// count of 6 in the draw calls.
std::vector<UiVertex> QuadVertices(const Placement& at, bool flipV) {
  glm::vec2 corners[4] = {
      {at.x, at.y}, {at.x + at.w, at.y}, {at.x + at.w, at.y + at.h}, {at.x, at.y + at.h}};
  // The first row of an uploaded texture lies at v = 0. Flipping puts v = 0 on the quad's top
  // edge, so text stored top row first stands upright.
  const float v0 = flipV ? 1.0f : 0.0f, v1 = flipV ? 0.0f : 1.0f;
  const glm::vec2 uvs[4] = {{0, v0}, {1, v0}, {1, v1}, {0, v1}};
  const glm::vec2 pivot{at.x + at.w * 0.5f, at.y + at.h * 0.5f};
  const float a = glm::radians(at.degrees), c = std::cos(a), s = std::sin(a);
  // Turns each corner about the centre in pixel space; the uvs stay with their corners, so shape
  // and fill turn with the quad. At 90 degrees an offset of (10, 0) becomes (0, 10).
  for (glm::vec2& p : corners) {
    const glm::vec2 d = p - pivot;
    p = pivot + glm::vec2(c * d.x - s * d.y, s * d.x + c * d.y);
  }
  std::vector<UiVertex> out;
  for (int i : {0, 1, 2, 0, 2, 3}) out.push_back({corners[i].x, corners[i].y, uvs[i].x, uvs[i].y});
  return out;
}

// The window and its context are shared by the whole suite, while programs, framebuffer and
// buffers are made anew for each test. A test therefore starts with a fresh UiShaders, which the
// program counts in the last test rely on.
class UiShadersTest : public ::testing::Test {
 protected:
  // Asserts nothing: if no context can be had, SetUp finds the window missing or closed and skips
  // each test.
  static void SetUpTestSuite() {
    platform::sdl::test::OpenHiddenGlWindow(kW, kH, window_, nullptr);
  }
  static void TearDownTestSuite() { platform::sdl::test::CloseHiddenGlWindow(window_, nullptr); }

  void SetUp() override {
    // Must come before any GL call, as there may be no context to call into.
    if (!window_ || !window_->isOpen()) GTEST_SKIP() << "no OpenGL 3.3 core context here";
    reference_ = platform::sdl::gl::LinkProgram("reference ui", kReferenceVs, kReferenceFs);
    ASSERT_NE(reference_, 0u);
    ASSERT_TRUE(shaders_.Init("ui"));
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &color_);
    // Drawing goes to a renderbuffer of our own because pixels of a hidden window's framebuffer
    // need not be kept, and because RGBA8 guarantees an alpha channel to compare.
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kW, kH);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
    glViewport(0, 0, kW, kH);
    platform::sdl::CreateUiVertexArray(vao_, vbo_);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    // Alpha has its own source factor of one, so it builds up as coverage: 0.8 drawn over 0.6
    // gives 0.8 + 0.6 * 0.2 = 0.92. With the colour factors it would be 0.76.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  }
  void TearDown() override {
    // GoogleTest runs TearDown even after SetUp has skipped, so the same check is needed here. If
    // SetUp stopped at a failed assertion instead, the names not yet made are still 0, which the
    // glDelete calls ignore.
    if (!window_ || !window_->isOpen()) return;
    shaders_.Shutdown();
    if (reference_) glDeleteProgram(reference_);
    if (texture_) glDeleteTextures(1, &texture_);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteRenderbuffers(1, &color_);
    glDeleteFramebuffers(1, &fbo_);
    // Turns a GL error still pending at this point into a failure, even when the pixels agreed.
    EXPECT_TRUE(platform::sdl::gl::CheckErrors("ui shaders test"));
  }

  // Returns the background as the framebuffer stored it, rounding included, so ExpectSame can
  // compare against real bytes. Its alpha of 0.6 lets a wrong alpha result show, which an opaque
  // background would hide.
  std::vector<std::uint8_t> Clear() {
    glClearColor(0.2f, 0.35f, 0.5f, 0.6f);
    glClear(GL_COLOR_BUFFER_BIT);
    return Read();
  }
  // Rows come bottom first, so channel c of pixel (x, y) is at byte (y * kW + x) * 4 + c.
  // ExpectSame undoes this to name the worst pixel.
  std::vector<std::uint8_t> Read() {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kW * kH * 4));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
  }
  // Leaves the vertex array bound for the draw that follows. Refilling the buffer keeps the
  // array's attribute setup valid, as it refers to the buffer by name.
  void Upload(const Placement& at, bool flipV) {
    const std::vector<UiVertex> v = QuadVertices(at, flipV);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(UiVertex)), v.data(),
                 GL_STREAM_DRAW);
  }

  // The frame the former shader drew for this quad, set up as the UI pass used to.
  std::vector<std::uint8_t> DrawReference(const UiQuadStyle& s, const Placement& at) {
    Clear();
    Upload(at, s.text);
    glUseProgram(reference_);
    // A uniform the linker dropped has location -1, which glUniform silently ignores, so all of
    // them can be set for every style.
    auto u = [&](const char* name) { return glGetUniformLocation(reference_, name); };
    glUniform2f(u("uScreen"), kW, kH);
    glUniform1i(u("uTexture"), 0);
    glUniform1i(u("uText"), s.text ? 1 : 0);
    glUniform1i(u("uShape"), static_cast<int>(s.shape));
    // The quad's own size before turning: distances are worked out in the quad's frame, not the
    // screen's.
    glUniform2f(u("uSize"), s.size.x, s.size.y);
    glUniform1f(u("uRadius"), s.radius);
    glUniform1i(u("uKeepAspect"), s.keepAspect ? 1 : 0);
    glUniform4f(u("uColor"), s.color.r, s.color.g, s.color.b, s.color.a);
    glUniform1i(u("uFillMethod"), static_cast<int>(s.fill));
    glUniform1i(u("uFillOrigin"), s.fillOrigin);
    glUniform1i(u("uFillClockwise"), s.fillClockwise ? 1 : 0);
    glUniform1f(u("uFillAmount"), s.fillAmount);
    glBindTexture(GL_TEXTURE_2D, s.text ? texture_ : 0);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    return Read();
  }
  std::vector<std::uint8_t> DrawVariant(const UiQuadStyle& s, const Placement& at) {
    Clear();
    Upload(at, s.text);
    shaders_.Begin(kW, kH);
    // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(shaders_.Use(s));
    if (s.text) glBindTexture(GL_TEXTURE_2D, texture_);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    return Read();
  }

  // Compares the two programs on one quad; returns how many pixels the reference changed, so a
  // case that draws nothing is noticed.
  int ExpectSame(const UiQuadStyle& s, const Placement& at, const std::string& what) {
    const std::vector<std::uint8_t> background = Clear();
    const std::vector<std::uint8_t> want = DrawReference(s, at);
    const std::vector<std::uint8_t> got = DrawVariant(s, at);
    int worst = 0, worstAt = 0, changed = 0;
    for (std::size_t i = 0; i < want.size(); ++i) {
      const int d = std::abs(int(want[i]) - int(got[i]));
      // Strictly greater, so the first of several equally bad bytes is the one reported.
      if (d > worst) worst = d, worstAt = static_cast<int>(i);
      // Tested only at a pixel's first byte, so a pixel counts once however many channels changed;
      // the three bytes after it are always in range.
      if (i % 4 == 0 && (want[i] != background[i] || want[i + 1] != background[i + 1] ||
                         want[i + 2] != background[i + 2] || want[i + 3] != background[i + 3]))
        ++changed;
    }
    // Byte 5000, for example, is channel 0 of pixel 1250, which is (130, 7) as 7 * 160 + 130 =
    // 1250.
    const int px = worstAt / 4;
    EXPECT_LE(worst, 1) << what << ": channel " << worstAt % 4 << " of pixel (" << px % kW << ", "
                        << px / kW << ") is " << int(got[worstAt]) << ", the former shader gave "
                        << int(want[worstAt]);
    return changed;
  }

  static platform::sdl::Window* window_;
  UiShaders shaders_;
  // 0 means not made yet. Only the text test fills texture_; TearDown deletes it.
  GLuint reference_ = 0, fbo_ = 0, color_ = 0, vao_ = 0, vbo_ = 0, texture_ = 0;
};

platform::sdl::Window* UiShadersTest::window_ = nullptr;

// Indexed by the shape's number, so the order must follow UiShape. The assertion below checks the
// count alone, not the order.
const char* kShapeNames[] = {"rect",     "rounded", "ellipse", "ring", "diamond", "star",
                             "triangle", "play",    "cross",   "plus", "check",   "coin"};
static_assert(std::size(kShapeNames) == UiShaders::kShapeCount);

// Runs 12 shapes by 11 fills by 5 placements, 660 comparisons, all with one UiShaders, so state
// left over from an earlier style would show up as a difference.
TEST_F(UiShadersTest, EveryShapeWithEveryFillLooksAsTheSingleShaderDrewIt) {
  // Off the pixel grid, wide, tall, turned, and a sliver.
  const Placement places[] = {{20.3f, 14.6f, 117.4f, 93.7f},
                              {9.0f, 30.0f, 142.0f, 61.0f},
                              {52.5f, 6.25f, 47.0f, 113.0f},
                              {28.0f, 22.0f, 96.0f, 80.0f, 33.0f},
                              {70.2f, 60.7f, 9.6f, 5.3f}};
  struct Fill {
    UiFill method;
    int origin;
    bool clockwise;
    float amount;
  };
  // Origin 1 measures a straight fill from the far edge; radial origins 0 to 3 start at the
  // bottom, right, top and left. For the radial fill from 0, clockwise, 0.3, the left middle is a
  // quarter turn on, 0.25, and is drawn, while the right middle is at 0.75 and is not. Amounts of
  // 1 must look like no fill at all.
  const Fill fills[] = {{UiFill::None, 0, true, 1.0f},        {UiFill::Horizontal, 0, true, 0.37f},
                        {UiFill::Horizontal, 1, true, 0.62f}, {UiFill::Horizontal, 0, true, 1.0f},
                        {UiFill::Vertical, 0, true, 0.55f},   {UiFill::Vertical, 1, true, 0.3f},
                        {UiFill::Radial, 0, true, 0.3f},      {UiFill::Radial, 1, false, 0.45f},
                        {UiFill::Radial, 2, true, 0.8f},      {UiFill::Radial, 3, false, 0.66f},
                        {UiFill::Radial, 2, false, 1.0f}};
  for (int shape = 0; shape < UiShaders::kShapeCount; ++shape) {
    int drawn = 0;
    for (const Fill& f : fills) {
      for (std::size_t p = 0; p < std::size(places); ++p) {
        // Each case changes something the one before left in the program's uniforms.
        UiQuadStyle s;
        s.shape = static_cast<UiShape>(shape);
        s.color = {0.9f, 0.45f + 0.1f * static_cast<float>(p), 0.2f, p % 2 ? 0.8f : 1.0f};
        s.size = {places[p].w, places[p].h};
        // The reference limits the radius to half the shorter side: 1e6 on the 142 x 61 quad
        // becomes 30.5.
        s.radius = p == 1 ? 1e6f : 6.0f + 5.0f * static_cast<float>(p);  // a pill once
        s.keepAspect = p % 2 == 1;
        s.fill = f.method;
        s.fillOrigin = f.origin;
        s.fillClockwise = f.clockwise;
        s.fillAmount = f.amount;
        drawn += ExpectSame(s, places[p],
                            std::string(kShapeNames[shape]) + " fill " +
                                std::to_string(static_cast<int>(f.method)) + " origin " +
                                std::to_string(f.origin) + " amount " + std::to_string(f.amount) +
                                " placement " + std::to_string(p));
      }
    }
    // The sum covers all 55 draws of a shape, so it catches a shape that draws nothing, not a
    // single empty fill.
    EXPECT_GT(drawn, 1000) << kShapeNames[shape] << " drew almost nothing: the comparison is void";
  }
}

TEST_F(UiShadersTest, TextTintsItsCoverageTextureAsTheSingleShaderDid) {
  // A coverage ramp with a hole, as a glyph run would give.
  constexpr int tw = 37, th = 11;
  // Texel (0, 0) falls in a hole and is 0; texel (4, 0) gives 4 / 4 % 3 = 1 and so holds 4 * 7 =
  // 28.
  std::vector<std::uint8_t> coverage(tw * th);
  for (int y = 0; y < th; ++y)
    for (int x = 0; x < tw; ++x)
      coverage[static_cast<std::size_t>(y * tw + x)] =
          (x / 4 + y) % 3 == 0 ? 0 : static_cast<std::uint8_t>((x * 7 + y * 23) % 256);
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // Rows are 37 bytes; the default alignment of 4 would step 40 bytes per row, skewing the picture
  // and reading past the end.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, tw, th, 0, GL_RED, GL_UNSIGNED_BYTE, coverage.data());
  // The default minifying filter wants mipmaps, and with only level 0 uploaded the texture would
  // be incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

  UiQuadStyle s;
  s.text = true;
  s.size = {tw, th};
  // Texels one to one, then magnified three times, then doubled and turned, so the linear filter
  // is compared as well.
  for (const Placement& at : {Placement{40, 50, tw, th}, Placement{20, 30, tw * 3.0f, th * 3.0f},
                              Placement{30, 40, tw * 2.0f, th * 2.0f, -20.0f}}) {
    s.color = {0.1f, 0.8f, 0.3f, at.degrees != 0.0f ? 0.7f : 1.0f};
    EXPECT_GT(ExpectSame(s, at, "text at " + std::to_string(at.x)), 100);
  }
}

TEST_F(UiShadersTest, VariantsOutsideTheSetAreRefusedAndOthersAreBuiltOnFirstUse) {
  EXPECT_EQ(shaders_.programCount(), 3) << "text, rectangle and rounded rectangle come first";
  UiShaders overlay;
  ASSERT_TRUE(overlay.Init("overlay", UiShaders::Set::Basic));
  overlay.Begin(kW, kH);
  UiQuadStyle s;
  s.size = {10, 10};
  // One style goes through both sets. Comparing the result with set == &shaders_ expects the full
  // set to accept it and the Basic one to refuse it.
  for (UiShaders* set : {&shaders_, &overlay}) {
    set->Begin(kW, kH);
    s.shape = UiShape::Star;
    s.fill = UiFill::None;
    EXPECT_EQ(set->Use(s), set == &shaders_);
    s.shape = UiShape::Rect;
    s.fill = UiFill::Vertical;
    s.fillAmount = 0.5f;
    EXPECT_EQ(set->Use(s), set == &shaders_) << "a fill test";
    s.fillAmount = 1.0f;
    EXPECT_TRUE(set->Use(s)) << "a full fill needs no fill test";
  }
  // The three from Init plus the star and the rectangle with a vertical fill; the full fill reused
  // the plain rectangle's program.
  EXPECT_EQ(shaders_.programCount(), 5);
  // Refused styles must not build a program, so the count stays as Init left it.
  EXPECT_EQ(overlay.programCount(), 3);
}

}  // namespace sdl_ui_shaders_test
