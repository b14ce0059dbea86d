#include "platform/sdl/ui_icons.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <utility>

namespace platform::sdl {
namespace {

constexpr float kPi = 3.14159265358979f;

// Colours of the pictures; they match the game's palette where the two meet (crystals, coins,
// advert blue, alert red).
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kCrystal{0.52f, 0.28f, 0.82f, 1.0f};
constexpr glm::vec4 kCrystalEdge{0.30f, 0.13f, 0.52f, 1.0f};
constexpr glm::vec4 kCrystalLight{0.80f, 0.66f, 1.00f, 1.0f};
constexpr glm::vec4 kGold{1.00f, 0.80f, 0.20f, 1.0f};
constexpr glm::vec4 kGoldDark{0.72f, 0.50f, 0.06f, 1.0f};
constexpr glm::vec4 kWood{0.62f, 0.38f, 0.18f, 1.0f};
constexpr glm::vec4 kWoodDark{0.45f, 0.26f, 0.11f, 1.0f};
constexpr glm::vec4 kCloth{0.70f, 0.50f, 0.30f, 1.0f};
constexpr glm::vec4 kClothDark{0.48f, 0.32f, 0.17f, 1.0f};
constexpr glm::vec4 kAdvert{0.16f, 0.42f, 0.75f, 1.0f};
constexpr glm::vec4 kAdvertDark{0.09f, 0.25f, 0.48f, 1.0f};
constexpr glm::vec4 kForbid{0.86f, 0.12f, 0.10f, 1.0f};
constexpr glm::vec4 kBeam{0.95f, 0.22f, 0.16f, 1.0f};
constexpr glm::vec4 kSpark{1.00f, 0.86f, 0.30f, 1.0f};
constexpr glm::vec4 kSteel{0.34f, 0.34f, 0.40f, 1.0f};
constexpr glm::vec4 kHull{0.93f, 0.93f, 0.96f, 1.0f};
constexpr glm::vec4 kFlame{1.00f, 0.60f, 0.15f, 1.0f};
constexpr glm::vec4 kWindow{0.25f, 0.58f, 0.88f, 1.0f};
constexpr glm::vec4 kGain{0.20f, 0.72f, 0.26f, 1.0f};
constexpr glm::vec4 kBadgeFace{0.66f, 0.28f, 0.02f, 1.0f};  // under the level's white number
constexpr glm::vec4 kBadgePetal{0.93f, 0.55f, 0.12f, 1.0f};
constexpr glm::vec4 kRibbon{0.66f, 0.12f, 0.10f, 1.0f};

constexpr float kBox = 0.04f;    // corner radius of boxes that should read as square
constexpr float kRound = -1.0f;  // round ends

UiIconPart Shape(UiShape shape, glm::vec2 center, glm::vec2 size, glm::vec4 color,
                 float rotation = 0.0f, float radius = kBox) {
  UiIconPart p;
  p.shape = shape;
  p.center = center;
  p.size = size;
  p.color = color;
  p.rotationDegrees = rotation;
  p.radius = radius;
  return p;
}

UiIconPart Disc(glm::vec2 center, float diameter, glm::vec4 color) {
  return Shape(UiShape::Ellipse, center, {diameter, diameter}, color);
}

UiIconPart Box(glm::vec2 center, glm::vec2 size, glm::vec4 color, float rotation = 0.0f,
               float radius = kBox) {
  return Shape(UiShape::Rounded, center, size, color, rotation, radius);
}

// A thick ring from `inner` to `outer` radius: the ring shape's band is a tenth of its diameter,
// so rings of shrinking size are stacked until the band is covered (each overlaps the next a
// little, so no seam shows).
void ThickRing(UiIcon& icon, glm::vec2 center, float inner, float outer, glm::vec4 color) {
  for (float r = outer;; r = std::max(r * 0.8f + 0.02f, inner / 0.8f)) {
    icon.parts.push_back(Shape(UiShape::Ring, center, {2.0f * r, 2.0f * r}, color));
    if (r * 0.8f <= inner + 1e-4f) break;
  }
}

// A cut gem: a dark rim, the purple body and a light facet up and to the left. `size` is its
// height; a diamond is 0.78 of its height wide.
void Gem(UiIcon& icon, glm::vec2 center, float size) {
  icon.parts.push_back(Shape(UiShape::Diamond, center, {size * 1.16f, size * 1.16f}, kCrystalEdge));
  icon.parts.push_back(Shape(UiShape::Diamond, center, {size, size}, kCrystal));
  icon.parts.push_back(Shape(UiShape::Diamond, center + glm::vec2(-0.10f, 0.14f) * size,
                             {size * 0.42f, size * 0.42f}, kCrystalLight));
}

// A chest of `width`, its lid's top at `top`: wood, a darker lid, gold bands and a lock.
void Chest(UiIcon& icon, float top, float width, float height) {
  const float lid = height * 0.32f;
  const float bodyTop = top - lid;
  icon.parts.push_back(
      Box({0.0f, bodyTop - (height - lid) * 0.5f}, {width, height - lid}, kWood, 0.0f, 0.08f));
  icon.parts.push_back(Box({0.0f, top - lid * 0.5f}, {width * 1.06f, lid}, kWoodDark, 0.0f, 0.08f));
  for (float side : {-1.0f, 1.0f})
    icon.parts.push_back(
        Box({side * width * 0.32f, top - height * 0.5f}, {width * 0.09f, height}, kGold));
  icon.parts.push_back(
      Box({0.0f, bodyTop - 0.02f}, {width * 0.16f, lid * 1.1f}, kGold, 0.0f, 0.03f));
  icon.parts.push_back(Disc({0.0f, bodyTop - 0.04f}, width * 0.05f, kWoodDark));
}

// A heap of gems on a line at `base`, widest at the bottom: rows of 4, 3, 2, 1 from the bottom
// up, as many as `count` allows.
void GemHeap(UiIcon& icon, int count, float base, float size) {
  static constexpr int kRows[] = {4, 3, 2, 1};
  int left = count;
  float y = base + size * 0.3f;
  for (int row : kRows) {
    const int n = std::min(row, left);
    if (n <= 0) break;
    const float step = size * 0.62f;
    for (int i = 0; i < n; ++i)
      Gem(icon, {(static_cast<float>(i) - static_cast<float>(n - 1) * 0.5f) * step, y}, size);
    left -= n;
    y += size * 0.42f;
  }
}

// A sparkle: a small gold star with a white heart.
void Sparkle(UiIcon& icon, glm::vec2 center, float size) {
  icon.parts.push_back(Shape(UiShape::Star, center, {size, size}, kSpark));
  icon.parts.push_back(Shape(UiShape::Star, center, {size * 0.45f, size * 0.45f}, kWhite));
}

// The header's settings button.
UiIcon Gear() {
  UiIcon icon;
  constexpr int kTeeth = 8;
  for (int i = 0; i < kTeeth; ++i) {
    const float a = 2.0f * kPi * static_cast<float>(i) / kTeeth;
    const glm::vec2 dir{std::cos(a), std::sin(a)};
    icon.parts.push_back(Box(dir * 0.78f, {0.38f, 0.34f}, kWhite, a * 180.0f / kPi, 0.06f));
  }
  ThickRing(icon, {0.0f, 0.0f}, 0.34f, 0.74f, kWhite);
  return icon;
}

// The player's level: a rosette with two ribbon tails; the number is written on its face (the
// face's middle is at (0, 0.2), 1.06 across).
UiIcon LevelBadge() {
  UiIcon icon;
  const glm::vec2 c{0.0f, 0.2f};
  for (float side : {-1.0f, 1.0f})
    icon.parts.push_back(Box({side * 0.3f, -0.5f}, {0.34f, 0.9f}, kRibbon, side * 16.0f, 0.05f));
  constexpr int kPetals = 12;
  for (int i = 0; i < kPetals; ++i) {
    const float a = 2.0f * kPi * static_cast<float>(i) / kPetals;
    icon.parts.push_back(Disc(c + 0.58f * glm::vec2(std::cos(a), std::sin(a)), 0.42f, kBadgePetal));
  }
  icon.parts.push_back(Disc(c, 1.3f, kGold));
  icon.parts.push_back(Disc(c, 1.06f, kBadgeFace));
  return icon;
}

// The laser booster: a beam from an emitter at the lower left ending in a flash.
UiIcon BoosterLaser() {
  UiIcon icon;
  icon.parts.push_back(Box({0.12f, 0.12f}, {1.5f, 0.30f}, kBeam, 45.0f, kRound));
  icon.parts.push_back(Box({0.12f, 0.12f}, {1.4f, 0.11f}, kWhite, 45.0f, kRound));
  icon.parts.push_back(Box({-0.56f, -0.56f}, {0.62f, 0.42f}, kSteel, 45.0f, 0.08f));
  icon.parts.push_back(Disc({-0.40f, -0.40f}, 0.30f, kBeam));
  icon.parts.push_back(Shape(UiShape::Star, {0.56f, 0.56f}, {0.86f, 0.86f}, kSpark));
  icon.parts.push_back(Shape(UiShape::Star, {0.56f, 0.56f}, {0.42f, 0.42f}, kWhite));
  return icon;
}

// The rocket-damage booster: a rocket climbing to the upper right, with a plus.
UiIcon BoosterRocket() {
  UiIcon icon;
  const float turn = -45.0f;
  const float a = turn * kPi / 180.0f;
  const glm::vec2 at{-0.08f, 0.08f};
  auto place = [&](UiIconPart p) {
    const glm::vec2 c = p.center;
    p.center = at + glm::vec2(std::cos(a) * c.x - std::sin(a) * c.y,
                              std::sin(a) * c.x + std::cos(a) * c.y);
    p.rotationDegrees += turn;
    icon.parts.push_back(p);
  };
  // Drawn pointing up, then turned.
  place(Shape(UiShape::Triangle, {0.0f, -0.80f}, {0.40f, 0.40f}, kFlame, 180.0f));
  for (float side : {-1.0f, 1.0f})
    place(Shape(UiShape::Triangle, {side * 0.24f, -0.34f}, {0.40f, 0.40f}, kBeam));
  place(Box({0.0f, -0.05f}, {0.44f, 1.0f}, kHull, 0.0f, 0.2f));
  place(Shape(UiShape::Triangle, {0.0f, 0.60f}, {0.52f, 0.52f}, kBeam));
  place(Disc({0.0f, 0.12f}, 0.22f, kWindow));
  icon.parts.push_back(Shape(UiShape::Plus, {0.60f, -0.60f}, {0.74f, 0.74f}, kGain));
  return icon;
}

// The away-earnings booster: a stack of coins with one standing in front.
UiIcon BoosterEarning() {
  UiIcon icon;
  for (int i = 0; i < 3; ++i) {
    const float y = -0.62f + 0.26f * static_cast<float>(i);
    icon.parts.push_back(Shape(UiShape::Ellipse, {-0.25f, y}, {1.2f, 0.52f}, kGoldDark));
    icon.parts.push_back(Shape(UiShape::Ellipse, {-0.25f, y + 0.07f}, {1.14f, 0.44f}, kGold));
  }
  icon.parts.push_back(Disc({0.38f, 0.28f}, 1.02f, kGoldDark));
  icon.parts.push_back(Shape(UiShape::Coin, {0.38f, 0.28f}, {0.92f, 0.92f}, kGold));
  return icon;
}

// One crystal, where an amount of them is meant (a reward, a pack not named).
UiIcon Crystal() {
  UiIcon icon;
  Gem(icon, {0.0f, 0.0f}, 1.66f);
  return icon;
}

// Crystal packs: the picture grows with the amount — a pair of gems, a pouch, a chest, a vault
// of them.
UiIcon CrystalPackSmall() {
  UiIcon icon;
  Gem(icon, {-0.22f, 0.08f}, 1.2f);
  Gem(icon, {0.42f, -0.36f}, 0.78f);
  return icon;
}

UiIcon CrystalPackPouch() {
  UiIcon icon;
  GemHeap(icon, 3, 0.18f, 0.62f);
  icon.parts.push_back(Box({0.0f, 0.08f}, {0.62f, 0.34f}, kCloth, 0.0f, 0.1f));
  icon.parts.push_back(Shape(UiShape::Ellipse, {0.0f, -0.42f}, {1.56f, 1.16f}, kCloth));
  icon.parts.push_back(
      Shape(UiShape::Ellipse, {-0.3f, -0.28f}, {0.44f, 0.5f}, glm::mix(kCloth, kWhite, 0.3f)));
  icon.parts.push_back(Box({0.0f, 0.0f}, {0.74f, 0.13f}, kClothDark, 0.0f, kRound));
  return icon;
}

UiIcon CrystalPackChest() {
  UiIcon icon;
  GemHeap(icon, 6, 0.02f, 0.5f);
  Chest(icon, 0.02f, 1.6f, 0.96f);
  return icon;
}

UiIcon CrystalPackVault() {
  UiIcon icon;
  icon.parts.push_back(Disc({0.0f, 0.0f}, 1.92f, glm::vec4(0.80f, 0.66f, 1.0f, 0.45f)));
  GemHeap(icon, 10, -0.12f, 0.46f);
  Chest(icon, -0.12f, 1.82f, 0.84f);
  Sparkle(icon, {-0.72f, 0.62f}, 0.44f);
  Sparkle(icon, {0.74f, 0.40f}, 0.36f);
  return icon;
}

// No more adverts: an advert's screen under a red "not allowed" sign — a ring and a slash, never
// a lone cross, so it cannot be taken for a close button.
UiIcon NoAdverts() {
  UiIcon icon;
  icon.parts.push_back(Box({0.0f, -0.66f}, {0.56f, 0.16f}, kAdvertDark, 0.0f, 0.05f));
  icon.parts.push_back(Box({0.0f, 0.04f}, {1.46f, 1.1f}, kAdvert, 0.0f, 0.18f));
  icon.parts.push_back(Shape(UiShape::Play, {0.06f, 0.04f}, {0.74f, 0.74f}, kWhite));
  ThickRing(icon, {0.0f, 0.0f}, 0.74f, 0.97f, kForbid);
  icon.parts.push_back(Box({0.0f, 0.0f}, {1.6f, 0.2f}, kForbid, -45.0f, 0.04f));
  return icon;
}

struct Entry {
  std::string_view name;
  UiIcon icon;
};

const std::vector<Entry>& Table() {
  static const std::vector<Entry> table = [] {
    std::vector<Entry> t;
    t.push_back({"icon_gear", Gear()});
    t.push_back({"icon_level_badge", LevelBadge()});
    t.push_back({"icon_booster_laser", BoosterLaser()});
    t.push_back({"icon_booster_rocket", BoosterRocket()});
    t.push_back({"icon_booster_earning", BoosterEarning()});
    t.push_back({"icon_crystal", Crystal()});
    t.push_back({"crystal_pack_small", CrystalPackSmall()});
    t.push_back({"crystal_pack_pouch", CrystalPackPouch()});
    t.push_back({"crystal_pack_chest", CrystalPackChest()});
    t.push_back({"crystal_pack_vault", CrystalPackVault()});
    t.push_back({"no_ads_sign", NoAdverts()});
    return t;
  }();
  return table;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != static_cast<unsigned char>(b[i]))
      return false;
  return true;
}

}  // namespace

const UiIcon* FindUiIcon(std::string_view name) {
  for (const Entry& e : Table())
    if (SameName(name, e.name)) return &e.icon;
  return nullptr;
}

const std::vector<std::string_view>& UiIconNames() {
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> n;
    for (const Entry& e : Table()) n.push_back(e.name);
    return n;
  }();
  return names;
}

}  // namespace platform::sdl
