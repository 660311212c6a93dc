// Where cards come from: a forward-only source of lines. A line ends with LF;
// a CR right before the LF is not part of it; the last line may lack its LF.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace deckgeom {

class LineSource {
 public:
  virtual ~LineSource() = default;
  // Reads the next line into `line` (without its line end); false at the end.
  virtual bool next_line(std::string& line) = 0;
};

// Lines of an in-memory text (tests, fuzzing).
class StringLineSource : public LineSource {
 public:
  explicit StringLineSource(std::string text) : text_(std::move(text)) {}
  bool next_line(std::string& line) override;

 private:
  std::string text_;
  std::size_t pos_ = 0;
};

// Lines of an open stdio stream; read errors throw FileError naming `path`.
class StreamLineSource : public LineSource {
 public:
  StreamLineSource(std::FILE* stream, std::string path) : stream_(stream), path_(std::move(path)) {}
  ~StreamLineSource() override;
  StreamLineSource(const StreamLineSource&) = delete;
  StreamLineSource& operator=(const StreamLineSource&) = delete;
  bool next_line(std::string& line) override;

 private:
  std::FILE* stream_;
  std::string path_;
  char* buffer_ = nullptr;
  std::size_t capacity_ = 0;
};

// Removes the CR that ends a CR LF line.
inline void drop_trailing_cr(std::string& line) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
}

}  // namespace deckgeom
