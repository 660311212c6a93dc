/*
 * Runs the file setup against consoles and files kept in memory, and checks how it ends. A test
 * fills a Fixture with files, aliases, obstacles and typed lines, calls setio(), then looks at the
 * result or exception, the text on each console and the reports opened. Typed lines are used up as
 * they are read, so each case of a table builds its own Fixture. An empty opened_reports shows
 * that the setup stopped before it touched a report file, which is what the refusals must
 * guarantee.
 */
#include "driver/setio.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <set>

#include "cards/fatal_error.hpp"

namespace deckgeom {
namespace {

// Plays back the queued lines in order and gathers everything written into one string. Once the
// queue is empty, read_line() returns nullopt, which setio() takes as end of input, so a console
// left without lines acts as one whose input has ended.
class FakeConsole : public Console {
 public:
  explicit FakeConsole(std::deque<std::string> input = {}) : input_(std::move(input)) {}
  void write(std::string_view text) override { output.append(text); }
  std::optional<std::string> read_line() override {
    if (input_.empty()) return std::nullopt;
    std::string line = input_.front();
    input_.pop_front();
    return line;
  }
  std::string output;

 private:
  std::deque<std::string> input_;
};

// A file system held in maps, where a name exists when it, or the name it is an alias of, is a key
// of files. Opening a report only records its name: the old contents stay in the map, and what is
// written goes to a separate sink. Questions not overridden here, such as is_regular_file() and
// reads_as_deck(), get the base class's answers.
class FakeFiles : public FileSystem {
 public:
  std::map<std::string, std::string> files;       // name -> contents
  std::map<std::string, std::string> same_inode;  // alias -> name
  std::set<std::string> opened_reports;

  std::unique_ptr<LineSource> open_cards(const std::string& name) override {
    auto it = files.find(resolve(name));
    if (it == files.end()) return nullptr;
    return std::make_unique<StringLineSource>(it->second);
  }
  std::optional<std::string> read_input(const std::string& name) override {
    auto it = files.find(resolve(name));
    if (it == files.end()) return std::nullopt;
    return it->second;
  }
  bool exists(const std::string& name) override { return files.count(resolve(name)) > 0; }
  // Two equal names of a file that does not exist are not the same file here, which is why
  // one_file() in the setup compares the names themselves first.
  bool same_file(const std::string& a, const std::string& b) override { return exists(a) && resolve(a) == resolve(b); }
  std::string standard_input;  // the cards on standard input
  bool opened_standard_output = false;
  std::unique_ptr<LineSource> open_standard_input() override {
    return std::make_unique<StringLineSource>(standard_input);
  }
  std::unique_ptr<ByteSink> open_standard_output() override {
    opened_standard_output = true;
    return std::make_unique<StringSink>();
  }
  std::unique_ptr<ByteSink> open_report(const std::string& name, bool) override {
    // The name is kept as it was given, not resolved, so a test sees exactly the name that setio()
    // passed on.
    opened_reports.insert(name);
    return std::make_unique<StringSink>();
  }
  std::string full_path(const std::string& name) override { return "/home/user/" + name; }
  std::unique_ptr<ByteSink> open_output(const std::string&) override { return std::make_unique<StringSink>(); }
  void make_directory(const std::string&) override {}
  std::map<std::string, std::string> obstacles;  // name -> what stands in the way of writing it
  std::string write_obstacle(const std::string& name, OutputKind) override {
    // Names are looked up unresolved. A name without an entry gives an empty string, which the
    // setup reads as nothing standing in the way.
    auto it = obstacles.find(name);
    return it == obstacles.end() ? std::string() : it->second;
  }

