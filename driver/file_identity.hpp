// Which file a name denotes, for the check that no two files of a run are
// one: the report over the card deck, an output over the report, two
// outputs on one file. Names are compared by what they reach, not by how
// they are spelled: the folder is taken at its real path (so "./r.rpt" and
// "r.rpt" are one file, and so is "sub/r.rpt" when sub is a link to "."), a
// symbolic link stands for the file it points at, even when that file does
// not exist yet, and a file that exists is also known by its device and
// inode (so a hard link is the file it links to).
#pragma once

#include <sys/types.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace deckgeom {

// The last part of a name, the file's own name: "r.rpt" of "out/r.rpt"
// (trailing slashes are no part of it).
std::string file_name_part(const std::string& name);
// `name` in `folder`: "out/r.rpt", "/r.rpt".
std::string path_in(const std::string& folder, const std::string& name);

// The name a file is finally reached by: `name` itself when it is no symbolic
// link, else the link's target, taken against the link's own folder when it
// is relative, followed through further links (at most 40, as the system
// does). A dangling link gives the name of the file it would create.
std::string link_destination(const std::string& name);

struct FileIdentity {
  std::string name;      // as named on the command line (for messages)
  std::string resolved;  // the real path of the folder, "/", the file's own name
  bool exists = false;   // the file exists (through any links)
  dev_t device = 0;      // where it exists: its device and inode
  ino_t inode = 0;

  static FileIdentity of(const std::string& name);
  // The file an open descriptor reads (standard input redirected from a
  // file), known by its device and inode only: no name reaches it. `name`
  // says what it is in messages.
  static FileIdentity of_descriptor(int fd, const std::string& name);
};

// One file: the same resolved name, or both exist as one device and inode.
bool same_file(const FileIdentity& a, const FileIdentity& b);

// Two names of a run that denote one file: `first` named before `second`.
struct FileClash {
  std::string first;
  std::string second;
  bool first_is_card_file = false;
};

// The files of a run known so far: the card file, and each file it will
// write as it is named. The report and the outputs are known before the run
// starts; a drawing's name only once the deck has named its problem and
// span, so each drawing is taken as it comes.
class RunFiles {
 public:
  explicit RunFiles(const std::string& card_file);
  explicit RunFiles(FileIdentity card_file) : cards_(std::move(card_file)) {}
  // Takes one more file the run will write; the clash when it is one file
  // with the card file or with one taken before (it is then not taken).
  std::optional<FileClash> take(const std::string& name);

 private:
  FileIdentity cards_;
  std::map<std::string, std::string> by_path_;               // resolved name -> name as taken
  std::map<std::pair<dev_t, ino_t>, std::string> by_inode_;  // of those that exist
};

// The first clash among the files of a run: each file it will write (in the
// order given: the report, each output, each drawing) against the card file
// and against every one before it; none when all are distinct.
std::optional<FileClash> first_clash(const std::string& card_file, const std::vector<std::string>& written);

}  // namespace deckgeom
