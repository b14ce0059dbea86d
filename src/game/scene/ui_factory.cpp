/*
 * Builds the widgets of the 2D overlay out of a few layers of helpers, from bare rectangles up to
 * whole modal windows. The lowest layer sets anchors, pivot and size; Group, Panel and Label
 * create an object and lay it out that way, and buttons, bars, scroll views and windows are put
 * together from those. Layout from a lower layer is a starting point that a later Place or Stretch
 * overwrites, so the last call wins. Buttons, bars, scroll views and windows come back as structs
 * of pointers to their pieces, which callers fill and wire further. Drawing-only pieces have
 * raycastTarget switched off so that presses reach the button or board behind them.
 */
#include "game/scene/ui_factory.h"

#include <utility>

#include "engine/ui_canvas_group.h"
#include "engine/ui_layout.h"
#include "game/ui/fit_to_canvas.h"
#include "game/ui/ui_bar.h"
#include "game/ui/ui_bar_anim.h"
#include "game/ui/window_transition.h"

namespace game::scene::ui {

void Stretch(eng::RectTransform* rect, float inset) {
  Stretch(rect, eng::Padding{inset, inset, inset, inset});
}

// The anchors sit in the parent's opposite corners, so the rect follows the parent's size and the
// insets are fixed margins. The maximum offset is measured from the top right corner, hence the
// minus signs: a top inset of 100 gives an offset of -100 in y. Padding is written in the order
// left, right, top, bottom.
void Stretch(eng::RectTransform* rect, eng::Padding insets) {
  rect->SetAnchors({0, 0}, {1, 1});
  rect->pivot = {0.5f, 0.5f};
  rect->SetOffsetMin({insets.left, insets.bottom});
  rect->SetOffsetMax({-insets.right, -insets.top});
}

// The anchors span the parent's top edge, so a width of 0 in sizeDelta means the full width of the
// parent. A positive offset moves the strip down: height 100 with offset 20 covers the band from
// 20 to 120 units below the top.
void TopStrip(eng::RectTransform* rect, float height, float offset) {
  rect->SetAnchors({0, 1}, {1, 1});
  rect->pivot = {0.5f, 1.0f};
  rect->sizeDelta = {0, height};
  rect->anchoredPosition = {0, -offset};
}

// Mirrors TopStrip at the lower edge; here a positive offset lifts the strip, so its sign is not
// flipped.
void BottomStrip(eng::RectTransform* rect, float height, float offset) {
  rect->SetAnchors({0, 0}, {1, 0});
  rect->pivot = {0.5f, 0.0f};
  rect->sizeDelta = {0, height};
  rect->anchoredPosition = {0, offset};
}

// The anchor doubles as the pivot, so pos is the gap between the parent's edge and the same edge
// of the rect. At {1, 1} the rect's top right corner is placed, and moving it inwards takes
// negative values.
void Place(eng::RectTransform* rect, glm::vec2 anchor, glm::vec2 size, glm::vec2 pos) {
  Place(rect, anchor, anchor, size, pos);
}

// Both anchors are the same point, which makes sizeDelta the real size, independent of the
// parent's size. A pivot that differs from the anchor lets a rect straddle an edge, as the
// window's close button does.
void Place(eng::RectTransform* rect, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 size,
           glm::vec2 pos) {
  rect->SetAnchors(anchor, anchor);
  rect->pivot = pivot;
  rect->sizeDelta = size;
  rect->anchoredPosition = pos;
}

eng::RectTransform* RectOf(eng::GameObject* object) {
  return eng::RequireRect(object);
}

// Starts out anchored and pivoted at the parent's middle; callers that need another layout call
// Place, Stretch or TopStrip on the result afterwards.
eng::GameObject* Group(eng::Engine& engine, eng::Transform* parent, std::string name,
                       glm::vec2 size) {
  eng::GameObject* go = eng::CreateUiObject(engine, std::move(name), parent);
  Place(RectOf(go), {0.5f, 0.5f}, size);
  return go;
}

// Leaves the image's raycastTarget as the engine sets it, so a panel meant for drawing only has to
// be switched off by its caller.
eng::GameObject* Panel(eng::Engine& engine, eng::Transform* parent, std::string name,
                       glm::vec4 color, std::string sprite, glm::vec2 size) {
  eng::GameObject* go = Group(engine, parent, std::move(name), size);
  auto* image = go->AddComponent<eng::Image>();
  image->color = color;
  image->sprite = std::move(sprite);
  return go;
}

// Fills its parent, so the parent's size limits the text. The font limits are prepared here but
// bestFit is left to OneLine and FitBlock: a 76 unit font may then shrink to 38 and no further.
eng::Text* Label(eng::Engine& engine, eng::Transform* parent, std::string name, std::string text,
                 float fontSize, glm::vec4 color, eng::TextAnchor alignment) {
  eng::GameObject* go = eng::CreateUiObject(engine, std::move(name), parent);
  Stretch(RectOf(go));
  auto* label = go->AddComponent<eng::Text>();
  label->text = std::move(text);
  label->fontSize = fontSize;
  label->maxFontSize = fontSize;
  label->minFontSize = fontSize * 0.5f;
  label->color = color;
  label->alignment = alignment;
  return label;
}

// With wrapping off, a text that is too wide can only shrink, down to the minimum that Label set.
void OneLine(eng::Text* text) {
  text->bold = true;
  text->wrap = false;
  text->bestFit = true;
}

// Unlike OneLine this lets the text break into lines before it shrinks, and it leaves the weight
// as it is.
void FitBlock(eng::Text* text) {
  text->wrap = true;
  text->bestFit = true;
}

eng::Text* OneLineLabel(eng::Engine& engine, eng::Transform* parent, std::string name,
                        std::string text, float fontSize, glm::vec4 color,
                        eng::TextAnchor alignment) {
  eng::Text* label =
      Label(engine, parent, std::move(name), std::move(text), fontSize, color, alignment);
  OneLine(label);
  return label;
}

// Panel first centres the icon, then Place moves it to the anchor, which is also its pivot: {0,
// 0.5} with pos {20, 0} puts the icon's left edge 20 units in from the parent's left edge.
eng::Image* Icon(eng::Engine& engine, eng::Transform* parent, std::string name, glm::vec4 color,
                 std::string sprite, glm::vec2 size, glm::vec2 anchor, glm::vec2 pos) {
  eng::GameObject* go = Panel(engine, parent, std::move(name), color, std::move(sprite), size);
  Place(RectOf(go), anchor, size, pos);
  auto* image = go->GetComponent<eng::Image>();
  image->raycastTarget = false;
  return image;
}

// Copies the leader's enabled flag to the graphic on this object, late in the frame so that
// changes made during Update are already in.
void DrawnWith::LateUpdate() {
  // The component lookup is repeated only when the engine's component version has changed; in
  // other frames the cached graphic serves. A graphic added or replaced later is picked up through
  // that change.
  if (ownVersion_ != engine().componentsVersion()) {
    ownVersion_ = engine().componentsVersion();
    own_ = gameObject()->GetComponent<eng::Graphic>();
  }
  eng::Graphic* own = own_.get();
  if (!own) return;
  // An unset leader counts as not drawn, so this object's graphic is switched off with it.
  const bool drawn = leader && leader->enabled();
  // SetEnabled is called on a change only, not once per frame.
  if (own->enabled() != drawn) own->SetEnabled(drawn);
}

// The background image is both what takes the presses and the button's target graphic. With an
// empty caption and withLabel off no label is made, so callers must not touch parts.label then.
ButtonParts MakeButton(eng::Engine& engine, eng::Transform* parent, std::string name,
                       std::string caption, glm::vec4 color, glm::vec2 size, std::string sprite,
                       float fontSize, bool withLabel) {
  ButtonParts parts;
  parts.object = Panel(engine, parent, std::move(name), color, std::move(sprite), size);
  parts.image = parts.object->GetComponent<eng::Image>();
  parts.button = parts.object->AddComponent<eng::Button>();
  parts.button->targetGraphic = parts.image;
  // withLabel with an empty caption still makes the label, for callers that fill in the text
  // later.
  if (withLabel || !caption.empty()) {
    // Long captions (translated texts, big prices) shrink instead of spilling out.
    parts.label = OneLineLabel(engine, &parts.object->transform(), "label", std::move(caption),
                               fontSize, palette::kTextLight);
  }
  return parts;
}

ButtonParts MakeIconCaptionButton(eng::Engine& engine, eng::Transform* parent, std::string name,
                                  std::string caption, glm::vec4 color, glm::vec2 size,
                                  std::string iconSprite, glm::vec4 iconColor, float fontSize) {
  ButtonParts b = MakeButton(engine, parent, std::move(name), std::move(caption), color, size,
                             "pill", fontSize);
  // The icon takes 0.6 of the height and leaves 0.2 above, below and to its left. At height 100 it
  // is 60 wide and spans 20 to 80 from the left edge.
  const float iconSize = size.y * 0.6f;
  const float margin = size.y * 0.2f;
  Icon(engine, &b.object->transform(), "icon", iconColor, std::move(iconSprite),
       {iconSize, iconSize}, {0, 0.5f}, {margin, 0});
  // The caption starts half a margin after the icon: at height 100 that is 30 + 60 = 90 from the
  // left, and it ends 20 before the right edge. The label must exist at this point.
  Stretch(RectOf(b.label->gameObject()), eng::Padding{margin * 1.5f + iconSize, margin, 0, 0});
  return b;
}

ButtonParts MakeIconButton(eng::Engine& engine, eng::Transform* parent, std::string name,
                           std::string sprite, glm::vec4 color, float diameter) {
  // No label is made, so the font size passed here has no effect. The icon below gets half the
  // diameter, 60 units in a 120 unit button.
  ButtonParts parts = MakeButton(engine, parent, std::move(name), "", color, {diameter, diameter},
                                 "circle", font::kLarge, false);
  eng::GameObject* icon = Panel(engine, &parts.object->transform(), "icon", palette::kTextLight,
                                std::move(sprite), {diameter * 0.5f, diameter * 0.5f});
  // The icon is drawing only: presses go to the button underneath.
  icon->GetComponent<eng::Image>()->raycastTarget = false;
  return parts;
}

// The button's own image serves as the rim, and a face laid 10 units inside it leaves that much of
// rimColor showing all round. The face and coin let presses through to the rim, where the button
// is.
PriceButtonParts MakeCoinPriceButton(eng::Engine& engine, eng::Transform* parent, std::string name,
                                     std::string priceName, std::string coinName,
                                     glm::vec4 rimColor, glm::vec2 size) {
  PriceButtonParts parts;
  ButtonParts b =
      MakeButton(engine, parent, std::move(name), "", rimColor, size, "pill", font::kBody, false);
  parts.button = b.button;
  parts.rim = b.image;
  parts.face = Panel(engine, &b.object->transform(), "face", palette::kPriceFace, "pill", size);
  Stretch(RectOf(parts.face), 10.0f);
  parts.face->GetComponent<eng::Image>()->raycastTarget = false;
  // The face is 20 units lower than the button, 10 at each edge, so size.y has to be above 20. For
  // a height of 120 the face is 100 high, the coin 70 and the margin 18.
  const float coinSize = (size.y - 20.0f) * 0.7f;
  const float margin = (size.y - 20.0f) * 0.18f;
  parts.coin = Icon(engine, &parts.face->transform(), std::move(coinName), palette::kCoin, "coin",
                    {coinSize, coinSize}, {0, 0.5f}, {margin, 0});
  parts.price = OneLineLabel(engine, &parts.face->transform(), std::move(priceName), "0",
                             font::kBody, palette::kPriceOk);
  // One margin before the coin and one after it: at height 120 the price starts 2 * 18 + 70 = 106
  // units from the face's left edge.
  Stretch(RectOf(parts.price->gameObject()), eng::Padding{margin * 2 + coinSize, 16, 0, 0});
  return parts;
}

// The fixed height is given to the layout as both minimum and preferred, so a row in a stack
// neither collapses nor gets squeezed. The row is returned active; hiding the template is left to
// the caller.
eng::GameObject* MakeRowTemplate(eng::Engine& engine, eng::Transform* windowRoot, glm::vec2 size) {
  eng::GameObject* row =
      Panel(engine, windowRoot, "itemTemplate", palette::kPanelInset, "rounded:36", size);
  auto* element = row->AddComponent<eng::LayoutElement>();
  element->preferredHeight = size.y;
  element->minHeight = size.y;
  return row;
}

BarParts MakeBar(eng::Engine& engine, eng::Transform* parent, std::string name,
                 const BarStyle& style) {
  BarParts parts;
  parts.object = Panel(engine, parent, std::move(name), style.background, "pill", style.size);
  parts.background = parts.object->GetComponent<eng::Image>();
  // A bar is a readout: it must not swallow presses meant for the board behind it.
  parts.background->raycastTarget = false;
  if (style.withFill) {
    eng::GameObject* fill =
        Panel(engine, &parts.object->transform(), "fill", style.fillColor, "pill", style.size);
    // The inset leaves a 6 unit frame of the background visible even when the bar is full.
    Stretch(RectOf(fill), 6.0f);
    parts.fill = fill->GetComponent<eng::Image>();
    parts.fill->raycastTarget = false;
    // A filled image reveals part of the sprite instead of resizing the rect, so the inset and the
    // rounded ends are not distorted at low values.
    parts.fill->type = eng::Image::Type::Filled;
    parts.fill->fillMethod = eng::Image::FillMethod::Horizontal;
    parts.fill->fillOrigin = 0;
  }
  parts.label = OneLineLabel(engine, &parts.object->transform(), "label", "", style.fontSize,
                             style.textColor);

  // Both kinds are handled as a UIBar from here on, so the wiring below is the same for them.
  // Without withFill the progressBar gets no image from this function and the bar works through
  // its label.
  UIBar* bar = style.animated ? static_cast<UIBar*>(parts.object->AddComponent<UIBarAnim>())
                              : parts.object->AddComponent<UIBar>();
  bar->progressBar = parts.fill;
  bar->label = parts.label;
  bar->maxValue = 1.0f;
  bar->prefix = style.prefix;
  bar->suffix = style.suffix;
  bar->showMaxValue = style.showMaxValue;
  parts.bar = bar;
  return parts;
}

namespace {
// The opening and closing of a window as drawn: alpha on the dim and the panel, and beside the
// container the plain shape that shrinks away when it closes.
WindowTransition* AddWindowTransition(eng::Engine& engine, const WindowParts& parts,
                                      eng::GameObject* dim, const WindowStyle& style) {
  // Stands beside the container under the window's root, so it can still be seen once the
  // container is switched off. It is created after the container and therefore drawn over it.
  eng::GameObject* ghost = eng::CreateUiObject(engine, "closing", &parts.root->transform());
  Stretch(RectOf(ghost));
  // The closing shape is only a picture: presses must already reach the game while it plays.
  auto* ghostGroup = ghost->AddComponent<eng::CanvasGroup>();
  ghostGroup->interactable = false;
  ghostGroup->blocksRaycasts = false;
  eng::GameObject* ghostDim = Panel(engine, &ghost->transform(), "closingDim", palette::kDim, "");
  // The same band is left free as under the live dim, so the header does not darken when one takes
  // over from the other.
  Stretch(RectOf(ghostDim), eng::Padding{0, 0, kHeaderBand, 0});
  eng::GameObject* ghostPanel = Panel(engine, &ghost->transform(), "closingPanel",
                                      palette::kPanel, "rounded:48", style.panelSize);
  eng::GameObject* ghostBand = Panel(engine, &ghostPanel->transform(), "closingBand",
                                     palette::kPanelHeader, "rounded:48", {0, style.titleBand});
  TopStrip(RectOf(ghostBand), style.titleBand);
  for (eng::GameObject* go : {ghostDim, ghostPanel, ghostBand})
    go->GetComponent<eng::Image>()->raycastTarget = false;
  ghost->SetActive(false);

  auto* transition = parts.root->AddComponent<WindowTransition>();
  transition->container = parts.container;
  // The dim and the panel get a group each, so their alpha can be driven separately; a group also
  // fades everything below its object.
  transition->dim = dim->AddComponent<eng::CanvasGroup>();
  transition->panel = parts.panel->AddComponent<eng::CanvasGroup>();
  transition->ghost = ghost;
  transition->ghostGroup = ghostGroup;
  transition->ghostPanel = RectOf(ghostPanel);
  transition->ghostDim = RectOf(ghostDim);
  return transition;
}
}  // namespace

// The root stays active and carries the transition, while opening and closing switch the container
// below it. The container holds the dim and the panel, and the panel holds the title band, the
// optional close button and the body, which callers fill through parts.body.
WindowParts MakeWindowSkeleton(eng::Engine& engine, eng::Transform* uiRoot, std::string name,
                               std::string title, const WindowStyle& style) {
  WindowParts parts;
  parts.root = eng::CreateUiObject(engine, std::move(name), uiRoot);
  Stretch(RectOf(parts.root));

  // The container takes every press (the window is modal); the dim it shows stops below the
  // header's band, so the counters shown over a shop stay as legible as in play; while the header
  // is hidden it covers the band too (HeaderBandCover).
  parts.container = Panel(engine, &parts.root->transform(), "container", glm::vec4(0.0f), "");
  Stretch(RectOf(parts.container));
  eng::GameObject* dim = Panel(engine, &parts.container->transform(), "dim", palette::kDim, "");
  Stretch(RectOf(dim), eng::Padding{0, 0, kHeaderBand, 0});
  dim->GetComponent<eng::Image>()->raycastTarget = false;

  parts.panel = Panel(engine, &parts.container->transform(), "panel", palette::kPanel, "rounded:48",
                      style.panelSize);
  RectOf(parts.panel)->anchoredPosition = style.panelOffset;
  // The close button stands 20 units out of the panel's right edge and top (the left edge keeps
  // as much free, so the panel stays centred).
  auto* fit = parts.panel->AddComponent<FitToCanvas>();
  fit->width = style.panelSize.x + 40.0f;
  fit->offset = style.panelOffset;
  fit->top = kHeaderCounters;

  eng::GameObject* band = Panel(engine, &parts.panel->transform(), "titleBand",
                                palette::kPanelHeader, "rounded:48", {0, style.titleBand});
  // TopStrip replaces the centred layout from Panel and stretches the band, which is why its width
  // was given as 0.
  TopStrip(RectOf(band), style.titleBand);
  parts.title = OneLineLabel(engine, &band->transform(), "title", std::move(title), font::kTitle,
                             palette::kTextLight);
  // The close button reaches 100 units into the panel (40 to its middle plus half of 120), so 140
  // keeps the title 40 clear of it. The same inset on the left keeps the title centred.
  Stretch(RectOf(parts.title->gameObject()), eng::Padding{140, 140, 0, 0});

  if (style.closeButton) {
    ButtonParts close = MakeIconButton(engine, &parts.panel->transform(), "btnClose", "close",
                                       palette::kClose, 120.0f);
    // The middle lies 40 inside the corner and the button is 60 in radius, which gives the 20
    // units that stick out.
    Place(RectOf(close.object), {1, 1}, {0.5f, 0.5f}, {120, 120}, {-40, -40});
    parts.btnClose = close.button;
    // A panel that fits its body has a layout group, which would otherwise stack the button as a
    // row.
    if (style.fitToBody) close.object->AddComponent<eng::LayoutElement>()->ignoreLayout = true;
  }

  eng::GameObject* body = Group(engine, &parts.panel->transform(), "body");
  parts.body = RectOf(body);
  // The body begins 20 units below the title band: a band of 130 gives a top inset of 150.
  const eng::Padding bodyInsets{30, 30, style.titleBand + 20, 30};
  Stretch(parts.body, bodyInsets);
  if (style.fitToBody) {
    // The band and the close button keep their own anchors; only the body is stacked, and the
    // panel fits it with the same insets as a fixed panel would have.
    band->AddComponent<eng::LayoutElement>()->ignoreLayout = true;
    // Heights travel upwards: the body's stack reports what its rows need, this group adds the
    // insets, and the fitter sets the panel's height from the sum. The height in style.panelSize
    // is then only a starting value.
    auto* frame = parts.panel->AddComponent<eng::VerticalLayoutGroup>();
    frame->padding = bodyInsets;
    frame->childControlHeight = true;
    parts.panel->AddComponent<eng::ContentSizeFitter>()->verticalFit =
        eng::ContentSizeFitter::FitMode::PreferredSize;
    auto* stack = body->AddComponent<eng::VerticalLayoutGroup>();
    stack->spacing = style.bodySpacing;
    stack->childAlignment = eng::TextAnchor::UpperCenter;
    // Rows keep the widths they were made with and are centred, rather than being stretched to the
    // body.
    stack->childControlWidth = false;
    stack->childForceExpandWidth = false;
  }

  if (!style.startShown) parts.container->SetActive(false);
  // Has to come after the container and the panel exist, since it reads both from parts.
  parts.transition = AddWindowTransition(engine, parts, dim, style);
  return parts;
}

// Rows go into parts.content, which the viewport clips and the scroll component moves, vertically
// only.
ScrollParts MakeScrollView(eng::Engine& engine, eng::Transform* parent, std::string name,
                           float spacing, eng::Padding padding) {
  ScrollParts parts;
  parts.object = eng::CreateUiObject(engine, std::move(name), parent);
  Stretch(RectOf(parts.object));
  parts.scroll = parts.object->AddComponent<eng::ScrollRect>();
  parts.scroll->vertical = true;
  parts.scroll->horizontal = false;

  eng::GameObject* viewport = eng::CreateUiObject(engine, "viewport", &parts.object->transform());
  parts.viewport = RectOf(viewport);
  Stretch(parts.viewport);
  viewport->AddComponent<eng::RectMask2D>();
  // A clear image so that a drag that starts between rows still grabs the list.
  auto* catcher = viewport->AddComponent<eng::Image>();
  // Alpha 0 hides the image but it still counts as a press target, so raycastTarget must stay on
  // here.
  catcher->color = {1, 1, 1, 0};

  eng::GameObject* content = eng::CreateUiObject(engine, "content", &viewport->transform());
  parts.content = RectOf(content);
  // Hung from the viewport's top edge with the pivot on top, so the list grows downwards and its
  // first row stays in place as rows are added.
  parts.content->SetAnchors({0, 1}, {1, 1});
  parts.content->pivot = {0.5f, 1.0f};
  // The 0 width means as wide as the viewport; the height is replaced by the fitter. Three rows of
  // 200 with spacing 20 and padding of 10 above and below come to 660.
  parts.content->sizeDelta = {0, 0};
  parts.content->anchoredPosition = {0, 0};
  parts.layout = content->AddComponent<eng::VerticalLayoutGroup>();
  parts.layout->spacing = spacing;
  parts.layout->padding = padding;
  parts.layout->childAlignment = eng::TextAnchor::UpperCenter;
  auto* fitter = content->AddComponent<eng::ContentSizeFitter>();
  fitter->verticalFit = eng::ContentSizeFitter::FitMode::PreferredSize;

  parts.scroll->viewport = parts.viewport;
  parts.scroll->content = parts.content;
  return parts;
}

}  // namespace game::scene::ui
