// UI toolkit for the scene builders: panels, texts, buttons, bars, window skeletons, scroll views
// and anchor helpers, with the game's one palette and text sizes.
//
// Every builder of the 2D overlay (heads-up display, windows, warnings) makes its objects through
// these functions so that the whole game has one look and the automation driver finds objects by
// the names given here. Promises:
// - Every function creates objects on the "UI" layer with a RectTransform, parented under
//   `parent` (which may be null only for a root), and names them exactly as asked. Created
//   children have fixed names documented per function ("label", "fill", "container", ...).
// - Nothing here adds game logic, listeners or bus subscriptions: buttons come with no click
//   listener, bars with no value. The caller wires them. The one component of its own,
//   DrawnWith, only ties one graphic's drawing to another's.
// - Sizes and positions are canvas units of the 1080 × 1920 portrait reference; (0, 0) is the
//   parent's centre unless a function says otherwise.
// - Sprite names are shape names understood by the renderer ("rounded", "rounded:N", "pill",
//   "circle", "ring", "coin", "crystal", "star", "plus", "close", "check", "play"); an empty name
//   is a plain rectangle.
// - Called inside the scene builder's creation batch, so the game components a caller adds after
//   setting their fields get Awake once the batch closes.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui_layout.h"
#include "engine/ui_rect.h"
#include "engine/ui_scroll.h"
#include "engine/ui_widgets.h"

namespace game {
class UIBar;
class UIBarAnim;
class WindowTransition;
}  // namespace game

