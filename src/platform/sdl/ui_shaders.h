// UiShaders: the small fragment programs that draw UI quads, one per kind of quad.
//
// A software rasteriser runs every branch of a shader on every pixel, so one shader that picks
// the shape and fill by uniforms makes a plain rectangle pay for all twelve shapes. Here one
// source is compiled into a program per variant instead — text, or the rectangle, the rounded
// rectangle or any other shape (one program for those, mostly small icons, that picks the shape by
// a uniform: a program costs close to a megabyte under Mesa's software driver), each with no fill
// test or with one of the three fill methods — with the rest as compile-time constants, so the
// distance functions stay written once and each draw runs little more than its own code.
//
// Usage: Init() compiles the variants nearly every frame draws (text, rectangle, rounded
// rectangle, no fill), which also proves the source compiles; the other variants of the chosen
// set are compiled the first time a style needs them (all thirteen up front would cost some
// 10 MB and milliseconds of start-up, for variants most runs never draw). Uniform locations are
// looked up once per program. Per pass, Begin(width, height) forgets which program is bound
// (other passes bind their own in between); then Use(style) binds the style's variant and sets
// its uniforms, skipping values that program already holds. Quads are drawn by the caller from
// a buffer of `UiVertex` (attribute 0: position in screen pixels, origin bottom-left;
// attribute 1: uv over the quad, 0..1 bottom-left to top-right, v flipped for text textures).
// For text the caller binds the coverage texture (GL_R8) to unit 0.
//
// Styles that cannot change a pixel are not this layer's business; the passes skip them. A fill
// that covers everything (amount ≥ 1) draws with the variant without the fill test.
// Needs a current GL 3.3 context between Init and Shutdown. Init fails (logged) if its variants do
// not compile; a later variant that fails is logged once and its styles are not drawn.
#pragma once

#include "platform/sdl/gl_api.h"

#include <array>
#include <glm/glm.hpp>
#include <limits>
#include <string>

#include "platform/sdl/ui_sprites.h"

namespace platform::sdl {

struct UiVertex {
  float x, y, u, v;
};

// Makes a vertex array that reads UiVertex from a new array buffer in the layout the programs
// expect; both are left bound, the caller owns and deletes them.
void CreateUiVertexArray(GLuint& vao, GLuint& vbo);

// Fill methods of a Filled image, as eng::Image numbers them; None draws the whole shape.
enum class UiFill { None = -1, Horizontal = 0, Vertical = 1, Radial = 2 };

// Everything a UI quad's pixels depend on besides its corners.
struct UiQuadStyle {
  bool text = false;  // a coverage texture tinted by `color`; the shape fields are ignored
  UiShape shape = UiShape::Rect;
  glm::vec4 color{1.0f};
  glm::vec2 size{0.0f};     // the quad's rectangle in pixels
  float radius = 0.0f;      // corner radius in pixels (Rounded; clamped to half the short side)
  bool keepAspect = false;  // ellipses, rings and coins stay round in a non-square rectangle
  UiFill fill = UiFill::None;
  int fillOrigin = 0;  // horizontal: 1 = from the right; vertical: 1 = from the top;
                       // radial: 0 bottom, 1 right, 2 top, 3 left
  bool fillClockwise = true;
  float fillAmount = 1.0f;

  bool operator==(const UiQuadStyle&) const = default;
};

class UiShaders {
 public:
  static constexpr int kShapeCount = static_cast<int>(UiShape::Coin) + 1;
  static constexpr int kFillCount = 4;  // None and the three methods
  // The variants a pass may use: every one, or only text, Rect and Rounded without fill.
  enum class Set { Every, Basic };

  UiShaders() = default;
  UiShaders(const UiShaders&) = delete;
  UiShaders& operator=(const UiShaders&) = delete;
  ~UiShaders() { Shutdown(); }

  bool Init(const char* name, Set set = Set::Every);
  void Shutdown();
  bool ready() const { return ready_; }

  // Starts a run of UI quads on a target of this size: the next Use binds its program again.
  void Begin(int width, int height);
  // Binds the style's variant with its uniforms, compiling it first if it is new; false (nothing
  // bound) if it is outside the set or does not compile.
  bool Use(const UiQuadStyle& style);

  // Number of the program a style draws with (0 is text); the same number means the same code.
  static int VariantOf(const UiQuadStyle& style);
  // Programs compiled so far.
  int programCount() const;

 private:
  static constexpr int kFamilyCount = 3;  // rectangle, rounded rectangle, any other shape
  static constexpr int kVariantCount = 1 + kFamilyCount * kFillCount;
  static constexpr float kUnset = std::numeric_limits<float>::quiet_NaN();
  struct Variant {
    GLuint program = 0;
    bool allowed = false;  // in the set
    bool failed = false;   // did not compile: not tried again
    GLint screen = -1, size = -1, color = -1, half = -1, scale = -1, ellipse = -1, radius = -1;
    GLint fillAmount = -1, fillLine = -1, fillDir = -1, fillSign = -1, shape = -1;
    // What the program holds now, so that a draw like the one before sets nothing; NaN (equal
    // to nothing) until first set.
    glm::vec2 screenValue{kUnset}, sizeValue{kUnset}, halfValue{kUnset}, ellipseValue{kUnset};
    glm::vec2 fillLineValue{kUnset}, fillDirValue{kUnset};
    glm::vec4 colorValue{kUnset};
    float scaleValue = kUnset, radiusValue = kUnset, fillAmountValue = kUnset;
    float fillSignValue = kUnset;
    int shapeValue = -1;
  };
  bool Build(int index);

  std::string name_;
  std::array<Variant, kVariantCount> variants_{};
  int bound_ = -1;
  glm::vec2 screen_{1.0f};
  bool ready_ = false;
};

}  // namespace platform::sdl
