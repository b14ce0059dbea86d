/*
 * Decides each frame which meshes may be drawn from kept buffers, and keeps those buffers current.
 * Offer compares a mesh with its record from the frame before and, once it has settled, lists it
 * under its root; EndFrame compares each list with what the group was built from and rebuilds
 * where they differ; Draw uploads and draws the result. All of them rely on frame_, which
 * BeginFrame advances once per frame. Offer stores pointers to shape and material, which EndFrame
 * reads and then drops.
 */
#include "platform/sdl/static_meshes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace platform::sdl {
namespace {

// Tracks of meshes not seen for this many frames are forgotten (destroyed or long hidden).
constexpr std::uint64_t kForgetAfterFrames = 600;

}  // namespace

// Records stride and offsets in the bound vertex array, together with the array buffer bound at
// that moment, so both must be bound before the call.
void SetBatchVertexLayout() {
  const auto attribute = [](GLuint index, GLint size, std::size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(BatchVertex),
                          reinterpret_cast<void*>(offset));
  };
  attribute(0, 3, offsetof(BatchVertex, position));
  attribute(1, 3, offsetof(BatchVertex, normal));
  attribute(2, 4, offsetof(BatchVertex, color));
  attribute(3, 3, offsetof(BatchVertex, emission));
}

void StaticMeshes::BeginFrame() {
  ++frame_;
}

bool StaticMeshes::Offer(const eng::MeshRenderer& renderer, const eng::Transform* root,
                         const MeshKey& key, const MeshData& shape, const glm::mat4& model,
                         float depth) {
  const eng::Material& m = renderer.material;
  const Look look{key, model, m.color1(), m.color2(), m.emission(), renderer.unseenBelow,
                   renderer.unseenAbove};
  Track& t = tracks_[&renderer];
  const bool same = t.seen + 1 == frame_ && t.look == look;
  // A changed look or a frame without an offer starts the count again: first offered in frame 10
  // and unchanged since, a mesh reaches still = 30 in frame 40 and joins its group then.
  t.still = same ? t.still + 1 : 0;
  if (!same) t.look = look;
  t.seen = frame_;
  // A flat matrix draws nothing; the caller's batch turns it away.
  const float det = glm::determinant(glm::mat3(model));
  if (t.still < kSettleFrames || !std::isfinite(det) || std::abs(det) < 1e-12f) {
    t.group = nullptr;  // its old group misses it in its count and is rebuilt
    return false;
  }
  Group& g = groups_[root];
  g.offered.push_back({&shape, model, &renderer.material, depth, renderer.unseenBelow,
                       renderer.unseenAbove});
  // Still for a frame more means it was offered last frame, to this group if `group` says so.
  if (t.group == root) ++g.kept;
  t.group = root;
  return true;
}

int StaticMeshes::EndFrame() {
  int rebuilt = 0;
  for (auto it = groups_.begin(); it != groups_.end();) {
    Group& g = it->second;
    // Both tests are needed. With 5 members built, one that moved leaves kept = 4, which is not 5;
    // a newcomer leaves kept = 5 but 6 offered.
    if (g.kept != g.members || g.offered.size() != g.kept) {
      ++rebuilt;
      g.pending.Clear();
      g.depth = 0.0f;
      for (std::size_t i = 0; i < g.offered.size(); ++i) {
        const Member& m = g.offered[i];
        g.pending.Add(*m.shape, m.model, *m.material, 1.0f, m.unseenBelow, m.unseenAbove);
        g.depth = i == 0 ? m.depth : std::min(g.depth, m.depth);
      }
      g.members = g.offered.size();
      g.upload = true;
    }
    g.offered.clear();
    g.kept = 0;
    if (g.members == 0) {
      ReleaseGroup(g);
      it = groups_.erase(it);
    } else {
      ++it;
    }
  }
  // The sweep runs once in 600 frames; the one at frame 1200 drops tracks last seen in frame 599
  // or earlier.
  if (frame_ % kForgetAfterFrames == 0)
    std::erase_if(tracks_, [&](const auto& kv) { return kv.second.seen + kForgetAfterFrames < frame_; });
  return rebuilt;
}

std::size_t StaticMeshes::Draw() {
  drawOrder_.clear();
  for (auto& [root, g] : groups_) drawOrder_.push_back(&g);
  // Nearest first lets the depth test turn hidden pixels away early; ties keep a fixed order.
  std::sort(drawOrder_.begin(), drawOrder_.end(),
            [](const Group* a, const Group* b) { return a->depth < b->depth; });
  std::size_t triangles = 0;
  for (Group* g : drawOrder_) {
    if (g->upload) {
      if (!g->vao) {
        glGenVertexArrays(1, &g->vao);
        glGenBuffers(1, &g->vbo);
        glGenBuffers(1, &g->ebo);
        glBindVertexArray(g->vao);
        glBindBuffer(GL_ARRAY_BUFFER, g->vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g->ebo);
        SetBatchVertexLayout();
      }
      // Binding the vertex array also brings back its element buffer, which the second
      // glBufferData fills; the array buffer binding is not part of that state and is set by hand.
      glBindVertexArray(g->vao);
      glBindBuffer(GL_ARRAY_BUFFER, g->vbo);
      const auto& v = g->pending.vertices();
      const auto& ix = g->pending.indices();
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(BatchVertex)),
                   v.data(), GL_STATIC_DRAW);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                   static_cast<GLsizeiptr>(ix.size() * sizeof(std::uint32_t)), ix.data(),
                   GL_STATIC_DRAW);
      g->indexCount = static_cast<GLsizei>(ix.size());
      g->pending = MeshBatch();  // the GPU holds it now
      g->upload = false;
    }
    if (g->indexCount == 0) continue;
    glBindVertexArray(g->vao);
    glDrawElements(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr);
    triangles += static_cast<std::size_t>(g->indexCount) / 3;
  }
  return triangles;
}

// Skips names that are 0, so a group that was never drawn needs no GL here, and zeroes them so
// that a second call deletes nothing.
void StaticMeshes::ReleaseGroup(Group& g) {
  if (g.vao) glDeleteVertexArrays(1, &g.vao);
  if (g.vbo) glDeleteBuffers(1, &g.vbo);
  if (g.ebo) glDeleteBuffers(1, &g.ebo);
  g.vao = g.vbo = g.ebo = 0;
  g.indexCount = 0;
}

void StaticMeshes::Release() {
  for (auto& [root, g] : groups_) ReleaseGroup(g);
  groups_.clear();
  tracks_.clear();
  drawOrder_.clear();
}

std::size_t StaticMeshes::meshCount() const {
  std::size_t n = 0;
  for (const auto& [root, g] : groups_) n += g.members;
  return n;
}

}  // namespace platform::sdl
