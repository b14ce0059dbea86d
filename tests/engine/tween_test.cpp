// Tweens: time-exact completion, delays, loops, sequences, kills, punches, shakes, jumps,
// destroyed targets and callbacks that change the tween set while it ticks.
#include "engine/tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/log_ids.h"

namespace tween_test {

using eng::Ease;
using eng::LoopType;

// 1/60 has no exact float value, so sums of frames carry rounding error that the completion tests
// have to survive.
constexpr float kFrame = 1.0f / 60.0f;

// q and -q are the same rotation, hence the absolute value. The dot product is the cosine of half
// the angle between them, so the default eps accepts differences up to about 1.6 degrees.
bool QuatNear(const glm::quat& a, const glm::quat& b, float eps = 1e-4f) {
  return std::fabs(glm::dot(a, b)) > 1.0f - eps;
}

// Lets the engine convert the angles, so expected rotations use the same axis order as the
// transforms under test. The result is returned by value because the scratch engine dies here.
glm::quat EulerRotation(const glm::vec3& degrees) {
  eng::Engine scratch;
  auto& t = scratch.CreateObject("scratch")->transform();
  t.SetLocalEulerAngles(degrees);
  return t.localRotation();
}

// Googletest builds a new fixture for each test, so tweens never carry over. engine must be
// declared first: the members after it are initialised from it.
struct TweenTest : ::testing::Test {
  eng::Engine engine;
  eng::Tweens& tw = engine.Sys<eng::Tweens>();
  eng::Transform* t = &engine.CreateObject("T")->transform();
  eng::Transform* other = &engine.CreateObject("Other")->transform();

  void Frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) engine.Frame(dt);
  }
};

// ------------------------------------------------------------------ timing

TEST(TweenTiming, CompletesExactlyOnTheFrameWhereElapsedReachesTheDuration) {
  struct Case {
    float duration, delay, dt;
    int frames;  // frame on which it must land
  };
  // The landing frame is (delay + duration) / dt, rounded up: 0.25 s at 0.1 lands on frame 3, and
  // 0.5 s after a 0.1 s delay at 60 fps on frame 36. A zero duration still needs one frame.
  const Case cases[] = {
      {0.5f, 0.0f, kFrame, 30},       {1.0f, 0.0f, kFrame, 60}, {0.1f, 0.0f, kFrame, 6},
      {0.3f, 0.0f, 0.1f, 3},          {0.25f, 0.0f, 0.1f, 3},   {0.7f, 0.0f, 0.1f, 7},
      {2.0f, 0.0f, 1.0f / 30.0f, 60}, {0.5f, 0.1f, kFrame, 36}, {0.0f, 0.0f, kFrame, 1},
  };
  const glm::vec3 end{3.0f, -2.0f, 7.5f};
  for (const Case& c : cases) {
    eng::Engine engine;
    auto& tw = engine.Sys<eng::Tweens>();
    auto& t = engine.CreateObject("T")->transform();
    int completed = 0;
    tw.Move(&t, end, c.duration).SetDelay(c.delay).OnComplete([&] { ++completed; });
    // Runs up to the frame before the landing one, where the tween must be neither complete nor at
    // its end value.
    for (int i = 1; i < c.frames; ++i) engine.Frame(c.dt);
    EXPECT_EQ(completed, 0) << c.duration << " s at " << c.dt;
    EXPECT_NE(t.localPosition(), end) << c.duration << " s at " << c.dt;
    engine.Frame(c.dt);
    EXPECT_EQ(completed, 1) << c.duration << " s at " << c.dt;
    EXPECT_EQ(t.localPosition(), end) << c.duration << " s at " << c.dt;  // exactly, not nearly
    EXPECT_EQ(tw.Count(), 0);
    // One frame more shows that completion is reported once only.
    engine.Frame(c.dt);
    EXPECT_EQ(completed, 1);
  }
}

TEST_F(TweenTest, ZeroDurationWaitsForTheNextTick) {
  // The call itself writes nothing; the value changes on the next tick, which leaves the caller
  // time to chain settings on the tween.
  tw.LocalMove(t, {1, 2, 3}, 0.0f);
  EXPECT_EQ(t->localPosition(), glm::vec3(0.0f));
  EXPECT_EQ(tw.Count(), 1);
  Frames(1);
  EXPECT_EQ(t->localPosition(), glm::vec3(1, 2, 3));
  EXPECT_EQ(tw.Count(), 0);
}

TEST_F(TweenTest, StartValuesAreReadWhenTheDelayEnds) {
  tw.LocalMoveX(t, 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.2f);
  Frames(1, 0.1f);
  EXPECT_EQ(t->localPosition().x, 0.0f);
  t->SetLocalPosition({5.0f, 0.0f, 0.0f});  // moved by someone else during the delay
  // This frame uses up the delay exactly, so the tween starts with no time elapsed and reads 5 as
  // its start.
  Frames(1, 0.1f);
  EXPECT_NEAR(t->localPosition().x, 5.0f, 1e-4f);
  Frames(5, 0.1f);  // 0.5 s into the tween
  // Halfway from 5 to 10. A start value read when the tween was created would have given 5 here.
  EXPECT_NEAR(t->localPosition().x, 7.5f, 1e-4f);
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndOtherAxesAreLeftAlone) {
  t->SetLocalPosition({0, 4, 0});
  tw.LocalMoveX(t, 1.0f, 1.0f);
  Frames(5, 0.1f);
  // X is written back unchanged. A tween that wrote the whole vector from its own start would put
  // Y back to 4.
  t->SetLocalPosition({t->localPosition().x, 9.0f, 0.0f});  // another writer of Y is kept
  Frames(1, 0.1f);
  // OutQuad is 1 - (1 - p)^2; after six frames p = 0.6, so x = 0.84.
  EXPECT_NEAR(t->localPosition().x, 1.0f - 0.4f * 0.4f, 1e-4f);
  EXPECT_EQ(t->localPosition().y, 9.0f);
}

