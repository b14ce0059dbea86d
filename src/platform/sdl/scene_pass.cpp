#include "platform/sdl/scene_pass.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "engine/camera.h"
#include "engine/layers.h"
#include "engine/log.h"
#include "engine/render.h"
#include "platform/sdl/mesh_batch.h"
#include "platform/sdl/mesh_detail.h"
#include "platform/sdl/view_frustum.h"

namespace platform::sdl {
namespace {

// The gradient follows the mesh's own y, before the model matrix, so it turns and stretches with
// the object: y = -0.5 gives 0, y = 0.25 gives 0.75, and anything above 0.5 stays at 1. The fog
// distance is the straight line to the eye rather than depth, so fog does not shift when the
// camera turns on the spot.
const char* kMeshVs = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uView;
uniform mat4 uProjection;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
out float vGradient;
out float vDistance;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vec4 eye = uView * world;
  vNormal = uNormalMatrix * aNormal;
  vGradient = clamp(aPosition.y + 0.5, 0.0, 1.0);
  vDistance = length(eye.xyz);
  gl_Position = uProjection * eye;
}
)";

// uColor1 is the colour at the top of the gradient and uColor2 at the bottom. Emission is added
// after lighting but before fog, so glowing meshes fade into fog too. With a fog range of 10 to
// 30, a pixel 15 away gets f = 0.25; the 1e-4 floor keeps equal start and end from dividing by
// zero. uAlpha scales the material's alpha and leaves the colour alone.
const char* kMeshFs = R"(#version 330 core
in vec3 vNormal;
in float vGradient;
in float vDistance;
uniform vec4 uColor1;
uniform vec4 uColor2;
uniform vec3 uEmission;
uniform vec3 uLightDirection;  // the way the light travels, world space, unit length
uniform vec3 uLightColor;      // colour times intensity
uniform vec3 uAmbient;
uniform int uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform float uAlpha;
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;  // the far side of a double-sided plane
  vec4 base = mix(uColor2, uColor1, vGradient);
  float diffuse = max(dot(n, -uLightDirection), 0.0);
  vec3 color = base.rgb * (uAmbient + uLightColor * diffuse) + uEmission;
  if (uFog != 0) {
    float f = clamp((vDistance - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-4), 0.0, 1.0);
    color = mix(color, uFogColor, f);
  }
  fragColor = vec4(color, base.a * uAlpha);
}
)";

// The batched scene: vertices arrive in world space with their material baked in, and are lit
// per vertex. The scene's faces are flat or gently curved, so per-pixel lighting would change
// little, while every value passed on to the pixels costs set-up time for each triangle on a
// software rasteriser.
const char* kBatchVs = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec3 aEmission;
uniform mat4 uView;
uniform mat4 uProjection;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 vColor;
void main() {
  vec4 eye = uView * vec4(aPosition, 1.0);
  float diffuse = max(dot(aNormal, -uLightDirection), 0.0);
  vec3 color = aColor.rgb * (uAmbient + uLightColor * diffuse) + aEmission;
  if (uFog != 0) {
    float f = clamp((length(eye.xyz) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-4), 0.0,
                    1.0);
    color = mix(color, uFogColor, f);
  }
  vColor = vec4(color, aColor.a);
  gl_Position = uProjection * eye;
}
)";

const char* kBatchFs = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// The opaque world goes to the driver in parts of about this many triangles, each flushed as it
// is sent: a threaded software rasteriser fills in one part while the next is gathered, shaded
// per vertex and binned on this thread. One draw for the whole world kept the rasteriser idle
// until the last triangle was set up, a quarter of the frame on a full board.
constexpr std::size_t kOpaquePartTriangles = 6000;

// The sky is drawn as kSkyBands horizontal bands, each with the gradient's colours at its edges;
// the smooth step between them is followed to well within one colour level. With a camera it
// goes in behind the opaque world (at the far depth, where the cleared depth is left); without
// one it fills the screen and writes the far depth as a clear would.
constexpr int kSkyBands = 16;

