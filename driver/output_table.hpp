// The table of the outputs beside the report: one row per output, with its
// command-line option, the value it takes, its line in --help and how it is
// opened. The command line, the help, the path checks before the report is
// touched, the run and the fuzz target all go through it, so that a new
// output is its own files and one row here.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "cards/console.hpp"
#include "driver/platform.hpp"
#include "driver/run_stamp.hpp"
#include "driver/setio.hpp"
#include "outputs/landxml_output.hpp"
#include "named/named_deck.hpp"
#include "outputs/output.hpp"
#include "text/byte_sink.hpp"
#include "text/write_mode.hpp"

namespace deckgeom {

// What an output's option takes: nothing (a flag), a file name, or the name
// of a folder that takes a file per drawing.
enum class OptionValue { none, file, folder };

// What an output is opened with.
struct OutputOpening {
  OutputFiles& files;                                 // where its files are created
  Console& errors;                                    // standard error
  std::string card_name;                              // the card file as the designer named it
  RunStamp stamp;                                     // the run's date and time as the report shows them
  XmlDateTime written;                                // the same as the XML gives them
  WriteMode mode = WriteMode::behind;                 // drawings written behind the run, or in line
  std::shared_ptr<const NamedDeckSource> named = {};  // a deck by name: its text, for the page
};

// An opened output and the file it writes, if one: the output goes first.
struct OpenedOutput {
  std::unique_ptr<ByteSink> file;
  std::unique_ptr<Output> output;
};

struct OutputRow {
  const char* flag;   // "--csv"
  OptionValue value;  // what the option takes
  const char* help;   // its line in --help
  // Opens the output; `value` is the option's value (empty for a flag).
  // Failures throw FileError.
  OpenedOutput (*open)(const OutputOpening& opening, const std::string& value);
};

// The outputs, in the order they are opened, told of each event and finished.
std::span<const OutputRow> output_table();

// An output asked for on the command line.
struct OutputRequest {
  const OutputRow* row = nullptr;
  std::string value;  // the file or folder name; empty for a flag
};

// The paths of the requests that write files, as the setup checks them.
std::vector<OutputPath> output_paths(std::span<const OutputRequest> requests);

// Opens every requested output, in the order of the requests; failures throw
// FileError.
std::vector<OpenedOutput> open_outputs(std::span<const OutputRequest> requests, const OutputOpening& opening);

// An output that writes one file: the file opened at `path`, the output
// constructed on it with `args` after the sink.
template <class T, class... Args>
OpenedOutput output_with_file(OutputFiles& files, const std::string& path, Args&&... args) {
  OpenedOutput opened;
  opened.file = files.open_output(path);
  opened.output = std::make_unique<T>(*opened.file, std::forward<Args>(args)...);
  return opened;
}

}  // namespace deckgeom
