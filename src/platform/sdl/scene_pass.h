// ScenePass: draws the 3D world as the main camera sees it.
//
// Every frame it draws the sky gradient of eng::RenderSettings, then every active, enabled,
// visible eng::MeshRenderer whose object's layer is in the main camera's culling mask (the "UI"
// layer never; it belongs to the UI pass): opaque ones first, see-through ones after, farthest
// first. One shader: one directional light (the first active eng::Light, else a default from
// above-front) + ambient + emission, the two-colour gradient rule of render.h, optional fog.
// Meshes are built once per shape key and kept until Shutdown. Without a main camera only the
// sky is drawn. Needs a current GL 3.3 context between Init and Shutdown.
#pragma once

#include <epoxy/gl.h>

#include <cstddef>
#include <unordered_map>

#include "engine/engine.h"
#include "platform/sdl/gl_util.h"
#include "platform/sdl/mesh_builder.h"

namespace platform::sdl {

struct ScenePassStats {
  int meshesDrawn = 0;  // renderers drawn this frame
  int meshesCulled = 0;  // skipped for their layer
  bool hadCamera = false;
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
  void DrawSky(eng::Engine& engine);

  gl::Program meshProgram_;
  gl::Program skyProgram_;
  GLuint emptyVao_ = 0;
  std::unordered_map<MeshKey, GpuMesh, KeyHash> meshes_;
  ScenePassStats stats_;
  bool ready_ = false;
};

}  // namespace platform::sdl
