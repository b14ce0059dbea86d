// The window manager: window lookup by run-time type, the close button contract of the window
// base, the heads-up display switches and the no-more-slots warning.
#include "game/ui/ui_controller.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui_canvas.h"
#include "engine/ui_canvas_group.h"
#include "game/core/event_manager.h"
#include "game/scene/ui_factory.h"
#include "game/ui/in_game_ui.h"
#include "game/ui/no_more_rocket_slots_warning.h"
#include "game/ui/timer_hider.h"
#include "game/ui/ui_base_window.h"
#include "hud_world.h"

namespace game {
namespace ui_controller_test {

using test::Click;
using test::LogSince;

// Records what the window base does to a derived window: how often the close handler ran, and
// which manager was already set when Start ran.
class WindowA : public UIBaseWindow {
 public:
  // The manager's log messages end with this name, not with the name of the object, which the
  // tests choose freely.
  static constexpr const char* kName = "WindowA";
  int closeClicks = 0;
  UIController* managerAtStart = nullptr;

 protected:
  void Start() override { managerAtStart = m_uiController; }
  void OnClickClose() override { ++closeClicks; }
};

// Unrelated to WindowA, so a lookup for one must pass over the other. It adds no close handler of
// its own.
class WindowB : public UIBaseWindow {
 public:
  static constexpr const char* kName = "WindowB";
};

// Inherits the counters and handlers of WindowA but hides its kName, so one object can answer
// lookups for both types.
class WindowC : public WindowA {
 public:
  static constexpr const char* kName = "WindowC";
};

// No test adds this type to the hierarchy, which makes it a reliable miss for lookups.
class NeverBuilt : public UIBaseWindow {
 public:
  static constexpr const char* kName = "NeverBuilt";
};

// A UI root with windows laid out by the test, then the window manager's creation.
class WindowManagerTest : public ::testing::Test {
 protected:
  // Leaves the batch open on purpose. Windows are added while it is open and their creation hooks
  // wait until Finish ends it, so a test must call Finish before it uses the manager.
  WindowManagerTest() {
    eng::Log::SetStderr(false);
    engine.screen.SetSize(1080, 1920);
    engine.BeginBatch();
    engine.CreateObject("EventManager")->AddComponent<EventManager>();
    root = eng::CreateUiObject(engine, "UI");
    root->AddComponent<eng::Canvas>();
  }

  // A null parent means the UI root. The given name serves the window object only and plays no
  // part in lookup by type.
  template <class T>
  T* AddWindow(const std::string& name, eng::Transform* parent = nullptr) {
    scene::ui::WindowParts parts =
        scene::ui::MakeWindowSkeleton(engine, parent ? parent : &root->transform(), name, name);
    auto* w = parts.root->AddComponent<T>();
    // Wired after the component is added, which works because the creation hooks have not run yet;
    // outside the batch they could find these fields empty.
    w->container = parts.container;
    w->btnClose = parts.btnClose;
    return w;
  }

  // Closes the batch: every window's creation hook, then the manager's.
  UIController* Finish() {
    uic = root->AddComponent<UIController>();
    engine.EndBatch();
    return uic;
  }

