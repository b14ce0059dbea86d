// WebStorage: the game's data folder kept in the browser's IndexedDB (Emscripten's IDBFS).
//
// The folder (kDirectory) lives in memory while the page runs; Mount() fills it from IndexedDB
// (asynchronously: ready() turns true when done, also when IndexedDB is unavailable, which is
// logged and leaves an empty folder, so the game still starts) and Flush() copies it back. The
// app flushes whenever eng::DurableWriteCount() moves (a save, an analytics line, a purchase
// record) and when the page is hidden, so a save survives a reload and a closed tab. A flush
// starts its IndexedDB transaction at once (what a hiding page asks for is written even if the
// page is gone before it ends); busy() says one is under way. A page that goes away at once (a
// reload, a closed tab) may still lose that transaction, so Keep() also copies the folder's text
// files into the page's local storage, synchronously; Mount() takes back any such copy newer
// than what IndexedDB gave (the analytics file, past 256 KB, is left to IndexedDB alone).
#pragma once

namespace platform::web {

class WebStorage {
 public:
  static constexpr const char* kDirectory = "/save";

  static void Mount();
  static bool ready();
  static void Flush();
  static void Keep();
  static bool busy();
};

}  // namespace platform::web