namespace game::scene::ui {

// A warm casual palette: cream panels, wood-brown text, orange and green actions. Every text
// colour keeps 4.5 : 1 against what it is drawn on (titles 3 : 1), as the contrast test measures.
namespace palette {
inline constexpr glm::vec4 kDim{0.08f, 0.05f, 0.03f, 0.65f};         // behind modal windows
inline constexpr glm::vec4 kPanel{1.00f, 0.96f, 0.88f, 1.0f};        // window body, cream
inline constexpr glm::vec4 kPanelInset{0.96f, 0.88f, 0.74f, 1.0f};   // rows and cards on a panel
inline constexpr glm::vec4 kPanelHeader{0.80f, 0.40f, 0.12f, 1.0f};  // window title band
inline constexpr glm::vec4 kStrip{0.30f, 0.18f, 0.12f, 0.78f};       // HUD header / footer strips
inline constexpr glm::vec4 kChip{0.22f, 0.13f, 0.09f, 0.85f};        // counter backgrounds
inline constexpr glm::vec4 kText{0.33f, 0.20f, 0.12f, 1.0f};         // text on light panels
inline constexpr glm::vec4 kTextLight{1.0f, 1.0f, 1.0f, 1.0f};       // text on dark / buttons
inline constexpr glm::vec4 kTextMuted{0.45f, 0.35f, 0.28f, 1.0f};    // secondary lines
inline constexpr glm::vec4 kTextGood{0.08f, 0.36f, 0.10f, 1.0f};     // gains on light panels
inline constexpr glm::vec4 kAction{0.74f, 0.33f, 0.03f, 1.0f};       // main buttons, orange
inline constexpr glm::vec4 kBuy{0.12f, 0.48f, 0.16f, 1.0f};          // buy buttons, green
inline constexpr glm::vec4 kAlert{0.66f, 0.10f, 0.08f, 1.0f};        // warnings on light panels
inline constexpr glm::vec4 kAdvert{0.16f, 0.42f, 0.75f, 1.0f};       // watch-an-advert buttons
inline constexpr glm::vec4 kCrystal{0.52f, 0.28f, 0.82f, 1.0f};      // crystal icons and buttons
inline constexpr glm::vec4 kCoin{1.00f, 0.80f, 0.20f, 1.0f};         // coin icons
inline constexpr glm::vec4 kDisabled{0.45f, 0.42f, 0.40f, 1.0f};     // locked offers
inline constexpr glm::vec4 kClose{0.84f, 0.33f, 0.25f, 1.0f};        // close buttons
inline constexpr glm::vec4 kBarBack{0.20f, 0.12f, 0.08f, 0.90f};     // bar troughs
inline constexpr glm::vec4 kBarFill{0.78f, 0.16f, 0.13f, 1.0f};      // castle hit points
inline constexpr glm::vec4 kBadge{0.95f, 0.22f, 0.20f, 1.0f};        // "something new" dots
// Prices sit on dark faces, where the affordable green and the unaffordable coral both read
// (white on them too, as the heads-up display's price is when it is affordable). The coral is
// darker than the green as well as redder, so the two are told apart without their hue.
inline constexpr glm::vec4 kPriceFace{0.22f, 0.13f, 0.09f, 1.0f};
inline constexpr glm::vec4 kPriceOk{0.55f, 0.90f, 0.40f, 1.0f};
inline constexpr glm::vec4 kPriceAlert{1.00f, 0.45f, 0.42f, 1.0f};
}  // namespace palette

// Text sizes in canvas units, readable on a phone held upright.
namespace font {
inline constexpr float kHuge = 96.0f;   // headline figures (offline reward)
inline constexpr float kTitle = 68.0f;  // window titles
inline constexpr float kLarge = 54.0f;  // counters, button captions
inline constexpr float kBody = 44.0f;   // rows, descriptions
inline constexpr float kSmall = 36.0f;  // secondary lines, prices in rows
inline constexpr float kTiny = 30.0f;   // badges, fine print
}  // namespace font

// The scale of the model container of a rocket shown on its own in a window (new rocket, upgrade
// offer): at 1 a model stands about 150 canvas units tall, too small for a card of its own.
inline constexpr float kPreviewScale = 1.8f;

// --- Anchors -------------------------------------------------------------------------------
// Fills the parent, leaving `inset` canvas units free on every side.
void Stretch(eng::RectTransform* rect, float inset = 0.0f);
// Fills the parent with separate insets per side.
void Stretch(eng::RectTransform* rect, eng::Padding insets);
// A full-width strip of `height` glued to the parent's top edge, `offset` units below it.
void TopStrip(eng::RectTransform* rect, float height, float offset = 0.0f);
// A full-width strip of `height` glued to the parent's bottom edge, `offset` units above it.
void BottomStrip(eng::RectTransform* rect, float height, float offset = 0.0f);
// A box of `size` whose pivot (by default the same point as the anchor) sits at `anchor`
// (fractions of the parent: (0.5, 0.5) the centre, (1, 1) the top-right corner) moved by `pos`.
void Place(eng::RectTransform* rect, glm::vec2 anchor, glm::vec2 size, glm::vec2 pos = {0, 0});
void Place(eng::RectTransform* rect, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 size,
           glm::vec2 pos);

// --- Building blocks -----------------------------------------------------------------------
// An empty rectangle (no graphic), centred, of `size`. Use for groups and layout holders.
eng::GameObject* Group(eng::Engine& engine, eng::Transform* parent, std::string name,
                       glm::vec2 size = {100, 100});
// A coloured shape: RectTransform + Image. Centred, of `size`; raycastTarget on, so a panel
// swallows presses that land on it.
eng::GameObject* Panel(eng::Engine& engine, eng::Transform* parent, std::string name,
                       glm::vec4 color, std::string sprite = "rounded",
                       glm::vec2 size = {100, 100});
// A text that fills its parent (use Place/Stretch to move it), centred, not a raycast target.
eng::Text* Label(eng::Engine& engine, eng::Transform* parent, std::string name, std::string text,
                 float fontSize = font::kBody, glm::vec4 color = palette::kText,
                 eng::TextAnchor alignment = eng::TextAnchor::MiddleCenter);

// --- Text fitting ----------------------------------------------------------------------------
// One bold line that shrinks (down to half its size) instead of wrapping or spilling out of its
// box: names, prices, captions.
void OneLine(eng::Text* text);
// Wrapped lines that shrink (down to half their size) until the whole block fits its box: texts
// whose length comes from data (descriptions, headlines with an amount).
void FitBlock(eng::Text* text);
// A Label made a OneLine.
eng::Text* OneLineLabel(eng::Engine& engine, eng::Transform* parent, std::string name,
                        std::string text, float fontSize, glm::vec4 color,
                        eng::TextAnchor alignment = eng::TextAnchor::MiddleCenter);

// A picture that takes no presses (presses go to whatever lies under it): an Image of `sprite`
// and `size` whose pivot sits at `anchor` of the parent, moved by `pos`.
eng::Image* Icon(eng::Engine& engine, eng::Transform* parent, std::string name, glm::vec4 color,
                 std::string sprite, glm::vec2 size, glm::vec2 anchor = {0.5f, 0.5f},
                 glm::vec2 pos = {0, 0});

// Keeps the Graphic on its own object enabled exactly while `leader` is (checked every frame
// before drawing; an absent leader counts as off). For a mark drawn over a picture that game code
// switches by the picture's enabled flag alone: a child graphic would otherwise go on being drawn
// by itself. Cloned with its row, the leader is re-pointed into the clone.
class DrawnWith : public eng::Cloneable<DrawnWith> {
 public:
  eng::Ref<eng::Graphic> leader;

