/*
 * Reduces a file's name to a comparable identity and uses it to find two names that reach one
 * file. FileIdentity::of first follows links at the end of the name, then resolves the folder, and
 * last asks for device and inode, so a file not yet created still has a path to compare. same_file
 * compares two identities directly; RunFiles checks the card file that way, looks earlier names up
 * in its maps, and records a name only when nothing clashed.
 */
#include "driver/file_identity.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <memory>

#include "driver/platform.hpp"

namespace deckgeom {
namespace {

// As many links as the system itself follows before it gives up (ELOOP).
constexpr int max_links = 40;

// The target of the symbolic link `name`; none when it is no link.
std::optional<std::string> link_target(const std::string& name) {
  struct stat st {};
  if (::lstat(name.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return std::nullopt;
  // readlink cuts a long target short without an error, so a result that fills the buffer may be
  // incomplete. The spare byte settles it: a 5-byte target read into 6 bytes passes the test below
  // at once. A link that reports size 0 gets PATH_MAX + 1 bytes.
  std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1, '\0');
  for (;;) {
    const ssize_t n = ::readlink(name.c_str(), target.data(), target.size());
    if (n < 0) return std::nullopt;
    if (static_cast<std::size_t>(n) < target.size()) {
      target.resize(static_cast<std::size_t>(n));
      return target;
    }
    target.resize(target.size() * 2);  // the link grew since it was looked at
  }
}

std::optional<std::string> real_path(const std::string& name) {
  // Given a null buffer, realpath allocates its result with malloc, so free must release it. It
  // fails when a part of the path is missing.
  std::unique_ptr<char, decltype(&std::free)> path(::realpath(name.c_str(), nullptr), &std::free);
  if (!path) return std::nullopt;
  return std::string(path.get());
}

// An absolute form of a folder that does not exist: against the working
// folder, with "." parts and repeated slashes dropped and ".." taken
// lexically. Nothing can be written there; the form only has to be the same
// for the same spelling.
std::string lexical_absolute(const std::string& folder) {
  std::string whole = folder;
  if (whole.empty() || whole[0] != '/') {
    if (auto cwd = real_path(".")) whole = path_in(*cwd, whole);
  }
  // With working folder /w, "none/./a/../b" gathers w, none and a, loses a at "..", and ends as
  // /w/none/b. A ".." with nothing left to drop is ignored, as at the root.
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= whole.size()) {
    std::size_t slash = whole.find('/', start);
    if (slash == std::string::npos) slash = whole.size();
    const std::string part = whole.substr(start, slash - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = slash + 1;
  }
  std::string out;
  for (const std::string& part : parts) out += "/" + part;
  return out.empty() ? "/" : out;
}

}  // namespace

std::string file_name_part(const std::string& name) {
  std::string path = name;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string path_in(const std::string& folder, const std::string& name) {
  if (!folder.empty() && folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

std::string link_destination(const std::string& name) {
  std::string current = name;
  for (int hop = 0; hop < max_links; ++hop) {
    std::optional<std::string> target = link_target(current);
    if (!target || target->empty()) return current;
    current = (*target)[0] == '/' ? *target : path_in(parent_folder(current), *target);
  }
  // Reached only after 40 links, as in a loop of links: the name arrived at is returned without an
  // error.
  return current;
}

FileIdentity FileIdentity::of(const std::string& name) {
  FileIdentity id;
  id.name = name;
  const std::string destination = link_destination(name);
  const std::string part = file_name_part(destination);
  if (part.empty() || part == "." || part == ".." || part == "/") {
    // A name that is a folder in itself: the whole of it is resolved.
    id.resolved = real_path(destination).value_or(lexical_absolute(destination));
  } else {
    const std::string folder = parent_folder(destination);
    id.resolved = path_in(real_path(folder).value_or(lexical_absolute(folder)), part);
  }
  struct stat st {};
  // stat follows links, so a link gets its target's device and inode; a dangling one fails here
  // and keeps exists false.
  if (::stat(name.c_str(), &st) == 0) {
    id.exists = true;
    id.device = st.st_dev;
    id.inode = st.st_ino;
  }
  return id;
}

FileIdentity FileIdentity::of_descriptor(int fd, const std::string& name) {
  FileIdentity id;
  id.name = name;
  struct stat st {};
  if (::fstat(fd, &st) == 0) {
    id.exists = true;
    id.device = st.st_dev;
    id.inode = st.st_ino;
  }
  return id;
}

bool same_file(const FileIdentity& a, const FileIdentity& b) {
  // Two empty paths, as of_descriptor leaves them, must not count as equal; nor may the zero
  // device and inode of two missing files, hence the exists tests below.
  if (!a.resolved.empty() && a.resolved == b.resolved) return true;
  return a.exists && b.exists && a.device == b.device && a.inode == b.inode;
}

RunFiles::RunFiles(const std::string& card_file) : cards_(FileIdentity::of(card_file)) {}

std::optional<FileClash> RunFiles::take(const std::string& name) {
  const FileIdentity id = FileIdentity::of(name);
  if (same_file(cards_, id)) return FileClash{cards_.name, name, true};
  // A file not yet on disk can be matched by path alone; the inode lookup after it catches hard
  // links, whose paths differ.
  if (auto it = by_path_.find(id.resolved); it != by_path_.end()) return FileClash{it->second, name, false};
  if (id.exists) {
    if (auto it = by_inode_.find({id.device, id.inode}); it != by_inode_.end()) {
      return FileClash{it->second, name, false};
    }
    by_inode_.emplace(std::pair{id.device, id.inode}, name);
  }
  by_path_.emplace(id.resolved, name);
  return std::nullopt;
}

std::optional<FileClash> first_clash(const std::string& card_file, const std::vector<std::string>& written) {
  RunFiles files(card_file);
  for (const std::string& name : written) {
    if (std::optional<FileClash> clash = files.take(name)) return clash;
  }
  return std::nullopt;
}

}  // namespace deckgeom
