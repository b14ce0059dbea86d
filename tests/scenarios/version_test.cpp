// `tallowbeacon --version` and the settings window tell the player the same version.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "game/core/game_controller.h"
#include "support/automation_client.h"
#include "support/scenario_helpers.h"

namespace tbtest {
namespace version_test {

// Runs the command through the shell and collects its standard output, final newline included; if
// the pipe cannot be opened the result is empty, which fails the comparison below.
std::string Output(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return out;
  std::array<char, 256> buffer{};
  while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) out += buffer.data();
  ::pclose(pipe);
  return out;
}

TEST(Version, TheCommandLineAndTheSettingsWindowAgree) {
  TempDir dir("version_agree");
  InProcessGame game(dir.path());
  game.Step(5);
  const std::string shown = game::GameController::Instance()->Version();  // "ver.X.Y.Z.B"
  ASSERT_EQ(shown.rfind("ver.", 0), 0u) << shown;
  EXPECT_EQ(Output(std::string("'") + TB_BINARY + "' --version 2>/dev/null"),
            "tallowbeacon " + shown.substr(4) + "\n");
}

}  // namespace
}  // namespace tbtest
