// Images, texts, buttons' tints and listeners, and cloning of UI templates.
#include <cmath>
#include <limits>
#include <vector>

#include "ui_fixture.h"

namespace ui_widgets_test {

using eng::Button;
using eng::Image;
using eng::UiEvent;

// NAN is the case a plain clamp can let through, because every ordered comparison with it is
// false; here it has to read back as 0. The infinities go to the nearer end, and values already in
// range must come back unchanged, so the check is exact rather than within a tolerance.
TEST(ImageFill, FillAmountStaysWithinZeroAndOne) {
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    float in, out;
  } cases[] = {{0.3f, 0.3f}, {0, 0}, {1, 1}, {-0.5f, 0}, {1.7f, 1}, {NAN, 0}, {inf, 1}, {-inf, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    Image img;
    img.SetFillAmount(c.in);
    EXPECT_EQ(img.fillAmount(), c.out);
  }
}

TEST(GraphicDefaults, ImagesTakeRaysAndTextsDoNot) {
  EXPECT_TRUE(Image().raycastTarget);
  EXPECT_FALSE(eng::Text().raycastTarget);
  EXPECT_EQ(Image().fillAmount(), 1.0f);
}

// ---------------------------------------------------------------- UiEvent

TEST(UiEventTest, ListenersRunInOrderAndCanBeRemovedById) {
  UiEvent ev;
  std::vector<int> calls;
  // Only the first id is kept, as it is the only listener removed singly; the other two go with
  // RemoveAllListeners.
  const auto a = ev.AddListener([&] { calls.push_back(1); });
  ev.AddListener([&] { calls.push_back(2); });
  ev.AddListener([&] { calls.push_back(3); });
  ev.Invoke();
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(ev.RemoveListener(a));
  EXPECT_FALSE(ev.RemoveListener(a));
  // Id 0 matches no listener even while two are registered, so an id still at its initial 0 can be
  // passed without removing anything.
  EXPECT_FALSE(ev.RemoveListener(0));
  calls.clear();
  ev.Invoke();
  EXPECT_EQ(calls, (std::vector<int>{2, 3}));
  ev.RemoveAllListeners();
  EXPECT_EQ(ev.Count(), 0u);
}

TEST(UiEventTest, ChangesDuringAnInvokeAreSafe) {
  UiEvent ev;
  std::vector<std::string> calls;
  UiEvent::ListenerId self = 0, later = 0;
  // The lambdas must capture the ids by reference: AddListener returns the id only after the
  // closure is built, so a copy would hold 0 and remove nothing.
  self = ev.AddListener([&] {
    calls.push_back("self");
    ev.RemoveListener(self);  // removing the running listener
    // The listener uses its captures again after removing itself, so the event has to keep the
    // running closure alive until it returns.
    ev.AddListener([&] { calls.push_back("added"); });
  });
  ev.AddListener([&] {
    calls.push_back("remover");
    // On the first invoke "later" is removed while still waiting its turn, yet it runs. On the
    // second invoke the id is already gone and the call does nothing.
    ev.RemoveListener(later);
  });
  later = ev.AddListener([&] { calls.push_back("later"); });
  // Each invoke finishes the list it started with; changes count from the next one.
  ev.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"self", "remover", "later"}));
  calls.clear();
  ev.Invoke();
  // "self" and "later" left during the first invoke and "added" joined at the end of the list,
  // which leaves the remover first.
  EXPECT_EQ(calls, (std::vector<std::string>{"remover", "added"}));

  calls.clear();
  UiEvent wipe;
  wipe.AddListener([&] {
    calls.push_back("first");
    // The same rule for clearing the whole list: "second" is still called in this invoke, and the
    // next one finds nothing to call.
    wipe.RemoveAllListeners();
  });
  wipe.AddListener([&] { calls.push_back("second"); });
  wipe.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
  calls.clear();
  wipe.Invoke();
  EXPECT_TRUE(calls.empty());
}

TEST(UiEventTest, ACopyStartsWithoutListeners) {
  UiEvent ev;
  ev.AddListener([] {});
  // The cloning test below expects the same of a button's onClick.
  UiEvent copy(ev);
  EXPECT_EQ(copy.Count(), 0u);
  EXPECT_EQ(ev.Count(), 1u);
}

// ---------------------------------------------------------------- buttons

class ButtonTest : public uitest::UiFixture {};

