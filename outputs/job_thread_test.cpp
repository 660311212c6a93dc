// Jobs handed to a thread of their own: run in the order given, a failure
// told once to the caller, nothing run after it.
#include "outputs/job_thread.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace deckgeom {
namespace {

TEST(JobThread, RunsEveryJobInTheOrderGiven) {
  std::vector<int> done;
  JobThread jobs(2);
  for (int k = 0; k < 1000; ++k) {
    jobs.submit([&done, k] {
      // Uneven job lengths: a later short job must still wait its turn.
      if (k % 97 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      done.push_back(k);
    });
  }
  jobs.drain();
  ASSERT_EQ(done.size(), 1000u);
  for (int k = 0; k < 1000; ++k) ASSERT_EQ(done[static_cast<std::size_t>(k)], k);
}

TEST(JobThread, AFailureIsToldOnceAndNothingAfterItRuns) {
  std::atomic<int> runs_after{0};
  JobThread jobs(1);
  jobs.submit([] { throw std::runtime_error("disk full"); });
  int told = 0;
  for (int k = 0; k < 50; ++k) {
    try {
      jobs.submit([&runs_after] { ++runs_after; });
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "disk full");
      ++told;
    }
  }
  try {
    jobs.drain();
  } catch (const std::runtime_error&) {
    ++told;
  }
  EXPECT_EQ(told, 1);
  // The jobs queued before the failure was seen are dropped with it, and
  // none is taken after it: at most the one or two already waiting could
  // have been queued, and they are cleared when the failure comes.
  EXPECT_EQ(runs_after.load(), 0);
}

TEST(JobThread, DrainTellsAFailureOfTheLastJob) {
  JobThread jobs;
  jobs.submit([] {});
  jobs.submit([] { throw std::runtime_error("cannot write"); });
  EXPECT_THROW(jobs.drain(), std::runtime_error);
  EXPECT_NO_THROW(jobs.drain());  // told once
}

TEST(JobThread, StoppingRunsNoWaitingJob) {
  std::atomic<int> runs{0};
  std::atomic<bool> started{false}, release{false};
  std::thread releaser([&] {
    while (!started.load()) std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    release.store(true);
  });
  {
    JobThread jobs(4);
    jobs.submit([&] {
      started.store(true);
      while (!release.load()) std::this_thread::yield();
      ++runs;
    });
    for (int k = 0; k < 3; ++k) jobs.submit([&runs] { ++runs; });
    // The run is unwinding (an error elsewhere): the waiting jobs go, the
    // running one ends.
    while (!started.load()) std::this_thread::yield();
  }
  releaser.join();
  EXPECT_EQ(runs.load(), 1);
}

}  // namespace
}  // namespace deckgeom
