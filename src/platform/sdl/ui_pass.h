// UiPass: draws the engine's UI tree over the 3D scene.
//
// It draws exactly what eng::UiSystem::BuildDrawList() lists — every visible Image and Text of
// the active canvases, in canvas sorting order and hierarchy order, with CanvasGroup alpha,
// RectMask2D / scroll-view clipping and own rotation already resolved — so game code never
// draws anything itself. Images are procedural shapes picked by sprite name (ui_sprites.h) with
// anti-aliased edges and the Filled modes (horizontal, vertical, radial 360); texts come from the
// TextCache at the pixel size their canvas scale gives, aligned in their rectangle, wrapped at
// its width when `wrap` is on, and shrunk to fit with `bestFit`. UI models (MeshRenderers on
// the "UI" layer inside a canvas, see render.h) are drawn through the ScenePass's mesh shader at
// their place in hierarchy order, each run of them on a fresh depth buffer. No canvas, no drawing.
// Needs a current GL 3.3 context between Init and Shutdown.
#pragma once

#include <epoxy/gl.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/engine.h"
#include "platform/sdl/gl_util.h"
#include "platform/sdl/text_cache.h"

namespace eng {
class MeshRenderer;
class Text;
struct UiDrawItem;
}  // namespace eng

namespace platform::sdl {

struct UiPassStats {
  int images = 0;
  int texts = 0;
  int models = 0;
};

class ScenePass;

class UiPass {
 public:
  UiPass() = default;
  UiPass(const UiPass&) = delete;
  UiPass& operator=(const UiPass&) = delete;
  ~UiPass() { Shutdown(); }

  bool Init();
  void Shutdown();
  // Draws into the bound framebuffer of this size; without a text cache texts are skipped, without
  // a scene pass UI models are.
  void Draw(eng::Engine& engine, int width, int height, TextCache* text, ScenePass* meshes);

  const UiPassStats& stats() const { return stats_; }

 private:
  struct Vertex {
    float x, y, u, v;
  };
  struct Command {
    int firstVertex = 0;
    const eng::MeshRenderer* mesh = nullptr;  // a UI model instead of a quad
    glm::mat4 model{1.0f};
    int shape = 0;
    bool text = false;
    GLuint texture = 0;
    glm::vec4 color{1.0f};
    glm::vec2 size{0.0f};  // rectangle in pixels
    float radius = 0.0f;
    int fillMethod = -1;  // -1 none, 0 horizontal, 1 vertical, 2 radial
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1.0f;
    bool keepAspect = false;
    bool clipped = false;
    int clip[4] = {0, 0, 0, 0};
  };

  void AddQuad(const eng::UiDrawItem& item, const eng::Rect& rect, bool flipV);
  void AddImage(const eng::UiDrawItem& item);
  void AddText(const eng::UiDrawItem& item, TextCache& text);
  void AddModel(const eng::MeshRenderer& mesh);
  void SetClip(Command& c, const eng::Rect& clip);
  void Flush(int width, int height, ScenePass* meshes, const glm::vec3& ambient);
  int BestFitSize(const eng::Text& t, const eng::Rect& rect, float unitsToPixels,
                  TextRasterizer& raster);

  gl::Program program_;
  GLuint vao_ = 0, vbo_ = 0;
  std::vector<Vertex> vertices_;
  std::vector<Command> commands_;
  std::unordered_map<std::string, int> bestFit_;  // key → pixel size
  UiPassStats stats_;
  bool ready_ = false;
};

}  // namespace platform::sdl
