// ScenePass: draws the 3D world as the main camera sees it.
//
// Every frame it draws every active, enabled, visible eng::MeshRenderer whose object's layer is in
// the main camera's culling mask (the "UI" layer never; it belongs to the UI pass) over the sky
// gradient of eng::RenderSettings: opaque ones, then the sky where they left the screen open,
// then see-through ones, farthest first, then the particles (ParticlePass). The world's meshes are gathered into two
// MeshBatches (opaque near to far, see-through far to near), a few draw calls in all; opaque
// meshes that stand still are drawn from buffers kept on the GPU instead (static_meshes.h). Round
// shapes come at the detail their size on screen needs (mesh_detail.h). Lighting: one directional light
// (the first active eng::Light, else a default from above-front) + ambient + emission, the
// two-colour gradient rule of render.h, optional fog. Shapes are built once per key and kept until
// Shutdown. Without a main camera only the sky is drawn. Needs a current GL 3.3 context between
// Init and Shutdown.
#pragma once

#include "platform/sdl/gl_api.h"

#include <cstddef>
#include <glm/glm.hpp>
#include <unordered_map>

#include "engine/engine.h"
#include "platform/sdl/gl_util.h"
#include "platform/sdl/mesh_batch.h"
#include "platform/sdl/mesh_builder.h"
#include "platform/sdl/particle_pass.h"
#include "platform/sdl/static_meshes.h"

namespace platform::sdl {

struct ScenePassStats {
  int meshesDrawn = 0;   // renderers drawn this frame
  int meshesCulled = 0;  // skipped for their layer or for lying outside the view
  int particles = 0;     // billboards drawn
  int triangles = 0;     // world triangles sent to the GPU
  int staticMeshes = 0;   // of the meshes drawn, those drawn from the GPU's kept buffers
  int groupsRebuilt = 0;  // kept buffers built again this frame
  bool hadCamera = false;
};

// The light of one batch of meshes (directions in the space of the model matrices).
struct MeshLighting {
  glm::vec3 direction = glm::normalize(glm::vec3(0.35f, -0.8f, 0.5f));  // the way light travels
  glm::vec3 color{0.85f};                                               // colour × intensity
  glm::vec3 ambient{0.42f, 0.45f, 0.52f};
  bool fog = false;
  glm::vec3 fogColor{1.0f};
  glm::vec2 fogRange{30.0f, 120.0f};
};

class ScenePass {
 public:
  ScenePass() = default;
  ScenePass(const ScenePass&) = delete;
  ScenePass& operator=(const ScenePass&) = delete;
  ~ScenePass() { Shutdown(); }

  bool Init();
  void Shutdown();
  // Draws into the bound framebuffer of this size (the viewport is already set).
  void Draw(eng::Engine& engine, int width, int height);

  // Mesh drawing for other passes (UI models): BeginMeshes binds the mesh shader with these
  // matrices (the view must map to a right-handed eye space looking down -Z) and light; DrawMesh
  // then draws one renderer, its material's alpha times `alpha`, with the caller's depth and
  // blend state. False when the model matrix has no area.
  // `viewportHeight` (pixels) lets round shapes drop segments they are too small on screen for.
  void BeginMeshes(const glm::mat4& view, const glm::mat4& projection, const MeshLighting& light,
                   float viewportHeight);
  bool DrawMesh(const eng::MeshRenderer& renderer, const glm::mat4& model, float alpha = 1.0f);

  const ScenePassStats& stats() const { return stats_; }
  std::size_t cachedMeshCount() const { return meshes_.size(); }

 private:
  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei indexCount = 0;
    bool doubleSided = false;
  };
  struct KeyHash {
    std::size_t operator()(const MeshKey& k) const;
  };

  const GpuMesh& MeshFor(const MeshKey& key);
  const MeshData& ShapeFor(const MeshKey& key);
  void DrawSky(eng::Engine& engine, bool behindWorld);
  void DrawBatch(const MeshBatch& batch);

  gl::Program meshProgram_;
  gl::Program skyProgram_;
  gl::Program batchProgram_;
  GLuint batchVao_ = 0, batchVbo_ = 0, batchEbo_ = 0;
  MeshBatch opaqueBatch_, blendedBatch_;
  StaticMeshes statics_;
  std::unordered_map<MeshKey, MeshData, KeyHash> shapes_;  // CPU copies for the batches
  ParticlePass particles_;
  GLuint emptyVao_ = 0;
  std::unordered_map<MeshKey, GpuMesh, KeyHash> meshes_;
  glm::mat4 view_{1.0f};
  glm::mat4 projection_{1.0f};
  float viewportHeight_ = 1.0f;
  struct {
    GLint model = -1, normal = -1, color1 = -1, color2 = -1, emission = -1, alpha = -1;
  } loc_;
  ScenePassStats stats_;
  bool ready_ = false;
};

}  // namespace platform::sdl
