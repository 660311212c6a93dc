// Where the bytes of a file the program writes go: the report, an output
// beside it, or a string in tests.
#pragma once

#include <string>
#include <string_view>

namespace deckgeom {

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void write(std::string_view bytes) = 0;
  // The bytes of one report line, given in three parts.
  virtual void write_line(std::string_view head, std::string_view text, std::string_view tail) {
    write(head);
    write(text);
    write(tail);
  }
  virtual void finish() {}  // flush and report any pending write error
};

class StringSink : public ByteSink {
 public:
  void write(std::string_view bytes) override { bytes_.append(bytes); }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

}  // namespace deckgeom
