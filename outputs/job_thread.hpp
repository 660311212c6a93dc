// Work an output hands to a thread of its own, so that drawing and writing a
// file overlaps the computing of the next span: jobs run one at a time, in
// the order given. At most a few wait, so memory stays flat however long
// the run. An error a job throws (a file that cannot be written) comes back
// to the caller from its next submit() or from drain(), once; the jobs after
// it are not run.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace deckgeom {

class JobThread {
 public:
  explicit JobThread(std::size_t max_waiting = 2);
  // Runs no job still waiting; waits for the one running.
  ~JobThread();
  JobThread(const JobThread&) = delete;
  JobThread& operator=(const JobThread&) = delete;

  // Queues a job, waiting while max_waiting jobs wait.
  void submit(std::function<void()> job);
  // Waits until every job given has run.
  void drain();

 private:
  void run();
  void rethrow_failure();

  std::size_t max_waiting_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::function<void()>> waiting_;
  bool busy_ = false;  // a job is running
  bool stopping_ = false;
  std::exception_ptr failure_;
  bool failure_told_ = false;
  std::thread thread_;  // last: started once the rest is ready
};

}  // namespace deckgeom
