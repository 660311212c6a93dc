/*
 * Runs StagedFile against real files in a scratch folder and checks, after each way of ending,
 * what the target holds, which temporaries remain on disk and how many the live table counts.
 * Three parameterised suites cover replacement, permission bits and refused targets; the single
 * tests take competing writers, planted names, a device, a write error, joint commits and use
 * after abandoning. Some tests change settings of the whole process (the umask, a resource limit,
 * the handling of a signal) and put them back before they check results.
 */
#include "driver/staged_file.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>

#include "cards/fatal_error.hpp"
#include "driver/live_temporaries.hpp"
#include "tests/process.hpp"

namespace deckgeom {
namespace {

namespace fs = std::filesystem;
using testing::ScratchDir;

// Every temporary left in the scratch folder or its folder "s".
std::vector<std::string> temporaries(const ScratchDir& dir) {
  // A temporary is known by the ".tmp-" in its name, wherever that stands, so a shortened name
  // still counts. The walk goes into subfolders, which finds a temporary placed beside a file in
  // "s".
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(dir.path)) {
    const std::string name = entry.path().filename().string();
    if (name.find(".tmp-") != std::string::npos) names.push_back(name);
  }
  return names;
}

// No value means absent, which an empty file is not. The existence check follows links, so a
// dangling link also counts as absent instead of failing in the read.
std::optional<std::string> contents(const ScratchDir& dir, const std::string& name) {
  if (!fs::exists(dir.file(name))) return std::nullopt;
  return dir.read(name);
}

enum class Finish { commit, abandon, destroy };

// The contents before and after are read through replaced, not target, so a case with a link looks
// at the file behind it. An empty kept_link means there is no link to check.
struct ReplaceCase {
  const char* name;
  std::function<void(const ScratchDir&)> setup;  // the folder "s" exists
  std::string target;
  Finish finish;
  std::string replaced;               // the file the target reaches
  std::optional<std::string> before;  // what it holds before (none: absent)
  std::optional<std::string> after;   // what it holds after
  std::string kept_link;              // a link that must still be a link afterwards
};
// Cases are shown by name.
void PrintTo(const ReplaceCase& c, std::ostream* os) { *os << c.name; }

class StagedReplace : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(StagedReplace, TheTargetChangesWholeOnCommitOnly) {
  const ReplaceCase& c = GetParam();
  ScratchDir dir;
  fs::create_directory(dir.file("s"));
  c.setup(dir);
  // The table of live temporaries belongs to the process, so the test compares with the count at
  // its start and does not assume zero.
  const std::size_t live_before = live_temporary_count();
  {
    StagedFile file(dir.file(c.target), "output file");
    file.write("new ");
    file.write("bytes");
    // While it is written, the old file is untouched and the temporary lies
    // beside the file it replaces, known to the interruption handler.
    EXPECT_EQ(contents(dir, c.replaced), c.before);
    // For the dangling link the target lies in the scratch folder but the replaced file in "s", so
    // the temporary has to be in "s" as well.
    EXPECT_EQ(fs::path(file.temporary()).parent_path(), fs::path(dir.file(c.replaced)).parent_path());
    EXPECT_EQ(temporaries(dir).size(), 1u);
    EXPECT_EQ(live_temporary_count(), live_before + 1);
    // With Finish::destroy neither call is made, and the destructor at the end of this block has
    // to remove the temporary.
    if (c.finish == Finish::commit) file.commit();
    if (c.finish == Finish::abandon) file.abandon();
  }
  EXPECT_EQ(contents(dir, c.replaced), c.after);
  EXPECT_TRUE(temporaries(dir).empty());
  EXPECT_EQ(live_temporary_count(), live_before);
  if (!c.kept_link.empty()) {
    EXPECT_TRUE(fs::is_symlink(dir.file(c.kept_link)));
  }
}

void none(const ScratchDir&) {}
void old_report(const ScratchDir& dir) { dir.write("r.rpt", "old"); }
void link_to_old(const ScratchDir& dir) {
  dir.write("real.rpt", "old");
  fs::create_symlink("real.rpt", dir.file("r.rpt"));
}
void dangling_link(const ScratchDir& dir) { fs::create_symlink("s/real.rpt", dir.file("r.rpt")); }
// 250 characters fit the usual limit of 255 for one name, but a leading dot, the name and ".tmp-"
// already make 1 + 250 + 5 = 256 before the process id and counter. The case passes only if the
// temporary gets a shorter name.
const std::string long_name(250, 'n');

INSTANTIATE_TEST_SUITE_P(
    Cases, StagedReplace,
    ::testing::Values(
        ReplaceCase{"NewFileCommitted", none, "r.rpt", Finish::commit, "r.rpt", std::nullopt, "new bytes", ""},
        ReplaceCase{"NewFileAbandoned", none, "r.rpt", Finish::abandon, "r.rpt", std::nullopt, std::nullopt, ""},
        ReplaceCase{"NewFileLeftUncommitted", none, "r.rpt", Finish::destroy, "r.rpt", std::nullopt, std::nullopt, ""},
        ReplaceCase{"ExistingFileCommitted", old_report, "r.rpt", Finish::commit, "r.rpt", "old", "new bytes", ""},
        ReplaceCase{"ExistingFileAbandoned", old_report, "r.rpt", Finish::abandon, "r.rpt", "old", "old", ""},
        ReplaceCase{"ExistingFileLeftUncommitted", old_report, "r.rpt", Finish::destroy, "r.rpt", "old", "old", ""},
        ReplaceCase{"FileInAFolder", [](const ScratchDir& d) { d.write("s/r.csv", "old"); }, "s/r.csv", Finish::commit,
                    "s/r.csv", "old", "new bytes", ""},
        ReplaceCase{"LinkKeptItsFileReplaced", link_to_old, "r.rpt", Finish::commit, "real.rpt", "old", "new bytes",
                    "r.rpt"},
        ReplaceCase{"LinkAbandoned", link_to_old, "r.rpt", Finish::abandon, "real.rpt", "old", "old", "r.rpt"},
        ReplaceCase{"DanglingLinkCreatesItsFile", dangling_link, "r.rpt", Finish::commit, "s/real.rpt", std::nullopt,
                    "new bytes", "r.rpt"},
        ReplaceCase{"NameAsLongAsAFileNameMayBe", none, long_name, Finish::commit, long_name, std::nullopt, "new bytes",
                    ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct ModeCase {
  const char* name;
  std::optional<mode_t> existing;  // the mode of the file replaced; none for a new file
  mode_t umask;
  mode_t expected;
};
// Cases are shown by name.
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class StagedMode : public ::testing::TestWithParam<ModeCase> {};

TEST_P(StagedMode, NewFilesAsUsualExistingOnesKeepTheirs) {
  ScratchDir dir;
  const std::string name = dir.file("r.rpt");
  if (GetParam().existing) {
    dir.write("r.rpt", "old");
    ASSERT_EQ(::chmod(name.c_str(), *GetParam().existing), 0);
  }
  // The umask applies to the whole process, so it is changed just around the staged file. A new
  // file gets 0666 without the masked bits: 022 leaves 0644, 077 leaves 0600.
  const mode_t previous = ::umask(GetParam().umask);
  {
    StagedFile file(name, "report file");
    file.write("new");
    file.commit();
  }
  ::umask(previous);
  struct stat st {};
  ASSERT_EQ(::stat(name.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, GetParam().expected);
}

// The last case tells a copied mode from a created one: a file created with 0666 under umask 077
// would end as 0600, yet 0666 is expected.
INSTANTIATE_TEST_SUITE_P(Cases, StagedMode,
                         ::testing::Values(ModeCase{"NewUnderUmask022", std::nullopt, 022, 0644},
                                           ModeCase{"NewUnderUmask077", std::nullopt, 077, 0600},
                                           ModeCase{"ExistingKeepsItsMode", 0640, 022, 0640},
                                           ModeCase{"ExistingKeepsAWiderMode", 0666, 077, 0666}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefusalCase {
  const char* name;
  std::function<void(const ScratchDir&)> setup;
  std::string target;
  std::string reason;
  bool needs_permissions = false;  // the superuser may write any file
};
// Cases are shown by name.
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class StagedRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(StagedRefusal, NothingIsCreatedWhereTheTargetCannotBe) {
  if (GetParam().needs_permissions && ::geteuid() == 0) GTEST_SKIP() << "the superuser may write any file";
  ScratchDir dir;
  GetParam().setup(dir);
  const std::string target = dir.file(GetParam().target);
  try {
    StagedFile file(target, "output file");
    ADD_FAILURE() << "no error";
  } catch (const FileError& e) {
    // The whole message is compared, with the target as the caller named it and the system's own
    // wording for the reason.
    EXPECT_EQ(std::string(e.what()), "cannot create output file " + target + ": " + GetParam().reason);
  }
  EXPECT_TRUE(temporaries(dir).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StagedRefusal,
    ::testing::Values(RefusalCase{"AFolder", [](const ScratchDir& d) { fs::create_directory(d.file("s")); }, "s",
                                  "Is a directory"},
                      RefusalCase{"AMissingFolder", none, "none/r.csv", "No such file or directory"},
                      RefusalCase{"AFileForAFolder", old_report, "r.rpt/r.csv", "Not a directory"},
                      RefusalCase{"AWriteProtectedFile",
                                  [](const ScratchDir& d) {
                                    // The file is written first, since mode 0444 would refuse this
                                    // write to an ordinary user.
                                    d.write("r.rpt", "old");
                                    ::chmod(d.file("r.rpt").c_str(), 0444);
                                  },
                                  "r.rpt", "Permission denied", true}),
    [](const auto& info) { return std::string(info.param.name); });

// Of two runs writing one report at once, each writes a file of its own and
// the later rename wins whole.
TEST(StagedFile, TwoWritersOfOneTargetNeverMix) {
  ScratchDir dir;
  dir.write("r.rpt", "old");
  StagedFile first(dir.file("r.rpt"), "report file");
  StagedFile second(dir.file("r.rpt"), "report file");
  first.write("first run");
  second.write("second run");
  // This write comes after the second file's, so a temporary shared by both would show bytes of
  // the second run in the first report.
  first.write(" ends");
  first.commit();
  EXPECT_EQ(dir.read("r.rpt"), "first run ends");
  second.commit();
  EXPECT_EQ(dir.read("r.rpt"), "second run");
  EXPECT_TRUE(temporaries(dir).empty());
}

// A name planted where the next temporary would go (here a link to another
// file) is neither followed nor replaced: the temporary takes another name.
TEST(StagedFile, ATemporaryIsNeverCreatedThroughAnExistingName) {
  ScratchDir dir;
  dir.write("victim", "keep");
  std::string planted;
  {
    // The probe serves to learn the name pattern and the counter. It ends with its block,
    // uncommitted, so its own temporary is gone before the link is planted.
    StagedFile probe(dir.file("r.rpt"), "report file");
    // ".r.rpt.tmp-PID-N": the next one of this process is N + 1.
    const std::string name = probe.temporary();
    // The last dash is the one before the counter; the path may hold others. A name ending in
    // "-4711-7" gives a planted name ending in "-4711-8".
    const std::size_t dash = name.rfind('-');
    planted = name.substr(0, dash + 1) + std::to_string(std::stoul(name.substr(dash + 1)) + 1);
  }
  fs::create_symlink(dir.file("victim"), planted);
  StagedFile file(dir.file("r.rpt"), "report file");
  EXPECT_NE(file.temporary(), planted);
  file.write("new");
  file.commit();
  EXPECT_EQ(dir.read("r.rpt"), "new");
  EXPECT_EQ(dir.read("victim"), "keep");
  EXPECT_TRUE(fs::is_symlink(planted));
}

TEST(StagedFile, ADeviceIsWrittenInPlace) {
  StagedFile file("/dev/null", "output file");
  EXPECT_TRUE(file.in_place());
  file.write("bytes");
  file.commit();
  // A rename over the device would have left a regular file here.
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// A small file-size limit stands in for a full disk.
TEST(StagedFile, AWriteErrorLeavesTheOldFileAndNoTemporary) {
  ScratchDir dir;
  dir.write("r.rpt", "old");
  struct rlimit previous {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
  // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the write
  // fail with EFBIG, which reaches StagedFile as an ordinary error.
  auto* previous_handler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = previous;
  // Only the soft limit is lowered, so the process may raise it again afterwards without
  // privileges. Of the 100 bytes written below, at most 16 can reach the file.
  small.rlim_cur = 16;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string message;
  try {
    StagedFile file(dir.file("r.rpt"), "report file");
    file.write(std::string(100, 'x'));
    file.commit();
  } catch (const FileError& e) {
    message = e.what();
  }
  ::setrlimit(RLIMIT_FSIZE, &previous);
  std::signal(SIGXFSZ, previous_handler);
  // An empty message, left when nothing was thrown, fails here as well. The checks wait until the
  // limit is restored, because it applies to files written anywhere in the process.
  EXPECT_EQ(message, "cannot write report file " + dir.file("r.rpt") + ": File too large");
  EXPECT_EQ(dir.read("r.rpt"), "old");
  EXPECT_TRUE(temporaries(dir).empty());
}

// A drawing per span: hundreds of files wait, closed, to be committed
// together at the end of the run.
TEST(StagedFile, HundredsWaitClosedAndAreCommittedTogether) {
  ScratchDir dir;
  dir.write("old", "old");
  const std::size_t live_before = live_temporary_count();
  std::vector<std::unique_ptr<StagedFile>> files;
  for (int k = 0; k < 600; ++k) {
    // StagedFile can be neither copied nor moved, so the vector holds pointers. Index 0 replaces
    // an existing file, the other 599 create new ones.
    files.push_back(
        std::make_unique<StagedFile>(k == 0 ? dir.file("old") : dir.file("d" + std::to_string(k)), "output file"));
    files.back()->write("drawing " + std::to_string(k));
    files.back()->finish_writing();
    EXPECT_EQ(files.back()->fd(), -1);
  }
  // Closing a file does not take it off the table: an interruption would still have 600
  // temporaries to remove.
  EXPECT_EQ(live_temporary_count(), live_before + 600);
  EXPECT_EQ(dir.read("old"), "old");
  std::vector<StagedFile*> all;
  for (const auto& file : files) all.push_back(file.get());
  commit_together(all);
  EXPECT_EQ(dir.read("old"), "drawing 0");
  EXPECT_EQ(dir.read("d599"), "drawing 599");
  EXPECT_EQ(live_temporary_count(), live_before);
  EXPECT_TRUE(temporaries(dir).empty());
}

TEST(StagedFile, AnAbandonedFileIsNeitherWrittenNorCommitted) {
  ScratchDir dir;
  StagedFile file(dir.file("r.rpt"), "report file");
  file.write("part");
  file.abandon();
  EXPECT_THROW(file.write("more"), FileError);
  EXPECT_THROW(file.commit(), FileError);
  // The refused commit must not have created the target either.
  EXPECT_FALSE(dir.exists("r.rpt"));
}

}  // namespace
}  // namespace deckgeom
