// BusyDisk: another writer on the same disk while a benchmark runs, as a busy phone's other apps
// (or a download) would be: 64 KiB appended and fsynced, again and again, on a thread of its
// own, in a scratch folder (under $TB_BENCH_DIR when set).
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

#include "scratch_dir.h"

class BusyDisk {
 public:
  BusyDisk() {
    thread_ = std::thread([this] {
      const std::string file = dir_.path + "/busy.bin";
      const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd < 0) return;
      const std::string block(64 << 10, 'b');
      std::size_t written = 0;
      while (!stop_.load()) {
        if (::write(fd, block.data(), block.size()) < 0) break;
        ::fsync(fd);
        written += block.size();
        if (written > (64u << 20)) {  // keep the file small
          if (::ftruncate(fd, 0) != 0) break;
          ::lseek(fd, 0, SEEK_SET);
          written = 0;
        }
      }
      ::close(fd);
    });
  }
  ~BusyDisk() {
    stop_.store(true);
    thread_.join();
  }

 private:
  ScratchDir dir_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};