TEST_F(ButtonTest, TintIsKeptApartFromTheColourGameCodeSets) {
  Button* b = ButtonBox("btn", nullptr, 100, 100, 200, 100);
  Image* img = b->GetComponent<Image>();
  ASSERT_EQ(b->targetGraphic.get(), img);  // found on its own object
  img->color = {1, 0, 0, 1};

  Down({150, 150});
  EXPECT_TRUE(b->IsPressed());
  EXPECT_EQ(img->DisplayColor(), img->color * b->pressedColor);
  // If the button tinted by overwriting color and putting the old value back on release, red would
  // return here and the blue would be lost.
  img->color = {0, 0, 1, 1};  // game code changes the colour mid-press
  Up({150, 150});
  EXPECT_FALSE(b->IsPressed());
  EXPECT_EQ(img->color, glm::vec4(0, 0, 1, 1));
  EXPECT_EQ(img->DisplayColor(), glm::vec4(0, 0, 1, 1));

  b->interactable = false;
  // A frame runs between changing interactable and reading the colour, so the tint may follow on
  // the button's update rather than at once.
  Step();
  EXPECT_EQ(img->DisplayColor(), glm::vec4(0, 0, 1, 1) * b->disabledColor);
  EXPECT_EQ(img->color, glm::vec4(0, 0, 1, 1));
  b->interactable = true;
  Step();
  EXPECT_EQ(img->DisplayColor(), glm::vec4(0, 0, 1, 1));
}

TEST_F(ButtonTest, RetargetingReleasesTheOldGraphicsTint) {
  Button* b = ButtonBox("btn", nullptr, 0, 0, 100, 100);
  Image* first = b->GetComponent<Image>();
  Image* second = ImageBox("other", b->transform(), 0, 0, 10, 10);
  b->interactable = false;
  Step();
  EXPECT_EQ(first->tint(), b->disabledColor);
  b->targetGraphic = second;
  Step();
  // White is the factor that leaves a colour as it is. Without this release the old image would
  // stay in the disabled tint, as the button no longer points at it.
  EXPECT_EQ(first->tint(), glm::vec4(1.0f));
  EXPECT_EQ(second->tint(), b->disabledColor);
}

TEST_F(ButtonTest, InteractableNeedsEveryGroupAboveAndAnActiveEnabledButton) {
  eng::GameObject* window = Box("window", nullptr, 0, 0, 500, 500);
  eng::GameObject* panel = Box("panel", &window->transform(), 0, 0, 500, 500);
  Button* b = ButtonBox("btn", &panel->transform(), 0, 0, 100, 100);
  auto* outer = window->AddComponent<eng::CanvasGroup>();
  auto* inner = panel->AddComponent<eng::CanvasGroup>();
  EXPECT_TRUE(b->IsInteractable());

  outer->interactable = false;
  EXPECT_FALSE(b->IsInteractable());
  inner->ignoreParentGroups = true;  // the inner group shields it from the outer one
  EXPECT_TRUE(b->IsInteractable());
  // Takes the shield away again while outer still refuses, so the next check depends only on outer
  // being disabled.
  inner->ignoreParentGroups = false;
  outer->SetEnabled(false);  // a disabled group has no say
  EXPECT_TRUE(b->IsInteractable());

  b->SetEnabled(false);
  EXPECT_FALSE(b->IsInteractable());
  b->SetEnabled(true);
  // The button's own flags are all on again here; only an inactive object two levels up makes it
  // refuse.
  window->SetActive(false);
  EXPECT_FALSE(b->IsInteractable());
}

TEST_F(ButtonTest, EffectiveAlphaMultipliesUpToAnIgnoringGroup) {
  eng::GameObject* a = Box("a", nullptr, 0, 0, 10, 10);
  eng::GameObject* b = Box("b", &a->transform(), 0, 0, 10, 10);
  eng::GameObject* c = Box("c", &b->transform(), 0, 0, 10, 10);
  a->AddComponent<eng::CanvasGroup>()->alpha = 0.5f;
  b->AddComponent<eng::CanvasGroup>()->alpha = 0.5f;
  // The object asked about has no group of its own; the result is the product of those above it,
  // 0.5 * 0.5 = 0.25.
  EXPECT_FLOAT_EQ(eng::CanvasGroup::EffectiveAlpha(c), 0.25f);
  // The ignoring group still counts itself and only cuts off what is above it: b's 0.5 stays and
  // a's 0.5 drops out.
  b->GetComponent<eng::CanvasGroup>()->ignoreParentGroups = true;
  EXPECT_FLOAT_EQ(eng::CanvasGroup::EffectiveAlpha(c), 0.5f);
  // With a still cut off, an unclamped alpha would give 3 here instead of 1.
  b->GetComponent<eng::CanvasGroup>()->alpha = 3.0f;  // clamped
  EXPECT_FLOAT_EQ(eng::CanvasGroup::EffectiveAlpha(c), 1.0f);
}

