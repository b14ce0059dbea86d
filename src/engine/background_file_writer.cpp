#include "engine/background_file_writer.h"

#include <filesystem>

#include "engine/file_io.h"

namespace eng {
namespace {

constexpr std::size_t kMaxProblemsKept = 8;

BackgroundFileWriter::Outcome WriteNow(const std::string& path, const std::string& content) {
  BackgroundFileWriter::Outcome out;
  out.path = path;
  std::error_code ec;
  const std::filesystem::path dir = std::filesystem::path(path).parent_path();
  if (!dir.empty()) std::filesystem::create_directories(dir, ec);
  if (ec) {
    out.ok = false;
    out.error = "cannot create the directory '" + dir.string() + "': " + ec.message();
    return out;
  }
  out.ok = WriteFileAtomically(path, content, out.error);
  return out;
}

}  // namespace

BackgroundFileWriter::~BackgroundFileWriter() {
  {
    std::unique_lock lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();  // the thread writes what is pending before it ends
}

void BackgroundFileWriter::Submit(std::string path, std::string content) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  // The browser build has no threads: the write is made now, as the writer thread would make it
  // (into the page's memory; the platform copies it to storage).
  std::unique_lock lock(mutex_);
  Job job{std::move(path), std::move(content), ++submitted_};
  Finish(job, WriteNow(job.path, job.content));
#else
  {
    std::unique_lock lock(mutex_);
    pending_ = Job{std::move(path), std::move(content), ++submitted_};
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  }
  wake_.notify_one();
#endif
}

void BackgroundFileWriter::Finish(const Job& job, Outcome outcome) {
  if (!outcome.ok || !outcome.error.empty()) {
    if (problems_.size() >= kMaxProblemsKept) problems_.erase(problems_.begin());
    problems_.push_back(outcome);
  }
  last_ = std::move(outcome);
  // Every older ticket was superseded by this one, so it finishes them all.
  finished_ = job.ticket;
  done_.notify_all();
}

BackgroundFileWriter::Outcome BackgroundFileWriter::Flush() {
  std::unique_lock lock(mutex_);
  const std::uint64_t target = submitted_;
  done_.wait(lock, [&] { return finished_ >= target; });
  return last_;
}

std::vector<BackgroundFileWriter::Outcome> BackgroundFileWriter::TakeProblems() {
  std::unique_lock lock(mutex_);
  std::vector<Outcome> out;
  out.swap(problems_);
  return out;
}

void BackgroundFileWriter::Run() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [&] { return stop_ || pending_.has_value(); });
    if (!pending_) return;  // stopping with nothing left to write
    Job job = std::move(*pending_);
    pending_.reset();
    lock.unlock();
    Outcome outcome = WriteNow(job.path, job.content);
    lock.lock();
    Finish(job, std::move(outcome));
  }
}

}  // namespace eng
