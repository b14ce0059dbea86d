// Hover: a resting mouse lifts the button under it in the draw list; touches never hover, and
// presses and clicks land exactly where they did without it.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui_fixture.h"

namespace ui_hover_test {

using eng::Button;
using eng::Image;

class UiHoverTest : public uitest::UiFixture {
 public:
  // The table of cases below drives the fixture from outside.
  using UiFixture::Down;
  using UiFixture::input;
  using UiFixture::Move;
  using UiFixture::Step;
  using UiFixture::Tap;
  using UiFixture::Up;

  UiHoverTest() {
    button = ButtonBox("btn", nullptr, 100, 100, 200, 100);
    label = Box("label", button->transform(), 20, 20, 160, 60)->AddComponent<eng::Text>();
    label->text = "Buy";
    other = ButtonBox("other", nullptr, 600, 100, 200, 100);
  }

  // Where the draw list puts a graphic this frame.
  std::optional<eng::Rect> DrawnRect(const eng::Graphic* g) {
    for (const eng::UiDrawItem& item : ui().BuildDrawList())
      if (item.graphic == g) return item.rect;
    return std::nullopt;
  }

  // The button drawn hovered on a frame drawn now.
  Button* Hovered() {
    ui().BuildDrawList();
    return ui().HoveredButton();
  }

  Button* button = nullptr;
  eng::Text* label = nullptr;
  Button* other = nullptr;
};

TEST_F(UiHoverTest, AMouseRestingOverAButtonLiftsItAndWhatItHolds) {
  const eng::Rect flat = *DrawnRect(button->targetGraphic.get());
  const eng::Rect flatLabel = *DrawnRect(label);
  Move({200, 150});
  EXPECT_EQ(Hovered(), button);
  const eng::Rect lifted = *DrawnRect(button->targetGraphic.get());
  EXPECT_GT(lifted.y, flat.y);
  EXPECT_GT(lifted.width, flat.width);
  EXPECT_GT(lifted.height, flat.height);
  // The label moves with its button and stays inside it.
  const eng::Rect liftedLabel = *DrawnRect(label);
  EXPECT_GT(liftedLabel.y, flatLabel.y);
  EXPECT_GE(liftedLabel.x, lifted.x);
  EXPECT_LE(liftedLabel.x + liftedLabel.width, lifted.x + lifted.width);
  // The neighbour is drawn as before.
  uitest::ExpectRect(*DrawnRect(other->targetGraphic.get()), {600, 100, 200, 100});

  Move({700, 150});
  EXPECT_EQ(Hovered(), other);
  uitest::ExpectRect(*DrawnRect(button->targetGraphic.get()), flat);
}

TEST_F(UiHoverTest, ClicksLandWhereTheyDidWithoutTheLift) {
  auto clicks = uitest::CountClicks(button);
  Move({200, 150});
  ASSERT_EQ(Hovered(), button);
  const eng::Rect lifted = *DrawnRect(button->targetGraphic.get());
  ASSERT_GT(lifted.y + lifted.height, 201.0f);

  // Just above the button's own top, inside the lifted picture: no click.
  Move({200, 201});
  Tap({200, 201});
  EXPECT_EQ(*clicks, 0);
  // Its bottom edge, which the lift leaves: still the button, once per click.
  Move({200, 101});
  Tap({200, 101});
  EXPECT_EQ(*clicks, 1);
  EXPECT_EQ(ui().ButtonAt({200, 101}), button);
  EXPECT_EQ(ui().ButtonAt({200, 201}), nullptr);
}

struct NoHoverCase {
  const char* name;
  void (*act)(UiHoverTest& t);
};

class UiNoHoverTest : public UiHoverTest, public ::testing::WithParamInterface<NoHoverCase> {
 public:
  void Run() { GetParam().act(*this); }
};

TEST_P(UiNoHoverTest, NothingIsHoveredWithoutAMouseRestingOverAnInteractableButton) {
  Run();
  EXPECT_EQ(Hovered(), nullptr);
  uitest::ExpectRect(*DrawnRect(button->targetGraphic.get()), {100, 100, 200, 100});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UiNoHoverTest,
    ::testing::Values(
        // Automation and the tests press and release without moving in between.
        NoHoverCase{"PressWithoutAMove",
                    [](UiHoverTest& t) {
                      t.Tap({200, 150});
                    }},
        NoHoverCase{"TouchAfterTheMouseRested",
                    [](UiHoverTest& t) {
                      t.Move({200, 150});
                      t.Down({700, 150}, 1);
                      t.Up({700, 150}, 1);
                    }},
        NoHoverCase{"MouseLeftTheGame",
                    [](UiHoverTest& t) {
                      t.Move({200, 150});
                      t.input().PushPointerLeave();
                      t.Step();
                    }},
        NoHoverCase{"ButtonHeldDown",
                    [](UiHoverTest& t) {
                      t.Move({200, 150});
                      t.Down({200, 150});
                    }},
        NoHoverCase{"ButtonNotInteractable",
                    [](UiHoverTest& t) {
                      t.button->interactable = false;
                      t.Move({200, 150});
                    }},
        NoHoverCase{"TouchDraggedOverTheButton",
                    [](UiHoverTest& t) {
                      t.Down({900, 900}, 1);
                      t.Move({200, 150}, 1);
                    }}),
    [](const ::testing::TestParamInfo<NoHoverCase>& info) { return std::string(info.param.name); });

TEST_F(UiHoverTest, TheMouseStillHoversAfterItsOwnClick) {
  auto clicks = uitest::CountClicks(button);
  Move({200, 150});
  Tap({200, 150});
  EXPECT_EQ(*clicks, 1);
  EXPECT_EQ(Hovered(), button);
}

}  // namespace ui_hover_test
