// Scenes: when loads complete, lifecycle order, scene files, unloading, reloading, builders.
#include "engine/scenes.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/layers.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "engine/physics.h"

namespace scenes_test {

namespace fs = std::filesystem;
using eng::Engine;
using eng::GameObject;
using eng::SceneManager;
using V = std::vector<std::string>;

// Components made by builders and scene readers have no way to reach the fixture, so they report
// through this global. It is null outside a test body, and Trace then drops the text; that covers
// OnDestroy calls made while the fixture's engine is being destroyed.
V* g_trace = nullptr;
void Trace(const std::string& s) {
  if (g_trace) g_trace->push_back(s);
}

class Probe : public eng::Component {
 public:
  std::string tag;
  GameObject* target = nullptr;  // set by the scene reader through ctx.Defer
  // Kept apart from target because target alone, looked at after the frame, could not tell whether
  // it was set before or after Awake.
  bool targetSeenInAwake = false;
  void Awake() override {
    targetSeenInAwake = target != nullptr;
    Trace(tag + ":Awake");
  }
  void Start() override { Trace(tag + ":Start"); }
  void OnDestroy() override { Trace(tag + ":OnDestroy"); }
};

// Destroys a sibling root of its scene while the scene is being torn down.
class Wrecker : public eng::Component {
 public:
  GameObject* victim = nullptr;
  void OnDestroy() override {
    // Raises a destroy request from within a teardown, which is the case the test needs. The
    // liveness test avoids asking again for a victim that is already dead.
    if (victim && victim->IsAlive()) engine().Destroy(victim);
  }
};

// Callers take Log::NextSeq() before the load and pass it here, so entries logged earlier, by
// setup or a previous load, are left out. The order of logging is kept, which the tests that
// compare by index depend on.
std::vector<std::string> ErrorsSince(std::uint64_t seq) {
  std::vector<std::string> out;
  for (const auto& e : eng::Log::Since(seq))
    if (e.level == eng::LogLevel::Error) out.push_back(e.text);
  return out;
}

class ScenesTest : public ::testing::Test {
 protected:
  // Layer names and readers belong to the engine, so each test's engine gets them.
  void SetUp() override {
    // The scene files name this layer in text, and the tests expect it to come out as 8.
    eng::Layers::Define(8, "Building");
    // A reader adds its component to the object and returns true, or returns false to have the
    // entry reported and skipped.
    SceneManager::RegisterReader(
        "Probe", [](GameObject& go, const nlohmann::json& j, eng::SceneReadContext& ctx) {
          auto r = ctx.Reader(j);
          std::string tag, target;
          r.Field("tag", tag);
          r.Field("target", target);
          // Checked before AddComponent, so an entry with a bad field leaves no half-filled Probe
          // on the object.
          if (!r.ok()) return false;
          auto* p = go.AddComponent<Probe>();
          p->tag = tag;
          // The target may stand later in the file than the Probe that names it, so the lookup
          // waits until the objects exist. The lambda copies p and target because the locals are
          // gone by then; ctx is held by reference and has to outlive the deferred calls. An empty
          // target means no reference, and nothing is deferred.
          if (!target.empty())
            ctx.Defer([p, target, &ctx] { p->target = ctx.ResolveOrError(target); });
          return true;
        });
    static int counter = 0;
    // The process id keeps test programs running at the same time apart, and the counter keeps the
    // tests of one process apart.
    root = fs::temp_directory_path() /
           ("tb-scenes-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Clears what an earlier process with the same id may have left behind, so that a stale scene
    // file cannot be loaded.
    fs::remove_all(root);
    fs::create_directories(root / "scenes");
    // Scene names are looked up below this directory, as scenes/<name>.json, so it has to be set
    // before the first load.
    engine.app.resourceDir = root.string();
    g_trace = &trace;
  }
  void TearDown() override {
    // Done here because the engine, a member, outlives TearDown: components destroyed along with
    // it then find no trace to write to.
    g_trace = nullptr;
    fs::remove_all(root);
  }
  void WriteScene(const std::string& name, const std::string& json) {
    std::ofstream(root / "scenes" / (name + ".json")) << json;
  }
  // Has to give the same spelling of the path as the manager's error messages, since the tests
  // search for it in the log text.
  std::string SceneFile(const std::string& name) const {
    return (root / "scenes" / (name + ".json")).string();
  }
  SceneManager& scenes() { return engine.Sys<SceneManager>(); }
  // Hands out the trace and empties it, so each expectation covers only what happened since the
  // last call.
  V Take() {
    V t = trace;
    trace.clear();
    return t;
  }

  fs::path root;
  V trace;
  // Declared last and so destroyed first, while trace and root still exist.
  Engine engine;
};

TEST_F(ScenesTest, ALoadCompletesAtTheStartOfTheNextFrameWithAllAwakesBeforeAnyStart) {
  scenes().RegisterBuilder("Game", [](Engine& e) {
    e.CreateObject("A")->AddComponent<Probe>()->tag = "a";
    GameObject* b = e.CreateObject("B");
    b->AddComponent<Probe>()->tag = "b";
    // C is a child of B, so it gets Awake and Start like the others but is not counted among the
    // scene's roots.
    e.CreateObject("C", &b->transform())->AddComponent<Probe>()->tag = "c";
  });
  // Starts at 0, a value the callback cannot leave behind, as the first frame counts as 1.
  std::uint64_t completedIn = 0;
  auto op = scenes().LoadSceneAsync("Game", false, [&] {
    completedIn = engine.time().frameCount;
    Trace("loaded");
  });
  EXPECT_FALSE(op->done);
  EXPECT_TRUE(Take().empty()) << "nothing is built inside the request";

  engine.Frame(0.016f);
  EXPECT_TRUE(op->done);
  EXPECT_TRUE(op->loaded);
  EXPECT_EQ(completedIn, 1u);
  // The callback sits between the two groups: by then every object of the scene is awake, and none
  // has started. Within each group the order is that of creation.
  EXPECT_EQ(Take(),
            (V{"a:Awake", "b:Awake", "c:Awake", "loaded", "a:Start", "b:Start", "c:Start"}));
  EXPECT_EQ(engine.activeScene(), "Game");
  EXPECT_EQ(scenes().GetRootObjects("Game").size(), 2u);
}

TEST_F(ScenesTest, ALoadRequestedDuringAFrameWaitsForTheNextOne) {
  WriteScene("Level0", R"({"objects":[{"name":"CylinderBase"}]})");
  WriteScene("Level1", R"({"objects":[{"name":"CylinderBase"}]})");
  // Moves the count to 1, so the first load below completes in frame 2 rather than in the engine's
  // very first frame.
  engine.Frame(0.016f);
  std::vector<std::uint64_t> done;
  // The outer callback runs in frame 2 and asks for Level1. If requests made during completion
  // were taken up at once, both entries would read 2; the expected list is 2, then 3.
  scenes().LoadSceneAsync("Level0", true, [&] {
    done.push_back(engine.time().frameCount);
    // A load asked for from a completion callback is not carried out in the same frame.
    scenes().LoadSceneAsync("Level1", true, [&] { done.push_back(engine.time().frameCount); });
  });
  EXPECT_FALSE(scenes().IsLoaded("Level0"));
  EXPECT_TRUE(scenes().IsPending("Level0"));
  engine.Frame(0.016f);
  EXPECT_EQ(done, (std::vector<std::uint64_t>{2}));
  EXPECT_TRUE(scenes().IsLoaded("Level0"));
  EXPECT_FALSE(scenes().IsLoaded("Level1"));
  engine.Frame(0.016f);
  EXPECT_EQ(done, (std::vector<std::uint64_t>{2, 3}));
  EXPECT_TRUE(scenes().IsLoaded("Level1"));
  EXPECT_NE(scenes().FindRoot("Level1", "CylinderBase"), nullptr);
  // Both files hold a root of the same name, so a lookup that ignored the scene would return the
  // same object twice.
  EXPECT_NE(scenes().FindRoot("Level1", "CylinderBase"),
            scenes().FindRoot("Level0", "CylinderBase"));
}

TEST_F(ScenesTest, ASceneFileBuildsObjectsTransformsLayersCollidersAndReferences) {
  // The file covers both ways to give a layer, by name and by number. The Probe on Building names
  // CameraTarget, which is read after it, so the reference works only if it is resolved once the
  // whole file has been read.
  WriteScene("Level3", R"({"objects":[
    {"name":"CylinderBase","position":[1,2,3],"rotation":[0,90,0],"scale":[2,2,2],
     "children":[
       {"name":"Building","layer":"Building","tag":"Castle",
        "components":[{"type":"BoxCollider","center":[0,1,0],"size":[4,2,4],"isTrigger":true},
                      {"type":"Probe","tag":"castle","target":"CylinderBase/CameraTarget"}]},
       {"name":"CameraTarget","layer":5,"active":false,
        "components":[{"type":"SphereCollider","radius":3},{"type":"Probe","tag":"cam"}]}]}]})");
  const auto seq = eng::Log::NextSeq();
  scenes().LoadSceneAsync("Level3", true);
  engine.Frame(0.016f);
  EXPECT_TRUE(ErrorsSince(seq).empty());

