// The card file read in blocks: line ends, NUL bytes, lines that straddle a
// block, runaway lines, read errors.
#include "cards/line_source.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cards/fatal_error.hpp"

namespace deckgeom {
namespace {

// The lines a file with these bytes reads as.
std::vector<std::string> lines_of(const std::string& bytes) {
  char name[] = "/tmp/deckgeom-lines-XXXXXX";
  int fd = ::mkstemp(name);
  EXPECT_GE(fd, 0);
  EXPECT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  ::lseek(fd, 0, SEEK_SET);
  ::unlink(name);
  StreamLineSource source(fd, name);
  std::vector<std::string> lines;
  std::string line;
  while (source.next_line(line)) lines.push_back(line);
  EXPECT_FALSE(source.next_line(line));  // the end stays the end
  return lines;
}

using Lines = std::vector<std::string>;

TEST(StreamLineSource, LineEnds) {
  EXPECT_EQ(lines_of(""), Lines{});
  EXPECT_EQ(lines_of("\n"), Lines{""});
  EXPECT_EQ(lines_of("a\nb\n"), (Lines{"a", "b"}));
  EXPECT_EQ(lines_of("a\r\nb\r\n"), (Lines{"a", "b"}));
  EXPECT_EQ(lines_of("a\nlast"), (Lines{"a", "last"}));      // no final line end
  EXPECT_EQ(lines_of("a\r\nlast\r"), (Lines{"a", "last"}));  // CR LF deck cut short
  EXPECT_EQ(lines_of("\n\n"), (Lines{"", ""}));
  EXPECT_EQ(lines_of("x\ry\n"), Lines{"x\ry"});  // a CR inside a card is a character
}

TEST(StreamLineSource, NulBytesStayInTheCard) {
  const std::string card("7 1CRD\0\0  -13.5", 16);
  EXPECT_EQ(lines_of(card + "\n"), Lines{card});
}

TEST(StreamLineSource, LinesAcrossBlocks) {
  // Cards of 80 columns do not divide the 64 KiB block: many straddle it.
  std::string bytes;
  Lines expected;
  for (int k = 0; k < 3000; ++k) {
    std::string card = std::to_string(k);
    card.resize(80, static_cast<char>('A' + k % 26));
    expected.push_back(card);
    bytes += card + "\r\n";
  }
  EXPECT_EQ(lines_of(bytes), expected);
  // A CR LF split by the block boundary: the CR ends one block, the LF opens the next.
  std::string split(65535, 'x');
  split += "\r\nnext\n";
  const Lines got = lines_of(split);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1], "next");
}

TEST(StreamLineSource, RunawayLineKeepsItsFirstColumns) {
  std::string runaway = "*B020001TITLE";
  runaway.resize(3 * 65536 + 17, 'z');
  const Lines got = lines_of(runaway + "\nafter\n" + runaway);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0], runaway.substr(0, StreamLineSource::kept_columns));
  EXPECT_EQ(got[1], "after");
  EXPECT_EQ(got[2], got[0]);
}

TEST(StreamLineSource, ReadErrorIsAFileError) {
  int fd = ::open("/tmp", O_RDONLY | O_DIRECTORY);  // read() on a directory fails
  ASSERT_GE(fd, 0);
  StreamLineSource source(fd, "/tmp");
  std::string line;
  try {
    source.next_line(line);
    FAIL() << "no error";
  } catch (const FileError& e) {
    EXPECT_EQ(std::string(e.what()), "cannot read card file /tmp: Is a directory");
  }
}

}  // namespace
}  // namespace deckgeom
