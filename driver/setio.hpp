// The file setup at the start of a run: the dialogue that asks for the card
// file and the report file, the opening of the card file, and the question
// before an existing report file is replaced.
#pragma once

#include "named/named_deck.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cards/fatal_error.hpp"
#include "cards/line_source.hpp"
#include "text/byte_sink.hpp"
#include "driver/platform.hpp"
#include "errors/error_numbers.hpp"

namespace deckgeom {

struct FileNames {
  std::string cards;
  std::string report;
};

struct OpenedFiles {
  std::unique_ptr<LineSource> cards;
  std::string card_path;    // full path, for diagnostics
  std::string card_name;    // as the designer named it
  std::string report_name;  // as named: "-" for standard output
  std::unique_ptr<ByteSink> report;
  // A deck by name: its text and where each canonical card stands in it.
  std::shared_ptr<const NamedDeckSource> named;
};

// An output beside the report as the command line names it.
struct OutputPath {
  std::string option;  // "--csv"
  std::string name;
  OutputKind kind = OutputKind::file;
};

// What the command line decides for the setup.
struct SetupChoices {
  bool replace_report = false;      // --yes: an existing report is replaced without the question
  std::vector<OutputPath> outputs;  // checked, with the report, before the report is touched
};

// Either the opened files or the exit status the run ends with (the user
// ended the input, refused the overwrite, or named one file twice).
struct SetioResult {
  std::optional<OpenedFiles> files;
  ExitStatus exit_status = ExitStatus::normal;
};

// The card file named does not exist: error 29, said in its fixed words,
// and explained on the line after them in the system's.
class MissingCardFile : public FatalCardError {
 public:
  explicit MissingCardFile(const std::string& name);
  // "cannot open card file NAME: No such file or directory"
  const std::string& explanation() const { return explanation_; }

 private:
  std::string explanation_;
};

// Length of a file name typed at the console; further characters are ignored.
inline constexpr std::size_t typed_name_length = 35;

// A typed line as a file name: its first 35 characters, trailing blanks removed.
std::string typed_file_name(const std::string& line);

// Runs the setup. `names` holds names given on the command line; without them
// the two names are asked for at the console. "-" as the card file reads the
// cards from standard input, and as the report writes it to standard output
// (no question, nothing staged); an output named "-" ends the setup with
// status 2. With the cards on standard input the overwrite question has
// nowhere to read its answer: an existing report is replaced only with
// --yes, and otherwise ends the setup with status 2. A missing card file throws
// MissingCardFile (status 29); end of input at the overwrite question throws
// FatalCardError (status 24). Before the overwrite question, and before
// anything is created, the report and every output of `choices` are checked:
// one that names the card file, the report or another output ends the setup
// with status 2; one that cannot be written there (no such folder, a folder
// where a file is wanted or a file where a folder is, no permission) throws
// FileError.
SetioResult setio(Platform& platform, const std::optional<FileNames>& names, const SetupChoices& choices = {});

}  // namespace deckgeom
