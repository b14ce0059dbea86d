// The game's entry point, kept out of main.cpp so tests can link everything else.
#pragma once

namespace app {
int RunMain(int argc, char** argv);
}
