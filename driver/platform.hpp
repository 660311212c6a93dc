// The world outside the program, behind small interfaces so that tests can
// drive a whole run: the console that the file-name dialogue talks to, the
// standard streams of the overwrite question, the file system and the clock.
#pragma once

#include <chrono>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <stdexcept>
#include <string_view>

#include "cards/line_source.hpp"
#include "cards/console.hpp"
#include "outputs/spool.hpp"
#include "text/byte_sink.hpp"

namespace deckgeom {

// The name that stands for a standard stream: as the card file, standard
// input; as the report, standard output. "./-" names a file called "-".
inline constexpr std::string_view standard_stream_name = "-";
inline bool names_standard_stream(std::string_view name) { return name == standard_stream_name; }

// What an output beside the report is written to: one file, or a folder that
// takes a file per drawing.
enum class OutputKind { file, folder };

// Where the outputs beside the report create their files and folders.
// A file name the run refuses to write: it is the card file or another file
// of the run under another name, or it holds a card deck. Ends the run with
// ExitStatus::usage before any file is put in place.
class FileRefusal : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class OutputFiles {
 public:
  virtual ~OutputFiles() = default;
  // Opens a file for an output beside the report (or a drawing in an output
  // folder). Its bytes are staged: the file is put in place, replacing any
  // old one, only by FileSystem::commit_written. Failures throw FileError; a
  // name that is the card file or another file of the run, or a file that
  // reads as a card deck, throws FileRefusal.
  virtual std::unique_ptr<ByteSink> open_output(const std::string& name) = 0;
  // Creates a folder for outputs unless it exists; failures throw FileError.
  virtual void make_directory(const std::string& name) = 0;
  // A spool for the output file `beside`: bytes that are written to it only
  // after others. In memory unless the files are real ones.
  virtual std::unique_ptr<Spool> open_spool(const std::string& beside);
};

class FileSystem : public OutputFiles {
 public:
  // Opens the card file for reading; nullptr when it does not exist. Other
  // failures (no permission, a directory) throw FileError.
  virtual std::unique_ptr<LineSource> open_cards(const std::string& name) = 0;
  // The whole text of an input file (a deck in named fields, a road's
  // LandXML), taken as the run's input as open_cards takes the card file;
  // none when it does not exist. Other failures throw FileError.
  virtual std::optional<std::string> read_input(const std::string& name) = 0;
  // The cards on standard input ("-" as the card file). Failures throw
  // FileError.
  virtual std::unique_ptr<LineSource> open_standard_input() = 0;
  // The report on standard output ("-" as the report file): written as the
  // run goes, never staged. Write failures throw FileError.
  virtual std::unique_ptr<ByteSink> open_standard_output() = 0;
  virtual bool exists(const std::string& name) = 0;
  // True when both names denote one file: the same folder (at its real path)
  // and name, through symbolic links even to a file that does not exist yet,
  // or one device and inode.
  virtual bool same_file(const std::string& a, const std::string& b) = 0;
  // Opens the report file, staged as an output is: an existing report stays
  // as it was until the run's files are put in place.
  virtual std::unique_ptr<ByteSink> open_report(const std::string& name, bool existing) = 0;
  // Puts every file opened for writing in place, all together, once each
  // has been finished: a reader sees the old files or the new ones. Failures
  // throw FileError, and leave the files not yet renamed as they were.
  virtual void commit_written() {}
  // Drops every file opened for writing that is not in place: the files
  // they would have replaced stay exactly as they were.
  virtual void abandon_written() {}
  // True when the file `name` exists and reads as a card deck (its first
  // line is a first title card): such a file is never replaced.
  virtual bool reads_as_deck(const std::string& /*name*/) { return false; }
  // True when `name` exists and is a regular file (through links): a file
  // with contents to replace. A device such as /dev/null is written as it
  // is, without the overwrite question.
  virtual bool is_regular_file(const std::string& name) { return exists(name); }
  // The full path name of a file, for diagnostics.
  virtual std::string full_path(const std::string& name) = 0;
  // Why a file (or a folder, created when missing) could not be written at
  // `name`, in the system's words ("No such file or directory", "Is a
  // directory", "Not a directory", "Permission denied"); empty when nothing
  // stands in the way. Looks only: nothing is created or changed.
  virtual std::string write_obstacle(const std::string& name, OutputKind kind) = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::tm local_now() = 0;
  // The fixed time a reproducible build asks for (SOURCE_DATE_EPOCH: whole
  // seconds since 1970-01-01 00:00:00 UTC), as UTC; none when it is not set
  // or is no such number.
  virtual std::optional<std::tm> source_date() { return std::nullopt; }
  // Seconds on a clock that only goes forward, from an arbitrary start: for
  // the time a run has taken so far.
  virtual double steady_seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  }
};

// The folder a file or folder named `name` lies in: "." for a bare name,
// "/" for one at the root; trailing slashes are no part of the name.
std::string parent_folder(const std::string& name);

// Everything a run touches.
struct Platform {
  Console& console;   // the file-name dialogue
  Console& standard;  // the overwrite question: standard output and input
  Console& errors;    // diagnostics: standard error (only written)
  FileSystem& files;
  Clock& clock;
};

// The real platform: the controlling terminal (or the standard streams when
// the process has none), POSIX files and the local clock.
class SystemPlatform {
 public:
  SystemPlatform();
  ~SystemPlatform();
  SystemPlatform(const SystemPlatform&) = delete;
  SystemPlatform& operator=(const SystemPlatform&) = delete;
  Platform platform();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace deckgeom