// Needs no vertex buffer, since everything comes from gl_VertexID, six vertices to a band. Vertex
// 8 is band 1, corner 2: x = 1, up = 1, so with 16 bands its height is 2/16 = 0.125, its screen y
// is -0.75 and its colour lies about 4 % of the way from bottom to top. z and w are both 1, which
// lands on the far plane.
const char* kSkyVs = R"(#version 330 core
uniform vec4 uTop;
uniform vec4 uBottom;
uniform int uBands;
out vec3 vColor;
void main() {
  int band = gl_VertexID / 6;
  int corner = gl_VertexID % 6;  // two triangles: (0,0) (1,0) (1,1) and (0,0) (1,1) (0,1)
  float x = (corner == 1 || corner == 2 || corner == 4) ? 1.0 : 0.0;
  float up = (corner == 2 || corner == 4 || corner == 5) ? 1.0 : 0.0;
  float height = (float(band) + up) / float(uBands);
  vColor = mix(uBottom.rgb, uTop.rgb, smoothstep(0.0, 1.0, height));
  gl_Position = vec4(x * 2.0 - 1.0, height * 2.0 - 1.0, 1.0, 1.0);
}
)";

const char* kSkyFs = R"(#version 330 core
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

void SetVec3(GLint loc, const glm::vec3& v) {
  glUniform3f(loc, v.x, v.y, v.z);
}
void SetVec4(GLint loc, const glm::vec4& v) {
  glUniform4f(loc, v.x, v.y, v.z, v.w);
}

// The camera and light uniforms both mesh programs share; the program must be in use.
void SetViewAndLight(const gl::Program& program, const glm::mat4& view, const glm::mat4& projection,
                     const MeshLighting& light) {
  // GL_FALSE, because glm already stores matrices column by column as GL expects.
  glUniformMatrix4fv(program.Uniform("uView"), 1, GL_FALSE, glm::value_ptr(view));
  glUniformMatrix4fv(program.Uniform("uProjection"), 1, GL_FALSE, glm::value_ptr(projection));
  SetVec3(program.Uniform("uLightDirection"), light.direction);
  SetVec3(program.Uniform("uLightColor"), light.color);
  SetVec3(program.Uniform("uAmbient"), light.ambient);
  glUniform1i(program.Uniform("uFog"), light.fog ? 1 : 0);
  SetVec3(program.Uniform("uFogColor"), light.fogColor);
  glUniform2f(program.Uniform("uFogRange"), light.fogRange.x, light.fogRange.y);
}

// The top of a renderer's hierarchy: the group its kept buffer is shared with.
const eng::Transform* RootOf(const eng::MeshRenderer& renderer) {
  const eng::Transform* t = &renderer.gameObject()->transform();
  while (t->parent()) t = t->parent();
  return t;
}

// Lives only within one Draw call; the renderer pointer is borrowed from the engine. The matrix is
// kept so that culling, detail choice and baking all use the same one.
struct DrawItem {
  const eng::MeshRenderer* renderer;
  glm::mat4 model;
  float viewDepth;  // distance along the view direction, for back-to-front sorting
};

}  // namespace

// Multiplying by 31 between fields makes their order count, so shape 2 with 3 segments and shape 3
// with 2 segments are not simply summed to the same value.
std::size_t ScenePass::KeyHash::operator()(const MeshKey& k) const {
  std::size_t h = std::hash<int>()(static_cast<int>(k.shape));
  h = h * 31 + std::hash<int>()(k.segments);
  return h * 31 + std::hash<float>()(k.tubeRadius);
}

bool ScenePass::Init() {
  if (ready_) return true;
  if (!meshProgram_.Build("mesh", kMeshVs, kMeshFs) || !skyProgram_.Build("sky", kSkyVs, kSkyFs) ||
      !batchProgram_.Build("mesh batch", kBatchVs, kBatchFs) || !particles_.Init())
    return false;
  glGenVertexArrays(1, &emptyVao_);
  glGenVertexArrays(1, &batchVao_);
  glGenBuffers(1, &batchVbo_);
  glGenBuffers(1, &batchEbo_);
  glBindVertexArray(batchVao_);
  glBindBuffer(GL_ARRAY_BUFFER, batchVbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, batchEbo_);
  SetBatchVertexLayout();
  glBindVertexArray(0);
  ready_ = gl::CheckErrors("scene pass init");
  return ready_;
}

