// Audio sources and the listener pause (through the headless recorder), particle systems and
// animator parameters.
#include "engine/audio.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "platform/headless/headless_audio.h"

namespace audio_test {

using eng::AudioListener;
using eng::AudioSource;
using eng::Engine;
using eng::GameObject;
using eng::ParticleSystem;
using platform::HeadlessAudio;

constexpr float kFrame = 0.05f;

// Runs whole frames, rounding a part frame up. The small tolerance absorbs the error of adding
// 0.05 repeatedly: for 0.5 seconds the loop stops after ten frames instead of sometimes running an
// eleventh.
void Step(Engine& e, float seconds) {
  for (float t = 0; t < seconds - 1e-4f; t += kFrame) e.Frame(kFrame);
}

class AudioTest : public ::testing::Test {
 protected:
  // The recorder is installed in this fixture's engine before any source exists, so every play of
  // a test passes through it. The pointer only observes it.
  void SetUp() override { rec = &platform::UseHeadlessAudio(engine); }
  AudioSource* Source(const std::string& object, const std::string& clip) {
    auto* s = engine.CreateObject(object)->AddComponent<AudioSource>();
    s->clip = clip;
    return s;
  }
  Engine engine;
  HeadlessAudio* rec = nullptr;
};

TEST_F(AudioTest, APlayIsRecordedWithClipVolumePitchSourceAndTime) {
  AudioSource* s = Source("AudioManager", "Merge");
  s->volume = 0.75f;
  s->pitch = 1.25f;
  Step(engine, 0.5f);
  s->Play();
  const auto plays = rec->Plays();
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].clip, "Merge");
  EXPECT_FLOAT_EQ(plays[0].volume, 0.75f);
  EXPECT_FLOAT_EQ(plays[0].pitch, 1.25f);
  EXPECT_EQ(plays[0].sourceName, "AudioManager");
  // Ten frames of 0.05 seconds ran before the play, so the recorded time is the engine's, not real
  // time.
  EXPECT_NEAR(plays[0].time, 0.5, 1e-6);
  EXPECT_TRUE(plays[0].heard);
  EXPECT_FALSE(plays[0].loop);
  EXPECT_EQ(plays[0].sourceId, s->sourceId());

  // The number of plays so far is also the index of the next one, so it serves as a mark for
  // asking only for later plays.
  const auto mark = rec->PlayCount();
  s->Play();  // one source per sound: a replay restarts it
  s->volume = 3.0f;
  s->Play();
  const auto since = rec->PlaysSince(mark);
  ASSERT_EQ(since.size(), 2u);
  EXPECT_EQ(since[0].index, mark);
  EXPECT_FLOAT_EQ(since[1].volume, 1.0f) << "volume is clamped to 0..1";
}

TEST_F(AudioTest, IsPlayingLastsTheClipLengthOverThePitchOrOneSecondWhenUnknown) {
  rec->SetClipLength("Hit", 0.5f);
  const struct {
    const char* clip;
    float pitch;
    float seconds;
  } cases[] = {{"Hit", 1.0f, 0.5f}, {"Hit", 2.0f, 0.25f}, {"Unknown", 1.0f, 1.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.clip) + " at " + std::to_string(c.pitch));
    AudioSource* s = Source("S", c.clip);
    s->pitch = c.pitch;
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    // Checks on either side of the end and avoids the exact frame where rounding could decide. At
    // pitch 2 the half-second clip lasts 0.25 seconds, five frames: it still plays after four and
    // has ended after six.
    Step(engine, c.seconds - kFrame);
    EXPECT_TRUE(s->isPlaying());
    Step(engine, 2 * kFrame);
    EXPECT_FALSE(s->isPlaying());
  }
}

TEST_F(AudioTest, ALoopPlaysUntilStoppedAndStopReachesTheBackend) {
  AudioSource* s = Source("Music", "Theme");
  s->loop = true;
  s->Play();
  // The length of "Theme" was never set, so without the loop it would end after the one-second
  // fallback; five seconds shows that the loop keeps it going.
  Step(engine, 5.0f);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_TRUE(rec->Plays().back().loop);
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(rec->Stops(), std::vector<int>{s->sourceId()});
}

