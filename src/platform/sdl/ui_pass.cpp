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
#include "platform/sdl/ui_sprites.h"

namespace platform::sdl {
namespace {

const char* kUiVs = R"(#version 330 core
layout(location = 0) in vec2 aPosition;  // screen pixels, origin bottom-left
layout(location = 1) in vec2 aUv;
uniform vec2 uScreen;
out vec2 vUv;
void main() {
  vUv = aUv;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Shapes are signed distance functions in pixels, so every edge gets one pixel of smoothing
// whatever the element's size.
const char* kUiFs = R"(#version 330 core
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
float sdTriangle(vec2 p, float r) {  // equilateral, tip up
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
  float a = atan(d.x * v.y - d.y * v.x, dot(d, v));  // counter-clockwise from the origin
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
  float s = max(min(h.x, h.y), 1e-3);  // icons live in the centred square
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

constexpr float kDefaultCornerUnits = 24.0f;

eng::Rect Grow(const eng::Rect& r, float px) {
  return {r.x - px, r.y - px, r.width + 2 * px, r.height + 2 * px};
}

bool Overlaps(const eng::Rect& a, float w, float h) {
  return a.x < w && a.y < h && a.x + a.width > 0 && a.y + a.height > 0;
}

// Hierarchy order of everything the UI draws: pre-order through the active root canvases, in
// their draw order, skipping what UiSystem skips (inactive objects, disabled nested canvases).
void Number(const eng::GameObject* go, bool root, int& next,
            std::unordered_map<const eng::GameObject*, int>& order) {
  if (!go->activeInHierarchy()) return;
  if (!root)
    if (auto* c = go->GetComponent<eng::Canvas>(); c && !c->enabled()) return;
  order[go] = next++;
  for (const eng::Transform* child : go->transform().children())
    Number(child->gameObject(), false, next, order);
}

// Depth range of UI models, in pixels either side of the screen plane.
constexpr float kModelDepth = 100000.0f;

}  // namespace

bool UiPass::Init() {
  if (ready_) return true;
  if (!program_.Build("ui", kUiVs, kUiFs)) return false;
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(2 * sizeof(float)));
  glBindVertexArray(0);
  ready_ = gl::CheckErrors("ui pass init");
  return ready_;
}

void UiPass::Shutdown() {
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  vbo_ = vao_ = 0;
  program_.Reset();
  ready_ = false;
}

void UiPass::AddQuad(const eng::UiDrawItem& item, const eng::Rect& r, bool flipV) {
  glm::vec2 corners[4] = {
      {r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
  const glm::vec2 uvs[4] = {{0, flipV ? 1.f : 0.f},
                            {1, flipV ? 1.f : 0.f},
                            {1, flipV ? 0.f : 1.f},
                            {0, flipV ? 0.f : 1.f}};
  if (item.rotationDegrees != 0.0f && std::isfinite(item.rotationDegrees)) {
    const float a = glm::radians(item.rotationDegrees);
    const float c = std::cos(a), s = std::sin(a);
    for (glm::vec2& p : corners) {
      glm::vec2 d = p - item.pivot;
      p = item.pivot + glm::vec2(c * d.x - s * d.y, s * d.x + c * d.y);
    }
  }
  for (int i : {0, 1, 2, 0, 2, 3})
    vertices_.push_back({corners[i].x, corners[i].y, uvs[i].x, uvs[i].y});
}

void UiPass::AddImage(const eng::UiDrawItem& item) {
  const auto* image = static_cast<const eng::Image*>(item.graphic);
  Command cmd;
  const UiSprite sprite = ParseSpriteName(image->sprite);
  cmd.shape = static_cast<int>(sprite.shape);
  cmd.color = item.color;
  cmd.size = {item.rect.width, item.rect.height};
  const float unit = std::max(item.pixelsPerUnit.y, 0.0f);
  cmd.radius = (sprite.radiusUnits >= 0.0f ? sprite.radiusUnits : kDefaultCornerUnits) * unit;
  cmd.keepAspect = image->preserveAspect;
  if (image->type == eng::Image::Type::Filled) {
    if (image->fillAmount() <= 0.0f) return;
    cmd.fillMethod = static_cast<int>(image->fillMethod);
    cmd.fillOrigin = image->fillOrigin;
    cmd.fillClockwise = image->fillClockwise;
    cmd.fillAmount = image->fillAmount();
  }
  cmd.firstVertex = static_cast<int>(vertices_.size());
  commands_.push_back(cmd);
  AddQuad(item, item.rect, false);
  ++stats_.images;
}

int UiPass::BestFitSize(const eng::Text& t, const eng::Rect& rect, float unitsToPixels,
                        TextRasterizer& raster) {
  const int lo = std::max(4, static_cast<int>(std::floor(t.minFontSize * unitsToPixels)));
  const int hi = std::max(lo, static_cast<int>(std::floor(t.maxFontSize * unitsToPixels)));
  const int wrap = t.wrap ? static_cast<int>(rect.width) : 0;
  std::string key = t.text;
  key += '\x1f' + std::to_string(lo) + ',' + std::to_string(hi) + ',' + std::to_string(wrap) + ',' +
         std::to_string(static_cast<int>(rect.height)) + (t.bold ? "b" : "");
  if (auto it = bestFit_.find(key); it != bestFit_.end()) return it->second;
  // Largest size whose block fits; sizes are monotonic, so a binary search will do.
  int a = lo, b = hi;
  while (a < b) {
    int mid = (a + b + 1) / 2;
    TextStyle style{mid, t.bold, wrap, TextAlign::Left};
    auto [w, h] = raster.MeasureBlock(t.text, style);
    if (w <= static_cast<int>(std::ceil(rect.width)) &&
        h <= static_cast<int>(std::ceil(rect.height)))
      a = mid;
    else
      b = mid - 1;
  }
  if (bestFit_.size() > 1024) bestFit_.clear();
  bestFit_[key] = a;
  return a;
}

void UiPass::AddText(const eng::UiDrawItem& item, TextCache& cache) {
  const auto* t = static_cast<const eng::Text*>(item.graphic);
  if (t->text.empty() || item.color.a <= 0.0f) return;
  const float unitsToPixels = item.pixelsPerUnit.y;
  if (!(unitsToPixels > 0.0f) || !std::isfinite(unitsToPixels)) return;
  int pixelSize = t->bestFit ? BestFitSize(*t, item.rect, unitsToPixels, cache.rasterizer())
                             : static_cast<int>(std::lround(t->fontSize * unitsToPixels));
  if (!(t->fontSize > 0.0f) && !t->bestFit) return;
  const glm::vec2 anchor = eng::AnchorFraction(t->alignment);
  TextStyle style;
  style.pixelSize = std::clamp(pixelSize, 4, 512);
  style.bold = t->bold;
  style.wrapWidth = t->wrap ? std::max(1, static_cast<int>(std::floor(item.rect.width))) : 0;
  style.align = anchor.x < 0.25f   ? TextAlign::Left
                : anchor.x > 0.75f ? TextAlign::Right
                                   : TextAlign::Center;
  TextTexture tex = cache.Get(t->text, style);
  if (!tex.id) return;
  const float w = static_cast<float>(tex.width), h = static_cast<float>(tex.height);
  eng::Rect r{item.rect.x + (item.rect.width - w) * anchor.x,
              item.rect.y + (item.rect.height - h) * anchor.y, w, h};
  if (item.rotationDegrees == 0.0f) {  // whole pixels keep glyphs sharp
    r.x = std::round(r.x);
    r.y = std::round(r.y);
  }
  Command cmd;
  cmd.text = true;
  cmd.texture = tex.id;
  cmd.color = item.color;
  cmd.size = {w, h};
  cmd.firstVertex = static_cast<int>(vertices_.size());
  commands_.push_back(cmd);
  AddQuad(item, r, true);
  ++stats_.texts;
}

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
  const glm::mat4 place =
      glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(frame.origin, 0.0f)),
                 glm::vec3(frame.scale.x * k, frame.scale.y * k, frame.scale.y * k));
  Command cmd;
  cmd.mesh = &mesh;
  cmd.model = place * rel;
  cmd.color.a = alpha;
  bool clipped = false;
  eng::Rect clip;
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

void UiPass::Draw(eng::Engine& engine, int width, int height, TextCache* text, ScenePass* meshes) {
  stats_ = {};
  if (!ready_) return;
  eng::UiSystem* ui = engine.FindSys<eng::UiSystem>();
  if (!ui) return;
  const std::vector<eng::UiDrawItem> items = ui->BuildDrawList();
  vertices_.clear();
  commands_.clear();

  // UI models, in hierarchy order, to be merged among the graphics.
  std::vector<std::pair<int, const eng::MeshRenderer*>> models;
  std::unordered_map<const eng::GameObject*, int> order;
  if (meshes) {
    for (const eng::MeshRenderer* r : engine.FindObjectsOfType<eng::MeshRenderer>())
      if (r->enabled() && r->visible && r->gameObject()->layer == eng::Layers::kUI)
        models.emplace_back(0, r);
  }
  if (!models.empty()) {
    int next = 0;
    for (const eng::Canvas* c : ui->ActiveCanvases()) Number(c->gameObject(), true, next, order);
    std::erase_if(models, [&](auto& m) {
      auto it = order.find(m.second->gameObject());
      if (it == order.end()) return true;  // not inside an active canvas
      m.first = it->second;
      return false;
    });
    std::stable_sort(models.begin(), models.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
  }
  std::size_t nextModel = 0;

  const float fw = static_cast<float>(width), fh = static_cast<float>(height);
  for (const eng::UiDrawItem& item : items) {
    if (nextModel < models.size() && item.graphic) {
      auto it = order.find(item.graphic->gameObject());
      const int at = it == order.end() ? 0 : it->second;
      while (nextModel < models.size() && models[nextModel].first < at)
        AddModel(*models[nextModel++].second);
    }
    if (!item.graphic || item.color.a <= 0.001f) continue;
    if (item.clipped && (item.clip.width <= 0.0f || item.clip.height <= 0.0f)) continue;
    // Rotated items may swing outside their rectangle; a generous margin keeps them.
    if (!Overlaps(Grow(item.rect, std::max(item.rect.width, item.rect.height)), fw, fh)) continue;
    const std::size_t before = commands_.size();
    if (dynamic_cast<const eng::Image*>(item.graphic))
      AddImage(item);
    else if (text && dynamic_cast<const eng::Text*>(item.graphic))
      AddText(item, *text);
    if (commands_.size() > before && item.clipped) SetClip(commands_.back(), item.clip);
  }
  while (nextModel < models.size()) AddModel(*models[nextModel++].second);
  if (commands_.empty()) return;
  Flush(width, height, meshes, glm::vec3(engine.Sys<eng::RenderSettings>().ambientLight));
}

void UiPass::Flush(int width, int height, ScenePass* meshes, const glm::vec3& ambient) {
  const float fw = static_cast<float>(width), fh = static_cast<float>(height);
  const GLint uText = program_.Uniform("uText"), uShape = program_.Uniform("uShape");
  const GLint uSize = program_.Uniform("uSize"), uRadius = program_.Uniform("uRadius");
  const GLint uColor = program_.Uniform("uColor"), uKeep = program_.Uniform("uKeepAspect");
  const GLint uFillMethod = program_.Uniform("uFillMethod");
  const GLint uFillOrigin = program_.Uniform("uFillOrigin");
  const GLint uFillCw = program_.Uniform("uFillClockwise");
  const GLint uFillAmount = program_.Uniform("uFillAmount");

  auto beginQuads = [&] {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_.id());
    glUniform2f(program_.Uniform("uScreen"), fw, fh);
    glUniform1i(program_.Uniform("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  };
  auto beginModels = [&] {
    // Each run of models sees only itself in depth: UI drawn before it is painted over, the
    // scene's depth is gone.
    glDisable(GL_SCISSOR_TEST);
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

  beginQuads();
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
               vertices_.data(), GL_STREAM_DRAW);
  bool inModels = false;
  for (const Command& c : commands_) {
    if (c.mesh && !inModels) beginModels();
    if (!c.mesh && inModels) beginQuads();
    inModels = c.mesh != nullptr;
    if (c.clipped) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(c.clip[0], c.clip[1], c.clip[2], c.clip[3]);
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    if (c.mesh) {
      meshes->DrawMesh(*c.mesh, c.model, c.color.a);
      continue;
    }
    glUniform1i(uText, c.text ? 1 : 0);
    glUniform1i(uShape, c.shape);
    glUniform2f(uSize, c.size.x, c.size.y);
    glUniform1f(uRadius, c.radius);
    glUniform1i(uKeep, c.keepAspect ? 1 : 0);
    glUniform4f(uColor, c.color.r, c.color.g, c.color.b, c.color.a);
    glUniform1i(uFillMethod, c.fillMethod);
    glUniform1i(uFillOrigin, c.fillOrigin);
    glUniform1i(uFillCw, c.fillClockwise ? 1 : 0);
    glUniform1f(uFillAmount, c.fillAmount);
    glBindTexture(GL_TEXTURE_2D, c.text ? c.texture : 0);
    glDrawArrays(GL_TRIANGLES, c.firstVertex, 6);
  }
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  glBindTexture(GL_TEXTURE_2D, 0);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
}

}  // namespace platform::sdl