void ScenePass::Shutdown() {
  for (auto& [key, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ebo);
  }
  meshes_.clear();
  statics_.Release();
  shapes_.clear();
  if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
  if (batchVao_) glDeleteVertexArrays(1, &batchVao_);
  if (batchVbo_) glDeleteBuffers(1, &batchVbo_);
  if (batchEbo_) glDeleteBuffers(1, &batchEbo_);
  emptyVao_ = batchVao_ = batchVbo_ = batchEbo_ = 0;
  batchProgram_.Reset();
  meshProgram_.Reset();
  skyProgram_.Reset();
  particles_.Shutdown();
  ready_ = false;
}

// Builds and uploads a mesh the first time its key is asked for, then returns the stored copy.
// Entries stay until Shutdown, so the cache grows with the number of distinct keys, detail levels
// included.
const ScenePass::GpuMesh& ScenePass::MeshFor(const MeshKey& key) {
  auto it = meshes_.find(key);
  if (it != meshes_.end()) return it->second;
  MeshData data = BuildMesh(key);
  GpuMesh m;
  m.indexCount = static_cast<GLsizei>(data.indices.size());
  m.doubleSided = data.doubleSided;
  glGenVertexArrays(1, &m.vao);
  glGenBuffers(1, &m.vbo);
  glGenBuffers(1, &m.ebo);
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  // Unbound so that a later element buffer binding cannot replace the one recorded in this mesh's
  // vertex array.
  glBindVertexArray(0);
  return meshes_.emplace(key, m).first->second;
}

// The CPU-side counterpart of MeshFor: batches transform vertices themselves, so they need the
// mesh data in memory and no GL objects.
const MeshData& ScenePass::ShapeFor(const MeshKey& key) {
  auto it = shapes_.find(key);
  if (it != shapes_.end()) return it->second;
  return shapes_.emplace(key, BuildMesh(key)).first->second;
}

void ScenePass::DrawSky(eng::Engine& engine, bool behindWorld) {
  eng::RenderSettings& settings = engine.Sys<eng::RenderSettings>();
  glDisable(GL_CULL_FACE);  // the meshes' winding rule means nothing to a screen band
  glEnable(GL_DEPTH_TEST);
  if (behindWorld) {
    glDepthFunc(GL_LEQUAL);  // only where the cleared far depth, 1, is left
    glDepthMask(GL_FALSE);
  } else {
    glDepthFunc(GL_ALWAYS);  // every pixel gets the far plane's depth, 1, as a clear would give
    glDepthMask(GL_TRUE);
  }
  glDisable(GL_BLEND);
  glUseProgram(skyProgram_.id());
  SetVec4(skyProgram_.Uniform("uTop"), settings.skyTop);
  SetVec4(skyProgram_.Uniform("uBottom"), settings.skyBottom);
  glUniform1i(skyProgram_.Uniform("uBands"), kSkyBands);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 6 * kSkyBands);
}

// Must come before DrawMesh, which relies on this program staying in use and on the matrices and
// height stored here for its detail and winding choices. Depth and blend state are left to the
// caller.
void ScenePass::BeginMeshes(const glm::mat4& view, const glm::mat4& projection,
                            const MeshLighting& light, float viewportHeight) {
  view_ = view;
  projection_ = projection;
  viewportHeight_ = viewportHeight;
  glUseProgram(meshProgram_.id());
  SetViewAndLight(meshProgram_, view, projection, light);
  // Looked up once here so that DrawMesh does not search for uniforms by name for each mesh.
  loc_.model = meshProgram_.Uniform("uModel");
  loc_.normal = meshProgram_.Uniform("uNormalMatrix");
  loc_.color1 = meshProgram_.Uniform("uColor1");
  loc_.color2 = meshProgram_.Uniform("uColor2");
  loc_.emission = meshProgram_.Uniform("uEmission");
  loc_.alpha = meshProgram_.Uniform("uAlpha");
}

