// peak-rss: runs a program and writes its peak resident memory, in KiB, to a
// file. Used by the memory test and the throughput benchmark. This process
// stays small, so the number is the program's own: a child forked from a big
// process (a test runner) would carry that process's pages in its peak.
//
//   peak-rss KIB_FILE PROGRAM [ARGS...]
//
// Exits with the program's status (128 + signal number when it was killed).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: peak-rss KIB_FILE PROGRAM [ARGS...]\n", stderr);
    return 2;
  }
  pid_t pid = ::fork();
  if (pid < 0) {
    std::fprintf(stderr, "peak-rss: fork: %s\n", std::strerror(errno));
    return 126;
  }
  if (pid == 0) {
    ::execvp(argv[2], argv + 2);
    std::fprintf(stderr, "peak-rss: cannot run %s: %s\n", argv[2], std::strerror(errno));
    ::_exit(127);
  }
  int status = 0;
  struct rusage usage {};
  while (::wait4(pid, &status, 0, &usage) < 0) {
    if (errno != EINTR) {
      std::fprintf(stderr, "peak-rss: wait: %s\n", std::strerror(errno));
      return 126;
    }
  }
  std::FILE* out = std::fopen(argv[1], "w");
  if (out == nullptr || std::fprintf(out, "%ld\n", usage.ru_maxrss) < 0 || std::fclose(out) != 0) {
    std::fprintf(stderr, "peak-rss: cannot write %s\n", argv[1]);
    return 126;
  }
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WEXITSTATUS(status);
}
