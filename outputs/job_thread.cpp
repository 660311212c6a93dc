/*
 * Runs queued jobs one after another on a worker thread. One mutex guards the queue and the flags,
 * and one condition variable serves the caller and the worker, each testing its own condition. A
 * job's exception is stored and thrown again in the caller.
 */
#include "outputs/job_thread.hpp"

#include <utility>

namespace deckgeom {

// A limit of 0 would leave submit() waiting forever, so it becomes 1.
JobThread::JobThread(std::size_t max_waiting)
    : max_waiting_(max_waiting == 0 ? 1 : max_waiting), thread_([this] { run(); }) {}

JobThread::~JobThread() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    waiting_.clear();
  }
  changed_.notify_all();
  thread_.join();
}

void JobThread::rethrow_failure() {
  // Called with the lock held.
  if (!failure_ || failure_told_) return;
  failure_told_ = true;
  std::rethrow_exception(failure_);
}

void JobThread::submit(std::function<void()> job) {
  std::unique_lock<std::mutex> lock(mutex_);
  // A failure also ends the wait.
  changed_.wait(lock, [this] { return waiting_.size() < max_waiting_ || failure_; });
  rethrow_failure();
  if (failure_) return;  // told once already: nothing more is run
  waiting_.push_back(std::move(job));
  lock.unlock();
  changed_.notify_all();
}

void JobThread::drain() {
  std::unique_lock<std::mutex> lock(mutex_);
  // busy_ is needed because a running job has already left the queue.
  changed_.wait(lock, [this] { return (waiting_.empty() && !busy_) || failure_; });
  rethrow_failure();
}

void JobThread::run() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait(lock, [this] { return !waiting_.empty() || stopping_; });
      if (stopping_) return;
      job = std::move(waiting_.front());
      waiting_.pop_front();
      busy_ = true;
    }
    // Taking a job made room, so a waiting submit() can go on.
    changed_.notify_all();
    std::exception_ptr failure;
    try {
      job();
    } catch (...) {
      failure = std::current_exception();
    }
    job = nullptr;  // what the job held goes before the next is taken
    {
      std::lock_guard<std::mutex> lock(mutex_);
      busy_ = false;
      if (failure) {
        failure_ = failure;
        waiting_.clear();
      }
    }
    changed_.notify_all();
  }
}

}  // namespace deckgeom
