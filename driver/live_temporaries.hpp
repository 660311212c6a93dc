// The temporary files a run has on disk at this moment. Every file a run
// writes is first written under a temporary name beside it (see
// staged_file.hpp) and renamed into place when the run is done; an
// interrupted run must leave none of them behind, and the only code that
// runs at an interruption is a signal handler, which may call nothing but
// async-signal-safe functions. So the names are kept here beforehand, in
// tables that are filled by the run and only read by the handler: the
// handler walks them without a lock or an allocation and removes each live
// name with unlink alone.
//
// A run may hold hundreds of temporaries at once (a drawing per span, all
// renamed at the end), so the table grows: in blocks of names, linked once
// complete and never freed or moved while the process lives. A name costs
// its length in memory until the process ends.
//
// The tables belong to the process, as signal dispositions do: they are the
// one piece of process-wide state the run keeps, and only staged files
// enter them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace deckgeom {

// The longest name a temporary may have, with its NUL (the system's own
// limit on a path).
inline constexpr std::size_t live_temporary_name_size = 4096;

// A name's place in the tables.
struct LiveTemporarySlot;

// Enters `name` into the tables; none when the name is too long to keep or
// no memory is left. Safe to call from any thread. The name must be entered
// before the file is created (see DeferInterruption), so that no moment
// exists when the file is on disk and the handler does not know it.
std::optional<LiveTemporarySlot*> enter_live_temporary(const std::string& name) noexcept;

// Takes the name out, once the temporary has been removed or renamed into
// place.
void leave_live_temporary(LiveTemporarySlot* slot) noexcept;

// Removes every temporary still entered (unlink, nothing else); the tables
// are left as they are. Async-signal-safe: this is what the interruption
// handler calls.
void remove_live_temporaries() noexcept;

// How many names are entered and not yet taken out (for tests).
std::size_t live_temporary_count() noexcept;

}  // namespace deckgeom
