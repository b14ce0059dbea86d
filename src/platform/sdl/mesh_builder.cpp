#include "platform/sdl/mesh_builder.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace platform::sdl {
namespace {

using eng::MeshShape;

// One point of a profile curve in the (radius, height) half-plane, with its outward normal there.
struct ProfilePoint {
  float r, y;
  float nr, ny;
};

class Builder {
 public:
  explicit Builder(MeshData& out) : out_(out) {}

  std::size_t VertexCount() const { return out_.vertices.size(); }

  std::uint32_t Vertex(const glm::vec3& p, const glm::vec3& n) {
    out_.vertices.push_back({p, glm::normalize(n)});
    return static_cast<std::uint32_t>(out_.vertices.size() - 1);
  }

  // Adds a triangle, turned so that it faces the way its vertex normals point. Writing the
  // generators this way keeps winding mistakes out of every shape; degenerate triangles (at the
  // poles of revolved shapes) are dropped.
  void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const auto& va = out_.vertices[a];
    const auto& vb = out_.vertices[b];
    const auto& vc = out_.vertices[c];
    glm::vec3 face = glm::cross(vb.position - va.position, vc.position - va.position);
    if (glm::dot(face, face) < 1e-14f) return;
    if (glm::dot(face, va.normal + vb.normal + vc.normal) < 0.0f) std::swap(b, c);
    out_.indices.insert(out_.indices.end(), {a, b, c});
  }

  void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }

  // A flat quad from its centre, two half-extent axes and its normal.
  void FlatQuad(const glm::vec3& centre, const glm::vec3& u, const glm::vec3& v,
                const glm::vec3& n) {
    Quad(Vertex(centre - u - v, n), Vertex(centre + u - v, n), Vertex(centre + u + v, n),
         Vertex(centre - u + v, n));
  }

  // Revolves a profile around +Y. Consecutive profile points are joined by a band of quads.
  void Revolve(const std::vector<ProfilePoint>& profile, int segments) {
    const std::uint32_t ringSize = static_cast<std::uint32_t>(segments) + 1;
    const std::uint32_t first = static_cast<std::uint32_t>(out_.vertices.size());
    for (const ProfilePoint& p : profile) {
      for (int i = 0; i <= segments; ++i) {
        float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
        float c = std::cos(a), s = std::sin(a);
        Vertex({p.r * c, p.y, p.r * s}, {p.nr * c, p.ny, p.nr * s});
      }
    }
    for (std::uint32_t j = 0; j + 1 < profile.size(); ++j) {
      for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(segments); ++i) {
        std::uint32_t a = first + j * ringSize + i;
        std::uint32_t b = a + 1;
        std::uint32_t c = a + ringSize + 1;
        std::uint32_t d = a + ringSize;
        Quad(a, b, c, d);
      }
    }
  }

  // A flat disc of radius r at height y facing up (+1) or down (−1).
  void Disc(float r, float y, float facing, int segments) {
    glm::vec3 n(0.0f, facing, 0.0f);
    std::uint32_t centre = Vertex({0.0f, y, 0.0f}, n);
    std::uint32_t first = static_cast<std::uint32_t>(out_.vertices.size());
    for (int i = 0; i <= segments; ++i) {
      float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
      Vertex({r * std::cos(a), y, r * std::sin(a)}, n);
    }
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(segments); ++i)
      Triangle(centre, first + i, first + i + 1);
  }

 private:
  MeshData& out_;
};

// Points of a circle arc in the profile half-plane, from angle a0 to a1 (radians, 0 = outward).
void AppendArc(std::vector<ProfilePoint>& profile, float centreR, float centreY, float radius,
               float a0, float a1, int steps) {
  for (int k = 0; k <= steps; ++k) {
    float a = a0 + (a1 - a0) * static_cast<float>(k) / static_cast<float>(steps);
    float c = std::cos(a), s = std::sin(a);
    profile.push_back({std::max(0.0f, centreR + radius * c), centreY + radius * s, c, s});
  }
}