TEST_F(TweenTest, LoopsRestartYoyoAndIncrementalAtKnownTimes) {
  struct Sample {
    float time, x;
  };
  struct Case {
    const char* name;
    int loops;
    LoopType type;
    std::vector<Sample> samples;
    float endTime;  // < 0: endless
    float endX;
  };
  // At 1.25 s each finite case is 0.25 s into its second loop or near it: restart begins again at
  // 2.5, yoyo runs backwards at 7.5. Incremental adds 10 per finished loop, so 1.5 s gives 10 + 5
  // and the end is 30. The endless yoyo at 3.25 s is in loop index 3, an odd one, so it runs
  // backwards.
  const Case cases[] = {
      {"restart", 3, LoopType::Restart, {{0.25f, 2.5f}, {1.25f, 2.5f}, {2.75f, 7.5f}}, 3.0f, 10.0f},
      {"yoyo", 2, LoopType::Yoyo, {{0.25f, 2.5f}, {1.25f, 7.5f}, {1.75f, 2.5f}}, 2.0f, 0.0f},
      {"incremental",
       3,
       LoopType::Incremental,
       {{0.5f, 5.0f}, {1.5f, 15.0f}, {2.5f, 25.0f}},
       3.0f,
       30.0f},
      {"endless yoyo", -1, LoopType::Yoyo, {{3.25f, 7.5f}, {10.5f, 5.0f}}, -1.0f, 0.0f},
  };
  for (const Case& c : cases) {
    eng::Engine engine;
    auto& tw = engine.Sys<eng::Tweens>();
    auto& t = engine.CreateObject("T")->transform();
    int completed = 0;
    auto h = tw.LocalMoveX(&t, 10.0f, 1.0f)
                 .SetEase(Ease::Linear)
                 .SetLoops(c.loops, c.type)
                 .OnComplete([&] { ++completed; });
    int frame = 0;
    for (const Sample& s : c.samples) {
      // frame carries on from the previous sample, so each sample adds only the missing steps. A
      // step of 0.25 is exact in binary, so loop boundaries fall precisely on frames.
      for (; frame < static_cast<int>(std::lround(s.time / 0.25f)); ++frame) engine.Frame(0.25f);
      EXPECT_NEAR(t.localPosition().x, s.x, 1e-4f) << c.name << " at " << s.time;
      EXPECT_EQ(completed, 0) << c.name;
    }
    // An endless tween has no end to check; its handle must simply still be live.
    if (c.endTime < 0) {
      EXPECT_TRUE(h.IsActive()) << c.name;
      continue;
    }
    for (; frame < static_cast<int>(std::lround(c.endTime / 0.25f)); ++frame) engine.Frame(0.25f);
    // Exact, because the last step must write the end value itself and not an interpolation close
    // to it.
    EXPECT_EQ(t.localPosition().x, c.endX) << c.name;
    EXPECT_EQ(completed, 1) << c.name;
    EXPECT_FALSE(h.IsActive()) << c.name;
  }
}

class Starter : public eng::Component {
 public:
  // Starts one tween on the first update; without the flag each later frame would add another
  // tween on the same axis.
  void Update() override {
    if (!started)
      engine().Sys<eng::Tweens>().LocalMoveX(transform(), 1.0f, 1.0f).SetEase(Ease::Linear);
    started = true;
  }
  bool started = false;
};

TEST_F(TweenTest, TweenStartedInUpdateTakesItsFirstStepThatFrame) {
  auto* go = engine.CreateObject("Starter");
  go->AddComponent<Starter>();
  Frames(1, 0.25f);
  // A quarter of the one-second move is done already, so tweens must tick after the components'
  // updates within a frame.
  EXPECT_NEAR(go->transform().localPosition().x, 0.25f, 1e-6f);
}

TEST_F(TweenTest, OnUpdateFiresOnEveryStepAfterTheDelay) {
  int updates = 0;
  tw.LocalMoveX(t, 1.0f, 0.5f).SetDelay(0.2f).OnUpdate([&] { ++updates; });
  // The second frame brings the delay to its end with zero time left over, and that still counts
  // as a step.
  Frames(2, 0.1f);
  EXPECT_EQ(updates, 1);  // the step that ends the delay starts the tween
  Frames(10, 0.1f);
  // Five more steps of 0.1 s finish the tween, 1 + 5 = 6. The other five frames find no tween and
  // add nothing.
  EXPECT_EQ(updates, 6);
}

// ------------------------------------------------------------------ sequences

