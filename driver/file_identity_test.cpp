/*
 * Checks clash detection against real files, folders and links in a scratch folder that is made
 * the working folder for each test. The table of cases passes whole lists of names to first_clash,
 * each after its own setup has prepared the disk. Two further tests feed RunFiles one name at a
 * time and look at the path a dangling link resolves to. The written names themselves are never
 * created by the code under test, so what exists is decided by the setup.
 */
#include "driver/file_identity.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "tests/process.hpp"

namespace deckgeom {
namespace {

namespace fs = std::filesystem;

// Runs a case inside a scratch folder, so that names spelled relative to
// the working folder ("./r.rpt") mean files of the case.
class InScratchFolder {
 public:
  // dir is declared before previous_, so the scratch folder exists before the body moves into it.
  // The destructor's body runs before the members are destroyed, so the old working folder is back
  // before dir goes.
  InScratchFolder() : previous_(fs::current_path()) { fs::current_path(dir.path); }
  ~InScratchFolder() { fs::current_path(previous_); }
  InScratchFolder(const InScratchFolder&) = delete;
  InScratchFolder& operator=(const InScratchFolder&) = delete;
  testing::ScratchDir dir;

 private:
  fs::path previous_;
};

struct ClashCase {
  const char* name;
  std::function<void()> setup;  // run in the scratch folder, which holds deck.cards
  std::vector<std::string> written;
  std::optional<FileClash> clash;
};
// Cases are shown by name.
void PrintTo(const ClashCase& c, std::ostream* os) { *os << c.name; }

class FirstClash : public ::testing::TestWithParam<ClashCase> {};

TEST_P(FirstClash, NamesThatReachOneFileClash) {
  // Must come first: the relative names below, and those in each setup, are taken against the
  // working folder it sets.
  InScratchFolder here;
  here.dir.write("deck.cards", "*B020001TEST\n9\n");
  fs::create_directory("s");
  GetParam().setup();
  const std::optional<FileClash> clash = first_clash("deck.cards", GetParam().written);
  // A mismatch stops the test here, so past the next line both optionals hold a value and may be
  // dereferenced.
  ASSERT_EQ(clash.has_value(), GetParam().clash.has_value());
  if (!clash) return;
  EXPECT_EQ(clash->first, GetParam().clash->first);
  EXPECT_EQ(clash->second, GetParam().clash->second);
  EXPECT_EQ(clash->first_is_card_file, GetParam().clash->first_is_card_file);
}

void nothing() {}
void put(const char* name, const char* bytes) { std::ofstream(name, std::ios::binary) << bytes; }
// The target is stored as written and need not exist. A relative one counts from the link's own
// folder, which is why links placed in s point to "../r.rpt".
void link(const char* target, const char* name) { fs::create_symlink(target, name); }

INSTANTIATE_TEST_SUITE_P(
    Cases, FirstClash,
    ::testing::Values(
        ClashCase{"DotSlashSpellingOfANewReport", nothing, {"./r.rpt", "r.rpt"}, FileClash{"./r.rpt", "r.rpt", false}},
        ClashCase{
            "TwoOutputsOnOneNewFile", nothing, {"r.rpt", "a.out", "./a.out"}, FileClash{"a.out", "./a.out", false}},
        ClashCase{"DanglingLinkToTheReport",
                  [] { link("r.rpt", "link.csv"); },
                  {"r.rpt", "link.csv"},
                  FileClash{"r.rpt", "link.csv", false}},
        ClashCase{"DanglingLinkTakenAgainstItsOwnFolder",
                  [] { link("../r.rpt", "s/link.csv"); },
                  {"r.rpt", "s/link.csv"},
                  FileClash{"r.rpt", "s/link.csv", false}},
        ClashCase{"ChainOfDanglingLinks",
                  [] {
                    // Two hops are needed, l1 to l2 to s/r.csv, and the last file does not exist,
                    // so only following the links by name can find the clash.
                    link("l2", "l1");
                    link("s/r.csv", "l2");
                  },
                  {"s/r.csv", "l1"},
                  FileClash{"s/r.csv", "l1", false}},
        ClashCase{"FolderReachedThroughALink",
                  [] { link(".", "here"); },
                  {"r.rpt", "here/r.rpt"},
                  FileClash{"r.rpt", "here/r.rpt", false}},
        ClashCase{"ExistingHardLink",
                  [] {
                    put("r.rpt", "old");
                    // A hard link has no target to follow, and the resolved paths end in r.rpt and
                    // s/copy, so this clash is found by device and inode alone.
                    fs::create_hard_link("r.rpt", "s/copy");
                  },
                  {"r.rpt", "s/copy"},
                  FileClash{"r.rpt", "s/copy", false}},
        ClashCase{"CardFileAsTheReport", nothing, {"deck.cards"}, FileClash{"deck.cards", "deck.cards", true}},
        ClashCase{"DrawingOverTheDeck",
                  nothing,
                  {"r.rpt", "s/0201-span-01.svg", "s/../deck.cards"},
                  FileClash{"deck.cards", "s/../deck.cards", true}},
        ClashCase{"LinkToTheDeck",
                  [] { link("../deck.cards", "s/0201-span-01.svg"); },
                  {"r.rpt", "s/0201-span-01.svg"},
                  FileClash{"deck.cards", "s/0201-span-01.svg", true}},
        ClashCase{"NewFileInAMissingFolder",
                  nothing,
                  {"none/r.rpt", "none/./r.rpt"},
                  FileClash{"none/r.rpt", "none/./r.rpt", false}},
        ClashCase{"DistinctFiles", nothing, {"r.rpt", "r.csv", "s/0201-span-01.svg", "s/r.rpt"}, std::nullopt},
        ClashCase{"DistinctExistingFiles",
                  [] {
                    // Both files hold the same bytes but have different inodes: equal contents are
                    // no clash.
                    put("r.rpt", "old");
                    put("r.csv", "old");
                  },
                  {"r.rpt", "r.csv"},
                  std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// Drawings are named one by one as the deck is read, each checked as it
// comes against the card file and every file taken before it.
TEST(RunFiles, DrawingsTakenAsTheyComeAreCheckedAgainstAllBefore) {
  InScratchFolder here;
  here.dir.write("deck.cards", "*B020001TEST\n9\n");
  fs::create_directory("s");
  RunFiles files("deck.cards");
  EXPECT_FALSE(files.take("r.rpt"));
  EXPECT_FALSE(files.take("s/0001-span-01.svg"));
  const std::optional<FileClash> over_deck = files.take("s/../deck.cards");
  ASSERT_TRUE(over_deck);
  EXPECT_TRUE(over_deck->first_is_card_file);
  EXPECT_EQ(over_deck->second, "s/../deck.cards");
  // No drawing has been written, so there is no inode to compare; both spellings resolve to the
  // same path under s. The clash gives the first spelling as it was taken, without the "./".
  const std::optional<FileClash> twice = files.take("./s/0001-span-01.svg");
  ASSERT_TRUE(twice);
  EXPECT_EQ(twice->first, "s/0001-span-01.svg");
  EXPECT_FALSE(twice->first_is_card_file);
  // Two refused names do not stop the set from accepting a new one.
  EXPECT_FALSE(files.take("s/0001-span-02.svg"));
}

TEST(FileIdentity, ADanglingLinkStandsForTheFileItWouldCreate) {
  InScratchFolder here;
  fs::create_directory("s");
  fs::create_symlink("../r.rpt", "s/link");
  // The scratch folder may itself be reached through a link, so the expected path is built from
  // its canonical form, as the resolved one is.
  const std::string real = fs::canonical(".").string();
  const FileIdentity id = FileIdentity::of("s/link");
  EXPECT_EQ(id.resolved, real + "/r.rpt");
  EXPECT_FALSE(id.exists);
  // link_destination only joins the link's folder and its target, so the ".." stays in; it is
  // FileIdentity::of that resolves s/.. to the scratch folder.
  EXPECT_EQ(link_destination("s/link"), "s/../r.rpt");
}

}  // namespace
}  // namespace deckgeom
