// ScratchDir: a data directory of its own for a benchmark, removed afterwards. It lives under
// $TB_BENCH_DIR when set (to compare storage), else /tmp.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

struct ScratchDir {
  ScratchDir() {
    const char* base = std::getenv("TB_BENCH_DIR");
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/tb_bench_XXXXXX";
    if (const char* made = ::mkdtemp(tmpl.data())) path = made;
  }
  ~ScratchDir() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  std::string path;
};
