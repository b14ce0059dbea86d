// Runs the balance simulator binary (tallowbeacon-sim) as a child process and reads its summary.
//
// Long runs go through the binary rather than sim::RunSimulation in the test: linked into a
// test executable, the game code picks up the unoptimised copies of the header templates the
// test files compile and runs about three times slower.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace tbtest {

// `tallowbeacon-sim --out DIR/NAME.csv ARGS...`; the summary (DIR/NAME.summary.json), or null
// after a test failure when the run did not succeed.
nlohmann::json RunSimulator(const std::filesystem::path& dir, const std::string& name,
                            const std::vector<std::string>& args);

}  // namespace tbtest
