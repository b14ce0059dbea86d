#include "platform/web/web_storage.h"

#include <emscripten.h>

// clang-format off
EM_JS(void, tb_web_storage_mount, (const char* directory), {
  const dir = UTF8ToString(directory);
  Module.tbStorage = {dir: dir, ready: false, mounted: false, writing: 0, syncing: false,
                      again: false};
  try {
    FS.mkdir(dir);
    FS.mount(IDBFS, {}, dir);
  } catch (e) {
    console.warn("STORAGE: cannot mount IndexedDB at " + dir + ": " + e);
    Module.tbStorage.ready = true;
    return;
  }
  FS.syncfs(true, function(error) {
    if (error) console.warn("STORAGE: the saved data could not be read: " + error);
    Module.tbStorage.mounted = !error;
    // Files kept by a page that went away before IndexedDB had them (tb_web_storage_keep).
    try {
      for (let i = 0; i < localStorage.length; ++i) {
        const key = localStorage.key(i);
        if (!key.startsWith("tallowbeacon:" + dir + "/")) continue;
        const kept = JSON.parse(localStorage.getItem(key));
        const path = key.substring("tallowbeacon:".length);
        let mtime = -1;
        try { mtime = FS.stat(path).mtime.getTime(); } catch (e) {}
        if (kept.mtime > mtime) {
          FS.writeFile(path, kept.text);
          FS.utime(path, kept.mtime, kept.mtime);
          Module.tbStorage.restored = (Module.tbStorage.restored || 0) + 1;
        }
      }
    } catch (e) {
      console.warn("STORAGE: the page's last copy could not be read: " + e);
    }
    Module.tbStorage.ready = true;
  });
});

EM_JS(int, tb_web_storage_ready, (), {
  return Module.tbStorage && Module.tbStorage.ready ? 1 : 0;
});

// Every file and folder of the data folder is put into IndexedDB in one transaction, begun at
// once: a flush asked for while the page hides must not wait for a callback that an unloading
// page never runs (as IDBFS's own sync would, which first reads what IndexedDB holds). That full
// sync follows when the page has time, so files removed here go from IndexedDB too.
EM_JS(void, tb_web_storage_flush, (), {
  const s = Module.tbStorage;
  if (!s || !s.ready || !s.mounted) return;
  IDBFS.getDB(s.dir, function(error, db) {
    if (error) {
      console.warn("STORAGE: IndexedDB is not open: " + error);
      return;
    }
    let transaction;
    try {
      transaction = db.transaction([IDBFS.DB_STORE_NAME], "readwrite");
    } catch (e) {
      console.warn("STORAGE: cannot write to IndexedDB: " + e);
      return;
    }
    const store = transaction.objectStore(IDBFS.DB_STORE_NAME);
    s.writing++;
    const done = function(ok) {
      return function() {
        if (!ok) console.warn("STORAGE: the data could not be written to IndexedDB");
        s.writing--;
        if (s.writing === 0) tbReconcile(s);
      };
    };
    transaction.oncomplete = done(true);
    transaction.onabort = done(false);
    (function put(dir) {
      FS.readdir(dir).forEach(function(name) {
        if (name === "." || name === "..") return;
        const path = dir + "/" + name;
        IDBFS.loadLocalEntry(path, function(e, entry) {
          if (e) return;
          store.put(entry, path);
          if (FS.isDir(entry.mode)) put(path);
        });
      });
    })(s.dir);
  });
  function tbReconcile(s) {
    if (s.syncing) {
      s.again = true;
      return;
    }
    s.syncing = true;
    FS.syncfs(false, function(error) {
      if (error) console.warn("STORAGE: IndexedDB could not be brought in line: " + error);
      s.syncing = false;
      if (s.again) {
        s.again = false;
        tbReconcile(s);
      }
    });
  }
});

// The data folder's text files, copied at once into the page's local storage: the last resort of
// a page that goes away (a reload, a closed tab) before its IndexedDB transaction is done.
EM_JS(void, tb_web_storage_keep, (), {
  const s = Module.tbStorage;
  if (!s || !s.ready) return;
  const decoder = new TextDecoder();
  try {
    FS.readdir(s.dir).forEach(function(name) {
      const path = s.dir + "/" + name;
      const stat = FS.stat(path);
      if (!FS.isFile(stat.mode) || stat.size > 256 * 1024) return;
      localStorage.setItem("tallowbeacon:" + path, JSON.stringify(
          {mtime: stat.mtime.getTime(), text: decoder.decode(FS.readFile(path))}));
    });
  } catch (e) {
    console.warn("STORAGE: the page's last copy could not be written: " + e);
  }
});

EM_JS(int, tb_web_storage_busy, (), {
  const s = Module.tbStorage;
  return s && (s.writing > 0 || s.syncing || s.again) ? 1 : 0;
});
// clang-format on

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

void WebStorage::Keep() {
  tb_web_storage_keep();
}

bool WebStorage::busy() {
  return tb_web_storage_busy() != 0;
}

}  // namespace platform::web