TEST_F(AudioTest, TheListenerPauseSilencesNewPlaysAndHoldsPlayingSources) {
  rec->SetClipLength("Launch", 0.5f);
  AudioSource* playing = Source("Pad", "Launch");
  playing->Play();
  Step(engine, 0.25f);

  AudioListener::SetPause(true);
  EXPECT_TRUE(AudioListener::IsPaused());
  EXPECT_TRUE(rec->paused());
  AudioSource* during = Source("Click", "Click");
  during->Play();
  // A play during the pause is still recorded, only marked as not heard, so tests can tell a
  // silenced sound from one that was never requested.
  EXPECT_FALSE(rec->Plays().back().heard);
  Step(engine, 3.0f);
  EXPECT_TRUE(playing->isPlaying()) << "a held source keeps its place";
  EXPECT_TRUE(AudioListener::IsPaused()) << "the pause is state, kept across frames";

  AudioListener::SetPause(false);
  EXPECT_FALSE(rec->paused());
  // Half of the 0.5-second clip had played before the pause, and the three paused seconds don't
  // count. After 0.2 more seconds 0.05 remain, so it still plays; the next 0.1 takes it past the
  // end.
  Step(engine, 0.2f);
  EXPECT_TRUE(playing->isPlaying());
  Step(engine, 0.1f);
  EXPECT_FALSE(playing->isPlaying()) << "it ends after the rest of its length";
  during->Play();
  EXPECT_TRUE(rec->Plays().back().heard);

  // A backend installed later learns the current pause.
  AudioListener::SetPause(true);
  // SetBackend takes ownership of the new recorder and hands back a reference to it. From here on
  // the test looks at that one and no longer uses rec, which pointed to the backend being
  // replaced.
  auto& fresh = static_cast<HeadlessAudio&>(
      engine.Sys<eng::Audio>().SetBackend(std::make_unique<HeadlessAudio>()));
  EXPECT_TRUE(fresh.paused());
}

TEST_F(AudioTest, MuteOneShotsAndDisabledSources) {
  AudioSource* s = Source("Hud", "Theme");
  s->volume = 0.8f;
  s->mute = true;
  s->Play();
  EXPECT_FLOAT_EQ(rec->Plays().back().volume, 0.0f);
  EXPECT_FALSE(rec->Plays().back().heard);
  // The mute has to be lifted first, or the one-shot's volume would be zero too. Its own scale
  // multiplies the source's volume: 0.8 times 0.5 gives 0.4.
  s->SetMute(false);

  s->PlayOneShot("10", 0.5f);
  const auto shot = rec->Plays().back();
  EXPECT_EQ(shot.clip, "10");
  EXPECT_TRUE(shot.oneShot);
  EXPECT_FLOAT_EQ(shot.volume, 0.4f);

  const auto mark = rec->PlayCount();
  const auto seq = eng::Log::NextSeq();
  s->SetEnabled(false);
  EXPECT_FALSE(s->isPlaying()) << "disabling stops the source";
  s->Play();
  s->gameObject()->SetActive(false);
  s->SetEnabled(true);
  s->Play();
  EXPECT_EQ(rec->PlayCount(), mark);
  // One message for each refused play: the first while the component is disabled, the second while
  // it is enabled again but its object is inactive. Both conditions must hold for a source to
  // play.
  EXPECT_EQ(eng::Log::Since(seq).size(), 2u);

  // A source without a clip records no play either, though it is enabled and on an active object.
  AudioSource* empty = Source("Empty", "");
  empty->Play();
  EXPECT_EQ(rec->PlayCount(), mark);
}

TEST_F(AudioTest, PlayOnAwakePlaysWheneverTheSourceIsEnabled) {
  GameObject* go = engine.CreateObject("Ambient");
  // The object is inactive while the component is set up, so the clip and the flag are in place by
  // the time activation triggers the play.
  go->SetActive(false);
  auto* s = go->AddComponent<AudioSource>();
  s->clip = "Wind";
  s->playOnAwake = true;
  EXPECT_EQ(rec->PlayCount(), 0u);
  go->SetActive(true);
  ASSERT_EQ(rec->PlayCount(), 1u);
  EXPECT_EQ(rec->Plays()[0].clip, "Wind");
}