void BuildBox(Builder& b) {
  const glm::vec3 x(0.5f, 0, 0), y(0, 0.5f, 0), z(0, 0, 0.5f);
  b.FlatQuad(x, y, z, {1, 0, 0});
  b.FlatQuad(-x, y, z, {-1, 0, 0});
  b.FlatQuad(y, x, z, {0, 1, 0});
  b.FlatQuad(-y, x, z, {0, -1, 0});
  b.FlatQuad(z, x, y, {0, 0, 1});
  b.FlatQuad(-z, x, y, {0, 0, -1});
}

void BuildWedge(Builder& b) {
  const glm::vec3 x(0.5f, 0, 0), y(0, 0.5f, 0), z(0, 0, 0.5f);
  b.FlatQuad(-y, x, z, {0, -1, 0});  // floor
  b.FlatQuad(-z, x, y, {0, 0, -1});  // upright back
  // Slope from the front bottom edge to the back top edge.
  glm::vec3 slopeN = glm::normalize(glm::vec3(0, 1, 1));
  b.FlatQuad(glm::vec3(0), x, glm::vec3(0, 0.5f, -0.5f), slopeN);
  for (float side : {-1.0f, 1.0f}) {
    glm::vec3 n(side, 0, 0);
    float px = 0.5f * side;
    b.Triangle(b.Vertex({px, -0.5f, -0.5f}, n), b.Vertex({px, -0.5f, 0.5f}, n),
               b.Vertex({px, 0.5f, -0.5f}, n));
  }
}

// Walls around a rounded-rectangle outline and flat caps over it; the bottom outline is the top
// one scaled by `bottomScale` about the axis (1: upright walls). The outline runs round the four
// corner arcs; a straight side is the gap between two arcs, whose end normals agree, so the walls
// shade flat there and round on the corners.
void BuildRoundedBox(Builder& b, float radius, int segments, float bottomScale) {
  const float r = std::clamp(radius, 0.01f, 0.5f);
  const int steps = std::max(segments / 4, 1);
  const float inner = 0.5f - r;
  const glm::vec2 centres[4] = {{inner, inner}, {-inner, inner}, {-inner, -inner}, {inner, -inner}};
  std::vector<glm::vec2> outline, normals;
  for (int corner = 0; corner < 4; ++corner) {
    for (int k = 0; k <= steps; ++k) {
      const float a = glm::half_pi<float>() * (static_cast<float>(corner) +
                                               static_cast<float>(k) / static_cast<float>(steps));
      const glm::vec2 n(std::cos(a), std::sin(a));
      outline.push_back(centres[corner] + r * n);
      normals.push_back(n);
    }
  }
  const std::size_t count = outline.size();
  // A wall from the bottom point k·P up to P leans by (1 − k)·P per unit of height; its normal
  // tips down by as much as the lean runs along the outline's normal.
  auto wallNormal = [&](std::size_t i) {
    const float down = (1.0f - bottomScale) * glm::dot(outline[i], normals[i]);
    return glm::vec3(normals[i].x, -down, normals[i].y);
  };
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t j = (i + 1) % count;
    const glm::vec3 ni = wallNormal(i), nj = wallNormal(j);
    const glm::vec2 bi = outline[i] * bottomScale, bj = outline[j] * bottomScale;
    b.Quad(b.Vertex({bi.x, -0.5f, bi.y}, ni), b.Vertex({bj.x, -0.5f, bj.y}, nj),
           b.Vertex({outline[j].x, 0.5f, outline[j].y}, nj),
           b.Vertex({outline[i].x, 0.5f, outline[i].y}, ni));
  }
  for (float y : {0.5f, -0.5f}) {
    const float scale = y > 0.0f ? 1.0f : bottomScale;
    const glm::vec3 n(0.0f, y > 0.0f ? 1.0f : -1.0f, 0.0f);
    const std::uint32_t centre = b.Vertex({0.0f, y, 0.0f}, n);
    const std::uint32_t first = static_cast<std::uint32_t>(b.VertexCount());
    for (std::size_t i = 0; i < count; ++i)
      b.Vertex({outline[i].x * scale, y, outline[i].y * scale}, n);
    for (std::size_t i = 0; i < count; ++i) {
      const auto a = static_cast<std::uint32_t>(first + i);
      const auto c = static_cast<std::uint32_t>(first + (i + 1) % count);
      b.Triangle(centre, a, c);
    }
  }
}

}  // namespace

