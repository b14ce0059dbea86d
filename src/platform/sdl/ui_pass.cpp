/*
 * Turns the UI system's draw list, and the 3D models found under its canvases, into one ordered
 * list of commands over a shared vertex array, then replays that list with GL. Draw resets the
 * per-frame lists and visits the items in order, adding the models that come before each one; the
 * Add methods cull what cannot be seen and append the rest. Flush uploads the vertices once and
 * runs the commands, joining neighbours that look alike into one draw. Culling relies on the
 * visible area Draw sets for each item before adding it. A faded icon is bracketed by two layer
 * commands, so Flush paints it off-screen and then blends it as one picture. Parsed sprite names
 * and best-fit sizes outlive the frame, until Shutdown.
 */
#include "platform/sdl/ui_pass.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <unordered_map>

#include "engine/layers.h"
#include "engine/render.h"
#include "engine/ui_canvas.h"
#include "engine/ui_canvas_group.h"
#include "engine/ui_scroll.h"
#include "engine/ui_system.h"
#include "engine/ui_widgets.h"
#include "platform/sdl/scene_pass.h"
#include "platform/sdl/ui_icons.h"
#include "platform/sdl/ui_sprites.h"

namespace platform::sdl {
namespace {

// Used when the sprite's name gives no radius. It is in canvas units, so at 1.5 pixels per unit
// the corner is 36 pixels.
constexpr float kDefaultCornerUnits = 24.0f;

// Depth range of UI models, in pixels either side of the screen plane.
constexpr float kModelDepth = 100000.0f;

}  // namespace

// Calling it again once ready does nothing. Until it has succeeded, Draw returns without drawing.
bool UiPass::Init() {
  if (ready_) return true;
  if (!shaders_.Init("ui")) return false;
  CreateUiVertexArray(vao_, vbo_);
  glBindVertexArray(0);
  ready_ = gl::CheckErrors("ui pass init");
  return ready_;
}

// Deletes GL objects, so the context must still be current. Zeroing the names and the flag allows
// a later Init.
void UiPass::Shutdown() {
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  vbo_ = vao_ = 0;
  layer_.Shutdown();
  shaders_.Shutdown();
  sprites_.clear();
  bestFit_.clear();
  ready_ = false;
}

// Appends exactly six vertices and returns true, or appends nothing and returns false. Callers
// note the vertex count first and add their command only on true, so a culled quad leaves no
// trace.
bool UiPass::AddQuad(const eng::UiDrawItem& item, const eng::Rect& r, const UvBox& uv) {
  glm::vec2 corners[4] = {
      {r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
  const glm::vec2 uvs[4] = {
      {uv.left, uv.bottom}, {uv.right, uv.bottom}, {uv.right, uv.top}, {uv.left, uv.top}};
  // The turn is counter-clockwise about the item's pivot; an angle that is not finite leaves the
  // quad unturned.
  if (item.rotationDegrees != 0.0f && std::isfinite(item.rotationDegrees)) {
    const float a = glm::radians(item.rotationDegrees);
    const float c = std::cos(a), s = std::sin(a);
    for (glm::vec2& p : corners) {
      glm::vec2 d = p - item.pivot;
      p = item.pivot + glm::vec2(c * d.x - s * d.y, s * d.x + c * d.y);
    }
  }
  // A pixel is drawn only if its centre is inside the quad, so a quad whose bounds miss the
  // visible area (the screen, and the clip's scissor box) draws nothing.
  glm::vec2 lo = corners[0], hi = corners[0];
  for (const glm::vec2& p : corners) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // Bounds that only touch the area count as outside: a quad ending at x = 0 is dropped on an
  // unclipped screen. The negated test also drops bounds that are NaN.
  if (!(lo.x < visible_.z && lo.y < visible_.w && hi.x > visible_.x && hi.y > visible_.y))
    return false;
  // Two triangles share the diagonal from corner 0 to corner 2. WrapInLayer and the joining of
  // draws in Flush both count on six vertices per quad.
  for (int i : {0, 1, 2, 0, 2, 3})
    vertices_.push_back({corners[i].x, corners[i].y, uvs[i].x, uvs[i].y});
  return true;
}

// Parses each name once and keeps the result. The reference is for immediate use, since a later
// call may empty the full cache.
const UiSprite& UiPass::SpriteOf(const std::string& name) {
  if (auto it = sprites_.find(name); it != sprites_.end()) return it->second;
  if (sprites_.size() >= 512) sprites_.clear();  // names made up at run time stay bounded
  return sprites_.emplace(name, ParseSpriteName(name)).first->second;
}

// Makes one command per visible part, in the icon's order. In a rectangle of 200 by 100 pixels
// half is 50, so a part centred at (0.5, 0) lands 25 pixels right of the middle.
void UiPass::AddIcon(const eng::UiDrawItem& item, const UiIcon& icon) {
  // The icon's square: the middle of the rectangle, its short side; part units are half of it.
  const float half = 0.5f * std::min(item.rect.width, item.rect.height);
  const glm::vec2 middle{item.rect.x + 0.5f * item.rect.width,
                         item.rect.y + 0.5f * item.rect.height};
  const bool turned = item.rotationDegrees != 0.0f && std::isfinite(item.rotationDegrees);
  const float a = turned ? glm::radians(item.rotationDegrees) : 0.0f;
  const float c = std::cos(a), s = std::sin(a);
  // Faded, the parts would show through one another: the icon is painted opaque into the layer
  // and faded there as one picture. An opaque icon is drawn straight, as ever.
  const bool fade = item.color.a < 1.0f && icon.parts.size() > 1 &&
                    layer_.Ensure(frameSize_.x, frameSize_.y);
  // Marks where this icon's commands start, so that WrapInLayer brackets these and no earlier
  // ones.
  const std::size_t begin = commands_.size();
  bool any = false;
  for (const UiIconPart& part : icon.parts) {
    glm::vec2 at = middle + part.center * half;
    if (turned) {
      const glm::vec2 d = at - item.pivot;
      at = item.pivot + glm::vec2(c * d.x - s * d.y, s * d.x + c * d.y);
    }
    const glm::vec2 size = part.size * half;
    if (!(size.x > 0.0f) || !(size.y > 0.0f)) continue;
    eng::UiDrawItem placed = item;
    placed.rect = {at.x - 0.5f * size.x, at.y - 0.5f * size.y, size.x, size.y};
    // The part's centre has already been turned about the item's pivot, so the quad itself turns
    // about its own centre. The angles add up: a part at 45 degrees in an icon turned by 30 is
    // drawn at 75.
    placed.pivot = at;
    placed.rotationDegrees = (turned ? item.rotationDegrees : 0.0f) + part.rotationDegrees;
    Command cmd;
    cmd.style.shape = part.shape;
    cmd.style.color = item.color * part.color;
    // The icon's own alpha is left out here because the layer applies it later. A part of alpha
    // 0.45 in an icon at 0.5 is painted at 0.45 and ends at 0.225; multiplying here too would fade
    // it twice.
    if (fade) cmd.style.color.a = part.color.a;
    if (cmd.style.color.a <= 0.001f) continue;
    cmd.style.size = size;
    // A negative radius means round ends: half the shorter side, so a part of 60 by 10 pixels gets
    // 5.
    cmd.style.radius = part.radius >= 0.0f ? part.radius * half : 0.5f * std::min(size.x, size.y);
    cmd.firstVertex = static_cast<int>(vertices_.size());
    if (!AddQuad(placed, placed.rect, UvBox{})) continue;
    commands_.push_back(cmd);
    // Draw sets the clip only for items that made a single command, so each part gets its own
    // here.
    if (item.clipped) SetClip(commands_.back(), item.clip);
    any = true;
  }
  if (fade && any) WrapInLayer(begin, item.color.a);
  // An icon counts as one image whatever its number of parts, and not at all if everything was
  // culled or its layer box came out empty.
  if (commands_.size() > begin) ++stats_.images;
}

// Brackets the commands from `begin` on: one before them opens the layer, and one after them lays
// the finished picture over the frame at `alpha`. The caller must have had true from the layer's
// Ensure, since UvOf divides by the layer's size.
void UiPass::WrapInLayer(std::size_t begin, float alpha) {
  // Starts inside out, with the low corner at the far end of the visible area and the high one at
  // the near end, so the vertices below set the real bounds.
  glm::vec2 lo(visible_.z, visible_.w), hi(visible_.x, visible_.y);
  for (std::size_t i = begin; i < commands_.size(); ++i)
    for (int v = 0; v < 6; ++v) {
      const UiVertex& at = vertices_[static_cast<std::size_t>(commands_[i].firstVertex + v)];
      lo = glm::min(lo, glm::vec2(at.x, at.y));
      hi = glm::max(hi, glm::vec2(at.x, at.y));
    }
  // Whole pixels around the parts, within what can be seen of them (the screen, the clip).
  lo = glm::max(glm::floor(lo), glm::vec2(visible_.x, visible_.y));
  // Rounding outwards keeps partly covered edge pixels: parts from x = 10.3 to 50.2 give a box
  // from 10 to 51, 41 wide.
  hi = glm::min(glm::ceil(hi), glm::vec2(visible_.z, visible_.w));
  if (!(lo.x < hi.x && lo.y < hi.y)) {
    // The vertices stay in the array, but with no command pointing at them they are never drawn.
    commands_.resize(begin);
    return;
  }
  LayerBox box{static_cast<int>(lo.x), static_cast<int>(lo.y), static_cast<int>(hi.x - lo.x),
               static_cast<int>(hi.y - lo.y)};
  Command open;
  open.layer = Layer::Begin;
  open.box = box;
  // Inserting moves the icon's commands up by one. Their first vertices are positions in the
  // vertex array, so these remain right.
  commands_.insert(commands_.begin() + static_cast<std::ptrdiff_t>(begin), open);
  Command compose;
  compose.layer = Layer::Compose;
  compose.box = box;
  compose.layerAlpha = alpha;
  compose.firstVertex = static_cast<int>(vertices_.size());
  const glm::vec2 corners[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
  for (int i : {0, 1, 2, 0, 2, 3}) {
    // The layer is as large as the frame, so each pixel of the box reads the texel painted at the
    // same place. The box already lies within the clip, so this command needs no clip of its own.
    const glm::vec2 uv = layer_.UvOf(corners[i]);
    vertices_.push_back({corners[i].x, corners[i].y, uv.x, uv.y});
  }
  commands_.push_back(compose);
}

void UiPass::AddImage(const eng::UiDrawItem& item) {
  const auto* image = static_cast<const eng::Image*>(item.graphic);
  // Written as negated tests so that a NaN size is rejected along with zero and negative ones.
  if (!(item.rect.width > 0.0f) || !(item.rect.height > 0.0f)) return;
  const UiSprite& sprite = SpriteOf(image->sprite);
  // A name that is an icon takes over the whole drawing; the fill, corner and aspect settings
  // below are not used for it.
  if (sprite.icon) {
    AddIcon(item, *sprite.icon);
    return;
  }
  Command cmd;
  UiQuadStyle& style = cmd.style;
  style.shape = sprite.shape;
  style.color = item.color;
  style.size = {item.rect.width, item.rect.height};
  const float unit = std::max(item.pixelsPerUnit.y, 0.0f);
  style.radius = (sprite.radiusUnits >= 0.0f ? sprite.radiusUnits : kDefaultCornerUnits) * unit;
  style.keepAspect = image->preserveAspect;
  if (image->type == eng::Image::Type::Filled) {
    if (image->fillAmount() <= 0.0f) return;
    // The cast carries the number over unchanged, so both enums must number their fill methods
    // alike.
    style.fill = static_cast<UiFill>(image->fillMethod);
    style.fillOrigin = image->fillOrigin;
    style.fillClockwise = image->fillClockwise;
    style.fillAmount = image->fillAmount();
  }
  cmd.firstVertex = static_cast<int>(vertices_.size());
  if (!AddQuad(item, item.rect, UvBox{})) return;
  commands_.push_back(cmd);
  ++stats_.images;
}

// Finds the font size in pixels by measuring the wrapped block at sizes between the Text's limits.
// If even the smallest does not fit, that one is returned and the text overflows its rectangle.
int UiPass::BestFitSize(const eng::Text& t, const eng::Rect& rect, float unitsToPixels,
                        TextRasterizer& raster) {
  // Limits of 10 and 40 units at 1.5 pixels per unit search 15 to 60 pixels. The low end is at
  // least 4, the rasterizer's own minimum, and the high end is never below the low one.
  const int lo = std::max(4, static_cast<int>(std::floor(t.minFontSize * unitsToPixels)));
  const int hi = std::max(lo, static_cast<int>(std::floor(t.maxFontSize * unitsToPixels)));
  const int wrap = t.wrap ? static_cast<int>(rect.width) : 0;
  const int height = static_cast<int>(rect.height);
  // The size depends only on these inputs, so an entry left by a destroyed Text whose address
  // is reused is right whenever they match.
  auto found = bestFit_.find(&t);
  if (found != bestFit_.end()) {
    const BestFit& f = found->second;
    if (f.lo == lo && f.hi == hi && f.wrap == wrap && f.height == height && f.bold == t.bold &&
        f.text == t.text)
      return f.size;
  }
  // Largest size whose block fits; sizes are monotonic, so a binary search will do.
  int a = lo, b = hi;
  while (a < b) {
    // Rounding up is what ends the loop: with a = 15 and b = 16 it tries 16, and either a becomes
    // 16 or b becomes 15. Rounding down would try 15 for ever once it fits.
    int mid = (a + b + 1) / 2;
    TextStyle style{mid, t.bold, wrap, TextAlign::Left};
    auto [w, h] = raster.MeasureBlock(t.text, style);
    if (w <= static_cast<int>(std::ceil(rect.width)) &&
        h <= static_cast<int>(std::ceil(rect.height)))
      a = mid;
    else
      b = mid - 1;
  }
  if (found == bestFit_.end()) {
    // Reached only when this Text has no entry, so emptying the map cannot invalidate an entry in
    // use here.
    if (bestFit_.size() >= 1024) bestFit_.clear();
    found = bestFit_.try_emplace(&t).first;
  }
  found->second = {t.text, lo, hi, wrap, height, t.bold, a};
  return a;
}

void UiPass::AddText(const eng::UiDrawItem& item, TextCache& cache) {
  const auto* t = static_cast<const eng::Text*>(item.graphic);
  if (t->text.empty() || item.color.a <= 0.0f) return;
  const float unitsToPixels = item.pixelsPerUnit.y;
  if (!(unitsToPixels > 0.0f) || !std::isfinite(unitsToPixels)) return;
  int pixelSize = t->bestFit ? BestFitSize(*t, item.rect, unitsToPixels, cache.rasterizer())
                             : static_cast<int>(std::lround(t->fontSize * unitsToPixels));
  // Rejects a size of zero or less, which the clamp below would otherwise raise to 4 pixels and
  // show.
  if (!(t->fontSize > 0.0f) && !t->bestFit) return;
  const glm::vec2 anchor = eng::AnchorFraction(t->alignment);
  TextStyle style;
  style.pixelSize = std::clamp(pixelSize, 4, 512);
  style.bold = t->bold;
  // At least 1, because a wrap width of 0 means no wrapping at all.
  style.wrapWidth = t->wrap ? std::max(1, static_cast<int>(std::floor(item.rect.width))) : 0;
  // The horizontal anchor also aligns the lines within the block: below a quarter is left, above
  // three quarters is right, anything between is centred.
  style.align = anchor.x < 0.25f   ? TextAlign::Left
                : anchor.x > 0.75f ? TextAlign::Right
                                   : TextAlign::Center;
  TextTexture tex = cache.Get(t->text, style);
  if (!tex.id || tex.inkWidth <= 0 || tex.inkHeight <= 0) return;
  const float w = static_cast<float>(tex.width), h = static_cast<float>(tex.height);
  // The anchor shares out the spare room: a block 80 wide in a rectangle 200 wide at x = 10,
  // anchored at 0.5, starts at 10 + 60 = 70. A block larger than the rectangle makes the spare
  // room negative and sticks out by the same rule.
  eng::Rect r{item.rect.x + (item.rect.width - w) * anchor.x,
              item.rect.y + (item.rect.height - h) * anchor.y, w, h};
  if (item.rotationDegrees == 0.0f) {  // whole pixels keep glyphs sharp
    r.x = std::round(r.x);
    r.y = std::round(r.y);
  }
  Command cmd;
  cmd.style.text = true;
  cmd.style.color = item.color;
  cmd.style.size = {w, h};
  cmd.texture = tex.id;
  cmd.firstVertex = static_cast<int>(vertices_.size());
  // Only the inked part of the line box; the bitmap's rows run top-down, the screen's y up.
  const float inkX = static_cast<float>(tex.inkX), inkY = static_cast<float>(tex.inkY);
  const float inkW = static_cast<float>(tex.inkWidth), inkH = static_cast<float>(tex.inkHeight);
  // With a block 40 high at y = 100 whose ink takes 20 rows from row 8, the quad's bottom is 100 +
  // 40 - 8 - 20 = 112.
  const eng::Rect ink{r.x + inkX, r.y + h - inkY - inkH, inkW, inkH};
  // The bottom edge gets the larger v because the first row is the top one; in that example v runs
  // from 0.7 at the bottom to 0.2 at the top.
  const UvBox uv{inkX / w, (inkX + inkW) / w, (inkY + inkH) / h, inkY / h};
  if (!AddQuad(item, ink, uv)) return;
  commands_.push_back(cmd);
  ++stats_.texts;
}

// Stores the clip as glScissor takes it: corner, width and height in whole pixels, rounded
// outwards. A clip from 10.4 to 30.4 becomes 10 to 31, width 21. Draw rounds its visible area the
// same way, and the two must agree or culling would drop pixels the scissor lets through. Sizes
// stop at 0, since glScissor rejects negative ones.
void UiPass::SetClip(Command& c, const eng::Rect& clip) {
  c.clipped = true;
  const int x0 = static_cast<int>(std::floor(clip.x));
  const int y0 = static_cast<int>(std::floor(clip.y));
  const int x1 = static_cast<int>(std::ceil(clip.x + clip.width));
  const int y1 = static_cast<int>(std::ceil(clip.y + clip.height));
  c.clip[0] = x0;
  c.clip[1] = y0;
  c.clip[2] = std::max(0, x1 - x0);
  c.clip[3] = std::max(0, y1 - y0);
}

// Hangs a mesh from the nearest RectTransform at or above its object; with none there is no place
// on screen for it and nothing is added.
void UiPass::AddModel(const eng::MeshRenderer& mesh) {
  const eng::GameObject* go = mesh.gameObject();
  const eng::RectTransform* anchor = nullptr;
  for (const eng::Transform* t = &go->transform(); t && !anchor; t = t->parent())
    anchor = t->gameObject()->GetComponent<eng::RectTransform>();
  if (!anchor) return;
  const float alpha = eng::CanvasGroup::EffectiveAlpha(go);
  if (alpha <= 0.001f) return;
  const eng::UiFrame frame = anchor->ComputeFrame();
  // The model's pose relative to the rectangle it hangs from, then the rectangle's place on
  // screen; +Z stays "into the screen", the world's convention.
  const glm::mat4 rel = anchor->transform()->WorldToLocal() * go->transform().LocalToWorld();
  const float k = eng::kCanvasUnitsPerUiModelUnit;
  // Depth is scaled by the vertical scale, as a rectangle has none of its own.
  const glm::mat4 place =
      glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(frame.origin, 0.0f)),
                 glm::vec3(frame.scale.x * k, frame.scale.y * k, frame.scale.y * k));
  Command cmd;
  cmd.mesh = &mesh;
  cmd.model = place * rel;
  // For a model only the alpha of the style is used; Flush hands it to DrawMesh.
  cmd.style.color.a = alpha;
  bool clipped = false;
  eng::Rect clip;
  // Starts at the parent, so a mask on the model's own object does not clip it. Enabled masks
  // further up narrow the clip one after another.
  for (const eng::Transform* t = go->transform().parent(); t; t = t->parent()) {
    const eng::GameObject* up = t->gameObject();
    auto* mask = up->GetComponent<eng::RectMask2D>();
    auto* rect = up->GetComponent<eng::RectTransform>();
    if (!mask || !mask->enabled() || !rect) continue;
    const eng::Rect r = rect->ScreenRect();
    clip = clipped ? eng::Intersection(clip, r) : r;
    clipped = true;
  }
  if (clipped && (clip.width <= 0.0f || clip.height <= 0.0f)) return;
  if (clipped) SetClip(cmd, clip);
  commands_.push_back(cmd);
  ++stats_.models;
}

// Pre-order through the active root canvases, in their draw order, skipping what UiSystem skips
// (inactive objects, disabled nested canvases): the order everything the UI draws is in. UI models
// are found on the way, so the rest of the scene is never searched for them.
void UiPass::Number(const eng::GameObject* go, bool root, int& next) {
  // Returning here leaves out the whole subtree, not just this object.
  if (!go->activeInHierarchy()) return;
  if (!root)
    if (auto* c = go->GetComponent<eng::Canvas>(); c && !c->enabled()) return;
  if (go->layer == eng::Layers::kUI) {
    for (const auto& part : go->components()) {
      auto* r = dynamic_cast<const eng::MeshRenderer*>(part.get());
      if (r && r->IsAlive() && r->enabled() && r->visible) models_.emplace_back(next, r);
    }
  }
  // A model carries the number of its own object, and Draw releases only models with a smaller
  // number than the item's. A model therefore comes after a graphic on the same object.
  walked_.emplace_back(go, next++);
  for (const eng::Transform* child : go->transform().children())
    Number(child->gameObject(), false, next);
}

void UiPass::GatherModels(eng::UiSystem& ui) {
  models_.clear();
  walked_.clear();
  order_.clear();
  // One counter runs through all canvases, so numbers compare across them, and the models are
  // gathered in rising order, which lets Draw take them with a single cursor.
  int next = 0;
  for (const eng::Canvas* c : ui.ActiveCanvases()) Number(c->gameObject(), true, next);
  // Without models nobody looks up an item's number, so the map is not filled.
  if (models_.empty()) return;
  for (const auto& [go, at] : walked_) order_[go] = at;
}

void UiPass::Draw(eng::Engine& engine, int width, int height, TextCache* text, ScenePass* meshes) {
  stats_ = {};
  if (!ready_) return;
  eng::UiSystem* ui = engine.FindSys<eng::UiSystem>();
  if (!ui) return;
  const std::vector<eng::UiDrawItem> items = ui->BuildDrawList();
  vertices_.clear();
  commands_.clear();
  // GatherModels is skipped without a mesh pass, and last frame's models must not remain.
  models_.clear();
  if (meshes) GatherModels(*ui);
  std::size_t nextModel = 0;

  const float fw = static_cast<float>(width), fh = static_cast<float>(height);
  frameSize_ = {width, height};
  for (const eng::UiDrawItem& item : items) {
    // Done before the item's own visibility is tested, so even an invisible item releases the
    // models due before it.
    if (nextModel < models_.size() && item.graphic) {
      auto it = order_.find(item.graphic->gameObject());
      // A graphic the walk did not number counts as 0 and so releases no model.
      const int at = it == order_.end() ? 0 : it->second;
      while (nextModel < models_.size() && models_[nextModel].first < at)
        AddModel(*models_[nextModel++].second);
    }
    if (!item.graphic || item.color.a <= 0.001f) continue;
    // Holds left, bottom, right and top in pixels; it starts as the whole screen and shrinks to
    // the item's clip.
    visible_ = {0.0f, 0.0f, fw, fh};
    if (item.clipped) {
      if (!(item.clip.width > 0.0f) || !(item.clip.height > 0.0f)) continue;
      // The scissor box SetClip makes: whole pixels around the clip.
      visible_.x = std::max(visible_.x, std::floor(item.clip.x));
      visible_.y = std::max(visible_.y, std::floor(item.clip.y));
      visible_.z = std::min(visible_.z, std::ceil(item.clip.x + item.clip.width));
      visible_.w = std::min(visible_.w, std::ceil(item.clip.y + item.clip.height));
      if (!(visible_.x < visible_.z && visible_.y < visible_.w)) continue;
    }
    const std::size_t before = commands_.size();
    if (dynamic_cast<const eng::Image*>(item.graphic))
      AddImage(item);
    else if (text && dynamic_cast<const eng::Text*>(item.graphic))
      AddText(item, *text);
    // An image or text makes one command and gets its clip here. An icon's parts already have
    // theirs.
    if (commands_.size() == before + 1 && item.clipped) SetClip(commands_.back(), item.clip);
  }
  while (nextModel < models_.size()) AddModel(*models_[nextModel++].second);
  if (commands_.empty()) return;
  Flush(width, height, meshes, glm::vec3(engine.Sys<eng::RenderSettings>().ambientLight));
}

// Replays the commands in order, changing GL state only where a command differs from what came
// before.
void UiPass::Flush(int width, int height, ScenePass* meshes, const glm::vec3& ambient) {
  const float fw = static_cast<float>(width), fh = static_cast<float>(height);
  // GL state as last set here, so that runs of alike draws set nothing; -1: not known.
  int scissorOn = -1;
  int scissor[4] = {0, 0, 0, 0};
  GLuint texture = 0;
  bool textureKnown = false;

  auto beginQuads = [&] {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glEnable(GL_BLEND);
    // Colour is weighted by alpha while alpha itself adds up as coverage. Over a cleared layer,
    // white at 0.5 leaves (0.5, 0.5, 0.5, 0.5), the premultiplied form that Compose expects.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    shaders_.Begin(width, height);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Other code may have bound a texture since the last quad, so the remembered one no longer
    // counts.
    textureKnown = false;
  };
  auto beginModels = [&] {
    // Each run of models sees only itself in depth: UI drawn before it is painted over, the
    // scene's depth is gone.
    glDisable(GL_SCISSOR_TEST);
    scissorOn = 0;
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Screen pixels with +Z into the screen; the mirror makes the right-handed eye space the mesh
    // shader expects, as the world camera's view does.
    const glm::mat4 mirror = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
    const glm::mat4 ortho = glm::ortho(0.0f, fw, 0.0f, fh, -kModelDepth, kModelDepth);
    MeshLighting light;
    light.direction = glm::normalize(glm::vec3(0.4f, -0.6f, 1.0f));
    light.ambient = ambient;
    meshes->BeginMeshes(mirror, ortho, light, fh);
  };
  // Expects the cached state to match GL, so whatever else changes the scissor in this method must
  // update that cache too.
  auto setScissor = [&](const Command& c) {
    if (!c.clipped) {
      if (scissorOn != 0) glDisable(GL_SCISSOR_TEST);
      scissorOn = 0;
      return;
    }
    if (scissorOn != 1) glEnable(GL_SCISSOR_TEST);
    if (scissorOn != 1 || !std::equal(scissor, scissor + 4, c.clip)) {
      glScissor(c.clip[0], c.clip[1], c.clip[2], c.clip[3]);
      std::copy(c.clip, c.clip + 4, scissor);
    }
    scissorOn = 1;
  };

  beginQuads();
  // All quads of the frame go up in one upload; each command then draws its own range by first
  // vertex.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(UiVertex)),
               vertices_.data(), GL_STREAM_DRAW);
  bool inModels = false;
  for (std::size_t i = 0; i < commands_.size();) {
    const std::size_t first = i;
    const Command& c = commands_[first];
    if (c.layer != Layer::None) {
      // Compose draws from this pass's vertex array, so the quad state must be back after a run of
      // models.
      if (inModels) beginQuads();
      inModels = false;
      if (c.layer == Layer::Begin) {
        layer_.Begin(c.box);
      } else {
        // The frame's framebuffer must be bound again before the layer's texture is read, or the
        // layer would be drawn into itself.
        layer_.End();
        layer_.Compose(c.box, c.layerAlpha, c.firstVertex);
        // Compose blends premultiplied colour; the shapes that follow need the usual factors
        // again.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        shaders_.Begin(width, height);  // the layer's program is bound now
        textureKnown = false;
      }
      // Both leave the scissor on at the box.
      scissorOn = 1;
      scissor[0] = c.box.x;
      scissor[1] = c.box.y;
      scissor[2] = c.box.w;
      scissor[3] = c.box.h;
      ++i;
      continue;
    }
    if (c.mesh && !inModels) beginModels();
    if (!c.mesh && inModels) beginQuads();
    inModels = c.mesh != nullptr;
    setScissor(c);
    if (c.mesh) {
      meshes->DrawMesh(*c.mesh, c.model, c.style.color.a);
      ++i;
      continue;
    }
    // Quads that follow with the very same look and clip are one draw: the quads of a draw are
    // blended in their order too.
    std::size_t end = i + 1;
    // Joined quads must also lie one after another in the vertex array: first vertices 12, 18 and
    // 24 become one draw of 18 vertices from 12, while a gap ends the run.
    while (end < commands_.size() && !commands_[end].mesh &&
           commands_[end].layer == Layer::None && commands_[end].style == c.style &&
           commands_[end].texture == c.texture && commands_[end].clipped == c.clipped &&
           (!c.clipped || std::equal(c.clip, c.clip + 4, commands_[end].clip)) &&
           commands_[end].firstVertex == c.firstVertex + static_cast<int>(end - first) * 6)
      ++end;
    i = end;
    // The index has already moved past the run, so a style the shaders cannot provide skips its
    // quads and the loop goes on.
    if (!shaders_.Use(c.style)) continue;
    // Shapes sample no texture from here, so a binding survives them and is reused by the next
    // text with the same one.
    if (c.style.text && (!textureKnown || texture != c.texture)) {
      glBindTexture(GL_TEXTURE_2D, c.texture);
      texture = c.texture;
      textureKnown = true;
    }
    glDrawArrays(GL_TRIANGLES, c.firstVertex, static_cast<GLsizei>((end - first) * 6));
  }
  // Hands GL back without the scissor, depth test or bindings used here, and with depth writes on,
  // which the quads had turned off.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  glBindTexture(GL_TEXTURE_2D, 0);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
}

}  // namespace platform::sdl