  GameObject* base = scenes().FindRoot("Level3", "CylinderBase");
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(base->scene(), "Level3");
  EXPECT_EQ(base->transform().localPosition(), glm::vec3(1, 2, 3));
  EXPECT_NEAR(base->transform().localEulerAngles().y, 90.0f, 1e-3f);
  EXPECT_EQ(base->transform().localScale(), glm::vec3(2));

  eng::Transform* building = base->transform().Find("Building");
  ASSERT_NE(building, nullptr);
  GameObject* b = building->gameObject();
  EXPECT_EQ(b->layer, 8);
  EXPECT_EQ(b->tag, "Castle");
  auto* box = b->GetComponent<eng::BoxCollider>();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->center, glm::vec3(0, 1, 0));
  EXPECT_EQ(box->size, glm::vec3(4, 2, 4));
  EXPECT_TRUE(box->isTrigger);
  auto* probe = b->GetComponent<Probe>();
  ASSERT_NE(probe, nullptr);
  ASSERT_NE(probe->target, nullptr);
  // The path starts at a root of the scene and goes down by name, with a slash between levels.
  EXPECT_EQ(probe->target->name, "CameraTarget");
  EXPECT_TRUE(probe->targetSeenInAwake) << "references are resolved before any Awake";

  GameObject* cam = probe->target;
  EXPECT_EQ(cam->layer, 5);
  // Inactive objects are still built with all their components, and references to them resolve;
  // only their lifecycle calls are held back.
  EXPECT_FALSE(cam->activeSelf());
  ASSERT_NE(cam->GetComponent<eng::SphereCollider>(), nullptr);
  EXPECT_FLOAT_EQ(cam->GetComponent<eng::SphereCollider>()->radius, 3.0f);
  EXPECT_EQ(Take(), (V{"castle:Awake", "castle:Start"})) << "the inactive object is not awake";
}

