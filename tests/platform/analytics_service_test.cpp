/*
 * Checks the analytics service, which writes each event as one line of JSON to a file and also
 * holds it in memory under a running index. The tests raise events on a clock moved by hand, then
 * read the file back as raw lines and the held events through EventsSince. The index ties the two
 * together: a new instance counts the lines already in the file and numbers on from there. Failed
 * writes, a half-written last line and text that is awkward in JSON are covered too.
 */
#include "platform/analytics/analytics_service.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/clock.h"
#include "engine/log.h"
#include "platform/platform_log_ids.h"

namespace platform {
namespace analytics_service_test {

namespace fs = std::filesystem;

class AnalyticsServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name make the path, so tests running side by side do not share
    // a file. The directory is only cleared here, not created.
    dir = fs::temp_directory_path() /
          ("tb_analytics_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Reads the file while the service may still be alive, so an event has to have reached the file
  // by the time CustomEvent returns. A missing file gives an empty list, and a last line without a
  // newline still counts.
  std::vector<std::string> Lines() const {
    std::ifstream in(dir / AnalyticsService::kFileName);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  fs::path dir;
  eng::ManualClock clock;
};

TEST_F(AnalyticsServiceTest, EachEventIsOneJsonLineWithTimeNameAndStringParams) {
  AnalyticsService analytics(clock, dir.string());  // the directory is created on first write
  analytics.CustomEvent("video_ads_started", {{"type", "reward"}, {"placement", "damage_boost"}});
  // The manual clock starts at midnight on 1 January 2026, so the later events are stamped
  // 00:00:02.500.
  clock.AdvanceBoth(2.5);
  analytics.CustomEvent("level_achieved");
  analytics.CustomEvent("video_ads_watched", {});

  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 3u);
  std::vector<nlohmann::json> docs;
  for (const std::string& line : lines) {
    ASSERT_TRUE(nlohmann::json::accept(line)) << line;
    docs.push_back(nlohmann::json::parse(line));
  }
  EXPECT_EQ(docs[0]["time"], "2026-01-01T00:00:00.000Z");
  EXPECT_EQ(docs[0]["name"], "video_ads_started");
  EXPECT_EQ(docs[0]["params"], (nlohmann::json{{"type", "reward"}, {"placement", "damage_boost"}}));
  EXPECT_EQ(docs[1]["time"], "2026-01-01T00:00:02.500Z");
  EXPECT_TRUE(docs[1]["params"].is_null()) << "no parameter map";
  EXPECT_EQ(docs[2]["params"], nlohmann::json::object()) << "an empty map is kept apart";
}

TEST_F(AnalyticsServiceTest, AwkwardTextStillMakesValidJson) {
  AnalyticsService analytics(clock, dir.string());
  // An unescaped newline would split the event over two lines. The bytes ff fe are not valid
  // UTF-8, which the JSON library refuses to write by default; the test asks only that a string
  // comes out, not which characters replace them.
  analytics.CustomEvent("odd", {{"quote\"key", "line\nbreak\\"}, {"bytes", "\xff\xfe ok"}});
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  ASSERT_TRUE(nlohmann::json::accept(lines[0])) << lines[0];
  const auto doc = nlohmann::json::parse(lines[0]);
  EXPECT_EQ(doc["params"]["quote\"key"], "line\nbreak\\");
  EXPECT_TRUE(doc["params"]["bytes"].is_string());
}

TEST_F(AnalyticsServiceTest, EventsAreKeptInMemoryByIndex) {
  AnalyticsService analytics(clock, "");
  analytics.CustomEvent("a");
  analytics.CustomEvent("b", {{"level", "3"}});
  analytics.CustomEvent("c");
  // The given index is included: a, b and c are 0, 1 and 2, so this returns b and c.
  const auto since1 = analytics.EventsSince(1);
  ASSERT_EQ(since1.size(), 2u);
  EXPECT_EQ(since1[0].index, 1u);
  EXPECT_EQ(since1[0].name, "b");
  EXPECT_EQ(since1[0].params->at("level"), "3");
  EXPECT_FALSE(since1[1].params.has_value());
  EXPECT_TRUE(analytics.EventsSince(3).empty());
  EXPECT_EQ(analytics.NextIndex(), 3u);

  // With room for two, adding d pushes out a and b. Those left keep their numbers, so c is still 2
  // and d is 3, and asking from 0 simply starts at the oldest one held.
  analytics.SetCapacity(2);
  analytics.CustomEvent("d");
  const auto held = analytics.EventsSince(0);
  ASSERT_EQ(held.size(), 2u);
  EXPECT_EQ(held[0].name, "c");
  EXPECT_EQ(held[1].index, 3u);
}

TEST_F(AnalyticsServiceTest, WriteFailureIsLoggedOnceAndEventsKeepComing) {
  fs::create_directories(dir / AnalyticsService::kFileName);  // a directory: cannot be opened
  AnalyticsService analytics(clock, dir.string());
  const auto seq = eng::Log::NextSeq();
  // Five failed writes give one log entry, and all five events are still held in memory.
  for (int i = 0; i < 5; ++i) analytics.CustomEvent("tick", {{"i", std::to_string(i)}});
  EXPECT_EQ(eng::Log::CountSince(seq, AnalyticsServiceLog::CannotWrite), 1);
  EXPECT_FALSE(analytics.writing());
  EXPECT_EQ(analytics.EventsSince(0).size(), 5u);

  // Once the file can be written again, writing resumes by itself.
  fs::remove_all(dir / AnalyticsService::kFileName);
  // The five earlier events are not written afterwards: the file holds only this one.
  analytics.CustomEvent("back");
  EXPECT_TRUE(analytics.writing());
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(lines[0])["name"], "back");
  EXPECT_EQ(eng::Log::CountSince(seq, AnalyticsServiceLog::CannotWrite), 1);
}

TEST_F(AnalyticsServiceTest, LaterInstancesAppendAndNamelessEventsAreRefused) {
  {
    // Lives in its own block so that it is destroyed before the second instance starts on the same
    // file.
    AnalyticsService first(clock, dir.string());
    first.CustomEvent("one");
  }
  AnalyticsService second(clock, dir.string());
  const auto seq = eng::Log::NextSeq();
  // An event without a name is logged and then dropped from both file and memory, so it takes no
  // line and no index.
  second.CustomEvent("");
  EXPECT_EQ(eng::Log::CountSince(seq, AnalyticsServiceLog::EventWithoutName), 1);
  second.CustomEvent("two");
  EXPECT_EQ(Lines().size(), 2u);
  // Memory starts empty in a new instance: the line written by the first one is counted but not
  // loaded back as an event.
  EXPECT_EQ(second.EventsSince(0).size(), 1u);
}

TEST_F(AnalyticsServiceTest, ALaterRunNumbersOnFromTheLinesOfTheFile) {
  {
    AnalyticsService first(clock, dir.string());
    first.CustomEvent("one");
    first.CustomEvent("two");
  }
  AnalyticsService second(clock, dir.string());
  // Known before this instance has raised any event, so it comes from the two lines in the file.
  EXPECT_EQ(second.NextIndex(), 2u);
  second.CustomEvent("three");
  const auto held = second.EventsSince(0);
  ASSERT_EQ(held.size(), 1u);
  EXPECT_EQ(held[0].index, 2u);
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[2], AnalyticsService::ToJsonLine(held[0])) << "index 2 is line 2";
}

TEST_F(AnalyticsServiceTest, ALineAnEarlierRunLeftUnfinishedIsEndedBeforeTheNextEvent) {
  fs::create_directories(dir);
  const std::string whole = R"({"time":"2026-05-01T12:00:00.000Z","name":"one","params":null})";
  const std::string torn = R"({"time":"2026-05-01T12:00:01.000Z","na)";
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // service looks at it. No newline follows the torn line.
  std::ofstream(dir / AnalyticsService::kFileName) << whole << "\n" << torn;

  AnalyticsService analytics(clock, dir.string());
  EXPECT_EQ(analytics.NextIndex(), 2u) << "the torn line still takes its number";
  // The service has to end the torn line first; otherwise the file would have two lines, the
  // second one unreadable, and index 2 would point at no line.
  analytics.CustomEvent("after", {{"level", "4"}});
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], whole);
  EXPECT_EQ(lines[1], torn) << "kept as it was, not glued to the new line";
  ASSERT_TRUE(nlohmann::json::accept(lines[2])) << lines[2];
  EXPECT_EQ(nlohmann::json::parse(lines[2])["name"], "after");
  EXPECT_EQ(analytics.EventsSince(0).at(0).index, 2u);
}

}  // namespace
}  // namespace platform
