// File I/O helpers shared by the preference store and the resource loader.
//
// ReadTextFile tells a missing file apart from one that exists but cannot be read, because the
// callers treat those differently (a missing preference file is a first launch; an unreadable
// one must be kept aside, never overwritten). WriteFileAtomically replaces a file so that a crash
// or power loss at any moment leaves either the old content or the new one, never a mix: it
// writes `<path>.tmp`, flushes and fsyncs it, renames it over `<path>` and fsyncs the directory.
// On failure the temporary file is removed and the old file is left as it was. POSIX only.
#pragma once

#include <string>
#include <string_view>

namespace eng {

enum class ReadStatus { Ok, Missing, Failed };

// Reads the whole file into `out`. On Missing/Failed, `error` says why (errno text).
ReadStatus ReadTextFile(const std::string& path, std::string& out, std::string& error);

// Atomic, durable replace of `path` with `content` (see above). False with `error` on failure.
// True with a non-empty `error` when the content is in place but the directory sync failed.
bool WriteFileAtomically(const std::string& path, std::string_view content, std::string& error);

}  // namespace eng
