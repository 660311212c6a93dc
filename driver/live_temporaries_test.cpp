/*
 * Tests the table of live temporary files through its effects on real files in a scratch folder
 * and on its entry count.
 */
#include "driver/live_temporaries.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/process.hpp"

namespace deckgeom {
namespace {

namespace fs = std::filesystem;

TEST(LiveTemporaries, RemovesWhatIsInTheTableAndNothingElse) {
  testing::ScratchDir dir;
  dir.write("live", "x");
  dir.write("left", "x");
  dir.write("other", "x");
  // Counts are compared with this starting value, so entries already in the table do not upset the
  // test.
  const std::size_t before = live_temporary_count();
  const auto live = enter_live_temporary(dir.file("live"));
  const auto left = enter_live_temporary(dir.file("left"));
  ASSERT_TRUE(live && left);
  EXPECT_EQ(live_temporary_count(), before + 2);
  leave_live_temporary(*left);
  remove_live_temporaries();
  EXPECT_FALSE(fs::exists(dir.file("live")));
  EXPECT_TRUE(fs::exists(dir.file("left")));
  EXPECT_TRUE(fs::exists(dir.file("other")));
  // Removing the file does not excuse the caller from giving its entry back; the count is checked
  // only after this.
  leave_live_temporary(*live);
  EXPECT_EQ(live_temporary_count(), before);
}

TEST(LiveTemporaries, ANameTooLongToKeepIsRefused) {
  // The longest name accepted is one character shorter than the size constant.
  EXPECT_FALSE(enter_live_temporary(std::string(live_temporary_name_size, 'n')));
  const auto longest = enter_live_temporary(std::string(live_temporary_name_size - 1, 'n'));
  ASSERT_TRUE(longest.has_value());
  leave_live_temporary(*longest);
}

}  // namespace
}  // namespace deckgeom