TEST_F(AudioTest, TheRecordStaysBoundedAndKeepsCountingIndices) {
  // Ten plays get indices 0 to 9, and a capacity of three keeps 7, 8 and 9. Indices and the total
  // ignore what was dropped, so marks taken earlier stay meaningful.
  rec->SetCapacity(3);
  AudioSource* s = Source("S", "Tick");
  for (int i = 0; i < 10; ++i) s->Play();
  const auto plays = rec->Plays();
  ASSERT_EQ(plays.size(), 3u);
  EXPECT_EQ(plays.front().index, 7u);
  EXPECT_EQ(rec->PlayCount(), 10u);
  EXPECT_EQ(rec->PlaysSince(9).size(), 1u);
}

TEST(AudioDefaultTest, AnEngineUsesTheDefaultFactoryOrPlaysSilently) {
  {
    Engine e;
    // Relies on no default factory being installed when the test begins.
    EXPECT_EQ(e.Sys<eng::Audio>().backendAs<HeadlessAudio>(), nullptr);
    auto* s = e.CreateObject("S")->AddComponent<AudioSource>();
    s->clip = "Merge";
    s->Play();
    EXPECT_TRUE(s->isPlaying()) << "state works with no device";
  }
  platform::UseHeadlessAudioByDefault();
  {
    Engine e;
    EXPECT_NE(e.Sys<eng::Audio>().backendAs<HeadlessAudio>(), nullptr);
    EXPECT_EQ(&platform::UseHeadlessAudio(e), e.Sys<eng::Audio>().backendAs<HeadlessAudio>());
  }
  // The default factory outlives each engine, so it is cleared again; otherwise engines made by
  // later tests in this process would get the recorder.
  eng::Audio::SetDefaultBackendFactory({});
}

// ---------------------------------------------------------------- particles

class ParticlesTest : public ::testing::Test {
 protected:
  ParticleSystem* System(Engine& e) {
    GameObject* go = e.CreateObject("Fx");
    go->SetActive(false);  // configure before playOnAwake fires
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    go->SetActive(true);
    return ps;
  }
  Engine engine;
};

TEST_F(ParticlesTest, PlayBurstsThenEmitsAtTheRateAndStopLetsParticlesRunOut) {
  ParticleSystem* ps = System(engine);
  ps->burstCount = 5;
  ps->emissionRate = 20.0f;
  ps->startLifetime = 1.0f;
  ps->Play();
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 5);
  Step(engine, 0.5f);
  // The burst of 5 plus 20 per second over half a second gives 15. None has reached its one-second
  // lifetime, and the tolerance of one allows for emission falling on a frame edge.
  EXPECT_NEAR(ps->particleCount(), 5 + 10, 1);
  ps->Play();  // no effect while emitting
  EXPECT_NEAR(ps->particleCount(), 15, 1);

  ps->Stop();
  EXPECT_FALSE(ps->isPlaying());
  const int left = ps->particleCount();
  EXPECT_GT(left, 0);
  // One frame longer than the lifetime, so even a particle born just before the stop has expired.
  Step(engine, 1.05f);
  EXPECT_EQ(ps->particleCount(), 0);

  ps->Play();
  ps->Stop(/*clear=*/true);
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticlesTest, TheParticleCountNeverPassesTheBound) {
  const struct {
    int maxParticles;
    int bound;
  } cases[] = {{50, 50}, {1000000, ParticleSystem::kMaxParticlesLimit}, {-3, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.maxParticles);
    ParticleSystem* ps = System(engine);
    ps->maxParticles = c.maxParticles;
    // Burst and rate each far exceed the bound, and the long lifetime means nothing expires during
    // the run. The count therefore sits exactly on the bound, both after the burst and after
    // further emission.
    ps->burstCount = 1000000;
    ps->emissionRate = 1e9f;
    ps->startLifetime = 100.0f;
    ps->Play();
    EXPECT_EQ(ps->particleCount(), c.bound);
    Step(engine, 0.2f);
    EXPECT_EQ(ps->particleCount(), c.bound);
    // The system stays in the engine for the remaining cases, so it is stopped and emptied to keep
    // it from emitting through their frames.
    ps->Stop(true);
  }
}