TEST_F(TweenTest, SequencePlacesAppendJoinInsertIntervalsAndCallbacksInTime) {
  std::vector<std::string> log;
  int frame = 0;
  // Builds a callback that logs its label with the frame number. frame is captured by reference,
  // so the number is the one current when the callback fires, not when it was made.
  auto note = [&](const char* what) {
    return [&log, &frame, what] { log.push_back(std::string(what) + "@" + std::to_string(frame)); };
  };
  auto s = tw.NewSequence();
  // The timeline: A and B run together over 0 to 0.5 s, a wait lasts until 0.7, a callback sits
  // there, and C runs to 1.0. Insert uses absolute times, so D covers 0.1 to 0.3 and does not
  // lengthen the sequence.
  s.Append(tw.LocalMoveX(t, 1.0f, 0.5f).SetEase(Ease::Linear).OnComplete(note("A")))
      .Join(tw.LocalMoveY(t, 2.0f, 0.5f).SetEase(Ease::Linear).OnComplete(note("B")))
      .AppendInterval(0.2f)
      .AppendCallback(note("cb0.7"))
      .Append(tw.Scale(t, 2.0f, 0.3f).SetEase(Ease::Linear).OnComplete(note("C")))
      .Insert(0.1f, tw.LocalMoveZ(other, 4.0f, 0.2f).SetEase(Ease::Linear).OnComplete(note("D")))
      .InsertCallback(0.25f, note("cb0.25"))
      .OnComplete(note("S"))
      .OnKill(note("S killed"));
  EXPECT_NEAR(s.Duration(), 1.0f, 1e-6f);
  EXPECT_EQ(tw.Count(), 1);  // the items belong to the sequence

  // Runs up to an absolute frame number. frame goes up before the engine ticks, so a callback logs
  // the frame it runs in.
  auto step = [&](int until) {
    while (frame < until) {
      ++frame;
      engine.Frame(0.05f);
    }
  };
  step(5);  // 0.25 s
  EXPECT_NEAR(t->localPosition().x, 0.5f, 1e-4f);
  EXPECT_NEAR(t->localPosition().y, 1.0f, 1e-4f);
  // At 0.25 s D has run 0.15 of its 0.2 s: 0.75 * 4 = 3.
  EXPECT_NEAR(other->localPosition().z, 3.0f, 1e-4f);
  step(12);
  t->SetLocalScale(glm::vec3(1.5f));  // the scale tween reads its start when it starts, at 0.7 s
  step(17);                         // 0.85 s
  // C is halfway at 0.85 s: from 1.5 to 2 that is 1.75. Reading the start when the sequence was
  // built would give 1.5.
  EXPECT_NEAR(t->localScale().x, 1.75f, 1e-4f);
  step(20);
  EXPECT_EQ(t->localScale(), glm::vec3(2.0f));
  EXPECT_EQ(t->localPosition(), glm::vec3(1.0f, 2.0f, 0.0f));
  // Frame numbers are times divided by 0.05, so D ends at 0.3 / 0.05 = 6. On the last frame the
  // order matters: the item completes, then the sequence, then its kill callback.
  const std::vector<std::string> expected = {"cb0.25@5", "D@6",  "A@10", "B@10",
                                             "cb0.7@14", "C@20", "S@20", "S killed@20"};
  EXPECT_EQ(log, expected);
  EXPECT_EQ(tw.Count(), 0);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, SequenceCompletesOnTheExactFrame) {
  int completed = 0;
  auto s = tw.NewSequence();
  s.Append(tw.LocalMoveX(t, 1.0f, 0.25f)).Append(tw.LocalMoveY(t, 1.0f, 0.25f));
  s.OnComplete([&] { ++completed; });
  // 0.25 + 0.25 s is 30 frames of 1/60. Passing from one item to the next must not cost an extra
  // frame.
  Frames(29);
  EXPECT_EQ(completed, 0);
  Frames(1);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(t->localPosition(), glm::vec3(1.0f, 1.0f, 0.0f));
}

TEST_F(TweenTest, RestartingSequenceGoesBackToItsFirstStartValues) {
  // The tutorial's drag finger: wait, move to the end, hold, and start again from the start.
  auto s = tw.NewSequence();
  // One loop lasts 0.5 + 1.2 + 0.5 = 2.2 s. The third item moves to where the object already is,
  // so it works as a hold.
  s.AppendInterval(0.5f)
      .Append(tw.LocalMove(t, {10, 0, 0}, 1.2f))
      .Append(tw.LocalMove(t, {10, 0, 0}, 0.5f))
      .SetLoops(-1);
  Frames(11, 0.1f);  // 0.6 s into the first move
  // Half of the 1.2 s move with the default OutQuad: 1 - 0.5^2 = 0.75 of the way to 10.
  EXPECT_NEAR(t->localPosition().x, 7.5f, 1e-3f);
  Frames(9, 0.1f);  // 2.0 s: holding at the end
  EXPECT_NEAR(t->localPosition().x, 10.0f, 1e-4f);
  Frames(3, 0.1f);  // 2.3 s: the second loop's wait, back at the start
  // The new loop must restore the first start value even though its opening item is only a wait
  // and writes nothing itself.
  EXPECT_EQ(t->localPosition().x, 0.0f);
  Frames(10, 0.1f);  // 3.3 s: the second loop's move, same as the first's
  EXPECT_NEAR(t->localPosition().x, 7.5f, 1e-3f);
  EXPECT_TRUE(s.IsActive());
}

TEST_F(TweenTest, LoopingRotationSequenceRestartsFromTheFirstRotation) {
  // The tutorial's push finger: two local rotations, looping forever.
  auto s = tw.NewSequence();
  s.Append(tw.LocalRotate(t, {-30, 0, 30}, 0.5f))
      .Append(tw.LocalRotate(t, {0, 0, 30}, 1.0f))
      .SetLoops(-1);
  // 0.5 s is exactly the first rotation's length, so its end is reached here.
  Frames(2, 0.25f);
  EXPECT_TRUE(QuatNear(t->localRotation(), EulerRotation({-30, 0, 30})));
  Frames(3, 0.25f);  // 1.25 s: most of the way back up
  // The second rotation is 0.75 through, and OutQuad leaves 0.25^2 = 0.0625 of the turn: -30 *
  // 0.0625 = -1.875 degrees.
  EXPECT_TRUE(QuatNear(t->localRotation(), EulerRotation({-1.875f, 0, 30})));
  Frames(2, 0.25f);  // halfway through the first rotation again, from no rotation
  // 1.75 s is 0.25 s into the second 1.5 s loop: OutQuad at one half is 0.75, so -30 becomes -22.5
  // and 30 becomes 22.5. Starting from the previous loop's last rotation would give another angle.
  EXPECT_TRUE(QuatNear(t->localRotation(), EulerRotation({-22.5f, 0, 22.5f})));
}

TEST_F(TweenTest, YoyoSequencePlaysBackToItsStart) {
  auto s = tw.NewSequence();
  s.Append(tw.LocalMoveX(t, 10.0f, 1.0f).SetEase(Ease::Linear)).SetLoops(2, LoopType::Yoyo);
  // 1.5 s is halfway through the return leg, so x is back at 5.
  Frames(6, 0.25f);
  EXPECT_NEAR(t->localPosition().x, 5.0f, 1e-4f);
  Frames(2, 0.25f);
  EXPECT_EQ(t->localPosition().x, 0.0f);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, NestedSequencesAndPrependIntervalShiftTheirItems) {
  std::vector<std::string> log;
  auto inner = tw.NewSequence();
  // The inner sequence is 0.4 s long and takes that much room in the outer one when appended.
  inner.Append(tw.LocalMoveX(t, 1.0f, 0.2f)).Append(tw.LocalMoveY(t, 1.0f, 0.2f));
  auto outer = tw.NewSequence();
  // The wait is prepended last, so the items already placed must all move by 0.3 s: the inner
  // sequence to 0.3 and the callback from 0.4 to 0.7.
  outer.Append(inner).AppendCallback([&] { log.push_back("after inner"); }).PrependInterval(0.3f);
  EXPECT_NEAR(outer.Duration(), 0.7f, 1e-6f);
  Frames(3, 0.1f);
  EXPECT_EQ(t->localPosition(), glm::vec3(0.0f));  // still in the prepended wait
  // At 0.6 s the inner sequence is still moving Y, so the callback behind it must not have fired
  // yet.
  Frames(3, 0.1f);
  EXPECT_TRUE(log.empty());
  Frames(1, 0.1f);
  EXPECT_EQ(log, std::vector<std::string>{"after inner"});
  EXPECT_EQ(t->localPosition(), glm::vec3(1.0f, 1.0f, 0.0f));
}