 private:
  // Follows one step only: an alias must point straight at a key of files, not at another alias.
  std::string resolve(const std::string& name) const {
    auto it = same_inode.find(name);
    return it == same_inode.end() ? name : it->second;
  }
};

class NoClock : public Clock {
 public:
  std::tm local_now() override { return {}; }
};

// The platform refers to the members above it, so it is declared last, after they are constructed.
// Assigning a new FakeConsole to a member later still reaches setio() through it, but a copied
// Fixture would keep using the consoles and files of the original.
struct Fixture {
  FakeConsole console;
  FakeConsole standard;
  FakeConsole errors;
  FakeFiles files;
  NoClock clock;
  Platform platform{console, standard, errors, files, clock};
};

// The two prompts run together because their layouts leave the line open, so no newline follows
// either of them.
const std::string prompts = " ENTER INPUT FILE NAME: ENTER OUTPUT FILE NAME:";
const std::string question = " OUTPUT FILE ALREADY EXISTS.  DO YOU WISH TO DELETE IT [DEFAULT IS N]? (Y/N) \n";

TEST(Setio, AsksForBothNamesAndCutsThemTo35Characters) {
  Fixture f;
  const std::string name35(35, 'c');
  f.files.files[name35] = "*B02\n";
  // The typed name has 40 characters and only the 35-character one is on disk, so finding the
  // cards proves the cut. The blanks after out.rpt must go too.
  f.console = FakeConsole({name35 + "EXTRA", "out.rpt   "});
  SetioResult r = setio(f.platform, std::nullopt);
  ASSERT_TRUE(r.files.has_value());
  EXPECT_EQ(f.console.output, prompts);
  EXPECT_EQ(r.files->card_path, "/home/user/" + name35);
  EXPECT_EQ(f.files.opened_reports, std::set<std::string>{"out.rpt"});
  EXPECT_EQ(f.standard.output, "");
}

TEST(Setio, TypedNameKeepsLeadingBlanksAndCase) {
  EXPECT_EQ(typed_file_name("  My Deck.cards   "), "  My Deck.cards");
  EXPECT_EQ(typed_file_name(std::string(40, 'x')), std::string(35, 'x'));
  // The cut comes before the trimming: the first 35 characters are 34 x's and a blank, and the
  // blank is then removed. Trimming first would leave a blank at the end.
  EXPECT_EQ(typed_file_name(std::string(34, 'x') + "  yz"), std::string(34, 'x'));
}

TEST(Setio, EndOfInputAtEitherPromptEndsSilently) {
  // The first input ends at the card file prompt, the second answers it and ends at the report
  // prompt. Both end with status 0 and no message.
  for (std::deque<std::string> input : {std::deque<std::string>{}, std::deque<std::string>{"a.cards"}}) {
    Fixture f;
    f.files.files["a.cards"] = "";
    f.console = FakeConsole(input);
    SetioResult r = setio(f.platform, std::nullopt);
    EXPECT_FALSE(r.files.has_value());
    EXPECT_EQ(exit_code(r.exit_status), 0);
    EXPECT_TRUE(f.files.opened_reports.empty());
    EXPECT_EQ(f.standard.output + f.errors.output, "");
  }
}

// Only the first character of the answer counts: "yes" is accepted, while " Y" starts with a blank
// and is refused. An empty answer is treated as a blank, hence as no. A refusal also ends with
// status 0, so only the absence of files tells it from success.
TEST(Setio, OverwriteQuestion) {
  struct Case {
    const char* answer;
    bool accepted;
  } cases[] = {{"Y", true},  {"y", true}, {"yes", true}, {"N", false},
               {"n", false}, {"", false}, {" Y", false}, {"x", false}};
  for (const Case& c : cases) {
    Fixture f;
    f.files.files["a.cards"] = "";
    f.files.files["a.rpt"] = "old report";
    f.standard = FakeConsole({c.answer});
    SetioResult r = setio(f.platform, FileNames{"a.cards", "a.rpt"});
    EXPECT_EQ(r.files.has_value(), c.accepted) << c.answer;
    EXPECT_EQ(exit_code(r.exit_status), 0);
    EXPECT_EQ(f.standard.output, c.accepted ? question : question + " EXITING PROGRAM\n") << c.answer;
    EXPECT_EQ(f.files.opened_reports.size(), c.accepted ? 1u : 0u);
  }
}

TEST(Setio, ReplaceReportAnswersTheQuestionWithYes) {
  Fixture f;
  f.files.files["a.cards"] = "";
  f.files.files["a.rpt"] = "old report";
  // No answer is queued, so asking the question would meet end of input and throw instead of
  // returning files.
  SetioResult r = setio(f.platform, FileNames{"a.cards", "a.rpt"}, SetupChoices{true, {}});
  EXPECT_TRUE(r.files.has_value());
  EXPECT_EQ(f.standard.output, "");
  EXPECT_EQ(f.files.opened_reports, std::set<std::string>{"a.rpt"});
}

TEST(Setio, AnOutputThatCannotBeWrittenStopsTheSetupBeforeTheQuestion) {
  Fixture f;
  f.files.files["a.cards"] = "";
  f.files.files["a.rpt"] = "old report";
  f.files.obstacles["drawings"] = "Not a directory";
  f.standard = FakeConsole({"Y"});
  // The first output passes and the second is blocked, so every output has to be checked, not just
  // the first. The queued Y would let the report be opened if the question came before the checks.
  const SetupChoices choices{false, {{"--csv", "a.csv", OutputKind::file}, {"--svg", "drawings", OutputKind::folder}}};
  try {
    setio(f.platform, FileNames{"a.cards", "a.rpt"}, choices);
    FAIL();
  } catch (const FileError& e) {
    EXPECT_EQ(std::string(e.what()), "cannot create output folder drawings: Not a directory");
  }
  EXPECT_EQ(f.standard.output, "");
  EXPECT_TRUE(f.files.opened_reports.empty());
}

TEST(Setio, DashIsStandardInputForTheCardsAndStandardOutputForTheReport) {
  const std::string exists_message =
      "deckgeom: the report file a.rpt already exists, and the cards come from standard input, which cannot also "
      "answer whether to replace it; give --yes to replace it\n";
  struct Case {
    const char* name;
    FileNames names;
    bool report_exists;  // a.rpt, and a file named "-", are on disk
    bool yes;
    std::vector<OutputPath> outputs;
    ExitStatus status;
    std::string card_path;    // when the setup goes on
    bool to_standard_output;  // the report
    std::string errors;
  };
  // With "-" for both names the setup goes on, although the names are equal: the check for the
  // card file being the report is skipped for standard streams.
  const std::vector<Case> cases = {
      {"cards from standard input", {"-", "a.rpt"}, false, false, {}, ExitStatus::normal, "standard input", false, ""},
      {"report to standard output, a file named - untouched",
       {"a.cards", "-"},
       true,
       false,
       {},
       ExitStatus::normal,
       "/home/user/a.cards",
       true,
       ""},
      {"both standard streams", {"-", "-"}, true, false, {}, ExitStatus::normal, "standard input", true, ""},
      {"an existing report needs --yes", {"-", "a.rpt"}, true, false, {}, ExitStatus::usage, "", false, exists_message},
      {"--yes replaces it", {"-", "a.rpt"}, true, true, {}, ExitStatus::normal, "standard input", false, ""},
      {"no output goes to standard output",
       {"a.cards", "-"},
       false,
       false,
       {{"--csv", "-", OutputKind::file}},
       ExitStatus::usage,
       "",
       false,
       "deckgeom: the --csv file - would be standard output, which only the report is written to; name another "
       "file\n"},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.files.files["a.cards"] = "*B02\n";
    f.files.standard_input = "*B02\n";
    if (c.report_exists) {
      f.files.files["a.rpt"] = "old report";
      // A file really named "-" must not make the setup think that the report exists, nor be
      // opened in place of standard output.
      f.files.files["-"] = "a file named -";
    }
    f.standard = FakeConsole({"Y"});  // an answer that must not be read
    SetioResult r = setio(f.platform, c.names, SetupChoices{c.yes, c.outputs});
    EXPECT_EQ(r.exit_status, c.status) << c.name;
    EXPECT_EQ(f.errors.output, c.errors) << c.name;
    EXPECT_EQ(f.standard.output, "") << c.name;  // no question is asked
    EXPECT_EQ(f.files.opened_standard_output, c.to_standard_output) << c.name;
    if (c.status != ExitStatus::normal) {
      EXPECT_FALSE(r.files.has_value()) << c.name;
      EXPECT_TRUE(f.files.opened_reports.empty()) << c.name;
      continue;
    }
    ASSERT_TRUE(r.files.has_value()) << c.name;
    EXPECT_EQ(r.files->card_path, c.card_path) << c.name;
    EXPECT_EQ(r.files->card_name, c.names.cards) << c.name;
    // The report goes to exactly one place: a named file is opened when, and only when, standard
    // output is not used.
    EXPECT_EQ(f.files.opened_reports.empty(), c.to_standard_output) << c.name;
  }
}

TEST(Setio, MissingCardFileIsFatal29AndCreatesNoReport) {
  Fixture f;
  try {
    setio(f.platform, FileNames{"nothere.cards", "a.rpt"});
    FAIL();
  } catch (const MissingCardFile& e) {
    EXPECT_EQ(exit_code(e.status()), 29);
    EXPECT_EQ(std::string(e.what()), "file not found, unit 5, file nothere.cards");
    // The words after the name come from strerror(ENOENT), so this expects the system's English
    // text.
    EXPECT_EQ(e.explanation(), "cannot open card file nothere.cards: No such file or directory");
  }
  EXPECT_TRUE(f.files.opened_reports.empty());
}

// End of input here is an error with status 24, unlike at the name prompts, where it ends the run
// quietly with 0. The standard console has no queued line, and an empty a.rpt still counts as
// existing.
TEST(Setio, EndOfInputAtTheQuestionIsFatal24) {
  Fixture f;
  f.files.files["a.cards"] = "";
  f.files.files["a.rpt"] = "";
  try {
    setio(f.platform, FileNames{"a.cards", "a.rpt"});
    FAIL();
  } catch (const FatalCardError& e) {
    EXPECT_EQ(exit_code(e.status()), 24);
  }
  EXPECT_TRUE(f.files.opened_reports.empty());
}

TEST(Setio, RefusesToReplaceTheCardFileItself) {
  Fixture f;
  f.files.files["a.cards"] = "*B02\n";
  // The two names differ as text, so only same_file() can tell that they are one file. The check
  // comes before the question, and the queued Y is never read.
  f.files.same_inode["./a.cards"] = "a.cards";
  f.standard = FakeConsole({"Y"});
  SetioResult r = setio(f.platform, FileNames{"a.cards", "./a.cards"});
  EXPECT_FALSE(r.files.has_value());
  EXPECT_EQ(r.exit_status, ExitStatus::usage);
  EXPECT_EQ(f.errors.output, "deckgeom: the report file ./a.cards is the card file itself; name another report file\n");
  EXPECT_EQ(f.standard.output, "");
  EXPECT_TRUE(f.files.opened_reports.empty());
}

}  // namespace
}  // namespace deckgeom
