// The window's size kept between runs: what comes back from the file, and what is refused.
#include "app/window_memory.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace app {
namespace window_memory_test {

// The directory name carries the process id, so test processes running at the same time don't
// share a file. Tests within one process do share the name, which is why it is emptied around each
// of them.
class WindowMemoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("tb_window_memory_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // The temporary stream is closed at the end of the statement, so the text is on file before the
  // next load. Opening it also truncates, so no earlier case's text remains.
  void Write(const std::string& text) { std::ofstream(dir_ / kWindowMemoryFile) << text; }
  std::string dir() const { return dir_.string(); }

  std::filesystem::path dir_;
};

TEST_F(WindowMemoryTest, ASizeKeptComesBackAndAResizeReplacesIt) {
  EXPECT_FALSE(LoadWindowSize(dir()).has_value()) << "nothing kept yet";
  ASSERT_TRUE(SaveWindowSize(dir(), {1280, 720}));
  EXPECT_EQ(LoadWindowSize(dir()), glm::ivec2(1280, 720));
  ASSERT_TRUE(SaveWindowSize(dir(), {444, 960}));
  EXPECT_EQ(LoadWindowSize(dir()), glm::ivec2(444, 960));
}

TEST_F(WindowMemoryTest, NonsenseInTheFileIsIgnoredAndOutOfRangeSizesAreNotKept) {
  // In order: no text, no JSON, the wrong root type, a missing height, a string for a number, a
  // width too small, a height too large and a fractional width.
  const char* bad[] = {"", "not json", "[]", R"({"width": 800})", R"({"width": "800", "height": 600})",
                       R"({"width": 10, "height": 600})", R"({"width": 800, "height": 99999})",
                       R"({"width": 800.5, "height": 600})"};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    Write(text);
    EXPECT_FALSE(LoadWindowSize(dir()).has_value());
  }
  // A good file is put in place first, so the last check can tell a refused save from one that
  // overwrote or removed it.
  Write(R"({"width": 800, "height": 600})");
  EXPECT_FALSE(SaveWindowSize(dir(), {20, 600}));
  EXPECT_FALSE(SaveWindowSize(dir(), {800, 20000}));
  EXPECT_EQ(LoadWindowSize(dir()), glm::ivec2(800, 600)) << "a refused size leaves the kept one";
}

}  // namespace
}  // namespace app
