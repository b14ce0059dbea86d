#include "app/app_main.h"

#include <CLI/CLI.hpp>
#include <string>

#include "engine/log.h"

namespace app {

int RunMain(int argc, char** argv) {
  CLI::App cli{"Tallow Beacon - an idle merge game of rockets and castles"};
  bool version = false;
  cli.add_flag("--version", version, "Print the version and exit");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return cli.exit(e);
  }
  eng::Log::Info(std::string("Tallow Beacon ") + TB_VERSION);
  if (version) return 0;
  return 0;
}

}  // namespace app
