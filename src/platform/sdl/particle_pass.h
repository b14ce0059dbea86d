// ParticlePass: the particles of every eng::ParticleSystem as soft round billboards.
//
// Called by the ScenePass after the meshes, with the main camera's matrices. A system is drawn
// when its object is active and its layer is one the camera sees (never the "UI" layer, as for
// meshes). Each particle is a camera-facing disc of its `size` (diameter, world units) and
// `color`, fading out over the last 30 % of its life; particles are depth-tested against the
// scene but do not hide each other. Needs a current GL 3.3 context between Init and Shutdown.
#pragma once

#include "platform/sdl/gl_api.h"

#include <glm/glm.hpp>
#include <vector>

#include "engine/engine.h"
#include "platform/sdl/gl_util.h"

namespace platform::sdl {

class ParticlePass {
 public:
  ParticlePass() = default;
  ParticlePass(const ParticlePass&) = delete;
  ParticlePass& operator=(const ParticlePass&) = delete;
  ~ParticlePass() { Shutdown(); }

  bool Init();
  void Shutdown();
  // Returns the number of particles drawn.
  int Draw(eng::Engine& engine, const glm::mat4& view, const glm::mat4& projection,
           int cullingMask);

 private:
  struct Vertex {
    glm::vec3 position;
    glm::vec2 corner;  // -1..1 across the disc
    glm::vec4 color;
  };
  gl::Program program_;
  GLuint vao_ = 0, vbo_ = 0;
  std::vector<Vertex> vertices_;
  bool ready_ = false;
};

}  // namespace platform::sdl
