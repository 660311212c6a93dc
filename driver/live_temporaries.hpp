// The temporary files a run has open at this moment. Every file a run writes
// is first written under a temporary name beside it (see staged_file.hpp);
// an interrupted run must leave none of them behind, and the only code that
// runs at an interruption is a signal handler, which may call nothing but
// async-signal-safe functions. So the names are kept here beforehand, in a
// fixed table of fixed-size slots that needs no allocation and no lock to
// read, and the handler removes them with unlink alone.
//
// The table belongs to the process, as signal dispositions do: it is the one
// piece of process-wide state the run keeps, and only staged files enter it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace deckgeom {

// How many temporaries may be open at once (the report, each output beside
// it, the drawing being written), and how long a temporary's name may be.
inline constexpr std::size_t live_temporaries_capacity = 64;
inline constexpr std::size_t live_temporary_name_size = 4096;  // with its NUL

// Enters `name` into the table and returns its slot; none when the table is
// full or the name too long to keep. Safe to call from any
// thread; the name must be entered before the file is created (see
// DeferInterruption), so that no moment exists when the file is on disk and
// the handler does not know it.
std::optional<std::size_t> enter_live_temporary(const std::string& name) noexcept;

// Takes the slot out of the table, once the temporary has been removed or
// renamed into place.
void leave_live_temporary(std::size_t slot) noexcept;

// Removes every temporary in the table (unlink, nothing else); the table is
// left as it is. Async-signal-safe: this is what the interruption handler
// calls.
void remove_live_temporaries() noexcept;

// How many slots are in use (for tests).
std::size_t live_temporary_count() noexcept;

}  // namespace deckgeom