// ---------------------------------------------------------------- cloning

TEST_F(ButtonTest, CloningARowTemplateRemapsItsInnerReferences) {
  eng::GameObject* list = Box("list", nullptr, 0, 0, 600, 600);
  eng::GameObject* row = Box("row", nullptr, 0, 0, 600, 100);
  Image* background = row->AddComponent<Image>();
  background->color = {0.1f, 0.2f, 0.3f, 1};
  Image* icon = ImageBox("icon", &row->transform(), 10, 10, 80, 80);
  icon->sprite = "rocket_3";
  eng::GameObject* btnObj = Box("btnBuy", &row->transform(), 400, 10, 180, 80);
  btnObj->AddComponent<Image>();
  auto* btn = btnObj->AddComponent<Button>();
  // The target is deliberately the sibling icon and not the button's own Image: a clone that
  // merely looked up its own graphic again would fail the check below.
  btn->targetGraphic = icon;
  btn->onClick.AddListener([] {});
  eng::GameObject* inner = Box("inner", &row->transform(), 0, 0, 100, 100);
  auto* scroll = inner->AddComponent<eng::ScrollRect>();
  // One reference leads to another branch of the row and the next to the scroll's own object; both
  // must end up inside the clone.
  scroll->content = icon->GetComponent<eng::RectTransform>();
  scroll->viewport = inner->GetComponent<eng::RectTransform>();
  auto* fill = ImageBox("bar", &row->transform(), 0, 0, 10, 10);
  fill->type = Image::Type::Filled;
  // Differs from the default of 1, so the clone can only show 0.25 if the amount was copied.
  fill->SetFillAmount(0.25f);

  eng::GameObject* clone = engine.Instantiate(row, &list->transform());
  ASSERT_NE(clone, nullptr);
  auto* cIcon = clone->transform().Find("icon")->gameObject()->GetComponent<Image>();
  auto* cBtn = clone->transform().Find("btnBuy")->gameObject()->GetComponent<Button>();
  auto* cScroll = clone->transform().Find("inner")->gameObject()->GetComponent<eng::ScrollRect>();
  auto* cFill = clone->transform().Find("bar")->gameObject()->GetComponent<Image>();
  ASSERT_TRUE(cIcon && cBtn && cScroll && cFill);
  EXPECT_NE(cIcon, icon);
  // A pointer copied as it stands would still name the template's icon, and the clone's button
  // would tint the wrong row.
  EXPECT_EQ(cBtn->targetGraphic.get(), cIcon);
  EXPECT_EQ(cScroll->content.get(), cIcon->GetComponent<eng::RectTransform>());
  EXPECT_EQ(cScroll->viewport.get(), cScroll->GetComponent<eng::RectTransform>());
  EXPECT_EQ(cIcon->sprite, "rocket_3");
  EXPECT_EQ(clone->GetComponent<Image>()->color, background->color);
  EXPECT_EQ(cFill->fillAmount(), 0.25f);
  EXPECT_EQ(cBtn->onClick.Count(), 0u);  // listeners stay with the template
  auto* cRect = clone->transform().Find("btnBuy")->gameObject()->GetComponent<eng::RectTransform>();
  EXPECT_EQ(cRect->anchoredPosition, glm::vec2(400, 10));
  EXPECT_EQ(cRect->sizeDelta, glm::vec2(180, 80));

  // The clone is laid out under its new parent and clicks on its own.
  auto clicks = uitest::CountClicks(cBtn);
  auto templateClicks = uitest::CountClicks(btn);
  // With the template hidden, the clone must work without it, and the template's counter shows
  // that no click leaks back.
  row->SetActive(false);
  list->GetComponent<eng::RectTransform>()->anchoredPosition = {0, 1000};
  // The middle of the cloned button: x = 400 + 180 / 2 = 490, y = 1000 + 10 + 80 / 2 = 1050. It is
  // hit only if the clone follows the list's new position.
  Tap({490, 1050});
  EXPECT_EQ(*clicks, 1);
  EXPECT_EQ(*templateClicks, 0);
}

}  // namespace
