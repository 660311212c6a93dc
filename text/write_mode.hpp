// Whether a writer (the report's, a drawing's) works on the caller's thread
// or behind it, on a thread of its own.
#pragma once

namespace deckgeom {

// On the caller's thread, or with the lines built and written on a thread of
// its own (a run is a stream: while that thread formats and writes one batch
// of lines, the caller computes the next).
enum class WriteMode { in_line, behind };

}  // namespace deckgeom