TEST_F(ParticlesTest, ANonLoopingSystemEndsAfterItsDurationAndItsLastParticle) {
  ParticleSystem* ps = System(engine);
  ps->loop = false;
  ps->duration = 0.5f;
  ps->emissionRate = 10.0f;
  ps->startLifetime = 0.3f;
  ps->Play();
  // Emission ends at 0.5 seconds, but particles born shortly before that live until about 0.8. At
  // 0.6 the system is therefore playing without emitting, and at 1.0 it has finished.
  Step(engine, 0.6f);
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_TRUE(ps->isPlaying()) << "still playing while particles live";
  Step(engine, 0.4f);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());

  // A looping one bursts again at every cycle.
  ps->loop = true;
  ps->emissionRate = 0.0f;
  ps->burstCount = 2;
  ps->startLifetime = 10.0f;
  ps->Play();
  Step(engine, 1.1f);
  // Bursts of 2 come at 0, 0.5 and 1.0 seconds. Continuous emission is off and the lifetime is ten
  // seconds, so all six are still there.
  EXPECT_EQ(ps->particleCount(), 6);
}

TEST_F(ParticlesTest, ShapesSpawnInsideThemAndGravityPullsDown) {
  const eng::ParticleShape shapes[] = {eng::ParticleShape::Sphere, eng::ParticleShape::Cone,
                                       eng::ParticleShape::Box};
  for (auto shape : shapes) {
    SCOPED_TRACE(static_cast<int>(shape));
    ParticleSystem* ps = System(engine);
    // Moving the system off the origin shows that particle positions are in world space; the
    // offset is subtracted again below.
    ps->transform()->SetLocalPosition({10, 0, 0});
    ps->shape = shape;
    ps->shapeRadius = 2.0f;
    ps->coneAngle = 30.0f;
    ps->boxSize = {2, 2, 2};
    ps->startSpeed = 1.0f;
    // Emits directly, without Play and with no frame in between, so the positions examined are the
    // spawn points themselves.
    ps->Emit(200);
    ASSERT_EQ(ps->particleCount(), 200);
    for (const eng::Particle& p : ps->particles()) {
      const glm::vec3 local = p.position - glm::vec3(10, 0, 0);
      if (shape == eng::ParticleShape::Box) {
        // A box of size 2 reaches 1 from its centre along each axis, so the largest component is
        // what is bounded, not the distance.
        EXPECT_LE(glm::max(glm::abs(local.x), glm::max(glm::abs(local.y), glm::abs(local.z))),
                  1.0001f);
      } else {
        EXPECT_LE(glm::length(local), 2.0001f);
      }
      if (shape == eng::ParticleShape::Cone) {
        // The cone opens along +z. A direction at most 30 degrees from that axis has a z component
        // of at least cos 30, about 0.866.
        EXPECT_GE(glm::normalize(p.velocity).z, std::cos(glm::radians(30.0f)) - 1e-4f);
      }
      EXPECT_NEAR(glm::length(p.velocity), 1.0f, 1e-4f);
    }
    ps->Clear();
  }
  ParticleSystem* ps = System(engine);
  // With no starting speed, any movement over the next half second comes from gravity.
  ps->startSpeed = 0.0f;
  ps->gravityModifier = 1.0f;
  ps->Emit(1);
  const float y0 = ps->particles()[0].position.y;
  Step(engine, 0.5f);
  EXPECT_LT(ps->particles()[0].position.y, y0 - 0.5f);
}

TEST_F(ParticlesTest, TheSameSeedGivesTheSameParticlesAndAnInactiveSystemStandsStill) {
  auto positions = [](std::uint64_t seed) {
    Engine e(std::make_unique<eng::ManualClock>(), seed);
    // The object is active and playOnAwake keeps its default, so the system starts without a Play
    // call, unlike those made by System().
    GameObject* go = e.CreateObject("Fx");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->shape = eng::ParticleShape::Sphere;
    Step(e, 1.0f);
    std::vector<glm::vec3> out;
    for (const auto& p : ps->particles()) out.push_back(p.position);
    return out;
  };
  EXPECT_EQ(positions(7), positions(7));
  EXPECT_NE(positions(7), positions(8));

  ParticleSystem* ps = System(engine);
  ps->Play();
  // Makes sure there is a particle to look at, whatever Play itself produced.
  ps->Emit(3);
  ps->gameObject()->SetActive(false);
  // Held as a copy, so the later comparison isn't of the particle with itself.
  const auto before = ps->particles()[0].position;
  Step(engine, 1.0f);
  EXPECT_EQ(ps->particles()[0].position, before);
}

