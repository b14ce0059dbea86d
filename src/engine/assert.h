// TB_ASSERT: the check for a programmer's error (a call the engine's contract forbids), not for
// bad data, which is logged and survived wherever it comes from.
//
//   if (!TB_ASSERT(batchDepth_ > 0, "EndBatch without its BeginBatch")) return;
//
// A failed check writes "ASSERT: <file>:<line>: <condition>: <message>" as an error to the log.
// Debug and sanitizer builds then abort, so the fault stops the test or the run that made it;
// release builds carry on, and the expression's value (false) lets the caller take its fallback.
// Either way the condition is evaluated exactly once.
#pragma once

namespace eng {

#if defined(TB_DEBUG_BUILD) || defined(TB_SANITIZE_BUILD)
inline constexpr bool kAssertsAbort = true;
#else
inline constexpr bool kAssertsAbort = false;
#endif

// Logs the failure, then aborts when kAssertsAbort; returns false otherwise.
bool AssertFailed(const char* condition, const char* message, const char* file, int line);

}  // namespace eng

#define TB_ASSERT(condition, message) \
  (static_cast<bool>(condition) ? true : ::eng::AssertFailed(#condition, message, __FILE__, __LINE__))
