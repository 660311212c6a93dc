#include "driver/interruption.hpp"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "driver/live_temporaries.hpp"

namespace deckgeom {
namespace {

static_assert(std::atomic<int>::is_always_lock_free);
static_assert(std::atomic<bool>::is_always_lock_free);
static_assert(std::atomic<std::uint64_t>::is_always_lock_free);

constexpr int handled_signals[] = {SIGINT, SIGTERM, SIGHUP};

std::atomic<int> deferring{0};       // DeferInterruption scopes alive, on all threads
std::atomic<int> pending_signal{0};  // a signal that arrived while deferred
std::atomic<bool> ending{false};     // the process is on its way out
std::atomic<bool> any_renamed{false};
std::atomic<bool> progress_open{false};
std::atomic<int> armed_signal{0};
std::atomic<std::uint64_t> armed_after{0};
std::atomic<std::uint64_t> written{0};

void write_line(const char* line, std::size_t size) noexcept {
  while (size > 0) {
    const ssize_t n = ::write(STDERR_FILENO, line, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // nobody to tell
    line += n;
    size -= static_cast<std::size_t>(n);
  }
}

// Ends the process for `signal`: only async-signal-safe calls from here on.
// Whoever comes second (a handler on another thread, or the thread ending a
// deferral) waits for the first to end the process.
[[noreturn]] void end_by(int signal) noexcept {
  if (ending.exchange(true)) {
    for (;;) ::pause();
  }
  // A thread that had begun a deferred step (creating a temporary) before
  // the end was decided finishes it first, so that its temporary is in the
  // table when the table is emptied; one that begins after it waits.
  while (deferring.load() != 0) {
  }
  remove_live_temporaries();
  if (progress_open.load()) write_line("\n", 1);
  if (any_renamed.load())
    write_line(interrupted_after_rename_line, sizeof interrupted_after_rename_line - 1);
  else
    write_line(interrupted_unchanged_line, sizeof interrupted_unchanged_line - 1);
  ::_exit(128 + signal);
}

// The signal is recorded before the deferral count is looked at, and a
// deferral ends by lowering the count before it looks for a signal: so a
// signal is never lost between the two, at worst both act on it.
void on_signal(int signal) {
  const int saved_errno = errno;
  pending_signal.store(signal);
  if (deferring.load() == 0) end_by(signal);
  errno = saved_errno;
}

}  // namespace

void install_interruption_handlers() {
  any_renamed.store(false);
  armed_signal.store(0);
  for (int signal : handled_signals) {
    struct sigaction current {};
    if (::sigaction(signal, nullptr, &current) != 0) continue;
    if (current.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = on_signal;
    // The other two are held while the handler runs; a call the signal
    // breaks into while deferred carries on.
    ::sigemptyset(&action.sa_mask);
    for (int other : handled_signals) ::sigaddset(&action.sa_mask, other);
    action.sa_flags = SA_RESTART;
    ::sigaction(signal, &action, nullptr);
  }
}

DeferInterruption::DeferInterruption() noexcept {
  deferring.fetch_add(1);
  if (ending.load()) {
    // The process is being ended by another thread: this step must not
    // start (its temporary could be created after the table was emptied).
    deferring.fetch_sub(1);
    for (;;) ::pause();
  }
}

DeferInterruption::~DeferInterruption() {
  if (deferring.fetch_sub(1) == 1) {
    const int signal = pending_signal.load();
    if (signal != 0) end_by(signal);
  }
}

void note_progress_line(bool open) noexcept { progress_open.store(open); }

void note_file_renamed() noexcept { any_renamed.store(true); }

void arm_interruption(int signal, std::uint64_t after_bytes) noexcept {
  armed_after.store(after_bytes);
  written.store(0);
  armed_signal.store(signal);
}

void count_bytes_written(std::uint64_t bytes) noexcept {
  const std::uint64_t total = written.fetch_add(bytes) + bytes;
  if (armed_signal.load() == 0 || total <= armed_after.load()) return;
  const int signal = armed_signal.exchange(0);
  if (signal != 0) ::raise(signal);
}

}  // namespace deckgeom
