#include "engine/assert.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/log.h"
#include "engine/log_ids.h"

namespace eng {

bool AssertFailed(const char* condition, const char* message, const char* file, int line) {
  const std::string text = std::string("ASSERT: ") + file + ":" + std::to_string(line) + ": " +
                            condition + ": " + message;
  Log::Error(EngineLog::AssertFailed, text);
  if (kAssertsAbort) {
    // Said on stderr too, whatever the log's sinks, so the crash always names its cause.
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(nullptr);
    std::abort();
  }
  return false;
}

}  // namespace eng