MeshKey MakeMeshKey(const eng::MeshRenderer& renderer) {
  MeshKey key;
  key.shape = renderer.shape;
  switch (renderer.shape) {
    case MeshShape::Cylinder:
    case MeshShape::Cone:
    case MeshShape::Sphere:
    case MeshShape::Capsule:
      key.segments = std::clamp(renderer.segments, 3, 128);
      key.tubeRadius = 0.0f;
      break;
    case MeshShape::Torus:
      key.segments = std::clamp(renderer.segments, 3, 128);
      // NaN fails both comparisons of clamp; fall back to the default then.
      key.tubeRadius = std::isfinite(renderer.tubeRadius)
                           ? std::clamp(renderer.tubeRadius, 0.01f, 0.25f)
                           : 0.12f;
      break;
    case MeshShape::RoundedBox:
    case MeshShape::TaperedBox:
      key.segments = std::clamp(renderer.segments, 4, 128);
      key.tubeRadius =
          std::isfinite(renderer.tubeRadius) ? std::clamp(renderer.tubeRadius, 0.01f, 0.5f) : 0.12f;
      break;
    default:
      key.segments = 0;
      key.tubeRadius = 0.0f;
      break;
  }
  return key;
}

MeshData BuildMesh(const MeshKey& key) {
  MeshData out;
  Builder b(out);
  const int seg = std::clamp(key.segments, 3, 128);
  const float half = glm::half_pi<float>();
  switch (key.shape) {
    case MeshShape::Box:
      BuildBox(b);
      break;
    case MeshShape::Wedge:
      BuildWedge(b);
      break;
    case MeshShape::RoundedBox:
      BuildRoundedBox(b, key.tubeRadius, seg, 1.0f);
      break;
    case MeshShape::TaperedBox:
      BuildRoundedBox(b, key.tubeRadius, seg, eng::kTaperedBoxBottom);
      break;
    case MeshShape::Plane:
      b.FlatQuad({0, 0, 0}, {0.5f, 0, 0}, {0, 0, 0.5f}, {0, 1, 0});
      out.doubleSided = true;
      break;
    case MeshShape::Quad:
      b.FlatQuad({0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, -1});
      out.doubleSided = true;
      break;
    case MeshShape::Cylinder:
      b.Revolve({{0.5f, -0.5f, 1, 0}, {0.5f, 0.5f, 1, 0}}, seg);
      b.Disc(0.5f, 0.5f, 1.0f, seg);
      b.Disc(0.5f, -0.5f, -1.0f, seg);
      break;
    case MeshShape::Cone: {
      glm::vec2 n = glm::normalize(glm::vec2(1.0f, 0.5f));  // slant rises 1 over a run of 0.5
      b.Revolve({{0.5f, -0.5f, n.x, n.y}, {0.0f, 0.5f, n.x, n.y}}, seg);
      b.Disc(0.5f, -0.5f, -1.0f, seg);
      break;
    }
    case MeshShape::Sphere: {
      std::vector<ProfilePoint> profile;
      AppendArc(profile, 0.0f, 0.0f, 0.5f, -half, half, std::max(seg / 2, 2));
      b.Revolve(profile, seg);
      break;
    }
    case MeshShape::Capsule: {
      std::vector<ProfilePoint> profile;
      int steps = std::max(seg / 4, 2);
      AppendArc(profile, 0.0f, -0.25f, 0.25f, -half, 0.0f, steps);
      AppendArc(profile, 0.0f, 0.25f, 0.25f, 0.0f, half, steps);
      b.Revolve(profile, seg);
      break;
    }
    case MeshShape::Torus: {
      float tube = std::clamp(key.tubeRadius, 0.01f, 0.25f);
      std::vector<ProfilePoint> profile;
      AppendArc(profile, 0.5f - tube, 0.0f, tube, -glm::pi<float>(), glm::pi<float>(),
                std::max(seg / 2, 6));
      b.Revolve(profile, seg);
      break;
    }
  }
  return out;
}

}  // namespace platform::sdl