  void LateUpdate() override;
  void RemapReferences(const eng::CloneMap& map) override { map.Remap(leader); }

 private:
  // Its own graphic, looked up again only after components came or went.
  eng::Ref<eng::Graphic> own_;
  std::uint64_t ownVersion_ = ~std::uint64_t{0};
};

struct ButtonParts {
  eng::GameObject* object = nullptr;  // named as asked; carries the Image and the Button
  eng::Button* button = nullptr;      // no listeners yet
  eng::Image* image = nullptr;        // the button's targetGraphic
  eng::Text* label = nullptr;         // child "label", fills the button; null when no caption
};
// A button: Image + Button, centred, of `size`, with a caption child "label" (skipped when
// `caption` is empty and `withLabel` is false).
ButtonParts MakeButton(eng::Engine& engine, eng::Transform* parent, std::string name,
                       std::string caption, glm::vec4 color = palette::kAction,
                       glm::vec2 size = {360, 130}, std::string sprite = "pill",
                       float fontSize = font::kLarge, bool withLabel = true);
// A pill button with an icon ("icon", taking no presses) at its left and its caption ("label",
// one line) in the room right of the icon. The icon's size and margins follow the height.
ButtonParts MakeIconCaptionButton(eng::Engine& engine, eng::Transform* parent, std::string name,
                                  std::string caption, glm::vec4 color, glm::vec2 size,
                                  std::string iconSprite, glm::vec4 iconColor = palette::kTextLight,
                                  float fontSize = font::kBody);
// A round icon button (close, plus, settings) with no caption.
ButtonParts MakeIconButton(eng::Engine& engine, eng::Transform* parent, std::string name,
                           std::string sprite, glm::vec4 color, float diameter = 110.0f);

struct PriceButtonParts {
  eng::Button* button = nullptr;    // named as asked; its Image is the coloured rim
  eng::Image* rim = nullptr;        // the button's own Image (its targetGraphic)
  eng::GameObject* face = nullptr;  // child "face": the cream inside of the rim
  eng::Image* coin = nullptr;       // face/`coinName`: a gold coin at the left, as in the HUD
  eng::Text* price = nullptr;       // face/`priceName`: one line right of the coin
};
// A buy-for-coins button: a rim of `rimColor` around a cream face with the coin and the price on
// it. Game code may tint the rim and the price (affordable / not); the price stays readable on
// the cream, and the coin keeps the one coin colour of the game.
PriceButtonParts MakeCoinPriceButton(eng::Engine& engine, eng::Transform* parent, std::string name,
                                     std::string priceName, std::string coinName,
                                     glm::vec4 rimColor, glm::vec2 size);

// A list row template: an inset panel of `size` that a vertical list keeps at its height, made
// under `windowRoot` (outside the list). The caller fills it and then switches it off: clones of
// an inactive template start inactive, and the window switches each row on once filled.
eng::GameObject* MakeRowTemplate(eng::Engine& engine, eng::Transform* windowRoot, glm::vec2 size);

struct BarParts {
  eng::GameObject* object = nullptr;  // named as asked; carries the bar component
  eng::Image* background = nullptr;   // the object's own Image (the trough)
  eng::Image* fill = nullptr;         // child "fill", a horizontal Filled image; null if no fill
  eng::Text* label = nullptr;         // child "label"
  UIBar* bar = nullptr;               // the UIBar, or the UIBarAnim when `animated`
};
struct BarStyle {
  glm::vec2 size{360, 90};
  glm::vec4 background = palette::kChip;
  bool withFill = false;  // true adds the "fill" progress image
  glm::vec4 fillColor = palette::kBarFill;
  float fontSize = font::kLarge;
  glm::vec4 textColor = palette::kTextLight;
  bool animated = false;  // true makes a UIBarAnim (counters that count down)
  std::string prefix;
  std::string suffix;
  bool showMaxValue = false;
};
// A value bar: background Image + optional fill + label, with a UIBar / UIBarAnim whose
// progressBar and label point at them. Value 0, maxValue 1.
BarParts MakeBar(eng::Engine& engine, eng::Transform* parent, std::string name,
                 const BarStyle& style = {});

struct WindowParts {
  eng::GameObject* root = nullptr;       // named as asked, fills the canvas; add the window here
  eng::GameObject* container = nullptr;  // child "container": full screen, takes every press; its
                                         // "dim" child shades all below the header band (all
                                         // of the screen while the header is hidden)
  eng::GameObject* panel = nullptr;      // container/"panel": the centred cream body
  eng::Text* title = nullptr;            // panel/"title" in the top band
  eng::Button* btnClose = nullptr;       // panel/"btnClose" at the top-right; null if none
  eng::RectTransform* body = nullptr;    // panel/"body": the area below the title band
  WindowTransition* transition = nullptr;  // on root: the opening and closing as drawn, with
                                           // root/"closing", the shape left while it closes
};
// Canvas units at the top of the screen that the heads-up display's header fills, and the part
// of it that its counters (crystals, coins and the income under them, level, settings) take: a
// window's panel stays below the counters, and the dim behind windows stops below the whole header.
inline constexpr float kHeaderBand = 230.0f;
inline constexpr float kHeaderCounters = 220.0f;
struct WindowStyle {
  glm::vec2 panelSize{960, 1400};
  glm::vec2 panelOffset{0, 0};
  bool closeButton = true;
  bool startShown = false;  // windows start closed: the container is switched off
  float titleBand = 150.0f;
  // The panel's height follows the body: the body stacks its active children from the top
  // (centred, at their own sizes, `bodySpacing` apart) and the panel grows or shrinks around
  // them, centred where it stands. A child switched off or destroyed leaves no gap. panelSize.y
  // is then only the height before the first layout pass.
  bool fitToBody = false;
  float bodySpacing = 20.0f;
};
// The common frame of a modal window. The root object stays active for the whole game (the
// window manager only collects active windows); the container starts switched off unless
// `startShown`. The dim background is a raycast target, so a shown window blocks the board.
WindowParts MakeWindowSkeleton(eng::Engine& engine, eng::Transform* uiRoot, std::string name,
                               std::string title, const WindowStyle& style = {});

// Adds the window component `W` (a UIBaseWindow) to the skeleton's root and hands it the
// skeleton's container and close button; the window wires the button to its close action when it
// is created.
template <class W>
W* AddWindow(const WindowParts& parts) {
  W* window = parts.root->AddComponent<W>();
  window->container = parts.container;
  window->btnClose = parts.btnClose;
  return window;
}

struct ScrollParts {
  eng::GameObject* object = nullptr;  // named as asked, carries ScrollRect (vertical)
  eng::ScrollRect* scroll = nullptr;
  eng::RectTransform* viewport = nullptr;      // child "viewport": RectMask2D + clear Image
  eng::RectTransform* content = nullptr;       // viewport/"content", anchored to the top
  eng::VerticalLayoutGroup* layout = nullptr;  // on content; rows stretch to its width
};
// A vertical scroll view that fills its parent. Rows added under `content` stack from the top
// with `spacing` between them; the content grows with them (ContentSizeFitter, vertical).
ScrollParts MakeScrollView(eng::Engine& engine, eng::Transform* parent, std::string name,
                           float spacing = 20.0f, eng::Padding padding = {20, 20, 20, 20});

// The RectTransform of an object made here (never null for them).
eng::RectTransform* RectOf(eng::GameObject* object);

}  // namespace game::scene::ui
