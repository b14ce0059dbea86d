// UiPass: draws the engine's UI tree over the 3D scene.
//
// It draws exactly what eng::UiSystem::BuildDrawList() lists — every visible Image and Text of
// the active canvases, in canvas sorting order and hierarchy order, with CanvasGroup alpha,
// RectMask2D / scroll-view clipping and own rotation already resolved — so game code never
// draws anything itself. Images are procedural shapes picked by sprite name (ui_sprites.h), or
// icons made of several of them (ui_icons.h; a fading one through UiLayer, so it fades as one
// picture), with anti-aliased edges and the Filled modes (horizontal, vertical, radial 360); texts come from the
// TextCache at the pixel size their canvas scale gives, aligned in their rectangle, wrapped at
// its width when `wrap` is on, and shrunk to fit with `bestFit`. UI models (MeshRenderers on
// the "UI" layer inside a canvas, see render.h) are drawn through the ScenePass's mesh shader at
// their place in hierarchy order, each run of them on a fresh depth buffer. No canvas, no drawing.
// Each quad draws with the small program made for its kind (ui_shaders.h), still in hierarchy
// order; quads that cannot change a pixel (no alpha, no area, nothing filled, off the screen or
// outside their clip) are not drawn at all.
// Needs a current GL 3.3 context between Init and Shutdown.
#pragma once

#include "platform/sdl/gl_api.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/engine.h"
#include "platform/sdl/text_cache.h"
#include "platform/sdl/ui_layer.h"
#include "platform/sdl/ui_shaders.h"
#include "platform/sdl/ui_sprites.h"

namespace eng {
class MeshRenderer;
class Text;
class UiSystem;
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
  // Its programs, for other passes that draw UI quads (valid between Init and Shutdown).
  UiShaders& shaders() { return shaders_; }

 private:
  // A fading icon is painted into the layer and laid over the frame once (ui_layer.h): a
  // LayerBegin command, the icon's parts, a LayerCompose command with the quad of its box.
  enum class Layer : unsigned char { None, Begin, Compose };
  struct Command {
    int firstVertex = 0;
    Layer layer = Layer::None;
    LayerBox box;             // Begin, Compose: the pixels the icon covers
    float layerAlpha = 1.0f;  // Compose: the icon's alpha
    const eng::MeshRenderer* mesh = nullptr;  // a UI model instead of a quad
    glm::mat4 model{1.0f};
    UiQuadStyle style;
    GLuint texture = 0;  // of a text
    bool clipped = false;
    int clip[4] = {0, 0, 0, 0};
  };
  // The last best-fit size worked out for a Text, with what it was worked out from.
  struct BestFit {
    std::string text;
    int lo = 0, hi = 0, wrap = 0, height = 0;
    bool bold = false;
    int size = 0;
  };

  // Texture coordinates at a quad's edges.
  struct UvBox {
    float left = 0.0f, right = 1.0f, bottom = 0.0f, top = 1.0f;
  };
  // Appends the quad's vertices unless it misses `visible_`; false: nothing to draw.
  bool AddQuad(const eng::UiDrawItem& item, const eng::Rect& rect, const UvBox& uv);
  void AddImage(const eng::UiDrawItem& item);
  // An icon's parts, each a quad of its own shape (clipped with the item, as one image is); a
  // fading icon's go through the layer.
  void AddIcon(const eng::UiDrawItem& item, const UiIcon& icon);
  // Wraps the commands from `begin` on (a fading icon's parts) in the layer's Begin and Compose;
  // drops them when they cover no pixel.
  void WrapInLayer(std::size_t begin, float alpha);
  void AddText(const eng::UiDrawItem& item, TextCache& text);
  void AddModel(const eng::MeshRenderer& mesh);
  void GatherModels(eng::UiSystem& ui);
  void Number(const eng::GameObject* go, bool root, int& next);
  const UiSprite& SpriteOf(const std::string& name);
  void SetClip(Command& c, const eng::Rect& clip);
  void Flush(int width, int height, ScenePass* meshes, const glm::vec3& ambient);
  int BestFitSize(const eng::Text& t, const eng::Rect& rect, float unitsToPixels,
                  TextRasterizer& raster);

  UiShaders shaders_;
  UiLayer layer_;
  glm::ivec2 frameSize_{0};
  GLuint vao_ = 0, vbo_ = 0;
  std::vector<UiVertex> vertices_;
  std::vector<Command> commands_;
  // UI models of this frame in hierarchy order, the hierarchy number of every object the walk
  // passed, and those numbers by object (filled only when there are models to merge).
  std::vector<std::pair<int, const eng::MeshRenderer*>> models_;
  std::vector<std::pair<const eng::GameObject*, int>> walked_;
  std::unordered_map<const eng::GameObject*, int> order_;
  // Sprite names parse to the same shape every frame.
  std::unordered_map<std::string, UiSprite> sprites_;
  std::unordered_map<const eng::Text*, BestFit> bestFit_;  // never dereferenced: a lookup key
  glm::vec4 visible_{0.0f};  // x0, y0, x1, y1 in pixels: the screen and the item's clip
  UiPassStats stats_;
  bool ready_ = false;
};

}  // namespace platform::sdl
