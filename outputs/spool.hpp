// Bytes put aside while a file is written whose opening depends on all that
// follows it: a drawing's header names the extents of everything drawn, so
// its blocks and entities wait here until the header is written, and then
// follow it. The run keeps them in a temporary file beside the output, so
// that memory stays the same for decks of any size; tests keep them in
// memory.
#pragma once

#include <string>
#include <string_view>

#include "text/byte_sink.hpp"

namespace deckgeom {

class Spool : public ByteSink {
 public:
  // Writes what was put aside onto `sink`, in order, and forgets it.
  virtual void replay(ByteSink& sink) = 0;
};

class MemorySpool : public Spool {
 public:
  void write(std::string_view bytes) override { bytes_.append(bytes); }
  void replay(ByteSink& sink) override {
    sink.write(bytes_);
    bytes_.clear();
    bytes_.shrink_to_fit();
  }

 private:
  std::string bytes_;
};

}  // namespace deckgeom
