// Writing behind the caller: the lines a writer is given (a layout with its
// values, or a built line) are kept in batches and built and written on a
// thread of its own. The caller fills one batch while the writing thread
// empties the other; a write error met on that thread comes back to the
// caller from its next call.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "cards/edit_layout.hpp"
#include "text/line_writer.hpp"
#include "text/report_value.hpp"

namespace deckgeom {

// The lines waiting to be built and written behind the caller, in batches:
// the caller fills one batch while the writing thread empties the other.
class WriteBehind {
 public:
  explicit WriteBehind(LineWriter& writer) : writer_(writer), thread_([this] { run(); }) {}
  WriteBehind(const WriteBehind&) = delete;
  WriteBehind& operator=(const WriteBehind&) = delete;
  ~WriteBehind() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }

  void add(const EditLayout& layout, std::span<const ReportValue> values) {
    rethrow_failure();
    filling_.entries.push_back(Entry{&layout, filling_.values.size(), values.size(), 0, 0});
    filling_.values.insert(filling_.values.end(), values.begin(), values.end());
    if (filling_.entries.size() >= kBatchLines) hand_over();
  }
  void add_line(std::string_view line) {
    rethrow_failure();
    filling_.entries.push_back(Entry{nullptr, 0, 0, filling_.text.size(), line.size()});
    filling_.text.append(line);
    if (filling_.entries.size() >= kBatchLines) hand_over();
  }
  // Waits until every line given so far is written; throws the write error
  // the writing thread met, if the caller has not had it yet.
  void drain() {
    hand_over();
    {
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait(lock, [this] { return !full_ && !busy_; });
    }
    rethrow_failure();
  }

 private:
  // Lines per batch: enough that handing a batch over costs little, few
  // enough that a write error stops the run soon after it happens.
  static constexpr std::size_t kBatchLines = 256;

  struct Entry {
    const EditLayout* layout;  // null: a built line, in `text`
    std::size_t first_value, value_count;
    std::size_t first_char, char_count;
  };
  struct Batch {
    std::vector<Entry> entries;
    std::vector<ReportValue> values;
    std::string text;
    void clear() {
      entries.clear();
      values.clear();
      text.clear();
    }
  };

  void rethrow_failure() {
    if (!failed_.load(std::memory_order_acquire) || failure_told_) return;
    failure_told_ = true;
    std::rethrow_exception(failure_);
  }

  void hand_over() {
    if (filling_.entries.empty()) return;
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return !full_; });
    std::swap(filling_, waiting_);
    full_ = true;
    lock.unlock();
    changed_.notify_all();
    filling_.clear();
  }

  void run() {
    Batch working;
    for (;;) {
      {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return full_ || stopping_; });
        if (!full_) return;
        std::swap(working, waiting_);
        full_ = false;
        busy_ = true;
      }
      changed_.notify_all();
      if (!failed_.load(std::memory_order_relaxed)) write_batch(working);
      working.clear();
      {
        std::lock_guard<std::mutex> lock(mutex_);
        busy_ = false;
      }
      changed_.notify_all();
    }
  }

  void write_batch(const Batch& batch) {
    try {
      for (const Entry& e : batch.entries) {
        if (e.layout == nullptr) {
          writer_.put_line(std::string_view(batch.text).substr(e.first_char, e.char_count));
        } else {
          writer_.build_and_put(*e.layout,
                                std::span<const ReportValue>(batch.values).subspan(e.first_value, e.value_count));
        }
      }
    } catch (...) {
      failure_ = std::current_exception();
      failed_.store(true, std::memory_order_release);
    }
  }

  // The caller's batch, and the state both threads share, each on cache
  // lines of their own.
  LineWriter& writer_;
  alignas(64) Batch filling_;  // the caller's
  alignas(64) Batch waiting_;  // handed over, not yet taken by the writing thread
  std::mutex mutex_;
  std::condition_variable changed_;
  bool full_ = false;  // waiting_ holds a batch
  bool busy_ = false;  // the writing thread is writing a batch
  bool stopping_ = false;
  std::atomic<bool> failed_{false};
  std::exception_ptr failure_;  // set before failed_
  bool failure_told_ = false;   // the caller has had the failure
  std::thread thread_;          // last: started once the rest is ready
};

}  // namespace deckgeom
