// Where cards come from: a forward-only source of lines. A line ends with LF;
// a CR right before the LF is not part of it; the last line may lack its LF.
#pragma once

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

// Lines of an open file, read in blocks; read errors throw FileError naming
// `path`. Only the first `kept_columns` characters of a line are kept: a card
// is read by column and no field lies that far out, so a runaway line (a
// binary file, a deck without line ends) costs no more memory than a card.
class StreamLineSource : public LineSource {
 public:
  static constexpr std::size_t kept_columns = 4096;

  // Takes ownership of the open descriptor `fd`.
  StreamLineSource(int fd, std::string path);
  ~StreamLineSource() override;
  StreamLineSource(const StreamLineSource&) = delete;
  StreamLineSource& operator=(const StreamLineSource&) = delete;
  bool next_line(std::string& line) override;

 private:
  bool refill();  // false at the end of the file

  int fd_;
  std::string path_;
  std::string block_;
  std::size_t pos_ = 0;  // next unread byte of block_
  bool at_end_ = false;
};

// Removes the CR that ends a CR LF line.
inline void drop_trailing_cr(std::string& line) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
}

}  // namespace deckgeom
