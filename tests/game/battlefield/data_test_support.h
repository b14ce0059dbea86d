// Helpers for the content tests: read a data file, and see what the log said meanwhile.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/log.h"

namespace game::test {

inline std::string ResourcePath(const std::string& relative) {
  return std::string(TB_RESOURCE_DIR) + "/" + relative;
}

// The parsed file; a discarded value (and a test failure) when it cannot be read or parsed.
inline nlohmann::json LoadJsonFile(const std::string& path) {
  std::ifstream in(path);
  EXPECT_TRUE(in.good()) << "cannot open " << path;
  std::stringstream text;
  text << in.rdbuf();
  nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
  EXPECT_FALSE(json.is_discarded()) << path << " is not valid JSON";
  return json;
}

// Collects the warnings and errors logged after its construction.
class LogProbe {
 public:
  LogProbe() : since_(eng::Log::NextSeq()) {}

  std::vector<std::string> Problems() const {
    std::vector<std::string> out;
    for (const eng::LogEntry& e : eng::Log::Since(since_))
      if (e.level != eng::LogLevel::Info) out.push_back(e.text);
    return out;
  }
  std::string Joined() const {
    std::string all;
    for (const std::string& line : Problems()) all += line + "\n";
    return all;
  }
  bool Logged(const std::string& needle) const {
    for (const std::string& line : Problems())
      if (line.find(needle) != std::string::npos) return true;
    return false;
  }

 private:
  std::uint64_t since_;
};

}  // namespace game::test