bool ScenePass::DrawMesh(const eng::MeshRenderer& renderer, const glm::mat4& model, float alpha) {
  const glm::mat3 linear(model);
  const float det = glm::determinant(linear);
  // The determinant is the volume scale, so flattening a single axis to 0 is enough to skip the
  // mesh, as is a uniform scale of 0.00005 (about 1.25e-13). The check also guards the inverse
  // below, and the finite test catches NaN and infinite matrices.
  if (!std::isfinite(det) || std::abs(det) < 1e-12f) return false;  // zero scale: nothing to see
  const GpuMesh& mesh =
      MeshFor(DetailKeyOnScreen(MakeMeshKey(renderer), model, view_, projection_, viewportHeight_));
  // The camera's view mirrors z, and a negative scale mirrors again: the winding that faces the
  // viewer follows the sign of the whole linear map.
  glFrontFace(glm::determinant(glm::mat3(view_) * linear) > 0.0f ? GL_CCW : GL_CW);
  // Double-sided meshes keep their back faces; kMeshFs turns the normal round for those.
  if (mesh.doubleSided)
    glDisable(GL_CULL_FACE);
  else
    glEnable(GL_CULL_FACE);
  // Normals need the inverse transpose to stay perpendicular under uneven scale. With scale (2, 1,
  // 1), the normal (1, 1, 0) becomes (0.5, 1, 0), still at right angles to the surface direction
  // (1, -1, 0), which became (2, -1, 0). The fragment shader restores its length.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
  glUniformMatrix4fv(loc_.model, 1, GL_FALSE, glm::value_ptr(model));
  glUniformMatrix3fv(loc_.normal, 1, GL_FALSE, glm::value_ptr(normalMatrix));
  const eng::Material& m = renderer.material;
  SetVec4(loc_.color1, m.color1());
  SetVec4(loc_.color2, m.color2());
  SetVec3(loc_.emission, glm::vec3(m.emission()));
  glUniform1f(loc_.alpha, alpha);
  glBindVertexArray(mesh.vao);
  glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
  return true;
}

// The caller sets the program, winding, depth and blend state. Both batches of a frame go through
// the same two buffers: glBufferData replaces the whole store each time, so the driver can give
// the second batch new memory while the first is still being drawn.
void ScenePass::DrawBatch(const MeshBatch& batch) {
  if (batch.empty()) return;
  glBindVertexArray(batchVao_);
  glBindBuffer(GL_ARRAY_BUFFER, batchVbo_);
  glBufferData(GL_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(batch.vertices().size() * sizeof(BatchVertex)),
               batch.vertices().data(), GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(batch.indices().size() * sizeof(std::uint32_t)),
               batch.indices().data(), GL_STREAM_DRAW);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indices().size()), GL_UNSIGNED_INT,
                 nullptr);
  stats_.triangles += static_cast<int>(batch.triangleCount());
}