TEST_F(ScenesTest, BadContentIsReportedWithFileAndObjectAndTheRestLoads) {
  // Each fault here is separate and none may stop the load. Of A's five component entries, only
  // the SphereCollider and the Probe are kept; the number 17 stands where an object should be, and
  // B after it must still be built.
  WriteScene("Bad", R"({"objects":[
    {"name":"A","layer":"NoSuchLayer","position":"up",
     "components":[{"type":"Teleporter"},
                   {"type":"BoxCollider","size":"big"},
                   {"type":"SphereCollider","radius":2},
                   {"notype":1},
                   {"type":"Probe","tag":"a","target":"Nowhere/Else"}]},
    17,
    {"name":"B","layer":40,"components":[{"type":"Probe","tag":"b"}]}]})");
  const auto seq = eng::Log::NextSeq();
  auto op = scenes().LoadSceneAsync("Bad", true);
  engine.Frame(0.016f);
  EXPECT_TRUE(op->loaded);
  const auto errors = ErrorsSince(seq);
  const std::string prefix = "SCENES: " + SceneFile("Bad") + ": object '";
  // Compared by index, so the order counts. The bad BoxCollider gives two entries, one for the
  // field and one for the skipped component. The unresolved target belongs to A but comes last,
  // after B's layer, because references are resolved when all objects have been read.
  const char* expected[] = {
      "A': unknown layer 'NoSuchLayer'",
      "A': field 'position' should be an array of 3 numbers",
      "A': unknown component type 'Teleporter'; it is skipped",
      "A': component 'BoxCollider': field 'size' should be an array of 3 numbers",
      "A': component 'BoxCollider': the component could not be read; it is skipped",
      "A': a component entry has no \"type\" string",
      "an entry of an object list is not an object",
      "B': layer 40 is outside 0..31",
      "A': component 'Probe': no object at 'Nowhere/Else'",
  };
  // An ASSERT, since the loop runs over errors and would read past the end of expected if there
  // were more errors than that.
  ASSERT_EQ(errors.size(), std::size(expected));
  for (std::size_t i = 0; i < errors.size(); ++i) {
    SCOPED_TRACE(errors[i]);
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // message begins with the file's path.
    EXPECT_EQ(errors[i].rfind("SCENES: " + SceneFile("Bad") + ": ", 0), 0u);
    EXPECT_NE(errors[i].find(expected[i]), std::string::npos) << expected[i];
  }
  GameObject* a = scenes().FindRoot("Bad", "A");
  ASSERT_NE(a, nullptr);
  // An unknown layer leaves the object on layer 0 and an unreadable position leaves it at the
  // origin; the object itself is kept. B's layer 40 falls back in the same way.
  EXPECT_EQ(a->layer, 0);
  EXPECT_EQ(a->transform().localPosition(), glm::vec3(0));
  EXPECT_EQ(a->GetComponent<eng::BoxCollider>(), nullptr);
  EXPECT_NE(a->GetComponent<eng::SphereCollider>(), nullptr);
  // The failed reference costs the Probe only its target, not its place on the object.
  EXPECT_NE(a->GetComponent<Probe>(), nullptr);
  ASSERT_NE(scenes().FindRoot("Bad", "B"), nullptr);
  EXPECT_EQ(scenes().FindRoot("Bad", "B")->layer, 0);
}

