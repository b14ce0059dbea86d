// WebStorage: the game's data folder kept in the browser's IndexedDB (Emscripten's IDBFS).
//
// The folder (kDirectory) lives in memory while the page runs; Mount() fills it from IndexedDB
// (asynchronously: ready() turns true when done, also when IndexedDB is unavailable, which is
// logged and leaves an empty folder, so the game still starts) and Flush() copies it back. The
// app flushes whenever eng::DurableWriteCount() moves (a save, an analytics line, a purchase
// record) and when the page is hidden, so a save survives a reload and a closed tab. Flushes are
// coalesced: one asked for while another runs starts when it ends. busy() says a flush is under
// way or waiting.
#pragma once

namespace platform::web {

class WebStorage {
 public:
  static constexpr const char* kDirectory = "/save";

  static void Mount();
  static bool ready();
  static void Flush();
  static bool busy();
};

}  // namespace platform::web
