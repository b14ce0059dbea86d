// Hit testing, clicks through the Input system, the automation helpers and the draw list.
#include <vector>

#include "ui_fixture.h"

namespace ui_system_test {

using eng::Button;
using eng::Graphic;
using eng::Image;

// Boxes are given as left, bottom, width and height, measured from the bottom-left corner of their
// parent; a null parent means the fixture's canvas. Canvas units equal pixels here, so the numbers
// can be compared directly with pointer positions.
class UiSystemTest : public uitest::UiFixture {};

// ---------------------------------------------------------------- hit order

TEST_F(UiSystemTest, LaterSiblingsAndChildrenAreOnTop) {
  // The draw order is a walk of the hierarchy, parent before children and siblings in order, and a
  // raycast returns the last graphic drawn under the point.
  Image* back = ImageBox("back", nullptr, 0, 0, 500, 500);
  Image* front = ImageBox("front", nullptr, 100, 100, 200, 200);
  Image* child = ImageBox("child", back->transform(), 0, 0, 50, 50);
  EXPECT_EQ(ui().Raycast({150, 150}), front);
  EXPECT_EQ(ui().Raycast({10, 10}), child);
  EXPECT_EQ(ui().Raycast({400, 400}), back);
  EXPECT_EQ(ui().Raycast({600, 600}), nullptr);
  EXPECT_EQ(ui().Raycast({500, 500}), back);  // edges count

  front->transform()->SetSiblingIndex(0);  // now drawn first, under `back`
  EXPECT_EQ(ui().Raycast({150, 150}), back);
}

TEST_F(UiSystemTest, GraphicsThatDoNotTakeRaysAreSkipped) {
  Image* back = ImageBox("back", nullptr, 0, 0, 500, 500);
  Image* off = ImageBox("off", nullptr, 0, 0, 500, 500);
  // Everything from here on covers `back` and comes later in the order, so each would win the
  // raycast if its own reason for being skipped failed.
  off->raycastTarget = false;
  auto* label = Box("label", nullptr, 0, 0, 500, 500)->AddComponent<eng::Text>();
  (void)label;  // texts take no rays by default
  Image* disabled = ImageBox("disabled", nullptr, 0, 0, 500, 500);
  disabled->SetEnabled(false);
  Image* hidden = ImageBox("hidden", nullptr, 0, 0, 500, 500);
  hidden->gameObject()->SetActive(false);
  EXPECT_EQ(ui().Raycast({250, 250}), back);
}

TEST_F(UiSystemTest, HigherSortingOrderWinsThenTheLaterCanvas) {
  Image* base = ImageBox("base", nullptr, 0, 0, 1080, 1920);
  eng::GameObject* popupCanvas = eng::CreateUiObject(engine, "Popups");
  auto* popups = popupCanvas->AddComponent<eng::Canvas>();
  Image* popup = ImageBox("popup", &popupCanvas->transform(), 0, 0, 100, 100);
  EXPECT_EQ(ui().Raycast({50, 50}), popup);  // same order: the later canvas is on top

  // The popup canvas drops below the base canvas, which is still at 0. Lowering that one to -2
  // then puts the popup on top again, so only the relative order counts, and negative values work.
  popups->sortingOrder = -1;
  EXPECT_EQ(ui().Raycast({50, 50}), base);
  canvas->sortingOrder = -2;
  EXPECT_EQ(ui().Raycast({50, 50}), popup);
  popups->SetEnabled(false);
  EXPECT_EQ(ui().Raycast({50, 50}), base);
  canvasObject->SetActive(false);
  // Both canvases are out now, one by its component and the other by its object, so nothing is
  // left to hit.
  EXPECT_EQ(ui().Raycast({50, 50}), nullptr);

  // Turning a canvas off and on again does not move it above canvases created after it.
  canvasObject->SetActive(true);
  popups->SetEnabled(true);
  canvas->sortingOrder = popups->sortingOrder = 0;
  EXPECT_EQ(ui().Raycast({50, 50}), popup);
  canvas->SetEnabled(false);
  canvas->SetEnabled(true);
  EXPECT_EQ(ui().Raycast({50, 50}), popup);
  // With equal orders the list follows creation, although the base canvas was the last one to be
  // enabled.
  EXPECT_EQ(ui().ActiveCanvases(), (std::vector<eng::Canvas*>{canvas, popups}));
}

TEST_F(UiSystemTest, DestroyedCanvasesAndButtonsLeaveNothingBehind) {
  eng::GameObject* popupCanvas = eng::CreateUiObject(engine, "Popups");
  popupCanvas->AddComponent<eng::Canvas>();
  Button* b = ButtonBox("btn", &popupCanvas->transform(), 0, 0, 100, 100);
  auto clicks = uitest::CountClicks(b);
  Down({50, 50});
  // Destroy waits for the end of the frame, so the button disappears in Step() and the release
  // below finds a press whose button is gone. It must neither click nor touch the dead button.
  engine.Destroy(popupCanvas);  // gone at the end of this frame, while the press is held
  Step();
  Up({50, 50});
  EXPECT_EQ(*clicks, 0);
  // The canvas that remains is the fixture's own, and it has no graphics to draw.
  EXPECT_TRUE(ui().ActiveCanvases().size() == 1u);
  EXPECT_TRUE(ui().BuildDrawList().empty());

  Button* c = ButtonBox("c", nullptr, 0, 0, 100, 100);
  Down({50, 50});
  // The same with immediate destruction: no frame runs between the button's end and the release,
  // so no per-frame cleanup can help.
  engine.DestroyImmediate(c->gameObject());
  Up({50, 50});
  EXPECT_FALSE(ui().IsPointerOverUI({50, 50}));
}

TEST_F(UiSystemTest, AButtonAddedBeforeItsImageStillTintsIt) {
  eng::GameObject* go = Box("late", nullptr, 0, 0, 100, 100);
  // There is no graphic on the object yet for the button to take as its target. It has to pick up
  // the image later, by the end of the next frame at the latest.
  Button* b = go->AddComponent<Button>();
  Image* img = go->AddComponent<Image>();
  b->interactable = false;
  Step();
  EXPECT_EQ(b->targetGraphic.get(), img);
  EXPECT_EQ(img->tint(), b->disabledColor);
}

TEST_F(UiSystemTest, WithoutFramesToDrawTintsAreWorkedOutWhenADrawListIsBuilt) {
  // With drawing off, the frame step alone need not bring tints up to date, so BuildDrawList has
  // to do it before it reads the colours.
  engine.app.drawsFrames = false;
  Button* b = ButtonBox("b", nullptr, 0, 0, 100, 100);
  Image* img = b->GetComponent<Image>();
  b->interactable = false;
  Step();
  const std::vector<eng::UiDrawItem> items = ui().BuildDrawList();
  ASSERT_EQ(items.size(), 1u);
  // The tint multiplies the image's own colour instead of replacing it.
  EXPECT_EQ(items[0].color, img->color * b->disabledColor);
}

TEST_F(UiSystemTest, MasksClipHitsOnTheirChildren) {
  Image* behind = ImageBox("behind", nullptr, 0, 0, 1080, 1920);
  eng::GameObject* viewport = Box("viewport", nullptr, 100, 100, 200, 200);
  viewport->AddComponent<eng::RectMask2D>();
  // On screen this image covers 0..600 in both directions, while the viewport shows only 100..300
  // of it.
  Image* big = ImageBox("big", &viewport->transform(), -100, -100, 600, 600);
  EXPECT_EQ(ui().Raycast({150, 150}), big);
  EXPECT_EQ(ui().Raycast({350, 350}), behind);  // outside the viewport: the content is cut off

  // Masks nest: the inner one can only narrow the outer one.
  eng::GameObject* innerMask = Box("innerMask", &viewport->transform(), 50, 50, 400, 400);
  innerMask->AddComponent<eng::RectMask2D>();
  Image* deep = ImageBox("deep", &innerMask->transform(), -50, -50, 600, 600);
  // The three points tell the masks apart: 160 is inside both, 120 is inside the viewport only,
  // and 320 is inside the inner mask only, where the outer one must still cut it off.
  EXPECT_EQ(ui().Raycast({160, 160}), deep);
  EXPECT_EQ(ui().Raycast({120, 120}), big);
  EXPECT_EQ(ui().Raycast({320, 320}), behind);

  viewport->GetComponent<eng::RectMask2D>()->SetEnabled(false);
  // Without the outer mask the inner one applies alone, and 320 lies within its 150..550.
  EXPECT_EQ(ui().Raycast({320, 320}), deep);
}

TEST_F(UiSystemTest, GroupsThatDoNotBlockRaysLetThemThrough) {
  Image* back = ImageBox("back", nullptr, 0, 0, 500, 500);
  eng::GameObject* overlay = Box("overlay", nullptr, 0, 0, 500, 500);
  Image* veil = overlay->AddComponent<Image>();
  Image* badge = ImageBox("badge", &overlay->transform(), 0, 0, 100, 100);
  // The group sits on the overlay itself, so it governs the overlay's own image as well as the
  // badge below it.
  auto* group = overlay->AddComponent<eng::CanvasGroup>();
  EXPECT_EQ(ui().Raycast({50, 50}), badge);

  group->blocksRaycasts = false;
  EXPECT_EQ(ui().Raycast({50, 50}), back);
  EXPECT_EQ(ui().Raycast({300, 300}), back);

  // A child group that ignores its parents blocks again.
  auto* own = badge->gameObject()->AddComponent<eng::CanvasGroup>();
  own->ignoreParentGroups = true;
  // Only the badge leaves the parent's rule. The veil around it still lets rays through, as the
  // next check shows.
  EXPECT_EQ(ui().Raycast({50, 50}), badge);
  EXPECT_EQ(ui().Raycast({300, 300}), back);
  (void)veil;
}

// ---------------------------------------------------------------- presses and clicks

TEST_F(UiSystemTest, AnyRaycastGraphicTakesThePressEvenWithoutAButton) {
  ImageBox("panel", nullptr, 0, 0, 500, 500);
  // The return value tells the caller whether the UI took the press. A plain image is enough for
  // that, so a panel shields whatever lies behind it.
  EXPECT_TRUE(ui().PointerDown(3, {100, 100}));
  ui().PointerUp(3, {100, 100});
  EXPECT_FALSE(ui().PointerDown(3, {700, 700}));
  EXPECT_TRUE(ui().IsPointerOverUI({100, 100}));
  EXPECT_FALSE(ui().IsPointerOverUI({700, 700}));
}

TEST_F(UiSystemTest, ClickNeedsPressAndReleaseOnTheSameButton) {
  Button* a = ButtonBox("a", nullptr, 0, 0, 200, 200);
  Button* b = ButtonBox("b", nullptr, 300, 0, 200, 200);
  auto clicksA = uitest::CountClicks(a);
  auto clicksB = uitest::CountClicks(b);

  Tap({100, 100});
  EXPECT_EQ(*clicksA, 1);

  Down({100, 100});  // press a, release over b
  Up({400, 100});
  Down({400, 100});  // press b, release over nothing
  Up({800, 800});
  EXPECT_EQ(*clicksA, 1);
  EXPECT_EQ(*clicksB, 0);

  // Where the pointer is at the release decides, not the path it took. No scroll view lies above
  // the button that could turn the movement into a drag.
  Down({100, 100});  // wander off and come back: still a click
  Move({800, 800});
  Move({150, 150});
  Up({150, 150});
  EXPECT_EQ(*clicksA, 2);
}

TEST_F(UiSystemTest, PressesOnAChildGraphicGoToTheNearestButtonAbove) {
  Button* outer = ButtonBox("outer", nullptr, 0, 0, 400, 400);
  eng::GameObject* holder = Box("holder", outer->transform(), 0, 0, 400, 400);
  // The holder has no graphic of its own, so `inner` can be reached only through the icon.
  Button* inner = holder->AddComponent<Button>();
  Image* icon = ImageBox("icon", &holder->transform(), 50, 50, 100, 100);
  icon->raycastTarget = true;
  auto outerClicks = uitest::CountClicks(outer);
  auto innerClicks = uitest::CountClicks(inner);
  Tap({100, 100});  // the icon is hit; its nearest button is `inner`
  EXPECT_EQ(*innerClicks, 1);
  EXPECT_EQ(*outerClicks, 0);
  Tap({300, 300});  // only outer's own image is under the point
  EXPECT_EQ(*outerClicks, 1);

  // A disabled Button component does not catch presses; the one above does.
  inner->SetEnabled(false);
  Tap({100, 100});
  EXPECT_EQ(*outerClicks, 2);
}

TEST_F(UiSystemTest, NonInteractableButtonsDoNotClick) {
  struct Case {
    const char* name;
    // Both hooks receive the button and the group of a fresh window, so a case can spoil the click
    // from either side, before the press or while it is held.
    std::function<void(Button*, eng::CanvasGroup*)> before;  // before the press
    std::function<void(Button*, eng::CanvasGroup*)> during;  // between press and release
  };
  const auto none = [](Button*, eng::CanvasGroup*) {};
  const Case cases[] = {
      {"button not interactable", [](Button* b, eng::CanvasGroup*) { b->interactable = false; },
       none},
      {"group not interactable", [](Button*, eng::CanvasGroup* g) { g->interactable = false; },
       none},
      {"button component disabled", [](Button* b, eng::CanvasGroup*) { b->SetEnabled(false); },
       none},
      {"made not interactable while held", none,
       [](Button* b, eng::CanvasGroup*) { b->interactable = false; }},
      {"group turned off while held", none,
       [](Button*, eng::CanvasGroup* g) { g->interactable = false; }},
      {"hidden and shown again while held", none,
       [](Button* b, eng::CanvasGroup*) {
         // By the time of the release the button looks normal again. The click must still be lost,
         // so hiding the button has to drop the press itself.
         b->gameObject()->SetActive(false);
         b->gameObject()->SetActive(true);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::GameObject* window = Box("window", nullptr, 0, 0, 500, 500);
    auto* group = window->AddComponent<eng::CanvasGroup>();
    Button* b = ButtonBox("btn", &window->transform(), 0, 0, 200, 200);
    auto clicks = uitest::CountClicks(b);
    c.before(b, group);
    Down({100, 100});
    c.during(b, group);
    Up({100, 100});
    EXPECT_EQ(*clicks, 0);
    // The press was still taken by the UI: nothing below it sees it.
    EXPECT_TRUE(ui().IsPointerOverUI({100, 100}));
    // Removing the window at once keeps this case's button from lying under the next one's at the
    // same place.
    engine.DestroyImmediate(window);
  }
}

TEST_F(UiSystemTest, ListenersMayRemoveListenersOrCloseTheWindowDuringAClick) {
  eng::GameObject* window = Box("window", nullptr, 0, 0, 500, 500);
  Button* b = ButtonBox("btnClose", &window->transform(), 0, 0, 200, 200);
  std::vector<std::string> calls;
  // The first listener captures this by reference, because the id is known only once the second
  // listener has been added, and reads it when the click runs.
  eng::UiEvent::ListenerId second = 0;
  b->onClick.AddListener([&] {
    calls.push_back("close");
    window->SetActive(false);
    b->onClick.RemoveListener(second);
  });
  second = b->onClick.AddListener([&] { calls.push_back("second"); });
  b->onClick.AddListener([&] { calls.push_back("third"); });
  Tap({100, 100});
  // The click finishes the list it started with (the Signal rule); the removal counts from the
  // next click.
  EXPECT_EQ(calls, (std::vector<std::string>{"close", "second", "third"}));
  // "close" and "third" are left; the removal made during the click did take effect.
  EXPECT_EQ(b->onClick.Count(), 2u);
  EXPECT_FALSE(window->activeInHierarchy());
  EXPECT_FALSE(ui().IsPointerOverUI({100, 100}));

  // A listener may even destroy the button's window on the spot.
  eng::GameObject* other = Box("other", nullptr, 0, 0, 500, 500);
  Button* c = ButtonBox("btn", &other->transform(), 0, 0, 200, 200);
  int after = 0;
  // This destroys the button whose event is being raised. The listeners still to come must
  // therefore not be read from the button after this one returns.
  c->onClick.AddListener([&] { engine.DestroyImmediate(other); });
  c->onClick.AddListener([&] { ++after; });
  Tap({100, 100});
  EXPECT_EQ(after, 1);  // listeners of that click still run
  EXPECT_EQ(engine.Find("other"), nullptr);
}

TEST_F(UiSystemTest, EachPointerIsTrackedOnItsOwn) {
  Button* a = ButtonBox("a", nullptr, 0, 0, 200, 200);
  Button* b = ButtonBox("b", nullptr, 300, 0, 200, 200);
  auto clicksA = uitest::CountClicks(a);
  auto clicksB = uitest::CountClicks(b);
  // Straight to the interceptor: the Input system itself follows one pointer at a time.
  ASSERT_TRUE(ui().PointerDown(1, {100, 100}));
  ASSERT_TRUE(ui().PointerDown(2, {400, 100}));
  // The releases come in the opposite order to the presses, so keeping only the latest press would
  // lose a click.
  ui().PointerUp(2, {400, 100});
  ui().PointerUp(1, {100, 100});
  EXPECT_EQ(*clicksA, 1);
  EXPECT_EQ(*clicksB, 1);

  // A second press with the same id before its release replaces the first without a click.
  ui().PointerDown(1, {100, 100});
  ui().PointerDown(1, {400, 100});
  ui().PointerUp(1, {400, 100});
  EXPECT_EQ(*clicksA, 1);
  EXPECT_EQ(*clicksB, 2);
  // The replaced press must also clear the pressed state of `a`, since no release will ever come
  // for it.
  EXPECT_FALSE(a->IsPressed());
}

// ---------------------------------------------------------------- automation helpers

TEST_F(UiSystemTest, ButtonCenterAndFindButtonForTheAutomationDriver) {
  eng::GameObject* shop = Box("Shop", nullptr, 0, 0, 1080, 1000);
  Button* buy = ButtonBox("btnBuy", &shop->transform(), 100, 200, 300, 100);
  ASSERT_TRUE(ui().ButtonCenter(buy).has_value());
  // The centre is 100 + 300 / 2 and 200 + 100 / 2.
  EXPECT_EQ(*ui().ButtonCenter(buy), glm::vec2(250, 250));
  EXPECT_EQ(ui().FindButton("btnBuy"), buy);
  EXPECT_EQ(ui().FindButton("Shop/btnBuy"), buy);
  EXPECT_EQ(ui().FindButton("Canvas/Shop/btnBuy"), buy);
  // A path is matched by whole object names from the end, so the tail of "Shop" does not count.
  EXPECT_EQ(ui().FindButton("op/btnBuy"), nullptr);
  EXPECT_EQ(ui().FindButton("nothing"), nullptr);
  EXPECT_EQ(ui().ButtonAt(*ui().ButtonCenter(buy)), buy);

  // Half hidden by a mask: the centre of the part that shows.
  shop->AddComponent<eng::RectMask2D>();
  buy->GetComponent<eng::RectTransform>()->anchoredPosition = {100, 950};
  // The window is 1000 high, so of the button's 950..1050 only 950..1000 shows, with its middle at
  // 975.
  EXPECT_EQ(*ui().ButtonCenter(buy), glm::vec2(250, 975));
  buy->GetComponent<eng::RectTransform>()->anchoredPosition = {100, 1100};
  // At 1100 the button lies wholly above the mask. There is no point to tap, and the result is
  // empty instead of a hidden position.
  EXPECT_FALSE(ui().ButtonCenter(buy).has_value());

  buy->GetComponent<eng::RectTransform>()->anchoredPosition = {100, 200};
  ImageBox("cover", nullptr, 0, 0, 1080, 1920);  // a modal veil over everything
  EXPECT_TRUE(ui().ButtonCenter(buy).has_value());
  // ButtonCenter takes account of masks but not of graphics lying on top. A caller that needs to
  // know whether a tap would arrive has to ask ButtonAt for that point as well.
  EXPECT_EQ(ui().ButtonAt(*ui().ButtonCenter(buy)), nullptr);

  shop->SetActive(false);
  EXPECT_FALSE(ui().ButtonCenter(buy).has_value());
  // The search passes over buttons under an inactive parent, even when the name matches.
  EXPECT_EQ(ui().FindButton("btnBuy"), nullptr);
  EXPECT_FALSE(ui().ButtonCenter(nullptr).has_value());
}

// ---------------------------------------------------------------- draw list

TEST_F(UiSystemTest, DrawListIsBackToFrontWithGroupAlphaAndClips) {
  eng::GameObject* popupCanvas = eng::CreateUiObject(engine, "Popups");
  // This canvas is created before the other boxes, yet its order of 5 must put its image last in
  // the list.
  popupCanvas->AddComponent<eng::Canvas>()->sortingOrder = 5;
  Image* popup = ImageBox("popup", &popupCanvas->transform(), 0, 0, 10, 10);
  Image* back = ImageBox("back", nullptr, 0, 0, 500, 500);
  eng::GameObject* view = Box("view", &back->gameObject()->transform(), 10, 10, 100, 100);
  view->AddComponent<eng::RectMask2D>();
  view->AddComponent<eng::CanvasGroup>()->alpha = 0.5f;
  Image* row = ImageBox("row", &view->transform(), 0, 0, 100, 300);
  row->color = {1, 0, 0, 0.8f};
  auto* label = Box("label", &view->transform(), 0, 0, 50, 20)->AddComponent<eng::Text>();
  label->text = "x";

  const std::vector<eng::UiDrawItem> items = ui().BuildDrawList();
  // There are four items for five objects below the canvases: `view` carries only a mask and a
  // group, so it draws nothing itself but still shapes its children's items.
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].graphic, back);
  EXPECT_FALSE(items[0].clipped);
  EXPECT_EQ(items[1].graphic, row);
  EXPECT_TRUE(items[1].clipped);
  uitest::ExpectRect(items[1].clip, {10, 10, 100, 100});
  // The rectangle keeps its full height of 300. Cutting it down to the clip is left to whoever
  // draws the item.
  uitest::ExpectRect(items[1].rect, {10, 10, 100, 300});
  // The colour's alpha of 0.8 times the group's 0.5 gives 0.4.
  EXPECT_NEAR(items[1].color.a, 0.4f, 1e-6);
  EXPECT_EQ(items[2].graphic, label);
  EXPECT_EQ(items[3].graphic, popup);
  EXPECT_EQ(items[3].sortingOrder, 5);
  EXPECT_EQ(items[0].pixelsPerUnit, glm::vec2(1.0f));
}

}  // namespace
