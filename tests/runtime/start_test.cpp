// A program started with some of its standard descriptors closed: StartProgram opens each
// closed one on /dev/null (readable 0, writable 1 and 2), so that no file the program opens
// later takes their numbers.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/program.hpp"

namespace {

struct Closed {
  const char* name;
  std::vector<int> fds;
};

void PrintTo(const Closed& c, std::ostream* out) { *out << c.name; }

bool IsDevNull(int fd, int access) {
  struct stat seen {}, null {};
  const int flags = fcntl(fd, F_GETFL);
  return fstat(fd, &seen) == 0 && stat("/dev/null", &null) == 0 && seen.st_rdev == null.st_rdev &&
         S_ISCHR(seen.st_mode) && flags != -1 && (flags & O_ACCMODE) == access;
}

class ClosedAtStart : public ::testing::TestWithParam<Closed> {};

// In the child: exit code 0 when every closed descriptor is /dev/null afterwards and a new
// file gets a number above 2; 10 + fd for the first one that is not.
TEST_P(ClosedAtStart, IsOpenedOnDevNull) {
  EXPECT_EXIT(
      {
        for (const int fd : GetParam().fds) close(fd);
        rt::StartProgram();
        for (const int fd : GetParam().fds)
          if (!IsDevNull(fd, fd == 0 ? O_RDONLY : O_WRONLY)) std::_Exit(10 + fd);
        std::_Exit(open("/dev/null", O_RDONLY) > 2 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Descriptors, ClosedAtStart,
                         ::testing::Values(Closed{"stdin", {0}}, Closed{"stderr", {2}},
                                           Closed{"stdout_and_stderr", {1, 2}},
                                           Closed{"all_three", {0, 1, 2}}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// Exit code 0 when descriptor 0, a pipe, is the same pipe after StartProgram.
[[noreturn]] void StartWithAPipeOnStdin() {
  int ends[2];
  if (pipe(ends) != 0) std::_Exit(2);
  dup2(ends[0], 0);
  struct stat before {};
  fstat(0, &before);
  rt::StartProgram();
  struct stat after {};
  fstat(0, &after);
  std::_Exit(before.st_ino == after.st_ino && S_ISFIFO(after.st_mode) ? 0 : 1);
}

TEST(OpenAtStart, IsLeftAsItIs) {
  EXPECT_EXIT(StartWithAPipeOnStdin(), ::testing::ExitedWithCode(0), "");
}

// A write into a pipe nobody reads any more (a display server gone, say) must come back as an
// error the program can report, not end it with SIGPIPE.
[[noreturn]] void WriteIntoABrokenPipe() {
  rt::StartProgram();
  int ends[2];
  if (pipe(ends) != 0) std::_Exit(2);
  close(ends[0]);
  const char byte = 'x';
  const bool failed_with_epipe = write(ends[1], &byte, 1) == -1 && errno == EPIPE;
  std::_Exit(failed_with_epipe ? 0 : 1);
}

TEST(BrokenPipeAfterStart, IsAnErrorNotASignal) {
  EXPECT_EXIT(WriteIntoABrokenPipe(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