TEST_F(ScenesTest, AMissingOrMalformedSceneStillCallsBackAndIsNotLoaded) {
  // Three kinds of failure are covered: no file at all, text that is not complete JSON, and valid
  // JSON without an "objects" list.
  WriteScene("Broken", R"({"objects":[)");
  WriteScene("Shapeless", R"({"things":[]})");
  const char* names[] = {"Missing", "Broken", "Shapeless", "../scenes/Missing"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    const auto seq = eng::Log::NextSeq();
    bool called = false;
    auto op = scenes().LoadSceneAsync(name, true, [&] { called = true; });
    engine.Frame(0.016f);
    // The callback runs on failure too, so code waiting for a load is not left hanging. It has to
    // look at op->loaded to learn how the load went, since done is true either way.
    EXPECT_TRUE(called);
    EXPECT_TRUE(op->done);
    EXPECT_FALSE(op->loaded);
    EXPECT_FALSE(scenes().IsLoaded(name));
    const auto errors = ErrorsSince(seq);
    ASSERT_EQ(errors.size(), 1u);
    // For a plain name the error quotes the full file path; for the name that contains ".." it
    // quotes the name as it was asked for.
    EXPECT_NE(errors[0].find(std::string(name).find("..") == std::string::npos ? SceneFile(name)
                                                                               : std::string(name)),
              std::string::npos)
        << errors[0];
  }
}

TEST_F(ScenesTest, UnloadByNameRemovesOnlyThatScenesRootsAtTheEndOfTheFrame) {
  WriteScene("Level0", R"({"objects":[{"name":"CylinderBase","children":[{"name":"Building"}]},
                                      {"name":"Decor"}]})");
  WriteScene("Level1", R"({"objects":[{"name":"CylinderBase"}]})");
  scenes().RegisterBuilder("Game", [](Engine& e) { e.CreateObject("Enviro"); });
  // Asked for first because a non-additive load replaces what is loaded before it. All three
  // requests are carried out by the single frame below.
  scenes().LoadSceneAsync("Game", false);
  scenes().LoadSceneAsync("Level0", true);
  scenes().LoadSceneAsync("Level1", true);
  engine.Frame(0.016f);
  // The game moves a castle base under its own environment node, as the castle manager does.
  GameObject* enviro = scenes().FindRoot("Game", "Enviro");
  GameObject* base0 = scenes().FindRoot("Level0", "CylinderBase");
  ASSERT_TRUE(enviro && base0);
  // From here on the base is no longer a root of Level0, and the unload removes roots and what
  // hangs below them.
  base0->transform().SetParent(&enviro->transform(), true);
  // A Ref turns false when its object is destroyed, so it can be tested afterwards, where a raw
  // pointer would be left dangling.
  eng::Ref<GameObject> decor = scenes().FindRoot("Level0", "Decor");

  EXPECT_TRUE(scenes().UnloadScene("Level0"));
  // The scene counts as unloaded at once, although its objects last until the frame ends.
  EXPECT_FALSE(scenes().IsLoaded("Level0"));
  EXPECT_TRUE(decor) << "destroyed at the end of the frame, not inside the call";
  engine.Frame(0.016f);
  EXPECT_FALSE(decor);
  EXPECT_TRUE(scenes().GetRootObjects("Level0").empty());
  EXPECT_TRUE(base0->IsAlive()) << "an object moved under another scene lives with it";
  EXPECT_TRUE(scenes().IsLoaded("Level1"));
  EXPECT_NE(scenes().FindRoot("Level1", "CylinderBase"), nullptr);

  const auto seq = eng::Log::NextSeq();
  // A name that is not loaded gives false and a single log entry, and changes nothing.
  EXPECT_FALSE(scenes().UnloadScene("Level0"));
  EXPECT_EQ(eng::Log::Since(seq).size(), 1u);
}