  eng::Engine engine;
  // Both pointers refer to things created through the engine and are not owned here. The manager's
  // stays null until Finish.
  eng::GameObject* root = nullptr;
  UIController* uic = nullptr;
};

TEST_F(WindowManagerTest, GetWindowFollowsHierarchyOrderNotCreationOrder) {
  // Two groups; the window in the second group is created first.
  eng::GameObject* first = scene::ui::Group(engine, &root->transform(), "first");
  eng::GameObject* second = scene::ui::Group(engine, &root->transform(), "second");
  // Creation order is B, A2, A1, while hierarchy order is A1, B, A2. A search by creation order
  // would return A2 for WindowA and B for the base type, so each wrong order is caught.
  WindowB* b = AddWindow<WindowB>("B", &second->transform());
  WindowA* lateA = AddWindow<WindowA>("A2", &second->transform());
  WindowA* earlyA = AddWindow<WindowA>("A1", &first->transform());
  Finish();

  ASSERT_EQ(uic->Windows().size(), 3u);
  EXPECT_EQ(uic->GetWindow<WindowA>(), earlyA);
  EXPECT_NE(uic->GetWindow<WindowA>(), lateA);
  EXPECT_EQ(uic->GetWindow<WindowB>(), b);
  // The base type answers with the first window of any kind.
  EXPECT_EQ(uic->GetWindow<UIBaseWindow>(), earlyA);
}

TEST_F(WindowManagerTest, GetWindowMatchesDerivedTypes) {
  // Added first, so it also comes first in the hierarchy. A lookup that compared exact types would
  // skip it and return the plain WindowA instead.
  WindowC* c = AddWindow<WindowC>("C");
  WindowA* a = AddWindow<WindowA>("A");
  Finish();
  EXPECT_EQ(uic->GetWindow<WindowA>(), c);  // a WindowC is a WindowA, and it comes first
  EXPECT_EQ(uic->GetWindow<WindowC>(), c);
  (void)a;
}

TEST_F(WindowManagerTest, EveryCollectedWindowKnowsTheManagerFromItsFirstFrame) {
  WindowA* a = AddWindow<WindowA>("A");
  WindowC* c = AddWindow<WindowC>("C");
  Finish();
  // Start runs during the first frame, so the pointers recorded there show that the manager had
  // introduced itself before then.
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(a->uiController(), uic);
  EXPECT_EQ(a->managerAtStart, uic);
  EXPECT_EQ(c->managerAtStart, uic);
}

// Show and close look the window up through GetWindow, so a miss logs two lines: the lookup's own
// and then the caller's. The existing window shows that a failed call does not fall back to
// another one.
TEST_F(WindowManagerTest, MissingWindowLogsItsNameAndChangesNothing) {
  WindowA* a = AddWindow<WindowA>("A");
  Finish();

  struct Case {
    const char* what;
    std::function<void()> call;
    std::vector<std::string> lines;
  };
  const std::string get = "UI CONTROLLER: Get Window: window is not found! NeverBuilt";
  const std::vector<Case> cases = {
      {"get", [&] { EXPECT_EQ(uic->GetWindow<NeverBuilt>(), nullptr); }, {get}},
      {"show",
       [&] { uic->ShowWindow<NeverBuilt>(); },
       {get, "UI CONTROLLER: Show Window: window is not found! NeverBuilt"}},
      {"close",
       [&] { uic->CloseWindow<NeverBuilt>(); },
       {get, "UI CONTROLLER: Close Window: window is not found! NeverBuilt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Taken anew for each case, so the lines of one call are not counted for the next.
    const auto seq = eng::Log::NextSeq();
    c.call();
    EXPECT_EQ(LogSince(seq), c.lines);
    EXPECT_FALSE(a->IsShown());
    for (const eng::LogEntry& e : eng::Log::Since(seq)) EXPECT_EQ(e.level, eng::LogLevel::Error);
  }
}

TEST_F(WindowManagerTest, WindowInactiveAtCreationIsNotCollectedAndNeverShown) {
  WindowA* hidden = AddWindow<WindowA>("A");
  // Switched off before Finish, because the manager collects its windows once, at creation.
  hidden->gameObject()->SetActive(false);
  WindowB* b = AddWindow<WindowB>("B");
  Finish();
  hidden->gameObject()->SetActive(true);  // too late: the manager has collected already

  ASSERT_EQ(uic->Windows().size(), 1u);
  const auto seq = eng::Log::NextSeq();
  uic->ShowWindow<WindowA>();
  EXPECT_EQ(LogSince(seq),
            (std::vector<std::string>{"UI CONTROLLER: Get Window: window is not found! WindowA",
                                      "UI CONTROLLER: Show Window: window is not found! WindowA"}));
  EXPECT_FALSE(hidden->IsShown());
  // The base type would match the hidden window too, and that one stands first in the hierarchy,
  // so getting B proves it was left out of the list.
  EXPECT_EQ(uic->GetWindow<UIBaseWindow>(), b);
}

TEST_F(WindowManagerTest, ShowAndCloseOnlySwitchTheContainer) {
  WindowA* a = AddWindow<WindowA>("A");
  WindowB* b = AddWindow<WindowB>("B");
  Finish();
  EXPECT_FALSE(a->container->activeSelf());  // windows start closed

  uic->ShowWindow<WindowA>();
  uic->ShowWindow<WindowB>();  // opening one closes no other
  EXPECT_TRUE(a->IsShown());
  EXPECT_TRUE(b->IsShown());
  uic->CloseWindow<WindowA>();
  // Closing a closed window is allowed and changes nothing.
  uic->CloseWindow<WindowA>();
  EXPECT_FALSE(a->IsShown());
  EXPECT_TRUE(a->gameObject()->activeSelf());  // the window object itself stays on
  EXPECT_TRUE(b->IsShown());
}

TEST_F(WindowManagerTest, CloseButtonCallsTheMostDerivedHandlerUntilTheWindowIsDestroyed) {
  WindowC* c = AddWindow<WindowC>("C");
  Finish();
  engine.Frame(1.0f / 60.0f);
  uic->ShowWindow<WindowC>();
  // The button is found by name, which is clear here because this is the only window. The click
  // goes to the handler WindowC inherits from WindowA, not to the base one.
  ASSERT_TRUE(Click(engine, "btnClose"));
  EXPECT_EQ(c->closeClicks, 1);

  eng::Button* close = c->btnClose.get();
  ASSERT_NE(close, nullptr);
  // Exactly one listener: a second would run the handler twice for a single click.
  EXPECT_EQ(close->onClick.Count(), 1u);
  // Destroying the window component alone leaves the button, without the window's listener.
  engine.Destroy(c);
  // A frame passes before the count is read, so the removal has taken effect. A listener left
  // behind would call into a window that no longer exists.
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(close->onClick.Count(), 0u);
}

TEST_F(WindowManagerTest, WindowWithoutCloseButtonHasNoListener) {
  // The skeleton is built directly here, since AddWindow has no parameter for a style.
  scene::ui::WindowStyle style;
  style.closeButton = false;
  scene::ui::WindowParts parts =
      scene::ui::MakeWindowSkeleton(engine, &root->transform(), "Plain", "Plain", style);
  auto* w = parts.root->AddComponent<WindowB>();
  w->container = parts.container;
  Finish();
  EXPECT_EQ(parts.btnClose, nullptr);
  engine.Frame(1.0f / 60.0f);
  uic->ShowWindow<WindowB>();
  EXPECT_TRUE(w->IsShown());
}

// ---- the game's own UI root ----

struct Parts {
  // The tables below fill these by position, so the order of the fields must not change without
  // them. The first four hold an object's active flag; popUps holds whether a canvas is enabled.
  bool header, footer, right, hp, popUps;
  bool operator==(const Parts&) const = default;
};

// Lets the test framework print a readable state when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Parts& p) {
  return os << "{header " << p.header << ", footer " << p.footer << ", right " << p.right << ", hp "
            << p.hp << ", popUps " << p.popUps << "}";
}

class UiRootTest : public ::testing::Test {
 protected:
  Parts Now() const {
    InGameUI* hud = w.hud;
    return {hud->HeaderPanel->activeSelf(), hud->FooterPanel->activeSelf(),
            hud->RightPanel->activeSelf(), hud->buildingHP->activeSelf(),
            w.uic->damagePopUps->GetComponent<eng::Canvas>()->enabled()};
  }
  // Sets the parts directly and not through the manager, so the starting state does not depend on
  // the methods being tested.
  void SetAll(bool on) {
    w.hud->HeaderPanel->SetActive(on);
    w.hud->FooterPanel->SetActive(on);
    w.hud->RightPanel->SetActive(on);
    w.hud->buildingHP->SetActive(on);
    w.uic->damagePopUps->GetComponent<eng::Canvas>()->SetEnabled(on);
  }

  test::HudWorld w;
};

// Each switch runs from all on and from all off, which separates the parts it sets from those it
// leaves alone. ShowHeaderOnly leaves pop-ups at 1 from all on and at 0 from all off, so it does
// not touch them; the footer is 0 in both, so it is switched off.
TEST_F(UiRootTest, DisplaySwitchesActOnTheirPartsOnly) {
  ASSERT_NE(w.uic, nullptr);
  ASSERT_NE(w.hud, nullptr);
  struct Case {
    const char* name;
    std::function<void(UIController&)> op;
    Parts fromAllOn;
    Parts fromAllOff;
  };
  const Case cases[] = {
      {"ShowHeader", [](UIController& u) { u.ShowHeader(); }, {1, 1, 1, 1, 1}, {1, 0, 0, 0, 0}},
      {"HideHeader", [](UIController& u) { u.HideHeader(); }, {0, 1, 1, 1, 1}, {0, 0, 0, 0, 0}},
      {"ShowFooter", [](UIController& u) { u.ShowFooter(); }, {1, 1, 1, 1, 1}, {0, 1, 1, 0, 0}},
      {"HideFooter", [](UIController& u) { u.HideFooter(); }, {1, 0, 0, 1, 1}, {0, 0, 0, 0, 0}},
      {"ShowHeaderOnly",
       [](UIController& u) { u.ShowHeaderOnly(); },
       {1, 0, 0, 0, 1},
       {1, 0, 0, 0, 0}},
      {"ShowGameUI", [](UIController& u) { u.ShowGameUI(); }, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}},
      {"HideGameUI", [](UIController& u) { u.HideGameUI(); }, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
      // HideAll leaves the damage pop-ups drawn.
      {"HideAll", [](UIController& u) { u.HideAll(); }, {0, 0, 0, 0, 1}, {0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one world, so the state is reset before each call; otherwise a case would
    // start from what the previous one left.
    SetAll(true);
    c.op(*w.uic);
    EXPECT_EQ(Now(), c.fromAllOn);
    SetAll(false);
    c.op(*w.uic);
    EXPECT_EQ(Now(), c.fromAllOff);
  }
}

// The flag moves the same two parts as ShowFooter and HideFooter; header, health bar and pop-ups
// keep their state.
TEST_F(UiRootTest, Enable3DFooterSwitchesFooterAndRightPanel) {
  SetAll(true);
  w.uic->Enable3DFooter(false);
  EXPECT_EQ(Now(), (Parts{1, 0, 0, 1, 1}));
  w.uic->Enable3DFooter(true);
  EXPECT_EQ(Now(), (Parts{1, 1, 1, 1, 1}));
}

TEST_F(UiRootTest, HiddenPopUpLayerStaysActiveAndKeepsItsChildren) {
  eng::GameObject* layer = w.uic->damagePopUps.get();
  eng::GameObject* popUp = eng::CreateUiObject(w.engine(), "popUp", &layer->transform());
  // Hiding disables the canvas and leaves the object active, so pop-ups already in the layer stay
  // active in the hierarchy while they are not drawn.
  w.uic->HideDamagePopUps();
  EXPECT_TRUE(layer->activeSelf());
  EXPECT_TRUE(popUp->activeInHierarchy());
  EXPECT_FALSE(layer->GetComponent<eng::Canvas>()->enabled());
  w.uic->ShowDamagePopUps();
  EXPECT_TRUE(layer->GetComponent<eng::Canvas>()->enabled());
}

TEST_F(UiRootTest, PlayShowsTheWholeDisplayAfterStartUp) {
  // The controller's start-up hides the footer; entering play shows everything.
  EXPECT_EQ(w.world.State(), "GamePlayState");
  EXPECT_EQ(Now(), (Parts{1, 1, 1, 1, 1}));
}

TEST_F(UiRootTest, NoMoreSlotsShowsTheWarningWhichFadesAwayAfterTwoSeconds) {
  NoMoreRocketSlotsWarning* warning = w.uic->noMoreRocketSlotsWarning.get();
  ASSERT_NE(warning, nullptr);
  eng::GameObject* container = warning->container.get();
  ASSERT_NE(container, nullptr);
  EXPECT_FALSE(container->activeSelf());
  auto* hider = container->GetComponent<TimerHider>();
  ASSERT_NE(hider, nullptr);
  EXPECT_FLOAT_EQ(hider->time, 2.0f);

  // The argument has no meaning for the warning; it is passed to show that the handler accepts an
  // event with arguments.
  EventManager::TriggerEvent(GameEvent::NO_MORE_SLOTS, EventArgs{"ignored"});
  EXPECT_TRUE(container->activeSelf());
  // 50 steps of 0.02 s make 1 s, half of the 2 s, so the alpha is about 0.5. One step changes it
  // by 0.01, so the tolerance allows two steps. The 51 steps that follow bring the total to 2.02
  // s, just past the end.
  w.world.Step(50, 0.02f);  // 1 s
  EXPECT_TRUE(container->activeSelf());
  EXPECT_NEAR(container->GetComponent<eng::CanvasGroup>()->alpha, 0.5f, 0.02f);
  w.world.Step(51, 0.02f);
  EXPECT_FALSE(container->activeSelf());
}

TEST_F(UiRootTest, NamedObjectsAreFoundByTheirFieldNames) {
  for (const char* name : {"InGameUI",
                           "HeaderPanel",
                           "FooterPanel",
                           "RightPanel",
                           "blocker",
                           "buildingHP",
                           "btnBuyRocket",
                           "btnShop",
                           "btnUpgrade",
                           "btnCrystalsShop",
                           "btnBoosterPanel",
                           "btnSettings",
                           "rocketPriceLabel",
                           "levelBar",
                           "crystalBar",
                           "coinsBar",
                           "dpsBar",
                           "hpBar",
                           "rocketForAdAvailableBadge",
                           "DamagePopUps",
                           "NoMoreRocketSlotsWarning"}) {
    SCOPED_TRACE(name);
    eng::GameObject* found = w.engine().FindAnyByName(name);
    ASSERT_NE(found, nullptr);
    // A match by name alone could be an object elsewhere in the scene, so it must also lie under
    // the UI root.
    EXPECT_TRUE(found->transform().IsChildOf(&w.uiRoot->transform()));
  }
  // Every window object under the root is active (the manager only collects active ones) and
  // was collected.
  for (const eng::Ref<UIBaseWindow>& win : w.uic->Windows()) {
    ASSERT_TRUE(win);
    EXPECT_TRUE(win->gameObject()->activeSelf());
  }
  // The check above sees only windows that were collected. Comparing the counts also catches a
  // window that exists under the root but was left out.
  EXPECT_EQ(w.uic->Windows().size(), w.uiRoot->GetComponentsInChildren<UIBaseWindow>(true).size());
}

}  // namespace
}  // namespace game
