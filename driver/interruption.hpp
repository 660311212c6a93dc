// What happens when a run is interrupted: Ctrl-C at the terminal (SIGINT),
// a kill or a shutdown (SIGTERM), the terminal going away (SIGHUP). The run
// ends at once, but first removes every temporary file it has on disk, so that
// every file it was about to replace is left exactly as it was; it says so
// in one line on standard error and ends with the shell's status for the
// signal, 128 + its number (130, 143, 129).
//
// A few steps must not be cut in half: a temporary created but not yet in
// the table of live temporaries, or the renames that put a run's files in
// place. Within a DeferInterruption an arriving signal is held, and acted
// on as soon as the last such scope on any thread ends.
//
// Signal dispositions belong to the process; so does this state.
#pragma once

#include <cstdint>

namespace deckgeom {

// The line written at an interruption before any file was renamed into
// place, and the one written once some were.
inline constexpr char interrupted_unchanged_line[] = "deckgeom: interrupted: no file was changed\n";
inline constexpr char interrupted_after_rename_line[] =
    "deckgeom: interrupted: files already renamed into place are whole, the others unchanged\n";

// Installs the handlers for SIGINT, SIGTERM and SIGHUP. A signal the process
// was started with ignored (a run under nohup, or started in the background
// by a shell without job control) stays ignored. Called as a run starts:
// no file has been renamed yet, and no test interruption is armed.
void install_interruption_handlers();

// Holds interruptions for its lifetime; nests, and may be held on several
// threads at once.
class DeferInterruption {
 public:
  DeferInterruption() noexcept;
  ~DeferInterruption();
  DeferInterruption(const DeferInterruption&) = delete;
  DeferInterruption& operator=(const DeferInterruption&) = delete;
};

// Whether the progress line is on standard error, drawn without its line
// end: an interruption then ends that line before it says its own.
void note_progress_line(bool open) noexcept;

// Counts a file renamed into place: from then on an interruption says that
// some files were already written. Called by the staged files' commit.
void note_file_renamed() noexcept;

// Test hook: the run is interrupted by `signal` (as if it had arrived from
// outside) as soon as more than `after_bytes` bytes in all have been written
// to staged files. Armed once; `signal` 0 disarms it.
void arm_interruption(int signal, std::uint64_t after_bytes) noexcept;
// Counts `bytes` written to a staged file, and interrupts there when the
// armed moment has come. Called by the staged files' write.
void count_bytes_written(std::uint64_t bytes) noexcept;

}  // namespace deckgeom