TEST_F(ScenesTest, UnloadingAPendingSceneCancelsItsLoad) {
  WriteScene("Level2", R"({"objects":[{"name":"CylinderBase"}]})");
  bool called = false;
  auto op = scenes().LoadSceneAsync("Level2", true, [&] { called = true; });
  // The request has not been carried out yet, so this takes it back and still returns true.
  EXPECT_TRUE(scenes().UnloadScene("Level2"));
  engine.Frame(0.016f);
  // A cancelled load does not run its callback, unlike a failed one; op->cancelled is how the
  // caller finds out.
  EXPECT_FALSE(called);
  EXPECT_TRUE(op->cancelled);
  EXPECT_TRUE(scenes().GetRootObjects("Level2").empty());
}

TEST_F(ScenesTest, ANonAdditiveLoadReplacesTheActiveSceneAndEverySceneLoadedBesideIt) {
  WriteScene("Level0", R"({"objects":[{"name":"CylinderBase"}]})");
  scenes().RegisterBuilder("Game", [](Engine& e) { e.CreateObject("Controller"); });
  scenes().RegisterBuilder("Menu", [](Engine& e) { e.CreateObject("Title"); });
  scenes().LoadSceneAsync("Game", false);
  scenes().LoadSceneAsync("Level0", true);
  // Game and Level0 are loaded side by side in this frame, which gives the later load both an
  // active scene and an additive one to replace.
  engine.Frame(0.016f);
  ASSERT_NE(scenes().FindRoot("Level0", "CylinderBase"), nullptr);

  scenes().LoadSceneAsync("Menu", false);
  engine.Frame(0.016f);
  EXPECT_EQ(engine.activeScene(), "Menu");
  EXPECT_TRUE(scenes().GetRootObjects("Game").empty());
  EXPECT_TRUE(scenes().GetRootObjects("Level0").empty());
  EXPECT_FALSE(scenes().IsLoaded("Level0"));
  EXPECT_FALSE(scenes().IsLoaded("Game"));
  EXPECT_NE(scenes().FindRoot("Menu", "Title"), nullptr);
}

TEST_F(ScenesTest, ReloadActiveSceneDestroysAndRebuildsItFromItsBuilder) {
  int builds = 0;
  scenes().RegisterBuilder("Game", [&](Engine& e) {
    // Numbers the tag of each build, so the trace tells the old controller from the new one.
    ++builds;
    e.CreateObject("Controller")->AddComponent<Probe>()->tag = "ctl" + std::to_string(builds);
  });
  scenes().LoadSceneAsync("Game", false);
  engine.Frame(0.016f);
  eng::Ref<GameObject> old = scenes().FindRoot("Game", "Controller");
  ASSERT_TRUE(old);
  // Throws away the Awake and Start of the first build, so that the later expectation holds only
  // the reload.
  Take();

  // The debug reset destroys the controller itself and asks for the reload at the same time.
  engine.Destroy(old.get());
  scenes().ReloadActiveScene();
  // The reload waits for the next frame, like any other load.
  EXPECT_EQ(builds, 1);
  engine.Frame(0.016f);
  EXPECT_EQ(builds, 2);
  EXPECT_FALSE(old);
  // OnDestroy appears once, although both the explicit destroy and the reload removed the object,
  // and it comes before the new scene wakes.
  EXPECT_EQ(Take(), (V{"ctl1:OnDestroy", "ctl2:Awake", "ctl2:Start"}));
  EXPECT_EQ(scenes().GetRootObjects("Game").size(), 1u);
  engine.Frame(0.016f);  // the destroy queued before the reload must not touch the freed object
}

TEST_F(ScenesTest, ABuilderWinsOverAFileOfTheSameName) {
  WriteScene("Game", R"({"objects":[{"name":"FromFile"}]})");
  scenes().RegisterBuilder("Game", [](Engine& e) { e.CreateObject("FromCode"); });
  // Loaded additively, which shows that builders serve that kind of load as well.
  scenes().LoadSceneAsync("Game", true);
  engine.Frame(0.016f);
  EXPECT_NE(scenes().FindRoot("Game", "FromCode"), nullptr);
  EXPECT_EQ(scenes().FindRoot("Game", "FromFile"), nullptr);
}

