// BackgroundFileWriter: durable file replaces done on a thread of their own, so the frame that
// asks for one only hands over bytes.
//
// Use:   writer.Submit(path, std::move(text));   // returns at once
//        writer.Flush();                          // waits until it is on disk (pause, quit)
//
// Promises:
//  - Each write is WriteFileAtomically (unique temporary file, fsync, rename, fsync of the
//    directory), after creating the file's directory when missing.
//  - Only the newest pending content is kept: a Submit while an older one still waits replaces
//    it, so a burst of saves costs one write, and the file never goes back to older content.
//  - Flush() returns once everything submitted before it is written (or failed), with the
//    outcome of the newest write. The destructor flushes, so nothing submitted is dropped.
//  - Outcomes that went wrong (failures, and writes whose directory sync failed) are kept for
//    the owner to log on its own thread: the writer thread never logs.
// Submit, Flush and TakeProblems may be called from any one thread (the owner's). A build
// without threads (the browser's) makes each write within Submit.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace eng {

class BackgroundFileWriter {
 public:
  struct Outcome {
    std::string path;
    bool ok = true;     // the content is in place
    std::string error;  // why not, or (with ok) the directory sync that failed
  };

  BackgroundFileWriter() = default;
  ~BackgroundFileWriter();
  BackgroundFileWriter(const BackgroundFileWriter&) = delete;
  BackgroundFileWriter& operator=(const BackgroundFileWriter&) = delete;

  void Submit(std::string path, std::string content);
  // Waits for every submitted write; the outcome of the newest one (ok when nothing was written).
  Outcome Flush();
  // Outcomes with a failure or a warning since the last call, oldest first (at most a few: a
  // long run of the same failure keeps its latest ones).
  std::vector<Outcome> TakeProblems();

 private:
  struct Job {
    std::string path;
    std::string content;
    std::uint64_t ticket = 0;
  };
  void Run();
  // Records a finished write (mutex_ held).
  void Finish(const Job& job, Outcome outcome);

  std::mutex mutex_;
  std::condition_variable wake_;  // a job came, or stop
  std::condition_variable done_;  // a job finished
  std::optional<Job> pending_;
  std::uint64_t submitted_ = 0;
  std::uint64_t finished_ = 0;  // tickets up to this one are written or dropped as superseded
  Outcome last_;
  std::vector<Outcome> problems_;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace eng
