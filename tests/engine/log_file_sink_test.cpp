// The log file rotated by size: bounded files on disk, every line whole, the newest kept.
#include "engine/log_file_sink.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/log.h"

namespace log_file_sink_test {

namespace fs = std::filesystem;

// A file that does not exist reads as no lines, because the first getline fails. The line ends are
// dropped, so results compare directly with the text written.
std::vector<std::string> LinesOf(const fs::path& p) {
  std::vector<std::string> out;
  std::ifstream in(p);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

class LogFileSinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Shared by the fixture's instances: with the process id it gives each test its own directory,
    // even when several test processes run at once. The remove_all below clears what an earlier
    // process with the same id may have left.
    static int counter = 0;
    dir = fs::temp_directory_path() /
          ("tb-logsink-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(dir);
    fs::create_directories(dir);
    path = dir / "game.log";
  }
  void TearDown() override { fs::remove_all(dir); }

  // Every line on disk, oldest file first.
  std::vector<std::string> AllLines(int keep) {
    std::vector<std::string> out;
    // A higher suffix is an older file, so counting down from keep to 1 and then reading the live
    // file gives the order of writing.
    for (int n = keep; n >= 1; --n) {
      const auto lines = LinesOf(path.string() + "." + std::to_string(n));
      out.insert(out.end(), lines.begin(), lines.end());
    }
    const auto live = LinesOf(path);
    out.insert(out.end(), live.begin(), live.end());
    return out;
  }

  fs::path dir;
  fs::path path;
};

TEST_F(LogFileSinkTest, RotatesBeforeAFileWouldPassItsLimitAndKeepsTheNewestLinesWhole) {
  const eng::LogFileLimits limits{1000, 3};
  eng::LogFileSink sink;
  std::string error;
  ASSERT_TRUE(sink.Open(path.string(), limits, error)) << error;
  std::vector<std::string> written;
  for (int i = 0; i < 500; ++i) {
    // The tail of 0 to 36 dots varies the line length, so files do not all fill up at the same
    // point. The 500 lines come to far more than the 4000 bytes that four files may hold, so old
    // ones must be dropped.
    const std::string text = "line " + std::to_string(i) + std::string(i % 37, '.');
    sink.WriteLine("I", text);
    written.push_back("[I] " + text);
  }
  sink.Close();

  std::vector<fs::path> files;
  // Lists the whole directory and not just the expected names, so a stray file would be counted
  // too.
  for (const auto& e : fs::directory_iterator(dir)) files.push_back(e.path().filename());
  EXPECT_EQ(files.size(), 4u) << "the live file and three older ones";
  EXPECT_FALSE(fs::exists(path.string() + ".4"));
  for (const auto& f : files) EXPECT_LE(fs::file_size(dir / f), limits.maxBytes) << f;

  // What is kept is the newest part of the log, in order, with no line cut or lost between
  // the files kept.
  const std::vector<std::string> kept = AllLines(limits.keep);
  ASSERT_FALSE(kept.empty());
  // Without this bound the iterator arithmetic below could step back past the start of written.
  ASSERT_LE(kept.size(), written.size());
  const std::vector<std::string> newest(written.end() - static_cast<long>(kept.size()),
                                        written.end());
  EXPECT_EQ(kept, newest);
  // A rotated file was full: no room was left in it for the next line (at most 45 bytes).
  for (int n = 1; n <= limits.keep; ++n)
    EXPECT_GT(fs::file_size(path.string() + "." + std::to_string(n)), limits.maxBytes - 45) << n;
}

TEST_F(LogFileSinkTest, AnExistingFileCountsTowardTheLimitAndALongLineStaysWhole) {
  // The stream is a temporary, closed at the end of the statement, so all 901 bytes are in the
  // file before the sink opens it.
  std::ofstream(path) << std::string(900, 'x') << "\n";
  eng::LogFileSink sink;
  std::string error;
  ASSERT_TRUE(sink.Open(path.string(), {1000, 1}, error)) << error;
  // The line takes 205 bytes with its "[W] " prefix and newline; 901 + 205 = 1106, so the old file
  // moves to .1 first.
  sink.WriteLine("W", std::string(200, 'y'));  // would pass 1000 with the 901 bytes there
  EXPECT_EQ(LinesOf(path.string() + ".1"), std::vector<std::string>{std::string(900, 'x')});
  // Takes 3005 bytes, so it would not fit in an empty file either. The sink rotates once and
  // writes it whole, letting this file pass its limit. With keep at 1, the move of the 'y' line to
  // .1 pushes out the 'x' file.
  sink.WriteLine("E", std::string(3000, 'z'));  // longer than a file on its own
  sink.Close();
  EXPECT_EQ(LinesOf(path), std::vector<std::string>{"[E] " + std::string(3000, 'z')});
  EXPECT_EQ(LinesOf(path.string() + ".1"),
            std::vector<std::string>{"[W] " + std::string(200, 'y')});
  EXPECT_FALSE(fs::exists(path.string() + ".2"));
}

TEST_F(LogFileSinkTest, TheLogWritesEveryLevelThroughItsFile) {
  // The limit of 1 << 20 bytes is far above three short lines, so no rotation takes part here. The
  // exact comparison below also shows that opening and closing add no lines of their own.
  ASSERT_TRUE(eng::Log::OpenFile(path.string(), {1 << 20, 2}));
  eng::Log::Info("CASTLE MANAGER: an info line");
  eng::Log::Warning("ADS MANAGER: a warning line");
  eng::Log::Error("UI CONTROLLER: an error line");
  eng::Log::CloseFile();
  EXPECT_EQ(LinesOf(path), (std::vector<std::string>{"[I] CASTLE MANAGER: an info line",
                                                     "[W] ADS MANAGER: a warning line",
                                                     "[E] UI CONTROLLER: an error line"}));
}

TEST_F(LogFileSinkTest, AFileThatCannotBeOpenedIsSaidSo) {
  eng::LogFileSink sink;
  std::string error;
  // The folder "missing" was not created, and Open does not make it but reports the failure.
  EXPECT_FALSE(sink.Open((dir / "missing" / "game.log").string(), {}, error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(sink.IsOpen());
  sink.WriteLine("I", "nowhere to go");  // harmless
}

}  // namespace