TEST_F(ScenesTest, ASceneTornDownByALoadMayDestroyItsOwnObjectsInOnDestroy) {
  scenes().RegisterBuilder("Game", [](Engine& e) {
    GameObject* a = e.CreateObject("A");
    GameObject* b = e.CreateObject("B");
    // A is torn down first, and its OnDestroy asks for B to be destroyed while the same teardown
    // is about to remove B anyway.
    a->AddComponent<Wrecker>()->victim = b;
    b->AddComponent<Probe>()->tag = "b";
  });
  scenes().LoadSceneAsync("Game", false);
  engine.Frame(0.016f);
  scenes().ReloadActiveScene();
  engine.Frame(0.016f);  // must not touch the freed victim at the end of the frame
  engine.Frame(0.016f);
  // Two roots are the freshly built A and B: the request made during the teardown reached neither
  // of them.
  EXPECT_EQ(scenes().GetRootObjects("Game").size(), 2u);
}

TEST_F(ScenesTest, BuiltInReadersCoverAudioParticlesAndAnimator) {
  // The second ParticleSystem has a shape that does not exist and is the only bad entry. The
  // Animator starts in Closed with its bool already true, so it has a transition to take in the
  // first frame.
  WriteScene("Fx", R"({"objects":[{"name":"Fx","components":[
    {"type":"AudioSource","clip":"Launch","volume":0.5,"pitch":1.5,"loop":true,"mute":true},
    {"type":"ParticleSystem","duration":2,"loop":false,"playOnAwake":false,"startColor":[1,0,0,1],
     "maxParticles":50,"emissionRate":5,"burstCount":3,"shape":"Box","boxSize":[1,2,3],
     "gravityModifier":1},
    {"type":"ParticleSystem","shape":"Torus"},
    {"type":"Animator","bools":{"open":true},"floats":{"speed":2.5},"integers":{"n":3},
     "states":["Closed","Open"],
     "transitions":[{"from":"Closed","to":"Open","bool":"open","value":true},
                    {"from":"Any","to":"Closed","trigger":"Close"}]}]}]})");
  const auto seq = eng::Log::NextSeq();
  scenes().LoadSceneAsync("Fx", true);
  engine.Frame(0.016f);
  const auto errors = ErrorsSince(seq);
  // Both errors come from the one bad entry: first the field, then the notice that the component
  // is skipped.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("component 'ParticleSystem': field 'shape' should be"),
            std::string::npos);

  GameObject* fx = scenes().FindRoot("Fx", "Fx");
  ASSERT_NE(fx, nullptr);
  auto* src = fx->GetComponent<eng::AudioSource>();
  ASSERT_NE(src, nullptr);
  EXPECT_EQ(src->clip, "Launch");
  EXPECT_FLOAT_EQ(src->volume, 0.5f);
  EXPECT_FLOAT_EQ(src->pitch, 1.5f);
  EXPECT_TRUE(src->loop && src->mute);
  // The file does not give this field for the audio source, so the value seen is the one it has
  // when left out.
  EXPECT_FALSE(src->playOnAwake);
  ASSERT_EQ(fx->GetComponents<eng::ParticleSystem>().size(), 1u) << "the bad one is skipped";
  auto* ps = fx->GetComponent<eng::ParticleSystem>();
  EXPECT_EQ(ps->shape, eng::ParticleShape::Box);
  EXPECT_EQ(ps->boxSize, glm::vec3(1, 2, 3));
  EXPECT_EQ(ps->startColor, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(ps->maxParticles, 50);
  // This system has playOnAwake set to false in the file, so being awake must not start it.
  EXPECT_FALSE(ps->isPlaying());
  auto* anim = fx->GetComponent<eng::Animator>();
  ASSERT_NE(anim, nullptr);
  EXPECT_TRUE(anim->GetBool("open"));
  EXPECT_FLOAT_EQ(anim->GetFloat("speed"), 2.5f);
  EXPECT_EQ(anim->GetInteger("n"), 3);
  EXPECT_EQ(anim->currentState(), "Open") << "the bool transition ran in the first LateUpdate";
  anim->SetTrigger("Close");
  // The transition from "Any" applies in the state Open too. The bool is still true, so Closed
  // meets the condition for Open again; the check therefore comes right after the one frame that
  // takes the trigger.
  engine.Frame(0.016f);
  EXPECT_EQ(anim->currentState(), "Closed");
}

}  // namespace