TEST_F(TweenTest, NestedSequenceReplaysItsCallbacksOnEveryLoopOfItsParent) {
  int starts = 0, ends = 0, itemDone = 0;
  auto inner = tw.NewSequence();
  // A callback at time 0 sits right on the loop boundary, the place where a replay would most
  // easily skip it or fire it twice.
  inner.InsertCallback(0.0f, [&] { ++starts; })
      .Append(tw.LocalMoveX(t, 1.0f, 0.4f).OnComplete([&] { ++itemDone; }))
      .AppendCallback([&] { ++ends; });
  auto outer = tw.NewSequence();
  outer.Append(inner).AppendInterval(0.1f).SetLoops(3);
  Frames(12, 0.1f);  // 2.4 s: the third loop has begun
  // One outer loop takes 0.4 + 0.1 = 0.5 s, so the third begins at 1.0 s. By now the inner
  // sequence has started three times but finished only twice, which its item's own completion
  // count must match.
  EXPECT_EQ(starts, 3);
  EXPECT_EQ(ends, 2);
  EXPECT_EQ(itemDone, 2);
  Frames(3, 0.1f);
  EXPECT_EQ(ends, 3);
  EXPECT_FALSE(outer.IsActive());
}

TEST_F(TweenTest, NestedDelayShiftsTheTweenInsideItsSlot) {
  // The monument: rise, and scale X after a 0.3 s delay, joined in one sequence.
  auto s = tw.NewSequence();
  // The delay counts towards the joined item's length: 0.3 + 0.5 = 0.8 s, longer than the rise, so
  // it sets the length of the sequence.
  s.Append(tw.LocalMoveY(t, 45.0f, 0.5f).SetEase(Ease::OutBounce))
      .Join(tw.ScaleX(t, 1.0f, 0.5f).SetDelay(0.3f).SetEase(Ease::Linear));
  // Set after the sequence was built; the scale tween must pick up 0 as its start when its delay
  // ends.
  t->SetLocalScale(glm::vec3(0.0f));
  EXPECT_NEAR(s.Duration(), 0.8f, 1e-6f);
  Frames(3, 0.1f);
  EXPECT_EQ(t->localScale().x, 0.0f);
  Frames(2, 0.1f);
  // At 0.5 s the scale has run 0.2 of its 0.5 s, so it is at 0.4 while the rise has just finished.
  EXPECT_NEAR(t->localScale().x, 0.4f, 1e-4f);
  EXPECT_EQ(t->localPosition().y, 45.0f);
  Frames(3, 0.1f);
  // ScaleX touches one axis, so Y and Z stay at 0.
  EXPECT_EQ(t->localScale(), glm::vec3(1.0f, 0.0f, 0.0f));
}

// ------------------------------------------------------------------ kill

TEST_F(TweenTest, KillByHandleStopsOrCompletes) {
  for (const bool complete : {false, true}) {
    t->SetLocalPosition(glm::vec3(0.0f));
    std::vector<std::string> log;
    auto h = tw.LocalMoveX(t, 10.0f, 1.0f)
                 .SetEase(Ease::Linear)
                 .OnComplete([&] { log.push_back("complete"); })
                 .OnKill([&] { log.push_back("kill"); });
    Frames(5, 0.1f);
    // Kill returns true only when it found a live tween. With complete set it writes the end value
    // at once, without waiting for a tick.
    EXPECT_TRUE(tw.Kill(h, complete));
    const float expected = complete ? 10.0f : 5.0f;
    EXPECT_NEAR(t->localPosition().x, expected, 1e-4f);
    Frames(5, 0.1f);
    EXPECT_NEAR(t->localPosition().x, expected, 1e-4f);
    // A completing kill reports completion first and the kill second; a plain kill never reports
    // completion.
    const std::vector<std::string> expectedLog =
        complete ? std::vector<std::string>{"complete", "kill"} : std::vector<std::string>{"kill"};
    EXPECT_EQ(log, expectedLog);
    EXPECT_FALSE(h.IsActive());
    EXPECT_FALSE(tw.Kill(h, complete));  // stale: harmless
  }
}