// ---------------------------------------------------------------- animator

TEST(AnimatorTest, ParametersTriggersAndHistory) {
  Engine e;
  auto* anim = e.CreateObject("Window")->AddComponent<eng::Animator>();
  // Parameters that were never set read as false or zero, without having to be declared.
  EXPECT_FALSE(anim->GetBool("open"));
  EXPECT_EQ(anim->GetInteger("n"), 0);
  EXPECT_FLOAT_EQ(anim->GetFloat("speed"), 0.0f);
  Step(e, 0.5f);
  anim->SetBool("open", true);
  anim->SetFloat("speed", 0.5f);
  anim->SetInteger("n", 4);
  anim->SetTrigger("Fire");
  // Setting a trigger that is already set still adds to its count, but it stays a single flag: one
  // reset clears it.
  anim->SetTrigger("Fire");
  EXPECT_TRUE(anim->GetBool("open"));
  EXPECT_FLOAT_EQ(anim->GetFloat("speed"), 0.5f);
  EXPECT_EQ(anim->GetInteger("n"), 4);
  Step(e, 1.0f);
  EXPECT_TRUE(anim->IsTriggerSet("Fire")) << "with no state map a trigger waits until reset";
  anim->ResetTrigger("Fire");
  EXPECT_FALSE(anim->IsTriggerSet("Fire"));
  EXPECT_EQ(anim->TriggerCount("Fire"), 2);

  const auto& h = anim->history();
  // Five sets and one reset; the reads in between leave no entry.
  ASSERT_EQ(h.size(), 6u);
  EXPECT_EQ(h[0].op, "SetBool");
  EXPECT_EQ(h[0].parameter, "open");
  EXPECT_EQ(h[0].value, "true");
  EXPECT_NEAR(h[0].time, 0.5, 1e-6);
  EXPECT_EQ(h[1].value, "0.5");
  EXPECT_EQ(h[5].op, "ResetTrigger");

  // Enough writes to overflow the history, which drops its oldest entries and keeps the latest at
  // the back.
  for (int i = 0; i < 1000; ++i) anim->SetInteger("n", i);
  EXPECT_EQ(anim->history().size(), eng::Animator::kHistoryLimit);
  EXPECT_EQ(anim->history().back().value, "999");
}

TEST(AnimatorTest, TransitionsConsumeTheirTriggerOncePerFrame) {
  Engine e;
  auto* anim = e.CreateObject("Beam")->AddComponent<eng::Animator>();
  anim->AddState("Idle");
  anim->AddState("Firing");
  anim->AddTransition({"Idle", "Firing", "Fire", eng::AnimatorTransition::When::Trigger});
  anim->AddTransition({"Any", "Idle", "busy", eng::AnimatorTransition::When::BoolFalse});
  // Needed before the first frame: an unset bool reads as false, which would satisfy the
  // transition to Idle from any state and compete with the one to Firing.
  anim->SetBool("busy", true);
  // No start state is named; the first one added is current.
  EXPECT_EQ(anim->currentState(), "Idle");
  anim->SetTrigger("Fire");
  e.Frame(kFrame);
  EXPECT_EQ(anim->currentState(), "Firing");
  EXPECT_FALSE(anim->IsTriggerSet("Fire"));
  anim->SetBool("busy", false);
  e.Frame(kFrame);
  EXPECT_EQ(anim->currentState(), "Idle");
  // The condition still holds on this frame while Idle is already current, and the state stays
  // put.
  e.Frame(kFrame);
  EXPECT_EQ(anim->currentState(), "Idle");
  // State changes go into the same history as parameter writes.
  EXPECT_EQ(anim->history().back().op, "State");
}

}  // namespace
