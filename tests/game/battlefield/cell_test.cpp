#include "game/battlefield/cell.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include <optional>

#include "board_fixture.h"
#include "engine/prefs.h"
#include "game/core/save_game.h"

namespace game::test {
namespace cell_test {

using ::testing::ElementsAre;
using ::testing::FloatNear;

// Counts the log lines a save leaves behind, starting at a sequence number the caller took
// earlier. This lets a test demand exactly one save, or none at all.
int SavesSince(std::uint64_t since) {
  return Board::LogCount("save coins: ", since);
}

std::vector<int> SavedCells(Board& b) {
  SaveGame save;
  std::string error;
  EXPECT_TRUE(FromJson(b.engine.Sys<eng::PlayerPrefs>().GetString("MySettings"), save, error))
      << error;
  // The scene's board is 15 cells; those the fixture leaves shut stay empty.
  std::vector<int> cells = save.CellRocket;
  for (std::size_t i = b.holders.size(); i < cells.size(); ++i)
    EXPECT_EQ(cells[i], -1) << "shut cell " << i;
  cells.resize(std::min(cells.size(), b.holders.size()));
  return cells;
}

// Compares the cell now in a holder with the holder itself, so after a swap it checks the
// newcomer. Call it once the glide has had time to end.
void ExpectHome(Board& b, int holder) {
  EXPECT_NEAR(glm::length(b.CellAt(holder)->transform()->position() -
                          b.holders[holder]->transform()->position()),
              0.0f, 1e-4f)
      << "holder " << holder;
}

TEST(CellTest, DroppingOnTheSameLevelMergesIntoTheNextAndRaisesTheLevel) {
  struct Case {
    int levelBefore;
    int levelAfter;
  };
  for (const Case c : {Case{0, 1}, Case{1, 1}, Case{3, 3}}) {
    Board b;
    b.gc->SetLevel(c.levelBefore);
    b.Put(0, 0);
    b.Put(1, 0);
    b.events->Reset();
    const std::uint64_t since = eng::Log::NextSeq();
    b.Drag(b.CellAt(0), b.CellAt(1));
    EXPECT_EQ(b.LevelIn(1), 1);
    EXPECT_TRUE(b.CellAt(0)->Empty());
    EXPECT_EQ(b.CellAt(0)->model(), nullptr);
    EXPECT_EQ(b.gc->Level(), c.levelAfter) << "level before " << c.levelBefore;
    EXPECT_EQ(b.events->Count(GameEvent::ROCKET_MERGE), 1);
    EXPECT_EQ(b.events->Count(GameEvent::NEW_ROCKET_LEVEL), c.levelAfter > c.levelBefore ? 1 : 0);
    EXPECT_EQ(SavesSince(since), 1);
    // The merge effect plays over the cell that now holds the merged rocket.
    eng::ParticleSystem* fx = b.CellAt(0)->PSMerge;
    EXPECT_EQ(fx->transform()->parent(), b.CellAt(1)->transform());
    EXPECT_EQ(fx->transform()->localPosition(), glm::vec3(0.0f, 1.0f, 0.25f));
    EXPECT_TRUE(fx->isPlaying());
    b.Advance(0.3f);
    ExpectHome(b, 0);
  }
}

TEST(CellTest, TheNewLevelIsAnnouncedWithItsNumber) {
  Board b;
  b.Put(0, 2);
  b.Put(1, 2);
  b.gc->SetLevel(2);
  b.events->Reset();
  b.Drag(b.CellAt(1), b.CellAt(0));
  ASSERT_EQ(b.events->Count(GameEvent::NEW_ROCKET_LEVEL), 1);
  for (const auto& e : b.events->entries) {
    if (e.event != GameEvent::NEW_ROCKET_LEVEL) continue;
    EXPECT_THAT(e.args, ElementsAre("3"));
  }
  EXPECT_EQ(b.LevelIn(0), 3);
  EXPECT_TRUE(b.CellAt(1)->Empty());
}

TEST(CellTest, TwoRocketsOfTheTopLevelDoNotMergeButTheGameIsSaved) {
  Board b;
  b.Put(0, 3);
  b.Put(1, 3);
  b.events->Reset();
  const std::uint64_t since = eng::Log::NextSeq();
  b.Drag(b.CellAt(0), b.CellAt(1));
  EXPECT_EQ(b.LevelIn(0), 3);
  EXPECT_EQ(b.LevelIn(1), 3);
  EXPECT_EQ(b.events->Count(GameEvent::ROCKET_MERGE), 0);
  EXPECT_EQ(SavesSince(since), 1);
  b.Advance(0.3f);
  ExpectHome(b, 0);
}

// A drop on an empty cell or on a cell of another level exchanges the two cells' holders.
TEST(CellTest, DroppingOnAnotherCellSwapsTheirHoldersAndTheSaveFollows) {
  for (const int otherLevel : {-1, 2}) {
    Board b;
    b.Put(0, 1);
    if (otherLevel >= 0) b.Put(2, otherLevel);
    Cell* moved = b.CellAt(0);
    Cell* other = b.CellAt(2);
    eng::ParticleSystem* slot0Effect = moved->PSEmpty;
    eng::ParticleSystem* slot2Effect = other->PSEmpty;
    const std::uint64_t sounds = b.audio->PlayCount();
    b.Drag(moved, other);
    EXPECT_EQ(b.holders[0]->cell, other);
    EXPECT_EQ(b.holders[2]->cell, moved);
    EXPECT_EQ(moved->Holder(), b.holders[2]);
    EXPECT_EQ(moved->PSEmpty, slot2Effect) << "each slot keeps its own effect";
    EXPECT_EQ(other->PSEmpty, slot0Effect);
    EXPECT_EQ(b.PitchesOf("Release", sounds).size(), 1u);
    b.Advance(0.3f);
    ExpectHome(b, 0);
    ExpectHome(b, 2);
    EXPECT_THAT(SavedCells(b), ElementsAre(otherLevel, -1, 1, -1, -1, -1));
  }
}

TEST(CellTest, WithMovesLockedASwapIsRefusedUnsavedButAMergeStillWorks) {
  Board b;
  b.gc->allowMove = false;
  b.Put(0, 1);
  b.Put(3, 0);
  b.Put(4, 0);
  Cell* moved = b.CellAt(0);
  const std::uint64_t since = eng::Log::NextSeq();
  b.Drag(moved, b.CellAt(1));
  EXPECT_EQ(b.holders[0]->cell, moved);
  EXPECT_EQ(SavesSince(since), 0);
  b.Advance(0.3f);
  ExpectHome(b, 0);

  b.Drag(b.CellAt(3), b.CellAt(4));
  EXPECT_EQ(b.LevelIn(4), 1);
  EXPECT_TRUE(b.CellAt(3)->Empty());
  EXPECT_EQ(SavesSince(since), 1);
}

TEST(CellTest, QuickMergesClimbInPitchUpToAnOctaveAndAPauseResetsIt) {
  Board b;
  b.Wait(3.0);
  const std::uint64_t sounds = b.audio->PlayCount();
  std::vector<float> expected;
  for (int i = 0; i < 13; ++i) {
    b.Put(0, 0);
    b.Put(1, 0);
    b.Drag(b.CellAt(0), b.CellAt(1), 2);
    b.Advance(0.9f);  // with the drag's frames, about a second between merges
    expected.push_back(std::min(1.0f + 0.1f * i, 2.0f));
  }
  b.Advance(2.6f);
  b.Put(0, 0);
  b.Put(1, 0);
  b.Drag(b.CellAt(0), b.CellAt(1), 2);
  expected.push_back(1.0f);

  const std::vector<float> heard = b.PitchesOf("Merge", sounds);
  ASSERT_EQ(heard.size(), expected.size());
  for (std::size_t i = 0; i < heard.size(); ++i)
    EXPECT_NEAR(heard[i], expected[i], 1e-5f) << "merge " << i;
}

// The streak belongs to the world the cells run in: a second world, even one running beside the
// first, starts its own, and the first carries on with its own.
TEST(CellTest, AMergeInANewRunStartsTheStreakAfresh) {
  auto merge = [](Board& b) {
    eng::EngineScope current(b.engine);
    b.Put(0, 0);
    b.Put(1, 0);
    b.Drag(b.CellAt(0), b.CellAt(1), 2);
    b.Advance(0.9f);  // with the drag's frames, about a second between merges
  };
  Board first;
  first.Wait(3.0);
  const std::uint64_t firstSounds = first.audio->PlayCount();
  merge(first);
  merge(first);
  Board second;
  second.Wait(3.0);
  const std::uint64_t secondSounds = second.audio->PlayCount();
  merge(second);
  merge(first);
  EXPECT_THAT(second.PitchesOf("Merge", secondSounds), ElementsAre(1.0f));
  EXPECT_THAT(first.PitchesOf("Merge", firstSounds),
              ElementsAre(1.0f, FloatNear(1.1f, 1e-5f), FloatNear(1.2f, 1e-5f)));
}

TEST(CellTest, ADropOnAFreePadAssignsTheRocketAndCapsIt) {
  Board b;
  b.Put(0, 2);
  Cell* cell = b.CellAt(0);
  const glm::vec3 start = cell->transform()->position();
  b.events->Reset();
  const std::uint64_t since = eng::Log::NextSeq();
  b.Drag(cell, b.pads[1]);
  EXPECT_EQ(cell->LinkedLauncher(), b.pads[1]);
  EXPECT_EQ(b.pads[1]->GetLinkedCell(), cell);
  EXPECT_EQ(b.pads[1]->rocketData()->ID, 2);
  EXPECT_TRUE(b.pads[1]->active());
  EXPECT_NEAR(glm::length(cell->transform()->position() - start), 0.0f, 1e-5f)
      << "back in its slot at once";
  EXPECT_TRUE(cell->capsule->activeSelf());
  EXPECT_FALSE(cell->PSEmpty->isPlaying());
  EXPECT_THAT(b.events->Events(), ElementsAre(GameEvent::ROCKET_PLACED_TO_LAUNCHER));
  EXPECT_EQ(Board::LogCount("Put to Launcher!", since), 1);
  EXPECT_EQ(SavesSince(since), 0);
  EXPECT_EQ(b.LevelIn(0), 2) << "the rocket keeps standing in its cell";
}

TEST(CellTest, ADropOnAnOccupiedPadSendsTheRocketHome) {
  Board b;
  b.Put(0, 1);
  b.Put(1, 2);
  b.Assign(0, 0);
  b.Advance(0.5f);  // pad 0 has launched: it has a rocket object
  ASSERT_FALSE(b.pads[0]->IsEmpty());
  b.Drag(b.CellAt(1), b.pads[0]);
  EXPECT_EQ(b.CellAt(1)->LinkedLauncher(), nullptr);
  EXPECT_EQ(b.pads[0]->rocketData()->ID, 1);
  b.Advance(0.3f);
  ExpectHome(b, 1);
}

// A pad has no rocket object before its first launch (and after a castle falls, when every
// pool is emptied), yet it is taken: a second cell must not be linked to it.
TEST(CellTest, AnAssignedPadWithoutARocketObjectIsStillTaken) {
  Board b;
  b.Put(0, 1);
  b.Put(1, 2);
  b.Assign(0, 0);
  b.Advance(0.5f);
  b.gc->ClearLaunchers();
  b.Step();
  ASSERT_TRUE(b.pads[0]->IsEmpty());
  b.Drag(b.CellAt(1), b.pads[0]);
  EXPECT_EQ(b.CellAt(1)->LinkedLauncher(), nullptr);
  EXPECT_EQ(b.CellAt(0)->LinkedLauncher(), b.pads[0]);
  EXPECT_EQ(b.pads[0]->rocketData()->ID, 1);
}

TEST(CellTest, WithPadDropsLockedTheRocketGlidesBackAndNoTargetLingers) {
  Board b;
  b.Put(0, 1);
  b.gc->allowLaunch = false;
  const glm::vec3 start = b.CellAt(0)->transform()->position();
  b.Drag(b.CellAt(0), b.pads[0]);
  EXPECT_EQ(b.CellAt(0)->LinkedLauncher(), nullptr);
  b.Advance(0.3f);
  EXPECT_NEAR(glm::length(b.CellAt(0)->transform()->position() - start), 0.0f, 1e-4f);
  // Pad drops allowed again, a tap on the cell drops nothing anywhere.
  b.gc->allowLaunch = true;
  b.events->Reset();
  b.Tap(b.ScreenOf(b.CellAt(0)));
  EXPECT_EQ(b.CellAt(0)->LinkedLauncher(), nullptr);
  EXPECT_TRUE(b.events->entries.empty());
}

// The press alone undoes the assignment, and the same press must not turn into a drag. That is why
// press, move and lift are sent separately, with the link checked before the pointer moves.
TEST(CellTest, ATapOnAnAssignedCellTakesTheRocketBackWithoutADrag) {
  Board b;
  b.Put(0, 1);
  b.Assign(0, 0);
  b.Advance(1.0f);
  Cell* cell = b.CellAt(0);
  const glm::vec3 start = cell->transform()->position();
  b.events->Reset();
  b.Press(b.ScreenOf(cell));
  EXPECT_EQ(cell->LinkedLauncher(), nullptr);
  EXPECT_FALSE(cell->dragging());
  b.MoveTo(b.ScreenOf(b.CellAt(2)));  // the same press drags nothing
  b.Lift(b.ScreenOf(b.CellAt(2)));
  EXPECT_EQ(cell->transform()->position(), start);
  EXPECT_THAT(b.events->Events(), ElementsAre(GameEvent::ROCKET_RETURNED_FROM_LAUNCHER));
  EXPECT_TRUE(cell->PSEmpty->isPlaying());
  EXPECT_EQ(b.pads[0]->rocketData(), nullptr);
  // The capsule needs some time to go away, so it is checked only after this delay.
  b.Advance(0.6f);
  EXPECT_FALSE(cell->capsule->activeSelf());
}

// A pad within 5 world units of the camera is not on the board the player sees: never chosen,
// even with the pointer right over it.
TEST(CellTest, APadWithinFiveOfTheCameraIsNeverChosen) {
  struct Case {
    float depth;
    bool chosen;
  };
  for (const Case c : {Case{3.0f, false}, Case{4.9f, false}, Case{5.5f, true}, Case{8.0f, true}}) {
    Board b;
    b.Put(0, 1);
    // At that depth from the camera, where a rocket standing on it is seen on the line from the
    // camera to the board, so the drag plane lies behind it.
    const eng::Transform* eye = b.cam->transform();
    const glm::vec3 toBoard = glm::normalize(b.holders[2]->transform()->position() - eye->position());
    const glm::vec3 lift = b.CellAt(0)->SeenPoint() - b.CellAt(0)->transform()->position();
    const float along = (c.depth + glm::dot(lift, eye->forward())) / glm::dot(toBoard, eye->forward());
    Launcher* near = b.MakePad(eye->position() + toBoard * along - lift, 9);
    b.gc->launchers.push_back(near);
    // Carried until it is drawn standing on the pad, as the player aims.
    Cell* cell = b.CellAt(0);
    const glm::vec2 from = b.ScreenOf(cell);
    b.Press(from);
    // Where it is drawn standing on the pad; a pad so near that no pointer on the drag plane
    // draws it there is aimed at with the pointer right over it.
    const std::optional<glm::vec2> shown = cell->PointerShowingAt(cell->SeenPointOver(near));
    ASSERT_TRUE(shown.has_value() || !c.chosen) << "depth " << c.depth;
    const glm::vec2 to = shown ? *shown : b.ScreenOf(near->transform());
    for (int i = 1; i <= 6; ++i) b.MoveTo(from + (to - from) * (static_cast<float>(i) / 6.0f));
    b.Lift(to);
    EXPECT_EQ(b.CellAt(0)->LinkedLauncher() == near, c.chosen) << "depth " << c.depth;
    EXPECT_EQ(b.CellAt(0)->LinkedLauncher(), c.chosen ? near : nullptr) << "depth " << c.depth;
  }
}

// The drag plane carries the rocket at grip height, a step off its slot from the first move: a
// press that barely moves still chooses nothing, not even the same-level rocket in the row
// behind, towards which that step goes.
TEST(CellTest, APressThatBarelyMovesChoosesNothing) {
  Board b;
  b.Put(0, 1);
  b.Put(5, 1);
  const std::uint64_t since = eng::Log::NextSeq();
  const glm::vec2 from = b.ScreenOf(b.CellAt(0));
  b.Drag(from, from + glm::vec2(2.0f, 0.0f), 2);
  EXPECT_EQ(b.LevelIn(0), 1);
  EXPECT_EQ(b.LevelIn(5), 1);
  EXPECT_EQ(b.events->Count(GameEvent::ROCKET_MERGE), 0);
  EXPECT_EQ(SavesSince(since), 0);
}

TEST(CellTest, ADragThatNeverLeavesItsSlotChoosesNothing) {
  Board b;
  b.Put(0, 1);
  b.Put(1, 1);
  const glm::vec2 from = b.ScreenOf(b.CellAt(0));
  const glm::vec2 toward = b.ScreenOf(b.CellAt(1));
  const std::uint64_t since = eng::Log::NextSeq();
  // About 0.8 world units towards the neighbour: inside the 1.2 radius.
  b.Drag(from, from + (toward - from) * (0.8f / scene::layout::kCellSpacing));
  EXPECT_EQ(b.LevelIn(0), 1);
  EXPECT_EQ(b.LevelIn(1), 1);
  EXPECT_EQ(SavesSince(since), 0);
  b.Advance(0.3f);
  ExpectHome(b, 0);
}

TEST(CellTest, ATargetChosenOutsideTheRadiusStaysWhenTheDragComesBack) {
  Board b;
  b.Put(0, 1);
  Cell* moved = b.CellAt(0);
  Cell* empty = b.CellAt(1);
  const glm::vec2 from = b.ScreenOf(moved);
  b.Press(from);
  const glm::vec2 onto = moved->PointerShowingAt(moved->SeenPointOver(b.holders[1])).value();
  b.MoveTo(onto);
  EXPECT_EQ(moved->target(), empty->gameObject());
  // Back inside the radius (about 0.45 world units from the press), on the far side: a new
  // search there would find nothing.
  b.MoveTo(from - (onto - from) * (0.45f / scene::layout::kCellSpacing));
  EXPECT_EQ(moved->target(), empty->gameObject());
  b.Lift(from);
  EXPECT_EQ(b.holders[1]->cell, moved) << "released onto the last target";
}

TEST(CellTest, ADragThatLosesTheDragPlaneEndsAsARelease) {
  Board b;
  b.Put(0, 1);
  Cell* moved = b.CellAt(0);
  b.Press(b.ScreenOf(moved));
  const glm::vec2 onto = moved->PointerShowingAt(moved->SeenPointOver(b.holders[1])).value();
  b.MoveTo(onto);
  b.plane->SetActive(false);
  b.MoveTo(onto + glm::vec2(5.0f, 0.0f));
  EXPECT_FALSE(moved->dragging());
  EXPECT_EQ(b.holders[1]->cell, moved);
  b.Lift(onto);  // the release that follows changes nothing more
  EXPECT_EQ(b.holders[1]->cell, moved);
}

TEST(CellTest, NothingMovesWhileRocketDragIsOffOrTheCellIsEmpty) {
  Board b;
  b.Put(0, 1);
  b.gc->allowRocketDrag = false;
  const std::uint64_t sounds = b.audio->PlayCount();
  b.Drag(b.CellAt(0), b.CellAt(1));
  EXPECT_EQ(b.holders[0]->cell->rocketData()->ID, 1);
  EXPECT_TRUE(b.PitchesOf("Click", sounds).empty());
  b.gc->allowRocketDrag = true;
  b.Drag(b.CellAt(2), b.CellAt(0));  // an empty cell does not drag
  EXPECT_EQ(b.LevelIn(0), 1);
  EXPECT_TRUE(b.CellAt(2)->Empty());
  EXPECT_TRUE(b.PitchesOf("Click", sounds).empty());
}

// The levels on this board run from 0 to 3, so 4 and -1 lie just outside either end. Comparing the
// model's pointer shows that it was not even rebuilt.
TEST(CellTest, PlacingALevelBeyondTheListLeavesTheCellAsItWas) {
  Board b;
  b.Put(0, 2);
  eng::GameObject* before = b.CellAt(0)->model();
  b.events->Reset();
  b.CellAt(0)->PlaceRocket(4);
  b.CellAt(0)->PlaceRocket(-1);
  EXPECT_EQ(b.LevelIn(0), 2);
  EXPECT_EQ(b.CellAt(0)->model(), before);
  EXPECT_TRUE(b.events->entries.empty());
}

TEST(CellTest, ReplacingTheShownRocketRemovesTheOldModel) {
  Board b;
  b.Put(0, 0);
  b.Put(0, 2);
  b.Step();
  eng::Transform* placeholder = b.CellAt(0)->transform()->Find("Rocket");
  ASSERT_NE(placeholder, nullptr);
  // Counted after a frame, so the removal of the old model has had time to finish. Two children
  // would mean both models are shown at once.
  EXPECT_EQ(placeholder->childCount(), 1);
  EXPECT_EQ(b.LevelIn(0), 2);
}

}  // namespace
}  // namespace game::test
