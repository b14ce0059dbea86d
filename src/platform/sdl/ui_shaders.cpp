/*
 * Builds the shader programs that draw UI quads, and sets each one up for the quad about to be
 * drawn. Every quad style maps to a variant index, made of a text flag or a shape family and a
 * fill mode, and that index picks both the preprocessor lines put in front of the shared GLSL and
 * the slot holding the linked program. Init links the text, plain rectangle and plain rounded
 * variants; others are linked when Use first meets them. A pass calls Begin once with its frame
 * size, then Use before each quad. Each slot remembers the uniform values last sent, so repeated
 * styles cost few GL calls.
 */
#include "platform/sdl/ui_shaders.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "platform/sdl/gl_util.h"

namespace platform::sdl {
namespace {

// Both stages are compiled with "#define UI_TEXT" or with a shape, "#define UI_SHAPE n" (0 the
// rectangle, 1 the rounded rectangle) or "#define UI_ANY_SHAPE" (any other, picked by uShape),
// and "#define UI_FILL m" (-1 none, 0 horizontal, 1 vertical, 2 radial) after the version line.
const char* kVs = R"(
layout(location = 0) in vec2 aPosition;  // screen pixels, origin bottom-left
layout(location = 1) in vec2 aUv;
uniform vec2 uScreen;
out vec2 vUv;
#ifndef UI_TEXT
uniform vec2 uSize;
out vec2 vP;  // pixels from the quad's centre, in its own (unrotated) frame
#endif
void main() {
  vUv = aUv;
#ifndef UI_TEXT
  vP = (aUv - 0.5) * uSize;
#endif
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Shapes are signed distance functions in pixels, so every edge gets one pixel of smoothing
// whatever the element's size.
const char* kFs = R"(
in vec2 vUv;
uniform vec4 uColor;
out vec4 fragColor;

#ifdef UI_TEXT
uniform sampler2D uTexture;
void main() { fragColor = vec4(uColor.rgb, uColor.a * texture(uTexture, vUv).r); }
#else

in vec2 vP;
uniform vec2 uHalf;     // half the rectangle
uniform float uScale;   // half its short side: icons live in the centred square
uniform vec2 uEllipse;  // semi-axes of ellipses, rings and coins
uniform float uRadius;  // corner radius, at most uScale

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
float sdTriangle(vec2 p, float r) {  // equilateral, tip up
  const float k = sqrt(3.0);
  p.x = abs(p.x) - r;
  p.y = p.y + r / k;
  if (p.x + k * p.y > 0.0) p = vec2(p.x - k * p.y, -k * p.x - p.y) / 2.0;
  p.x -= clamp(p.x, -2.0 * r, 0.0);
  return -length(p) * sign(p.y);
}

#if UI_FILL >= 0
uniform float uFillAmount;
#if UI_FILL == 2
uniform vec2 uFillDir;    // where the sweep starts, seen from the centre
uniform float uFillSign;  // 1 counter-clockwise, -1 clockwise
bool Filled() {
  vec2 v = vUv - 0.5;
  float a = uFillSign * atan(uFillDir.x * v.y - uFillDir.y * v.x, dot(uFillDir, v));
  return mod(a, 6.28318530718) / 6.28318530718 <= uFillAmount;
}
#else
uniform vec2 uFillLine;  // how far along the fill a uv coordinate is: x + y * uv
bool Filled() {
#if UI_FILL == 0
  float t = vUv.x;
#else
  float t = vUv.y;
#endif
  return uFillLine.x + uFillLine.y * t <= uFillAmount;
}
#endif
#endif

// Signed distance to the shape, in pixels; may darken `shade` (the coin's rim).
float Distance(int shape, vec2 p, vec2 q, inout vec3 shade) {
  if (shape == 0) {
    // Every pixel the quad covers has its centre inside the rectangle, where the box's distance
    // is just the larger axis distance, and coverage is at least one half: nothing to discard.
    vec2 e = abs(p) - uHalf;
    return max(e.x, e.y);
  }
  if (shape == 1) return sdBox(p, uHalf, uRadius);
  if (shape == 2) return sdEllipse(p, uEllipse);
  if (shape == 3) return abs(sdEllipse(p, uEllipse) + 0.1 * uScale) - 0.1 * uScale;
  if (shape == 4) return (abs(q.x) / 0.78 + abs(q.y) - 1.0) * 0.62 * uScale;
  if (shape == 5) return sdStar5(q, 0.95, 0.45) * uScale;
  if (shape == 6) return sdTriangle(q + vec2(0.0, 0.15), 0.85) * uScale;
  if (shape == 7) return sdTriangle(vec2(-q.y, q.x) + vec2(0.0, 0.15), 0.85) * uScale;
  if (shape == 8)
    return (min(sdSegment(q, vec2(-0.62), vec2(0.62)),
                sdSegment(q, vec2(-0.62, 0.62), vec2(0.62, -0.62))) - 0.16) * uScale;
  if (shape == 9)
    return (min(sdSegment(q, vec2(-0.7, 0.0), vec2(0.7, 0.0)),
                sdSegment(q, vec2(0.0, -0.7), vec2(0.0, 0.7))) - 0.16) * uScale;
  if (shape == 10)
    return (min(sdSegment(q, vec2(-0.62, 0.02), vec2(-0.18, -0.45)),
                sdSegment(q, vec2(-0.18, -0.45), vec2(0.66, 0.52))) - 0.14) * uScale;
  float inner = sdEllipse(p, uEllipse * 0.72);
  if (abs(inner) < 0.06 * uScale) shade = vec3(0.78);
  return sdEllipse(p, uEllipse);
}

#ifdef UI_ANY_SHAPE
uniform int uShape;
#define UI_SHAPE uShape
#endif

void main() {
#if UI_FILL >= 0
  if (!Filled()) discard;
#endif
  vec2 p = vP;
  vec2 q = p / uScale;
  vec3 shade = vec3(1.0);
  float d = Distance(UI_SHAPE, p, q, shade);
  float coverage = clamp(0.5 - d, 0.0, 1.0);
#if defined(UI_ANY_SHAPE) || UI_SHAPE != 0
  if (coverage <= 0.0) discard;
#endif
  fragColor = vec4(uColor.rgb * shade, uColor.a * coverage);
}
#endif
)";

// Shape variants are numbered from 1 upwards, which keeps index 0 free for text.
constexpr int kTextVariant = 0;

// Rectangles and rounded rectangles, nearly everything the UI draws, have programs of their own;
// the other shapes (icons, mostly small) share one that picks the shape by a uniform. Each linked
// program holds close to a megabyte under Mesa's software driver, and one per shape made the
// window's largest share of memory.
int FamilyOf(int shape) {
  // Relies on Rect and Rounded being the shape values 0 and 1, the same numbers the shader tests
  // in Distance.
  return shape <= static_cast<int>(UiShape::Rounded) ? shape : 2;
}

// Fill runs from -1 to 2, so the last + 1 shifts it to start at zero. With a kFillCount of 4, a
// rounded rectangle with radial fill is 1 + 1 * 4 + 2 + 1 = 8. FamilyOfVariant and FillOf undo
// this and must change along with it.
int ShapeVariant(int shape, int fill) {
  return 1 + FamilyOf(shape) * UiShaders::kFillCount + fill + 1;
}

// Not meant for the text variant. Index 8 with four fills gives 7 / 4 = 1, the rounded family.
int FamilyOfVariant(int index) {
  return (index - 1) / UiShaders::kFillCount;
}
// For index 8 with four fills this is 7 % 4 - 1 = 2, radial.
int FillOf(int index) {
  return (index - 1) % UiShaders::kFillCount - 1;
}

// GLSL wants the version line ahead of everything else, so this text has to be the front of both
// stages. The text variant needs no shape or fill define, because UI_TEXT cuts out all the code
// that reads them.
std::string Defines(int index) {
  if (index == kTextVariant) return "#version 330 core\n#define UI_TEXT 1\n";
  const int family = FamilyOfVariant(index);
  return std::string("#version 330 core\n") +
         (family < 2 ? "#define UI_SHAPE " + std::to_string(family) : "#define UI_ANY_SHAPE 1") +
         "\n#define UI_FILL " + std::to_string(FillOf(index)) + "\n";
}

std::string Describe(const std::string& name, int index) {
  if (index == kTextVariant) return name + " (text)";
  const int family = FamilyOf(FamilyOfVariant(index));
  return name + " (" + (family == 0 ? "rectangle" : family == 1 ? "rounded" : "other shapes") +
         ", fill " + std::to_string(FillOf(index)) + ")";
}

// A location of -1 means the variant has no such uniform, so callers can set any of them without
// asking which variant is in use. glUniform writes to the current program, so the one that owns
// `at` must be bound. GL keeps uniform values per program, which is why `held` lives in the
// variant and stays valid across program switches.
void SetUniform(GLint at, glm::vec2& held, glm::vec2 v) {
  if (at < 0 || held == v) return;
  glUniform2f(at, v.x, v.y);
  held = v;
}
void SetUniform(GLint at, glm::vec4& held, const glm::vec4& v) {
  if (at < 0 || held == v) return;
  glUniform4f(at, v.r, v.g, v.b, v.a);
  held = v;
}
void SetUniform(GLint at, float& held, float v) {
  if (at < 0 || held == v) return;
  glUniform1f(at, v);
  held = v;
}

}  // namespace

namespace {

// A shape number out of range draws as the last shape, the coin.
int ShapeOf(const UiQuadStyle& style) {
  const int shape = static_cast<int>(style.shape);
  return shape < 0 || shape >= UiShaders::kShapeCount ? UiShaders::kShapeCount - 1 : shape;
}

}  // namespace

// A fill amount of 1 or more hides nothing, so such a quad shares the unfilled program instead of
// paying for a per-pixel test. Unknown fill numbers also count as unfilled.
int UiShaders::VariantOf(const UiQuadStyle& style) {
  if (style.text) return kTextVariant;
  const int shape = ShapeOf(style);
  int fill = static_cast<int>(style.fill);
  if (fill < -1 || fill > 2 || style.fillAmount >= 1.0f) fill = -1;
  return ShapeVariant(shape, fill);
}

// Links a variant once and looks up its uniforms. A failure is remembered, so a broken shader is
// not compiled and logged again for every quad that asks for it.
bool UiShaders::Build(int index) {
  Variant& v = variants_[static_cast<std::size_t>(index)];
  if (v.program) return true;
  if (v.failed || !v.allowed) return false;
  const std::string head = Defines(index);
  const std::string vs = head + kVs, fs = head + kFs;
  v.program = gl::LinkProgram(Describe(name_, index), vs.c_str(), fs.c_str());
  if (!v.program) {
    v.failed = true;  // LinkProgram has logged why
    return false;
  }
  auto at = [&](const char* uniform) { return glGetUniformLocation(v.program, uniform); };
  v.screen = at("uScreen");
  v.size = at("uSize");
  v.color = at("uColor");
  v.half = at("uHalf");
  v.scale = at("uScale");
  v.ellipse = at("uEllipse");
  v.radius = at("uRadius");
  v.fillAmount = at("uFillAmount");
  v.fillLine = at("uFillLine");
  v.fillDir = at("uFillDir");
  v.fillSign = at("uFillSign");
  v.shape = at("uShape");
  // The sampler stays on texture unit 0 for the program's whole life, so Use never sets it and the
  // caller has to bind the text's texture there.
  if (index == kTextVariant) {  // built by Init, outside any pass
    glUseProgram(v.program);
    glUniform1i(at("uTexture"), 0);
    glUseProgram(0);
  }
  return true;
}

// When already initialised this keeps the first name and set; changing them takes a Shutdown
// first. The name is stored before building because Build puts it into the program's label.
bool UiShaders::Init(const char* name, Set set) {
  if (ready_) return true;
  name_ = name;
  for (int i = 0; i < kVariantCount; ++i) {
    Variant& v = variants_[static_cast<std::size_t>(i)];
    v = Variant{};
    // Any set other than Every is limited to text and the two unfilled rectangles. For other
    // styles Use then returns false.
    v.allowed = set == Set::Every || i == kTextVariant ||
                i == ShapeVariant(static_cast<int>(UiShape::Rect), -1) ||
                i == ShapeVariant(static_cast<int>(UiShape::Rounded), -1);
  }
  const bool ok = Build(kTextVariant) && Build(ShapeVariant(static_cast<int>(UiShape::Rect), -1)) &&
                  Build(ShapeVariant(static_cast<int>(UiShape::Rounded), -1));
  // Releases whatever was linked before the failure and clears the failed marks, so a later Init
  // starts afresh.
  if (!ok) {
    Shutdown();
    return false;
  }
  bound_ = -1;
  ready_ = gl::CheckErrors(name);
  return ready_;
}

// Deleting needs the GL context to be current. A repeated call finds only zero handles and deletes
// nothing.
void UiShaders::Shutdown() {
  for (Variant& v : variants_) {
    if (v.program) glDeleteProgram(v.program);
    v = Variant{};
  }
  bound_ = -1;
  ready_ = false;
}

// Grows during drawing, as Use links further variants.
int UiShaders::programCount() const {
  return static_cast<int>(std::count_if(variants_.begin(), variants_.end(),
                                        [](const Variant& v) { return v.program != 0; }));
}

// Other code may have changed the current program since the last pass, so the remembered binding
// is dropped and the next Use binds again. The size is only stored here; each program receives it
// when Use next selects it.
void UiShaders::Begin(int width, int height) {
  bound_ = -1;
  screen_ = {static_cast<float>(width), static_cast<float>(height)};
}

// Returns false before binding anything for this quad, so the caller must skip the draw or it
// would run with whatever program was current.
bool UiShaders::Use(const UiQuadStyle& style) {
  if (!ready_) return false;
  const int index = VariantOf(style);
  Variant& v = variants_[static_cast<std::size_t>(index)];
  if (!v.program && !Build(index)) return false;
  if (bound_ != index) {
    glUseProgram(v.program);
    bound_ = index;
  }
  SetUniform(v.screen, v.screenValue, screen_);
  SetUniform(v.color, v.colorValue, style.color);
  if (index == kTextVariant) return true;

  const int shape = ShapeOf(style);
  const glm::vec2 half = style.size * 0.5f;
  // The shader divides by this, so a quad with no width or height still gets a small positive
  // value. A 200 x 40 quad has half (100, 20) and scale 20: a radius of 30 is cut to 20, and an
  // ellipse gets semi-axes (100, 20), or (20, 20) with keepAspect.
  const float scale = std::max(std::min(half.x, half.y), 1e-3f);
  SetUniform(v.size, v.sizeValue, style.size);
  SetUniform(v.half, v.halfValue, half);
  SetUniform(v.scale, v.scaleValue, scale);
  SetUniform(v.ellipse, v.ellipseValue, style.keepAspect ? glm::vec2(scale) : half);
  SetUniform(v.radius, v.radiusValue, std::min(style.radius, scale));
  if (v.shape >= 0 && v.shapeValue != shape) {
    glUniform1i(v.shape, shape);
    v.shapeValue = shape;
  }
  // Unfilled variants have none of these uniforms and are finished here.
  if (v.fillAmount < 0 && v.fillLine < 0 && v.fillDir < 0) return true;
  SetUniform(v.fillAmount, v.fillAmountValue, style.fillAmount);
  const bool reversed = style.fillOrigin == 1;
  // The shader keeps pixels where x + y * t is at most the amount. Reversed, that is 1 - t, so an
  // amount of 0.25 keeps t from 0.75 up: the right or top quarter.
  SetUniform(v.fillLine, v.fillLineValue,
             reversed ? glm::vec2(1.0f, -1.0f) : glm::vec2(0.0f, 1.0f));
  // For radial fill the same origin number picks a side: 1 right, 2 top, 3 left, anything else
  // bottom. Starting at the bottom, the point straight to the right lies a quarter turn along
  // counter-clockwise but three quarters clockwise, so an amount of 0.5 shows it only
  // counter-clockwise.
  const glm::vec2 dir = style.fillOrigin == 1   ? glm::vec2(1.0f, 0.0f)
                        : style.fillOrigin == 2 ? glm::vec2(0.0f, 1.0f)
                        : style.fillOrigin == 3 ? glm::vec2(-1.0f, 0.0f)
                                                : glm::vec2(0.0f, -1.0f);
  SetUniform(v.fillDir, v.fillDirValue, dir);
  SetUniform(v.fillSign, v.fillSignValue, style.fillClockwise ? -1.0f : 1.0f);
  return true;
}

// Overwrites both names and hands them to the caller to delete. Both objects are left bound on
// return.
void CreateUiVertexArray(GLuint& vao, GLuint& vbo) {
  glGenVertexArrays(1, &vao);
  glGenBuffers(1, &vbo);
  glBindVertexArray(vao);
  // Must come before the attribute pointers, since each one records the buffer bound at that
  // moment into the bound vertex array.
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glEnableVertexAttribArray(0);
  // A null offset means the position's two floats have to be the first thing in UiVertex; the
  // texture coordinates are two floats in a row starting at `u`.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        reinterpret_cast<void*>(offsetof(UiVertex, u)));
}

}  // namespace platform::sdl
