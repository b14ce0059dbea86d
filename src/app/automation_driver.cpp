/*
 * Lets a tool play the game by lines of JSON, with one answer for each command. A line is read
 * with a size bound, checked against the JSON limits, parsed, and refused if the session is over;
 * then it is sent to the handler named by "cmd". Handlers act on the game as a player would, by
 * queuing input and running frames, or they read its state. Time moves only when a command runs
 * frames, so a run can be repeated step by step. Errors are answers too, and the session goes on
 * after them.
 */
#include "app/automation_driver.h"

#include <cmath>
#include <iostream>

#include "app/automation_cheats.h"
#include "app/automation_locate.h"
#include "app/automation_records.h"
#include "app/automation_state.h"
#include "app/automation_store.h"
#include "app/automation_targets.h"
#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/input.h"
#include "engine/json_limits.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/resources.h"
#include "engine/ui_system.h"
#include "engine/ui_widgets.h"
#include "game/battlefield/cell.h"
#include "game/core/game_settings.h"
#include "platform/headless/headless_audio.h"

namespace app {
namespace {

using nlohmann::json;

// Length of the frames that clicks, taps and drags run, and the default "dt" of the step and
// advance commands.
constexpr float kFrame = 1.0f / 60.0f;
// Most frames one command may ask for (about 46 hours of game time at 60 frames a second).
constexpr int kMaxFrames = 10'000'000;

json Fail(const std::string& error) {
  return json{{"ok", false}, {"error", error}};
}
json Ok() {
  return json{{"ok", true}};
}

// Reads an optional number field; false (and `error`) when present but not a finite number.
bool Number(const json& c, const char* field, double& out, std::string& error) {
  // A missing field leaves `out` alone, so the value the caller put there is the default.
  auto it = c.find(field);
  if (it == c.end()) return true;
  if (!it->is_number() || !std::isfinite(it->get<double>())) {
    error = std::string("'") + field + "' should be a number";
    return false;
  }
  out = it->get<double>();
  return true;
}

// Unlike Number, this treats a missing field as an error; a caller with an optional string has to
// test for it first.
bool String(const json& c, const char* field, std::string& out, std::string& error) {
  auto it = c.find(field);
  if (it == c.end() || !it->is_string()) {
    error = std::string("'") + field + "' should be a string";
    return false;
  }
  out = it->get<std::string>();
  return true;
}

// Anything but a positive whole number counts as 0, so a bad "since" is not refused but reads from
// the beginning. The parser stores such numbers as unsigned; the signed case covers JSON values
// built in code from a signed integer.
std::uint64_t Since(const json& c) {
  auto it = c.find("since");
  if (it != c.end() && it->is_number_unsigned()) return it->get<std::uint64_t>();
  if (it != c.end() && it->is_number_integer() && it->get<std::int64_t>() > 0)
    return static_cast<std::uint64_t>(it->get<std::int64_t>());
  return 0;
}

// Gives nothing when there is no main camera or the point is not in front of it, so callers must
// check before they aim.
std::optional<glm::vec2> ToScreen(eng::Engine& engine, const glm::vec3& world) {
  eng::Camera* cam = eng::Camera::main(engine);
  if (!cam) return std::nullopt;
  const glm::vec3 s = cam->WorldToScreenPoint(world);
  if (s.z <= 0) return std::nullopt;  // behind the camera
  return glm::vec2(s.x, s.y);
}

// Commands that only read the game; they still answer once the session is over.
bool IsReading(const json& c) {
  // Checks the shape itself, because Handle asks this before Dispatch has looked at the command.
  if (!c.is_object() || !c.contains("cmd") || !c["cmd"].is_string()) return false;
  const std::string cmd = c["cmd"].get<std::string>();
  return cmd == "state" || cmd == "find" || cmd == "log" || cmd == "sounds" || cmd == "haptics" ||
         cmd == "events" || cmd == "urls" || cmd == "locate";
}

}  // namespace

// Returns the number of frames really run, which is less than asked when the game stops or the
// window refuses a frame. The conditions are tested before each frame, since any frame may end the
// game.
int AutomationDriver::Step(int frames, float dt) {
  int run = 0;
  for (; run < frames && game_.running() && !game_.quitRequested(); ++run) {
    if (!window_)
      game_.Step(dt);
    else if (!window_->RunFrame(dt))
      break;
  }
  return run;
}

// Reads up to the newline but keeps at most `maxBytes`. With a limit of 4, "abcdef" stores "abcd",
// turns too long at 'e' and skips 'f' up to the newline, so the next call starts on a fresh line.
// "abcd" itself is still accepted. Last text without a newline counts as a line, and End comes on
// the following call.
LineRead ReadBoundedLine(std::istream& in, std::string& line, std::size_t maxBytes) {
  line.clear();
  std::streambuf* buf = in.rdbuf();
  bool any = false, tooLong = false;
  for (;;) {
    const int c = buf ? buf->sbumpc() : std::char_traits<char>::eof();
    if (c == std::char_traits<char>::eof()) {
      // Reading from the buffer directly bypasses the stream's own state, so the end is recorded
      // by hand.
      in.setstate(std::ios::eofbit);
      if (!any) return LineRead::End;
      break;
    }
    any = true;
    if (c == '\n') break;
    if (tooLong) continue;
    if (line.size() >= maxBytes) {
      tooLong = true;
      std::string().swap(line);  // give the memory back now, not after the rest of the line
      continue;
    }
    line.push_back(static_cast<char>(c));
  }
  return tooLong ? LineRead::TooLong : LineRead::Line;
}

json AutomationDriver::TooLongLine() {
  return Fail("the line is longer than the limit of " + std::to_string(eng::kJsonMaxBytes) +
              " bytes; it is ignored");
}

json AutomationDriver::HandleLine(const std::string& line) {
  std::string error;
  // The limits are checked on the raw text, so the parser never works on a line that exceeds them.
  if (!eng::JsonWithinLimits(line, error)) return Fail("the line " + error + "; it is ignored");
  json command;
  try {
    command = json::parse(line);
  } catch (const json::exception& e) {
    return Fail(std::string("malformed JSON: ") + e.what());
  }
  return Handle(command);
}

json AutomationDriver::Handle(const json& c) {
  if (finished_ && !IsReading(c)) return Fail("the session is over: the game has quit");
  json answer = Dispatch(c);
  // After a "quit" command finished_ is already set, so "quit" appears in the answer only when the
  // game asked to end by itself.
  if (!finished_ && game_.running() && game_.quitRequested()) {
    // The game ended itself, as the back key does while playing: it saves as on any quit.
    game_.Quit();
    finished_ = true;
    answer["quit"] = true;
  }
  // Saves are written in the background; an answer comes once the saves its command made are
  // on disk, so whoever reads the data directory next finds them.
  if (game_.running()) game_.engine().Sys<eng::PlayerPrefs>().Flush();
  return answer;
}

// Checks the command's shape, then hands it over by name. An exception from a handler becomes an
// error answer instead of ending the session.
json AutomationDriver::Dispatch(const json& c) {
  if (!c.is_object()) return Fail("a command must be a JSON object");
  auto it = c.find("cmd");
  if (it == c.end() || !it->is_string()) return Fail("missing \"cmd\" (a string)");
  const std::string cmd = it->get<std::string>();
  // "quit" is let through without a running game, because it must still be able to finish the
  // session.
  if (!game_.running() && cmd != "quit") return Fail("the game is not running");
  std::string error;
  try {
    if (cmd == "step" || cmd == "advance") {
      double dt = kFrame;
      double frames = 1;
      double seconds = 0;
      if (!Number(c, "dt", dt, error) || !Number(c, "frames", frames, error) ||
          !Number(c, "seconds", seconds, error))
        return Fail(error);
      if (!(dt > 0) || dt > 1.0) return Fail("'dt' must be in (0, 1] seconds");
      // Range checks come before any conversion: a double beyond int is undefined to convert.
      double count = frames;
      if (cmd == "advance") {
        if (!c.contains("seconds")) return Fail("'seconds' is required");
        // Rounds up so that at least the asked time passes: 1 second at a dt of 0.3 is 3.33, so 4
        // frames. The small subtraction absorbs division error, so 3.0000000001 gives 3 frames and
        // not 4. Zero seconds gives 0 frames.
        count = std::ceil(seconds / dt - 1e-9);
      } else if (frames != std::floor(frames)) {
        return Fail("'frames' must be a whole number");
      }
      // Written as a negated test so that NaN fails as well. A tiny dt can drive the quotient to
      // infinity, which the upper bound refuses.
      if (!(count >= 0) || count > kMaxFrames)
        return Fail("frame count out of range (0 to " + std::to_string(kMaxFrames) + ")");
      const int n = Step(static_cast<int>(count), static_cast<float>(dt));
      json a = Ok();
      // The count really run, so a caller can see that the game stopped early.
      a["frames"] = n;
      a["frame"] = game_.engine().time().frameCount;
      a["time"] = game_.engine().time().time;
      return a;
    }
    if (cmd == "state") return json{{"ok", true}, {"state", SnapshotState(game_)}};
    if (cmd == "click") return Click(c);
    if (cmd == "tap") return Tap(c);
    if (cmd == "drag") return Drag(c);
    if (cmd == "pointer") return Pointer(c);
    if (cmd == "key") return Key(c);
    if (cmd == "app") return AppEvent(c);
    if (cmd == "clock") return ClockCommand(c);
    if (cmd == "ads") return Ads(c);
    if (cmd == "find") return Find(c);
    if (cmd == "log") return Log(c);
    if (cmd == "sounds") return Sounds(c);
    if (cmd == "haptics") return Haptics(c);
    if (cmd == "screenshot") return Screenshot(c);
    if (cmd == "store") return StoreCommand(game_, c);
    if (cmd == "events") return EventsReading(game_, Since(c));
    if (cmd == "urls") return UrlsReading(game_, Since(c));
    if (cmd == "locate") return LocateCommand(game_, c);
    if (cmd == "cheat") {
      std::string name;
      if (!String(c, "name", name, error)) return Fail(error);
      if (!RunCheat(game_.engine(), name, error)) return Fail(error);
      json a = Ok();
      a["cheat"] = name;
      return a;
    }
    if (cmd == "quit") {
      if (game_.running()) game_.Quit();
      finished_ = true;
      return Ok();
    }
    return Fail("unknown command '" + cmd + "'");
  } catch (const std::exception& e) {
    return Fail(std::string("command failed: ") + e.what());
  }
}

json AutomationDriver::Click(const json& c) {
  std::string target, error;
  if (!String(c, "target", target, error)) return Fail(error);
  eng::Engine& engine = game_.engine();
  eng::GameObject* go = ResolveObject(engine, target, error);
  if (!go) return Fail(error);
  auto* button = go->GetComponent<eng::Button>();
  // The target may also be an object that holds the button somewhere below it.
  if (!button) button = go->GetComponentInChildren<eng::Button>(true);
  if (!button) return Fail("'" + target + "' is not a button");
  json a = Ok();
  a["target"] = go->Path();
  auto& ui = engine.Sys<eng::UiSystem>();
  // The layout may be out of date since the last frame, and the centre has to be where the button
  // is now.
  ui.RebuildLayout();
  std::optional<glm::vec2> at = ui.ButtonCenter(button);
  // A button that cannot be pressed is no failed command: "ok" stays true and "clicked" is false
  // with a reason. Hidden is reported before off screen, and off screen before not interactable.
  if (!go->activeInHierarchy() || !button->IsInteractable() || !at) {
    a["clicked"] = false;
    a["reason"] = !go->activeInHierarchy() ? "hidden" : !at ? "off screen" : "not interactable";
    return a;
  }
  bool clicked = false;
  // The click may destroy its own button, as when a window closes, so the button is reached only
  // through this reference after the frames have run.
  eng::Ref<eng::Button> ref(button);
  // A listener of our own shows whether the press really reached this button; another element on
  // top would take it instead.
  const auto id = button->onClick.AddListener([&clicked] { clicked = true; });
  auto& input = engine.Sys<eng::Input>();
  input.PushPointerDown(0, *at);
  // Press and release get a frame each, so the game sees the button held before it is let go.
  Step(1, kFrame);
  input.PushPointerUp(0, *at);
  Step(1, kFrame);
  // The listener refers to the local `clicked`, so it must not stay on a button that lives on.
  if (ref) ref->onClick.RemoveListener(id);
  a["clicked"] = clicked;
  if (!clicked) a["reason"] = "covered by another element";
  return a;
}

json AutomationDriver::Tap(const json& c) {
  std::string target, error;
  if (!String(c, "target", target, error)) return Fail(error);
  eng::Engine& engine = game_.engine();
  auto world = ResolveScenePoint(engine, target, Aim::Press, error);
  if (!world) return Fail(error);
  auto screen = ToScreen(engine, *world);
  if (!screen) return Fail("'" + target + "' is not in front of the camera");
  auto& input = engine.Sys<eng::Input>();
  input.PushPointerDown(0, *screen);
  Step(1, kFrame);
  json a = Ok();
  // Read between press and release, while the press is still held. The path is copied as text at
  // once, since the release may destroy the object.
  eng::GameObject* pressed = input.PressTarget();
  a["hit"] = pressed ? json(pressed->Path()) : json(nullptr);
  input.PushPointerUp(0, *screen);
  Step(1, kFrame);
  a["x"] = screen->x;
  a["y"] = screen->y;
  return a;
}

json AutomationDriver::Drag(const json& c) {
  std::string from, to, error;
  if (!String(c, "from", from, error) || !String(c, "to", to, error)) return Fail(error);
  double framesD = 10;
  if (!Number(c, "frames", framesD, error)) return Fail(error);
  // All checks are made on the double, before the conversion to int.
  if (!(framesD >= 1) || framesD > 100000 || framesD != std::floor(framesD))
    return Fail("'frames' must be a whole number from 1 to 100000");
  const int frames = static_cast<int>(framesD);
  eng::Engine& engine = game_.engine();
  // The two ends are resolved with different aims, as the point to grab an object by need not be
  // the point to drop onto it. Both are found before the press, so a bad name leaves the game
  // untouched.
  auto a3 = ResolveScenePoint(engine, from, Aim::Press, error);
  if (!a3) return Fail(error);
  auto b3 = ResolveScenePoint(engine, to, Aim::Drop, error);
  if (!b3) return Fail(error);
  auto a2 = ToScreen(engine, *a3);
  auto b2 = ToScreen(engine, *b3);
  if (!a2 || !b2) return Fail("drag ends are not in front of the camera");
  auto& input = engine.Sys<eng::Input>();
  input.PushPointerDown(0, *a2);
  Step(1, kFrame);
  json answer = Ok();
  eng::GameObject* pressed = input.PressTarget();
  answer["hit"] = pressed ? json(pressed->Path()) : json(nullptr);
  // A rocket carried to a slot or a pad is let go where it is drawn over it, wherever it was
  // taken hold of (the board measures what is seen, not the pointer).
  if (auto* cell = pressed ? pressed->GetComponent<game::Cell>() : nullptr;
      cell && cell->dragging()) {
    // Replaces the end point only when both the sight and the matching pointer position are found;
    // otherwise the drag ends at the point resolved earlier.
    if (auto seen = ResolveCarriedSight(to, *cell))
      if (auto pointer = cell->PointerShowingAt(*seen)) b2 = *pointer;
  }
  for (int i = 1; i <= frames; ++i) {
    // Starts at i = 1, as the press already covered the start. With 10 frames t runs from 0.1 to
    // exactly 1, so the last move lands on the point of release. With the press and release frames
    // that makes 12 frames.
    const float t = static_cast<float>(i) / static_cast<float>(frames);
    input.PushPointerMove(0, glm::mix(*a2, *b2, t));
    Step(1, kFrame);
  }
  input.PushPointerUp(0, *b2);
  Step(1, kFrame);
  return answer;
}

// Runs no frame itself: the caller spreads press, moves and release over time with step commands
// in between.
json AutomationDriver::Pointer(const json& c) {
  std::string action, error;
  if (!String(c, "action", action, error)) return Fail(error);
  double x = 0, y = 0;
  // Tested apart because Number accepts a missing field and would leave the pointer at 0.
  if (!c.contains("x") || !c.contains("y")) return Fail("'x' and 'y' are required");
  if (!Number(c, "x", x, error) || !Number(c, "y", y, error)) return Fail(error);
  auto& input = game_.engine().Sys<eng::Input>();
  const glm::vec2 p(static_cast<float>(x), static_cast<float>(y));
  if (action == "down") {
    input.PushPointerDown(0, p);
  } else if (action == "move") {
    input.PushPointerMove(0, p);
  } else if (action == "up") {
    input.PushPointerUp(0, p);
  } else {
    return Fail("'action' must be down, move or up");
  }
  return Ok();
}

json AutomationDriver::Key(const json& c) {
  std::string key, error;
  if (!String(c, "key", key, error)) return Fail(error);
  if (key != "back") return Fail("unknown key '" + key + "' (only \"back\")");
  auto& input = game_.engine().Sys<eng::Input>();
  input.PushBackKeyDown();
  Step(1, kFrame);
  input.PushBackKeyUp();
  // The release frame lasts one fixed step, so the game's fixed-step check always sees it.
  Step(1, std::max(kFrame, game_.engine().time().fixedDeltaTime));
  return Ok();
}

// Handlers ask the game for its engine on every command, so none of them carries an engine pointer
// across a restart.
json AutomationDriver::AppEvent(const json& c) {
  std::string event, error;
  if (!String(c, "event", event, error)) return Fail(error);
  if (event == "pause") {
    game_.Pause();
  } else if (event == "resume") {
    game_.Resume();
  } else if (event == "quit") {
    game_.Quit();
  } else if (event == "restart") {
    if (!game_.Restart()) return Fail("restart failed (see the log)");
  } else {
    return Fail("'event' must be pause, resume, quit or restart");
  }
  return Ok();
}

json AutomationDriver::ClockCommand(const json& c) {
  double seconds = 0;
  std::string error;
  if (!c.contains("advance")) return Fail("'advance' (seconds) is required");
  if (!Number(c, "advance", seconds, error)) return Fail(error);
  // Null when the run uses the system's clock, which cannot be moved from here.
  eng::ManualClock* clock = game_.manualClock();
  if (!clock) return Fail("the wall clock is the system's in this run");
  // Tried out first, so a refused advance leaves the clock where it was. From 12:00, an advance of
  // 3600 answers 13:00.
  if (!eng::WallPlusSeconds(clock->UtcNow(), seconds))
    return Fail("'advance' would move the wall clock outside the accepted range " +
                std::string(eng::WallRangeText()) + "; it stays at " +
                eng::FormatIso8601(clock->UtcNow()));
  clock->AdvanceWall(seconds);
  json a = Ok();
  a["wallClock"] = eng::FormatIso8601(clock->UtcNow());
  return a;
}

json AutomationDriver::Ads(const json& c) {
  std::string action, error;
  if (!String(c, "action", action, error)) return Fail(error);
  platform::AdsSdk& sdk = game_.services().ads();
  // Turns the short names "interstitial", "rewarded" and "banner" into the ids in the game's
  // settings. Other text is taken as an id itself, and so are the short names when the settings
  // cannot be loaded.
  auto unitId = [&](std::string& out) -> bool {
    std::string unit;
    if (!String(c, "unit", unit, error)) return false;
    const game::GameSettings* s =
        game_.engine().Sys<eng::Resources>().Load<game::GameSettings>("gamesettings");
    if (unit == "interstitial" && s)
      out = s->AdUnitIDInterstitial();
    else if (unit == "rewarded" && s)
      out = s->AdUnitIDReward();
    else if (unit == "banner" && s)
      out = s->AdUnitIDBanner();
    else
      out = unit;
    return true;
  };
  if (action == "ready") {
    std::string unit;
    if (!unitId(unit)) return Fail(error);
    sdk.ForceReady(unit);
  } else if (action == "fail") {
    std::string unit, code = "noFill";
    if (!unitId(unit)) return Fail(error);
    if (c.contains("code") && !String(c, "code", code, error)) return Fail(error);
    platform::AdErrorCode parsed;
    if (!platform::ParseAdErrorCode(code, parsed))
      return Fail("unknown advert error code '" + code + "'");
    sdk.ForceFail(unit, parsed);
  } else if (action == "end") {
    std::string outcome;
    if (!String(c, "outcome", outcome, error)) return Fail(error);
    platform::ShowOutcome parsed;
    if (!platform::ParseShowOutcome(outcome, parsed))
      return Fail("'outcome' must be watchedToEnd, closedEarly or failedToDisplay");
    if (!sdk.Showing()) return Fail("no advert is being shown");
    sdk.EndShowing(parsed);
  } else if (action == "autoFinish") {
    double seconds = 0;
    if (!Number(c, "seconds", seconds, error)) return Fail(error);
    // Zero, a negative number or no "seconds" at all clears the automatic finish.
    sdk.SetAutoFinish(seconds > 0 ? std::optional<double>(seconds) : std::nullopt);
  } else if (action != "status") {
    return Fail("'action' must be ready, fail, end, autoFinish or status");
  }
  // Every accepted action ends here, so its answer shows the adverts as the action left them, and
  // "status" needs no code of its own.
  json a = Ok();
  if (auto showing = sdk.Showing())
    a["showing"] = json{{"format", platform::AdFormatName(showing->format)},
                        {"unit", showing->unitId},
                        {"seconds", showing->secondsShown}};
  else
    a["showing"] = nullptr;
  json banners = json::array();
  for (const auto& b : sdk.Banners())
    banners.push_back(json{{"unit", b.unitId}, {"loaded", b.loaded}, {"visible", b.visible}});
  a["banners"] = banners;
  return a;
}

json AutomationDriver::Find(const json& c) {
  std::string name, error;
  if (!String(c, "name", name, error)) return Fail(error);
  eng::Engine& engine = game_.engine();
  eng::GameObject* go = ResolveObject(engine, name, error);
  json a = Ok();
  // Not finding the object is a valid result, with "ok" true; the resolver's error text is not
  // passed on.
  if (!go) {
    a["found"] = false;
    return a;
  }
  a["found"] = true;
  a["path"] = go->Path();
  a["activeSelf"] = go->activeSelf();
  a["activeInHierarchy"] = go->activeInHierarchy();
  a["layer"] = go->layer;
  const glm::vec3 p = go->transform().position();
  a["position"] = {p.x, p.y, p.z};
  // "text" and "interactable" appear only when the object itself has such a component; children
  // are not searched.
  if (auto* text = go->GetComponent<eng::Text>()) a["text"] = text->text;
  if (auto* button = go->GetComponent<eng::Button>()) a["interactable"] = button->IsInteractable();
  return a;
}

json AutomationDriver::Log(const json& c) {
  json entries = json::array();
  for (const eng::LogEntry& e : eng::Log::Since(Since(c))) {
    json entry{{"seq", e.seq}, {"level", eng::Log::LevelName(e.level)}, {"text", e.text}};
    if (!e.id.empty()) entry["id"] = std::string(e.id.name);
    entries.push_back(std::move(entry));
  }
  // "next" is meant to be sent as "since" in the following request, to continue from there.
  return json{{"ok", true}, {"entries", entries}, {"next", eng::Log::NextSeq()}};
}

json AutomationDriver::Sounds(const json& c) {
  auto* audio = game_.engine().Sys<eng::Audio>().backendAs<platform::HeadlessAudio>();
  json plays = json::array();
  // Starts at the caller's own position, so with nothing new to report the answer hands it back
  // unchanged.
  std::uint64_t next = Since(c);
  if (audio)
    for (const auto& p : audio->PlaysSince(Since(c))) {
      plays.push_back(json{{"index", p.index},
                           {"time", p.time},
                           {"clip", p.clip},
                           {"volume", p.volume},
                           {"pitch", p.pitch},
                           {"heard", p.heard}});
      // One past the last sound listed: after index 7 the caller goes on from 8 and gets none
      // twice.
      next = p.index + 1;
    }
  return json{{"ok", true}, {"sounds", plays}, {"next", next}};
}

json AutomationDriver::Haptics(const json& c) {
  json out = json::array();
  auto& h = game_.services().haptics();
  for (const auto& r : h.Since(Since(c))) {
    const char* kind = r.kind == platform::HapticImpact::Light    ? "light"
                       : r.kind == platform::HapticImpact::Medium ? "medium"
                                                                  : "heavy";
    out.push_back(json{{"index", r.index}, {"time", r.time}, {"kind", kind}});
  }
  return json{{"ok", true}, {"haptics", out}, {"next", h.NextIndex()}};
}

// Answers lines in the order they arrive until the driver is finished or the input ends, and
// returns 0 either way.
int RunAutomation(GameApp& game, std::istream& in, std::ostream& out) {
  AutomationDriver driver(game);
  std::string line;
  while (!driver.finished()) {
    const LineRead got = ReadBoundedLine(in, line, eng::kJsonMaxBytes);
    if (got == LineRead::End) break;
    // Blank lines get no answer, so a caller that counts answers must not count them.
    if (got == LineRead::Line && line.find_first_not_of(" \t\r") == std::string::npos) continue;
    const json answer =
        got == LineRead::TooLong ? AutomationDriver::TooLongLine() : driver.HandleLine(line);
    // Text that is not valid UTF-8 would make dump throw; the replace mode writes a substitute
    // character instead.
    out << answer.dump(-1, ' ', false, json::error_handler_t::replace) << "\n";
    // The other side often waits for this answer before it sends more, so it must not sit in the
    // buffer.
    out.flush();
  }
  if (!driver.finished() && game.running()) game.Quit();  // end of input quits as the game does
  return 0;
}

}  // namespace app
