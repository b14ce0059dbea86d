/*
 * Draws the particles of the engine's particle systems as soft round spots facing the camera. Draw
 * gathers the systems the culling mask lets through, builds a quad in world space for each visible
 * particle, and sends them all in one draw call. The vertex shader only projects them; the
 * fragment shader cuts the circle out of the quad. Init must succeed first, otherwise Draw returns
 * 0.
 */
#include "platform/sdl/particle_pass.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>

#include "engine/layers.h"
#include "engine/particles.h"

namespace platform::sdl {
namespace {

// The attribute locations must match the ones set up in Init. The corner runs from -1 to 1 on both
// axes and is interpolated across the quad.
const char* kParticleVs = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vCorner;
out vec4 vColor;
void main() {
  vCorner = aCorner;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The distance from the centre shapes the spot: full alpha up to 0.55, half at 0.775, none at 1.
// The quad's corners, beyond 1, are discarded.
const char* kParticleFs = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
  float r = length(vCorner);
  if (r > 1.0) discard;
  fragColor = vec4(vColor.rgb, vColor.a * (1.0 - smoothstep(0.55, 1.0, r)));
}
)";

}  // namespace

bool ParticlePass::Init() {
  if (ready_) return true;
  if (!program_.Build("particles", kParticleVs, kParticleFs)) return false;
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  // Must be bound before the attribute pointers are set, because each pointer records the buffer
  // bound at that moment.
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, corner)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, color)));
  glBindVertexArray(0);
  ready_ = gl::CheckErrors("particle pass init");
  return ready_;
}

void ParticlePass::Shutdown() {
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  vbo_ = vao_ = 0;
  program_.Reset();
  ready_ = false;
}

int ParticlePass::Draw(eng::Engine& engine, const glm::mat4& view, const glm::mat4& projection,
                       int cullingMask) {
  if (!ready_) return 0;
  vertices_.clear();
  // The first two columns of the inverse view are the camera's right and up axes in world space.
  // Quads spanned by them face the camera however it is turned.
  const glm::mat4 camera = glm::inverse(view);
  const glm::vec3 right(camera[0]), up(camera[1]);
  for (eng::ParticleSystem* ps : engine.FindObjectsOfType<eng::ParticleSystem>()) {
    const int layer = ps->gameObject()->layer;
    // Systems on the UI layer are left out even when the mask includes that layer.
    if (layer == eng::Layers::kUI || !eng::LayerMask::Contains(cullingMask, layer)) continue;
    for (const eng::Particle& p : ps->particles()) {
      const float half = 0.5f * p.size;
      if (!(half > 0.0f) || !std::isfinite(half)) continue;
      glm::vec4 color = p.color;
      // Share of life left, which fades the particle over its last 30 percent: at age 1.7 of 2 it
      // is 0.15, so alpha is halved. A lifetime of zero or less gives 0, and the particle is
      // skipped.
      const float left = p.lifetime > 0.0f ? 1.0f - p.age / p.lifetime : 0.0f;
      color.a *= std::clamp(left / 0.3f, 0.0f, 1.0f);
      if (color.a <= 0.0f) continue;
      const glm::vec3 r = right * half, u = up * half;
      const Vertex quad[4] = {{p.position - r - u, {-1, -1}, color},
                              {p.position + r - u, {1, -1}, color},
                              {p.position + r + u, {1, 1}, color},
                              {p.position - r + u, {-1, 1}, color}};
      for (int i : {0, 1, 2, 0, 2, 3}) vertices_.push_back(quad[i]);
    }
  }
  if (vertices_.empty()) return 0;
  // Tested against depth so that nearer solid things hide particles, but not written, so that one
  // particle's quad does not cut holes in those drawn after it.
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_.id());
  const glm::mat4 vp = projection * view;
  glUniformMatrix4fv(program_.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(vp));
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
               vertices_.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  // Six vertices per quad, so this is the number of particles drawn, without the skipped ones.
  return static_cast<int>(vertices_.size() / 6);
}

}  // namespace platform::sdl
