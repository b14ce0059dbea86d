// Automation driver: the game steered through JSON lines, for tests, tools and QA.
//
// One JSON object per input line, one JSON answer per output line: {"ok":true,...} or
// {"ok":false,"error":"..."}. Frames run only when a command asks for them (1/60 s each unless
// "dt" is given) and the wall clock moves with game time (and by the "clock" command). Logs never
// go to the answer stream. A malformed line, an unknown command or an unknown target answers
// ok:false and changes nothing; so does a line over the size or nesting limits of JSON input
// (engine/json_limits.h), which is never held in memory whole. docs/automation.md is the
// reference for every command.
#pragma once

#include <iosfwd>
#include <nlohmann/json.hpp>
#include <string>

#include "app/game_app.h"

namespace app {

// The window a driver's frames go through in a window run; a headless session has none.
class AutomationWindow {
 public:
  virtual ~AutomationWindow() = default;
  // Runs one game frame of `dt` seconds with the window's events, drawn and presented. False
  // (and no frame) once the window is closed.
  virtual bool RunFrame(float dt) = 0;
  // Writes the last presented frame as a PNG file at `path`; false with `error` when it cannot.
  virtual bool Screenshot(const std::string& path, int& width, int& height, std::string& error) = 0;
};

// Reads one line of at most `maxBytes` (without its newline) into `line`. A longer line is read
// to its end but not kept: TooLong, with `line` empty. End at end of input with nothing read; a
// last line without a newline still counts.
enum class LineRead { Line, TooLong, End };
LineRead ReadBoundedLine(std::istream& in, std::string& line, std::size_t maxBytes);

class AutomationDriver {
 public:
  explicit AutomationDriver(GameApp& game) : game_(game) {}

  // Handles one input line and returns the answer object.
  nlohmann::json HandleLine(const std::string& line);
  // The answer to a line that was over the size limit and was dropped unread.
  static nlohmann::json TooLongLine();
  // Handles one parsed command. When the game asks to quit by itself during a command (the back
  // key while playing), the game is told it quits (it saves), the answer carries "quit": true and
  // the session is over.
  nlohmann::json Handle(const nlohmann::json& command);
  // True once the session is over: a "quit" command, or the game quit by itself. Every later
  // command that acts answers ok:false; the readings (state, find, log, sounds, haptics) still
  // answer.
  bool finished() const { return finished_; }

  // Runs up to `frames` frames of `dt` seconds; stops early when the game asks to quit. Returns
  // the frames run.
  int Step(int frames, float dt);

  // Frames then run through `window` (not owned; null: headless), and screenshots work.
  void SetWindow(AutomationWindow* window) { window_ = window; }

 private:
  nlohmann::json Dispatch(const nlohmann::json& command);

  nlohmann::json Click(const nlohmann::json& c);
  nlohmann::json Tap(const nlohmann::json& c);
  nlohmann::json Drag(const nlohmann::json& c);
  nlohmann::json Pointer(const nlohmann::json& c);
  nlohmann::json Key(const nlohmann::json& c);
  nlohmann::json AppEvent(const nlohmann::json& c);
  nlohmann::json ClockCommand(const nlohmann::json& c);
  nlohmann::json Ads(const nlohmann::json& c);
  nlohmann::json Find(const nlohmann::json& c);
  nlohmann::json Log(const nlohmann::json& c);
  nlohmann::json Sounds(const nlohmann::json& c);
  nlohmann::json Haptics(const nlohmann::json& c);
  nlohmann::json Screenshot(const nlohmann::json& c);  // automation_screenshot.cpp

  GameApp& game_;
  AutomationWindow* window_ = nullptr;
  bool finished_ = false;
};

// Reads commands from `in` until "quit" or end of input (which quits the game as well).
int RunAutomation(GameApp& game, std::istream& in, std::ostream& out);

}  // namespace app
