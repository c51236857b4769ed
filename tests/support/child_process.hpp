// A program run as a child process: stdin to write to, stderr and stdout collected, and a
// wait with a time-out.
#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace testing_support {

class ChildProcess {
 public:
  // Variables to set (or, when nullopt, to unset) in the child's environment.
  using Environment = std::map<std::string, std::optional<std::string>>;

  // Runs `path` (with `arguments`, none by default). `display`: the DISPLAY it sees; empty
  // means none at all (and no WAYLAND_DISPLAY either).
  ChildProcess(const std::string& path, const std::string& display);
  ChildProcess(const std::string& path, const Environment& environment,
               const std::vector<std::string>& arguments = {});
  ~ChildProcess();  // kills the child if it is still running
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }
  void WriteStdin(const std::string& text);
  void CloseStdin();
  void Signal(int signal);

  // The exit code, or -signal when it was killed; nullopt when still running at the time-out.
  std::optional<int> Wait(std::chrono::milliseconds timeout);
  bool Running();

  // Everything the child wrote so far (complete once it has ended).
  std::string Stderr();
  std::string Stdout();

  // True when the child's main thread is blocked (sleeping) rather than computing.
  bool MainThreadSleeping() const;
  // The processor time the child's threads have used so far, in clock ticks.
  long CpuTicks() const;
  // Every thread's stack of a child that is still running, from gdb, for the message of a
  // test that found it stuck; a note saying why when gdb is missing or cannot attach.
  std::string Stacks() const;

 private:
  void Drain();
  pid_t pid_ = -1;
  int stdin_ = -1;
  int stdout_ = -1;
  int stderr_ = -1;
  std::string out_;
  std::string err_;
  std::optional<int> status_;
};

// How many times to repeat a run that catches a race only now and then: `usual`, or
// GRAVITY_TEST_RUNS where each run is slow (the thread-sanitizer stage sets it).
int RepeatedRuns(int usual);

// Asks a server the test started (Xvfb, weston, a window manager) to end with SIGTERM and
// reaps it; one that is still there after `grace` is killed, so a stop never hangs a test.
void StopProcess(pid_t pid, std::chrono::milliseconds grace = std::chrono::seconds(5));

// Kills a server the test started at once (SIGKILL, the way a crash ends it), reaps it and
// sets `pid` to -1; nothing when it is already gone.
void KillProcess(pid_t& pid);

}  // namespace testing_support