TEST_F(TweenTest, KillByTargetReachesOnlyThatTargetsTopLevelTweens) {
  float value = 0.0f;
  tw.Move(t, {10, 0, 0}, 1.0f);
  tw.Scale(t, 3.0f, 1.0f);
  // The first argument is only the key that KillTarget looks for; reading and writing go through
  // the two functions.
  tw.Float(
      &value, [&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f);
  auto keep = tw.Move(other, {0, 10, 0}, 1.0f);
  auto seq = tw.NewSequence();
  seq.Append(tw.LocalMoveZ(t, 5.0f, 1.0f));  // inside an untargeted sequence: not reached
  Frames(3, 0.1f);
  // The move and the scale count as two. The Z move has the same target but belongs to a sequence,
  // and the float has another key.
  EXPECT_EQ(tw.KillTarget(t, /*complete=*/true), 2);
  EXPECT_EQ(t->localPosition().x, 10.0f);
  EXPECT_EQ(t->localScale(), glm::vec3(3.0f));
  EXPECT_EQ(tw.KillTarget(&value), 1);
  const float frozen = value;
  // More frames show that no setter runs after the kill.
  Frames(3, 0.1f);
  EXPECT_EQ(value, frozen);
  EXPECT_TRUE(keep.IsActive());
  EXPECT_TRUE(seq.IsActive());
  // Giving the sequence itself a target makes it reachable, and its item goes with it. Only the
  // tween on the other object is left.
  seq.SetTarget(t);
  EXPECT_EQ(tw.KillTarget(t), 1);
  EXPECT_FALSE(seq.IsActive());
  EXPECT_EQ(tw.Count(), 1);
}

TEST_F(TweenTest, CompletingASequenceJumpsToTheEndWithoutTheCallbacksInBetween) {
  std::vector<std::string> log;
  auto s = tw.NewSequence();
  s.Append(tw.LocalMoveX(t, 1.0f, 0.5f).OnComplete([&] { log.push_back("item"); }))
      .AppendCallback([&] { log.push_back("callback"); })
      .Append(tw.Scale(t, 2.0f, 0.5f))
      .SetDelay(1.0f)
      .OnComplete([&] { log.push_back("sequence"); });
  // Both items are written to their ends in spite of the unused delay, but of all the callbacks
  // only the sequence's own completion runs.
  s.Kill(/*complete=*/true);  // before it has even started
  EXPECT_EQ(t->localPosition().x, 1.0f);
  EXPECT_EQ(t->localScale(), glm::vec3(2.0f));
  EXPECT_EQ(log, std::vector<std::string>{"sequence"});
}

TEST_F(TweenTest, CompletingAnEndlessLoopStopsAtTheEndOfTheCurrentLoop) {
  auto restart = tw.LocalMoveX(t, 10.0f, 1.0f).SetEase(Ease::Linear).SetLoops(-1);
  auto yoyo = tw.LocalMoveY(t, 10.0f, 1.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
  // 1.5 s puts both tweens in the middle of their second loop.
  Frames(6, 0.25f);
  restart.Kill(true);
  yoyo.Kill(true);
  // A restarting loop ends at its end value in each pass.
  EXPECT_EQ(t->localPosition().x, 10.0f);
  EXPECT_EQ(t->localPosition().y, 0.0f);  // an odd loop ends where the tween began
}

TEST_F(TweenTest, StaleAndEmptyHandlesAreHarmless) {
  auto a = tw.LocalMoveX(t, 1.0f, 0.0f);
  Frames(1);
  auto b = tw.LocalMoveY(t, 1.0f, 1.0f);  // may reuse a's storage
  // Handles must differ even when the storage is reused, or the finished tween's handle would act
  // on the new one.
  EXPECT_NE(a.handle(), b.handle());
  EXPECT_FALSE(tw.IsActive(a));
  EXPECT_FALSE(tw.Kill(a));
  // Settings on a stale handle must be dropped. If they reached b, it would be delayed and its
  // completion would fail the test.
  a.SetEase(Ease::InBack).SetDelay(1.0f).OnComplete([] { FAIL(); });
  EXPECT_TRUE(tw.IsActive(b));
  EXPECT_FALSE(tw.Kill(eng::TweenHandle{}));
  eng::Tween empty;
  // Default-made handles belong to no engine, yet chained calls on them must still work and do
  // nothing.
  empty.SetLoops(3).Kill();
  EXPECT_FALSE(empty.IsActive());
  eng::Sequence none;
  // Appending to a sequence that does not exist must not swallow the tween: b stays free-standing
  // and active.
  none.Append(b).AppendInterval(1.0f);
  EXPECT_TRUE(tw.IsActive(b));
}

// ------------------------------------------------------------------ punch, shake, jump, rotate

TEST_F(TweenTest, PunchSpringsOutAndBackToTheStart) {
  // The launch pad's plate: down by 1, one swing, elasticity 0.3.
  t->SetLocalPosition({2, 3, 4});
  tw.PunchPosition(t, {0, -1, 0}, 0.6f, 1, 0.3f);
  float lo = 3, hi = 3;
  // 0.6 s is 36 frames. The first 35 are sampled for the extremes and the last is checked
  // separately, because it must land exactly on the start.
  for (int i = 0; i < 35; ++i) {
    Frames(1);
    lo = std::min(lo, t->localPosition().y);
    hi = std::max(hi, t->localPosition().y);
    // The punch has no X part, so X must not even show rounding.
    EXPECT_EQ(t->localPosition().x, 2.0f);
  }
  // The full push is 3 - 1 = 2; the slack allows for frames that do not fall on the deepest point.
  EXPECT_NEAR(lo, 2.0f, 0.03f);
  EXPECT_NEAR(hi, 3.15f, 0.01f);  // half the size back past the start, times elasticity
  Frames(1);
  EXPECT_EQ(t->localPosition(), glm::vec3(2, 3, 4));
  EXPECT_EQ(tw.Count(), 0);

  // A settings row: the scale shrinks by a tenth and springs back.
  tw.PunchScale(other, glm::vec3(-0.1f), 0.2f);
  float smallest = 1;
  // 0.2 s is 12 frames, the whole punch. The deepest frame must lie between 0.9, the full tenth,
  // and 0.92.
  for (int i = 0; i < 12; ++i) {
    Frames(1);
    smallest = std::min(smallest, other->localScale().x);
  }
  EXPECT_LT(smallest, 0.92f);
  EXPECT_GE(smallest, 0.9f - 1e-5f);
  EXPECT_EQ(other->localScale(), glm::vec3(1.0f));
}

// Plays one whole shake of 60 frames in an engine of its own and returns the position after each.
// The engine's seed is the only source of randomness, so runs can be compared. The snapping run
// uses a strength of 3, the plain one 2.
std::vector<glm::vec3> ShakeRun(std::uint64_t seed, bool snapping = false) {
  eng::Engine engine(std::make_unique<eng::ManualClock>(), seed);
  auto& tw = engine.Sys<eng::Tweens>();
  auto& t = engine.CreateObject("Castle")->transform();
  t.SetLocalPosition({1, 2, 3});
  tw.ShakePosition(&t, 1.0f, snapping ? 3.0f : 2.0f, 20, 90.0f, snapping);
  std::vector<glm::vec3> path;
  for (int i = 0; i < 60; ++i) {
    engine.Frame(kFrame);
    path.push_back(t.localPosition());
  }
  return path;
}

TEST(TweenShake, ShakesWithinItsStrengthFadesAndEndsAtTheStart) {
  const std::vector<glm::vec3> path = ShakeRun(7);
  const glm::vec3 start{1, 2, 3};
  float early = 0, late = 0;
  for (std::size_t i = 0; i < path.size(); ++i) {
    const float d = glm::length(path[i] - start);
    EXPECT_LE(d, 2.0f + 1e-4f);
    // Compares the first third of the shake with the last fifth, frames 48 to 59. The early peak
    // must pass 1 so that a shake that does nothing fails, and the late one must be under half of
    // it.
    if (i < 20) early = std::max(early, d);
    if (i >= 48) late = std::max(late, d);
  }
  EXPECT_GT(early, 1.0f);
  EXPECT_LT(late, early * 0.5f);
  EXPECT_EQ(path.back(), start);
}

TEST(TweenShake, SameSeedSameShakeAndSnappingGivesWholeUnits) {
  // Two separate engines with one seed must agree frame by frame, bit for bit.
  EXPECT_EQ(ShakeRun(7), ShakeRun(7));
  EXPECT_NE(ShakeRun(7), ShakeRun(8));
  // The start (1, 2, 3) is whole, so whole offsets give whole positions.
  for (const glm::vec3& p : ShakeRun(3, /*snapping=*/true))
    EXPECT_EQ(p, glm::round(p)) << p.x << "," << p.y << "," << p.z;
}

TEST_F(TweenTest, ShakeRotationEndsOnTheStartRotation) {
  t->SetLocalEulerAngles({10, 20, 30});
  const glm::quat start = t->localRotation();
  // Without a fade the shake is still strong just before the end, so landing on the start has to
  // come from the last step itself.
  tw.ShakeRotation(t, 0.5f, 30.0f, 10, 90.0f, false, /*fadeOut=*/false);
  float widest = 0;
  for (int i = 0; i < 29; ++i) {
    Frames(1);
    // inverse(start) * current is the turn away from the start; its angle is how far the shake has
    // swung.
    widest = std::max(widest, glm::degrees(glm::angle(glm::inverse(start) * t->localRotation())));
  }
  EXPECT_GT(widest, 10.0f);
  // Frame 30 is the end at 0.5 s. The start must be restored exactly, hence == and not QuatNear.
  Frames(1);
  EXPECT_EQ(t->localRotation(), start);
}

TEST_F(TweenTest, JumpArcsRisePowerAboveTheLineAndLandOnTheEnd) {
  tw.LocalJump(t, {10, -2, 0}, 3.0f, 2, 1.0f).SetEase(Ease::Linear);
  Frames(1, 0.25f);  // middle of the first jump
  EXPECT_NEAR(t->localPosition().x, 2.5f, 1e-4f);
  // The straight line is at -2 * 0.25 = -0.5 here, and the arc adds its full power of 3 on top of
  // it.
  EXPECT_NEAR(t->localPosition().y, -0.5f + 3.0f, 1e-4f);
  Frames(1, 0.25f);  // between the jumps: on the line
  EXPECT_NEAR(t->localPosition().y, -1.0f, 1e-4f);
  Frames(1, 0.25f);
  // Middle of the second jump: the line has reached -1.5 and the arc is as high as the first.
  EXPECT_NEAR(t->localPosition().y, -1.5f + 3.0f, 1e-4f);
  Frames(1, 0.25f);
  EXPECT_EQ(t->localPosition(), glm::vec3(10, -2, 0));

  // The rocket's flight: one jump with the default ease, landing exactly.
  other->SetLocalPosition({0, 1, 0});
  float top = 0;
  tw.Jump(other, {4, -35, 125}, 20.0f, 1, 3.0f);
  for (int i = 0; i < 180; ++i) {
    Frames(1);
    top = std::max(top, other->localPosition().y);
  }
  // The line is 1 - 36p and the arc 4 * 20 * p * (1 - p), which add up to that formula. It peaks
  // at p = 0.275 with 1 + 12.1 - 6.05 = 7.05. Easing changes when the peak is reached, not its
  // height.
  EXPECT_NEAR(top, 7.05f, 0.02f);  // highest where 1 + 44p - 80p^2 peaks
  EXPECT_EQ(other->localPosition(), glm::vec3(4, -35, 125));
}

TEST_F(TweenTest, LocalRotateTakesTheShortWayAndRelativeTurnsAddUp) {
  t->SetLocalEulerAngles({0, 350, 0});
  tw.LocalRotate(t, {0, 10, 0}, 1.0f).SetEase(Ease::Linear);
  Frames(2, 0.25f);
  // The short way from 350 to 10 passes through 0 after 10 degrees. Interpolating the plain
  // numbers would give 180 here.
  EXPECT_TRUE(QuatNear(t->localRotation(), EulerRotation({0, 0, 0})));
  Frames(2, 0.25f);
  EXPECT_TRUE(QuatNear(t->localRotation(), EulerRotation({0, 10, 0})));

  // The environment turns by -90 about its local X at every change of castle.
  other->SetLocalRotation(glm::quat(1, 0, 0, 0));
  for (int turn = 1; turn <= 4; ++turn) {
    // Each turn is added to the rotation left by the last one, so any error would build up over
    // the four.
    tw.LocalRotate(other, {-90, 0, 0}, 0.5f).SetRelative().SetEase(Ease::InOutExpo);
    Frames(30);
    // The fourth turn makes -360 degrees, which is the quaternion -1 and not 1; QuatNear treats
    // the two as equal.
    const glm::quat expected = glm::angleAxis(glm::radians(-90.0f * turn), glm::vec3(1, 0, 0));
    EXPECT_TRUE(QuatNear(other->localRotation(), expected)) << "turn " << turn;
  }
}

TEST_F(TweenTest, RelativeAndFromValues) {
  t->SetLocalPosition({1, 1, 1});
  // Relative means the vector is added to the start: (1, 1, 1) + (1, 0, 0) = (2, 1, 1).
  tw.Move(t, {1, 0, 0}, 0.1f).SetRelative();
  other->SetLocalPosition({0, 0, 0});
  // From swaps the ends: the given 5 becomes the start and the position held before, 0, becomes
  // the end.
  tw.LocalMoveX(other, 5.0f, 0.1f).From();
  EXPECT_EQ(other->localPosition().x, 5.0f);  // jumps to the from value at once
  Frames(6);
  EXPECT_EQ(t->localPosition(), glm::vec3(2, 1, 1));
  EXPECT_EQ(other->localPosition().x, 0.0f);
}

TEST_F(TweenTest, GenericTweensDriveTheirSetters) {
  float f = 0;
  glm::vec2 anchored{0, 0};
  glm::vec4 colour{1, 1, 1, 1};
  tw.Float(
        &f, [&] { return f; }, [&](float v) { f = v; }, 1.0f, 1.0f)
      .SetEase(Ease::Linear);
  tw.Vec2(
        &anchored, [&] { return anchored; }, [&](const glm::vec2& v) { anchored = v; }, {-250, 40},
        0.5f)
      .SetEase(Ease::OutCubic);
  tw.Color(
        &colour, [&] { return colour; }, [&](const glm::vec4& v) { colour = v; }, {1, 0, 0, 0},
        1.0f)
      .SetLoops(-1, LoopType::Yoyo)
      .SetEase(Ease::InOutSine);
  // At 0.5 s the linear float is halfway, the vector has just finished and must match exactly, and
  // InOutSine is at 0.5 in its middle, so green has fallen from 1 to 0.5.
  Frames(5, 0.1f);
  EXPECT_NEAR(f, 0.5f, 1e-4f);
  EXPECT_EQ(anchored, glm::vec2(-250, 40));
  EXPECT_NEAR(colour.g, 0.5f, 1e-4f);
  // 2.0 s in all is one way out and one way back for the colour.
  Frames(15, 0.1f);
  EXPECT_NEAR(colour.g, 1.0f, 1e-4f);  // back at the start after a yoyo
  EXPECT_EQ(colour.r, 1.0f);
}

// ------------------------------------------------------------------ lifetime

class Fader : public eng::Component {
 public:
  float alpha = 1.0f;
};

TEST_F(TweenTest, TweensOfDestroyedObjectsAreRemovedSilently) {
  auto* doomed = engine.CreateObject("Doomed");
  auto* fader = doomed->AddComponent<Fader>();
  int callbacks = 0, writes = 0;
  tw.Move(&doomed->transform(), {5, 0, 0}, 1.0f).OnComplete([&] { ++callbacks; }).OnKill([&] {
    ++callbacks;
  });
  // The tween is tied to the component, and its functions hold a raw pointer to it. Once the
  // object is freed, one more call would touch dead memory, so the tween has to be dropped first.
  tw.Float(
        fader, [fader] { return fader->alpha; },
        [fader, &writes](float a) {
          fader->alpha = a;
          ++writes;
        },
        0.0f, 1.0f)
      .OnKill([&] { ++callbacks; });
  Frames(2);
  EXPECT_EQ(writes, 2);
  // Destroy is deferred, so the tween still writes once in the coming frame: that is the third
  // write.
  engine.Destroy(doomed);
  Frames(1);  // freed at the end of this frame
  Frames(3);
  EXPECT_EQ(writes, 3);
  // The kill callbacks stay silent too, since they might use the object that is gone.
  EXPECT_EQ(callbacks, 0);
  EXPECT_EQ(tw.Count(), 0);
}

TEST_F(TweenTest, SequenceOutlivesTheTargetOfOneOfItsItems) {
  auto* doomed = engine.CreateObject("Doomed");
  int completed = 0;
  auto s = tw.NewSequence();
  s.Append(tw.LocalMoveX(&doomed->transform(), 1.0f, 0.2f))
      .Join(tw.LocalMoveX(t, 1.0f, 0.2f))
      .OnComplete([&] { ++completed; });
  Frames(3);
  // Destroys the target at 0.05 s, while its 0.2 s item is running. That item must fall out alone;
  // the joined one and the sequence's completion carry on.
  engine.DestroyImmediate(doomed);
  Frames(20);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(t->localPosition().x, 1.0f);
}

// ------------------------------------------------------------------ callbacks while ticking

TEST_F(TweenTest, TweenStartedByACallbackBeginsOnTheNextTick) {
  // Adds to the tween set from inside its own tick, when the set may be in the middle of being
  // walked.
  tw.LocalMoveX(t, 1.0f, 0.1f).OnComplete([&] {
    tw.LocalMoveY(t, 1.0f, 0.1f).SetEase(Ease::Linear);
  });
  Frames(2, 0.05f);
  EXPECT_EQ(t->localPosition().x, 1.0f);
  // The new tween exists but has taken no step in the frame that created it.
  EXPECT_EQ(t->localPosition().y, 0.0f);
  EXPECT_EQ(tw.Count(), 1);
  Frames(1, 0.05f);
  EXPECT_NEAR(t->localPosition().y, 0.5f, 1e-4f);
  Frames(1, 0.05f);
  EXPECT_EQ(t->localPosition().y, 1.0f);
}

TEST_F(TweenTest, CallbacksMayKillThemselvesAndOthersMidTick) {
  int updates = 0, kills = 0;
  // Declared before the lambda, which captures them by reference, so it sees the handles assigned
  // further down.
  eng::TweenHandle self, later;
  auto earlier = tw.LocalMoveZ(other, 10.0f, 1.0f).SetEase(Ease::Linear);
  self = tw.LocalMoveX(t, 10.0f, 1.0f)
             .SetEase(Ease::Linear)
             .OnUpdate([&] {
               // On its third step the tween kills itself, one that ticked before it and one still
               // to come in this tick. Their creation order fixes which is which.
               if (++updates == 3) {
                 tw.Kill(self);
                 tw.Kill(later);
                 tw.Kill(earlier);
               }
             })
             .OnKill([&] { ++kills; });
  later = tw.LocalMoveY(t, 10.0f, 1.0f).SetEase(Ease::Linear);
  Frames(10, 0.1f);
  EXPECT_EQ(updates, 3);
  // Only the first tween has a kill callback; it must run once even though the kill comes from
  // within its own update.
  EXPECT_EQ(kills, 1);
  EXPECT_NEAR(t->localPosition().x, 3.0f, 1e-4f);
  EXPECT_NEAR(t->localPosition().y, 2.0f, 1e-4f);      // killed before its third step
  EXPECT_NEAR(other->localPosition().z, 3.0f, 1e-4f);  // had already taken its third step
  EXPECT_EQ(tw.Count(), 0);
}

TEST_F(TweenTest, SequenceCallbackKillingItsOwnSequence) {
  for (const bool complete : {false, true}) {
    t->SetLocalPosition(glm::vec3(0.0f));
    int completed = 0, kills = 0;
    // The callback captures s by reference and ends the sequence while the sequence is being
    // played, once plainly and once with completion.
    eng::Sequence s = tw.NewSequence();
    s.Append(tw.LocalMoveX(t, 1.0f, 0.1f))
        .AppendCallback([&] { s.Kill(complete); })
        .Append(tw.LocalMoveY(t, 1.0f, 0.1f))
        .OnComplete([&] { ++completed; })
        .OnKill([&] { ++kills; });
    Frames(20);
    EXPECT_EQ(t->localPosition().x, 1.0f);
    // A plain kill stops before the Y move has begun; a completing one jumps over it to its end
    // value.
    EXPECT_EQ(t->localPosition().y, complete ? 1.0f : 0.0f);
    EXPECT_EQ(completed, complete ? 1 : 0);
    // Once in both modes: the tick that was under way must not report the kill a second time.
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(s.IsActive());
  }
}

TEST_F(TweenTest, KillAllFromACallbackSparesTweensItStarts) {
  tw.LocalMoveZ(other, 1.0f, 1.0f);
  tw.LocalMoveX(t, 1.0f, 0.1f).OnComplete([&] {
    // KillAll covers what exists at the time of the call. A flag left standing until the end of
    // the tick would also take the Y move started on the next line.
    tw.KillAll();
    tw.LocalMoveY(t, 1.0f, 0.1f);
  });
  Frames(20);
  EXPECT_EQ(t->localPosition().y, 1.0f);
  // The Z move was stopped at about 0.1 s of its one second and never arrives.
  EXPECT_LT(other->localPosition().z, 1.0f);
  EXPECT_EQ(tw.Count(), 0);
}

// ------------------------------------------------------------------ bad input

TEST_F(TweenTest, BadArgumentsAreLoggedAndNeverCrash) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // A refused tween still returns an object to chain on, so callers need no check before setting
  // an ease or a callback.
  auto none = tw.Move(nullptr, {1, 1, 1}, 1.0f).SetEase(Ease::OutBack).OnComplete([] {});
  EXPECT_FALSE(none.IsActive());
  EXPECT_TRUE(eng::Log::Contains(eng::TweensLog::AbsentTransform));

  // A NaN end value is turned away at the start; otherwise it would be written into the transform
  // and spread to its children.
  EXPECT_FALSE(tw.LocalMove(t, {nan, 0, 0}, 1.0f).IsActive());
  EXPECT_TRUE(eng::Log::Contains(eng::TweensLog::TargetNotFinite));
  EXPECT_FALSE(tw.Float(
                     &none, nullptr, [](float) {}, 1.0f, 1.0f)
                   .IsActive());
  EXPECT_TRUE(eng::Log::Contains(eng::TweensLog::NoGetterOrSetter));

  // A negative duration is taken as zero and zero loops as one, so the tween lands on the next
  // tick.
  tw.LocalMoveX(t, 2.0f, -1.0f).SetLoops(0);  // plays once, at once
  EXPECT_TRUE(eng::Log::Contains(eng::TweensLog::DurationInvalid));
  EXPECT_TRUE(eng::Log::Contains(eng::TweensLog::LoopsInvalid));
  Frames(1);
  EXPECT_EQ(t->localPosition().x, 2.0f);

  // A running tween cannot be moved into a sequence; a started sequence cannot change.
  auto running = tw.LocalMoveY(t, 1.0f, 1.0f);
  auto started = tw.NewSequence();
  started.Append(tw.LocalMoveZ(t, 1.0f, 0.5f));
  // One frame starts both the Y tween and the first sequence, which is what makes the following
  // calls invalid.
  Frames(1);
  auto fresh = tw.NewSequence();
  fresh.Append(running);
  EXPECT_TRUE(eng::Log::Contains(eng::TweensLog::AppendRunning));
  started.AppendInterval(1.0f);
  EXPECT_TRUE(eng::Log::Contains(eng::TweensLog::SequenceStarted));
  // The refused calls must leave both lengths as they were, not partly changed.
  EXPECT_NEAR(started.Duration(), 0.5f, 1e-6f);
  EXPECT_NEAR(fresh.Duration(), 0.0f, 1e-6f);
  // The running tween, the started sequence and the new one, which counts although it is empty.
  EXPECT_EQ(tw.Count(), 3);
  EXPECT_TRUE(running.IsActive());
}

TEST_F(TweenTest, TweensInsideASequenceAreKilledOnlyWithIt) {
  auto item = tw.LocalMoveX(t, 1.0f, 0.5f).SetEase(Ease::Linear);
  auto s = tw.NewSequence();
  s.Append(item);
  Frames(1);
  // Killing one item would leave a hole in the timeline, so the call is refused and logged and the
  // item stays live.
  EXPECT_FALSE(tw.Kill(item));
  EXPECT_TRUE(eng::Log::Contains(eng::TweensLog::KillInsideSequence));
  EXPECT_TRUE(tw.IsActive(item));
  s.Kill();
  // The item goes at once with its sequence, before any further tick, and the frame after must not
  // bring it back.
  EXPECT_FALSE(tw.IsActive(item));
  Frames(1);
  EXPECT_FALSE(tw.IsActive(item));
}

}  // namespace
