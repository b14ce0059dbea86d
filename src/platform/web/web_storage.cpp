#include "platform/web/web_storage.h"

#include <emscripten.h>

// clang-format off
EM_JS(void, tb_web_storage_mount, (const char* directory), {
  const dir = UTF8ToString(directory);
  Module.tbStorage = {dir: dir, ready: false, syncing: false, again: false};
  try {
    FS.mkdir(dir);
    FS.mount(IDBFS, {}, dir);
  } catch (e) {
    console.warn('STORAGE: cannot mount IndexedDB at ' + dir + ': ' + e);
    Module.tbStorage.ready = true;
    return;
  }
  FS.syncfs(true, function(error) {
    if (error) console.warn('STORAGE: the saved data could not be read: ' + error);
    Module.tbStorage.ready = true;
  });
});

EM_JS(int, tb_web_storage_ready, (), {
  return Module.tbStorage && Module.tbStorage.ready ? 1 : 0;
});

EM_JS(void, tb_web_storage_flush, (), {
  const s = Module.tbStorage;
  if (!s || !s.ready) return;
  if (s.syncing) {
    s.again = true;
    return;
  }
  s.syncing = true;
  FS.syncfs(false, function(error) {
    if (error) console.warn('STORAGE: the data could not be written to IndexedDB: ' + error);
    s.syncing = false;
    if (s.again) {
      s.again = false;
      _tb_web_storage_flush_again();
    }
  });
});

EM_JS(int, tb_web_storage_busy, (), {
  const s = Module.tbStorage;
  return s && (s.syncing || s.again) ? 1 : 0;
});
// clang-format on

extern "C" EMSCRIPTEN_KEEPALIVE void tb_web_storage_flush_again() {
  tb_web_storage_flush();
}

namespace platform::web {

void WebStorage::Mount() {
  tb_web_storage_mount(kDirectory);
}

bool WebStorage::ready() {
  return tb_web_storage_ready() != 0;
}

void WebStorage::Flush() {
  tb_web_storage_flush();
}

bool WebStorage::busy() {
  return tb_web_storage_busy() != 0;
}

}  // namespace platform::web
