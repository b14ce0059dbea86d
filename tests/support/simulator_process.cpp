/*
 * Forks and executes the simulator, waits for it to exit, then parses the summary it left beside
 * its CSV; failures are recorded without throwing and yield null.
 */
#include "support/simulator_process.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

namespace tbtest {

nlohmann::json RunSimulator(const std::filesystem::path& dir, const std::string& name,
                            const std::vector<std::string>& args) {
  std::vector<std::string> all = {TB_SIM_BINARY, "--out", (dir / (name + ".csv")).string()};
  all.insert(all.end(), args.begin(), args.end());
  // These pointers borrow the strings in `all`, which must stay unchanged until the exec.
  std::vector<char*> argv;
  for (const std::string& a : all) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    // The simulator's closing lines are not the test's output.
    if (!std::freopen("/dev/null", "w", stdout)) ::_exit(126);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  std::string command;
  for (const std::string& a : all) command += a + " ";
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0) {
    // The status is the raw wait value: a failed exec exits with 127 and shows as 32512 (127 *
    // 256), a failed fork as 0.
    ADD_FAILURE() << command << "failed (wait status " << status << ")";
    return nlohmann::json();
  }
  std::ifstream in(dir / (name + ".summary.json"));
  // With exceptions off, a missing or malformed file gives a discarded value, which fails the
  // object check below.
  nlohmann::json summary = nlohmann::json::parse(in, nullptr, false);
  if (!summary.is_object()) ADD_FAILURE() << command << "wrote no readable summary";
  return summary.is_object() ? summary : nlohmann::json();
}

}  // namespace tbtest