void ScenePass::Draw(eng::Engine& engine, int width, int height) {
  stats_ = {};
  (void)width;
  if (!ready_) return;

  eng::Camera* camera = eng::Camera::main(engine);
  if (!camera) {
    DrawSky(engine, false);
    return;
  }
  // The sky goes in after the opaque world, only where it left the cleared depth: most of the
  // screen is covered, and a software rasteriser pays for every pixel it shades.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  stats_.hadCamera = true;
  const glm::mat4 view = camera->ViewMatrix();
  const glm::mat4 projection = camera->ProjectionMatrix();
  const float viewportHeight = static_cast<float>(height);

  const ViewFrustum frustum(projection * view);
  std::vector<DrawItem> opaque, blended;
  for (eng::MeshRenderer* r : engine.FindObjectsOfType<eng::MeshRenderer>()) {
    if (!r->enabled() || !r->visible) continue;
    const eng::GameObject* go = r->gameObject();
    if (go->layer == eng::Layers::kUI ||
        !eng::LayerMask::Contains(camera->cullingMask, go->layer)) {
      ++stats_.meshesCulled;
      continue;
    }
    glm::mat4 model = go->transform().LocalToWorld();
    if (!frustum.Sees(glm::vec3(model[3]), BoundingRadius(model))) {
      ++stats_.meshesCulled;
      continue;
    }
    float depth = -(view * model[3]).z;
    const eng::Material& m = r->material;
    bool seeThrough = m.color1().a < 0.999f || m.color2().a < 0.999f;
    (seeThrough ? blended : opaque).push_back({r, model, depth});
  }
  // Near to far lets the depth test turn away hidden pixels before they are shaded; see-through
  // meshes go far to near so each blends over what lies behind it.
  std::stable_sort(opaque.begin(), opaque.end(),
                   [](const DrawItem& a, const DrawItem& b) { return a.viewDepth < b.viewDepth; });
  std::stable_sort(blended.begin(), blended.end(),
                   [](const DrawItem& a, const DrawItem& b) { return a.viewDepth > b.viewDepth; });
  auto add = [&](const DrawItem& item, MeshBatch& batch) {
    const MeshKey key = DetailKeyOnScreen(MakeMeshKey(*item.renderer), item.model, view, projection,
                                          viewportHeight);
    if (batch.Add(ShapeFor(key), item.model, item.renderer->material, 1.0f,
                  item.renderer->unseenBelow, item.renderer->unseenAbove))
      ++stats_.meshesDrawn;
  };

  eng::RenderSettings& settings = engine.Sys<eng::RenderSettings>();
  MeshLighting light;
  light.ambient = glm::vec3(settings.ambientLight);
  light.fog = settings.fog;
  light.fogColor = glm::vec3(settings.fogColor);
  light.fogRange = {settings.fogStart, settings.fogEnd};
  for (eng::Light* sun : engine.FindObjectsOfType<eng::Light>()) {
    if (!sun->enabled()) continue;
    glm::vec3 f = sun->transform()->forward();
    if (glm::dot(f, f) > 1e-12f) light.direction = glm::normalize(f);
    light.color = glm::vec3(sun->color) * std::max(sun->intensity, 0.0f);
    break;
  }
  glUseProgram(batchProgram_.id());
  SetViewAndLight(batchProgram_, view, projection, light);
  // The batch is wound counter-clockwise in world space; the camera's view may mirror that.
  glFrontFace(glm::determinant(glm::mat3(view)) > 0.0f ? GL_CCW : GL_CW);
  glEnable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  // What stood still is drawn from the GPU's buffers, the rest batched afresh.
  statics_.BeginFrame();
  std::vector<std::pair<const DrawItem*, MeshKey>> moving;
  moving.reserve(opaque.size());
  for (const DrawItem& item : opaque) {
    const MeshKey key = DetailKeyOnScreen(MakeMeshKey(*item.renderer), item.model, view,
                                          projection, viewportHeight);
    if (statics_.Offer(*item.renderer, RootOf(*item.renderer), key, ShapeFor(key), item.model,
                       item.viewDepth))
      ++stats_.staticMeshes;
    else
      moving.emplace_back(&item, key);
  }
  stats_.groupsRebuilt = statics_.EndFrame();
  stats_.meshesDrawn += stats_.staticMeshes;
  stats_.triangles += static_cast<int>(statics_.Draw());
  glFlush();
  opaqueBatch_.Clear();
  for (std::size_t i = 0; i < moving.size(); ++i) {
    const auto& [item, key] = moving[i];
    if (opaqueBatch_.Add(ShapeFor(key), item->model, item->renderer->material, 1.0f,
                         item->renderer->unseenBelow, item->renderer->unseenAbove))
      ++stats_.meshesDrawn;
    if (opaqueBatch_.triangleCount() < kOpaquePartTriangles && i + 1 < moving.size()) continue;
    DrawBatch(opaqueBatch_);
    glFlush();
    opaqueBatch_.Clear();
  }

  DrawSky(engine, true);
  glUseProgram(batchProgram_.id());
  glFrontFace(glm::determinant(glm::mat3(view)) > 0.0f ? GL_CCW : GL_CW);
  glEnable(GL_CULL_FACE);
  glDepthFunc(GL_LESS);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  blendedBatch_.Clear();
  for (const DrawItem& item : blended) add(item, blendedBatch_);
  DrawBatch(blendedBatch_);

  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  stats_.particles = particles_.Draw(engine, view, projection, camera->cullingMask);
  glBindVertexArray(0);
}

}  // namespace platform::sdl
