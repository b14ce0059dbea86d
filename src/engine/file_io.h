// File I/O helpers shared by the preference store, the resource loader and the purchase ledger.
//
// ReadTextFile tells a missing file apart from one that exists but cannot be read, because the
// callers treat those differently (a missing preference file is a first launch; an unreadable
// one must be kept aside, never overwritten). It never reads past its size limit: a file larger
// than that is refused as unreadable after reading at most one byte more, however big it is.
//
// WriteFileAtomically replaces a file so that a crash or power loss at any moment leaves either
// the old content or the new one, never a mix: it writes a temporary file of a name no other
// writer uses (`<path>.tmp-<pid>-<n>`, created exclusively), fsyncs it, renames it over `<path>`
// and fsyncs the directory. On failure the temporary file is removed and the old file is left as
// it was. A crash can leave a temporary behind; RemoveStaleTemporaries clears them and is called
// by the owner of the file at start, while it holds the data directory. Safe from any thread.
// POSIX only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace eng {

enum class ReadStatus { Ok, Missing, Failed };

// Largest file the game reads: far above any file it writes or ships (4 MiB).
inline constexpr std::size_t kMaxReadBytes = std::size_t{4} << 20;

// Reads the whole file into `out`. On Missing/Failed, `error` says why (errno text, or the size
// limit the file is over).
ReadStatus ReadTextFile(const std::string& path, std::string& out, std::string& error,
                        std::size_t maxBytes = kMaxReadBytes);

// Atomic, durable replace of `path` with `content` (see above). False with `error` on failure.
// True with a non-empty `error` when the content is in place but the directory sync failed.
bool WriteFileAtomically(const std::string& path, std::string_view content, std::string& error);

// Removes the temporaries that interrupted writes of `path` left in its directory: the older
// fixed `<path>.tmp`, and unique ones whose process has ended (a running process's may be a
// write in flight). Returns how many were removed.
int RemoveStaleTemporaries(const std::string& path);

// Durable writes this process has made: every WriteFileAtomically that succeeded, and every
// append its writer reports with NoteDurableWrite. A platform whose files live in memory until
// copied to storage (the browser's) copies them whenever the count has moved.
std::uint64_t DurableWriteCount();
void NoteDurableWrite();

}  // namespace eng
