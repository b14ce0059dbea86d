// StaticMeshes: the world's opaque meshes that stay put, kept in vertex buffers on the GPU.
//
// Most of the scene (the deck, the cells, the pads, the castle, the scenery) looks the same frame
// after frame, and placing its vertices in the world again every frame was most of the main
// thread's drawing time. Each frame the scene pass offers every opaque mesh it draws with its
// look (shape key, world matrix, colours). A mesh whose look has not changed for kSettleFrames
// frames in a row is drawn from the buffer of its group (all such meshes under one root object);
// any other the caller batches itself that frame. A group is built again, whole, on the first
// frame its members differ from those it was built with (one moved, changed colour, was hidden,
// culled or destroyed, or another settled), so a change costs only its own group. Within a group
// meshes keep the order they were offered in; groups are drawn nearest first.
//
// Usage per frame: BeginFrame; Offer each opaque mesh (true: leave it out of the frame's batch);
// EndFrame; Draw with the batch program bound (BatchVertex layout, world-space positions). The
// bookkeeping needs no GL until Draw has made buffers: from then on EndFrame (which deletes those
// of groups left empty), Draw and Release need the context Draw ran in.
#pragma once

#include "platform/sdl/gl_api.h"

#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <unordered_map>
#include <vector>

#include "engine/render.h"
#include "platform/sdl/mesh_batch.h"
#include "platform/sdl/mesh_builder.h"

namespace eng {
class Transform;
}

namespace platform::sdl {

// Points the bound vertex array's attributes 0..3 at BatchVertex fields of the bound array buffer.
void SetBatchVertexLayout();

class StaticMeshes {
 public:
  static constexpr int kSettleFrames = 30;

  StaticMeshes() = default;
  StaticMeshes(const StaticMeshes&) = delete;
  StaticMeshes& operator=(const StaticMeshes&) = delete;
  ~StaticMeshes() { Release(); }

  void BeginFrame();
  // `root` is the top of the renderer's hierarchy, `depth` its distance along the view (groups
  // are drawn nearest first); `shape` must outlive EndFrame. True when the group's buffer draws it.
  bool Offer(const eng::MeshRenderer& renderer, const eng::Transform* root, const MeshKey& key,
             const MeshData& shape, const glm::mat4& model, float depth);
  // Rebuilds (on the CPU) every group whose members changed; returns how many were rebuilt.
  int EndFrame();
  // Uploads what EndFrame rebuilt and draws every group; returns the triangles drawn.
  std::size_t Draw();
  // Deletes the GPU buffers and forgets everything (every mesh settles anew).
  void Release();

  std::size_t groupCount() const { return groups_.size(); }
  // Meshes the groups hold after the last EndFrame.
  std::size_t meshCount() const;
  std::uint64_t frame() const { return frame_; }

 private:
  struct Look {
    MeshKey key;
    glm::mat4 model;
    glm::vec4 color1, color2, emission;
    float unseenBelow, unseenAbove;
    bool operator==(const Look&) const = default;
  };
  struct Track {
    Look look;
    std::uint64_t seen = 0;  // the frame it was last offered in
    int still = 0;           // frames in a row it kept its look
    const eng::Transform* group = nullptr;  // the group it was last offered to as a member
  };
  struct Member {
    const MeshData* shape;
    glm::mat4 model;
    const eng::Material* material;
    float depth;
    float unseenBelow, unseenAbove;
  };
  struct Group {
    std::vector<Member> offered;  // this frame's members, in offer order
    std::size_t members = 0;      // in the buffer
    std::size_t kept = 0;         // of those, offered again unchanged this frame
    float depth = 0.0f;           // nearest member when built
    MeshBatch pending;            // built, not yet uploaded
    bool upload = false;
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei indexCount = 0;
  };
  static void ReleaseGroup(Group& g);

  std::unordered_map<const eng::MeshRenderer*, Track> tracks_;  // keys never dereferenced
  std::unordered_map<const eng::Transform*, Group> groups_;     // likewise
  std::vector<Group*> drawOrder_;
  std::uint64_t frame_ = 0;
};

}  // namespace platform::sdl
