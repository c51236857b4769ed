/*
 * Starts a program with its three standard streams on pipes and follows it until it ends. Wait is
 * the centre: it alternates between emptying the output pipes and polling for the exit, and stores
 * the status once the child is reaped; Running and the destructor both go through it. Output moves
 * into the two strings only when a call drains the pipes, so a child that writes more than a pipe
 * holds blocks until the test calls one of those methods or reads its output. The free functions
 * at the end stop processes that are known only by their pid.
 */
#include "tests/support/child_process.hpp"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <algorithm>
#include <fstream>
#include <sstream>
#include <poll.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace testing_support {
namespace {

// The fields of a /proc stat file after the command's name (the first is the state).
std::string StatFields(const std::string& path) {
  std::ifstream stat(path);
  const std::string content((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The command's name may itself contain spaces and parentheses, so the last closing one is the
  // end of it: "7 (a) b) S 1" gives "S 1". The step of 2 passes the parenthesis and the space, and
  // min keeps substr from throwing on a cut-off line.
  const auto close_paren = content.rfind(')');
  return close_paren == std::string::npos ? "" : content.substr(std::min(close_paren + 2, content.size()));
}

// Loops until read returns 0 (end of file) or -1 (nothing there now), so the descriptor must be
// non-blocking or this would hang on a quiet child.
void ReadAvailable(int fd, std::string& into) {
  if (fd < 0) return;
  char buffer[4096];
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) > 0) into.append(buffer, static_cast<size_t>(n));
}

}  // namespace

ChildProcess::ChildProcess(const std::string& path, const std::string& display)
    : ChildProcess(path, Environment{{"DISPLAY", display.empty()
                                                     ? std::nullopt
                                                     : std::optional<std::string>(display)},
                                     {"WAYLAND_DISPLAY", std::nullopt}}) {}

ChildProcess::ChildProcess(const std::string& path, const Environment& environment,
                           const std::vector<std::string>& arguments) {
  std::vector<char*> argv{const_cast<char*>(path.c_str())};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  // Taken before the fork, so that the child can tell whether its parent is still the same
  // process.
  const pid_t parent = getpid();
  int in[2], out[2], err[2];
  if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) throw std::runtime_error("pipe failed");
  pid_ = fork();
  if (pid_ == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    // The copies on 0, 1 and 2 remain. If the child kept in[1], it would hold its own stdin open
    // and never see the end of it after CloseStdin.
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // no program outlives a test killed by a time-out
    // The death signal covers only a parent that dies after the prctl call; one that died before
    // it shows up as a changed parent pid.
    if (getppid() != parent) _exit(127);
    for (const auto& [name, value] : environment) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
    execv(path.c_str(), argv.data());
    // Reached only when execv fails; Wait then reports 127. _exit skips the exit handlers and
    // stream buffers copied from the test.
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  close(err[1]);
  stdin_ = in[1];
  stdout_ = out[0];
  stderr_ = err[0];
  fcntl(stdout_, F_SETFL, O_NONBLOCK);
  fcntl(stderr_, F_SETFL, O_NONBLOCK);
}

ChildProcess::~ChildProcess() {
  // Running reaps a child that has already ended, so the kill goes only to a pid that still
  // belongs to this child.
  if (Running()) {
    kill(pid_, SIGKILL);
    Wait(std::chrono::seconds(5));
  }
  for (int fd : {stdin_, stdout_, stderr_})
    if (fd >= 0) close(fd);
}

void ChildProcess::WriteStdin(const std::string& text) {
  if (write(stdin_, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
    throw std::runtime_error("write to child failed");
}

void ChildProcess::CloseStdin() {
  close(stdin_);
  stdin_ = -1;
}

void ChildProcess::Signal(int signal) { kill(pid_, signal); }

void ChildProcess::Drain() {
  ReadAvailable(stdout_, out_);
  ReadAvailable(stderr_, err_);
}

std::optional<int> ChildProcess::Wait(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!status_) {
    Drain();
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      // Exit code 3 is stored as 3 and death by SIGKILL as -9, so the sign tells the two apart.
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
      break;
    }
    // Checked after the poll, so a time-out of 0 still looks once, which is what Running relies
    // on.
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Picks up what the child wrote between the last drain and its end.
  Drain();
  return status_;
}

bool ChildProcess::Running() { return !Wait(std::chrono::milliseconds(0)).has_value(); }

std::string ChildProcess::Stderr() {
  Drain();
  return err_;
}

std::string ChildProcess::Stdout() {
  Drain();
  return out_;
}

bool ChildProcess::MainThreadSleeping() const {
  // The main thread's id equals the process id, hence the pid twice in the path.
  const std::string fields =
      StatFields("/proc/" + std::to_string(pid_) + "/task/" + std::to_string(pid_) + "/stat");
  return !fields.empty() && fields[0] == 'S';
}

long ChildProcess::CpuTicks() const {
  std::istringstream fields(StatFields("/proc/" + std::to_string(pid_) + "/stat"));
  std::string skipped;
  // The first field left after the name is number 3, so eleven reads skip 3 to 13 and leave 14 and
  // 15, the user and system time.
  for (int field = 3; field < 14; ++field) fields >> skipped;  // state .. cmajflt
  long user = 0, system = 0;
  fields >> user >> system;
  return user + system;
}

std::string ChildProcess::Stacks() const {
  const std::string command = "gdb -batch -nx -p " + std::to_string(pid_) +
                              " -ex 'thread apply all bt' 2>&1 </dev/null";
  FILE* gdb = popen(command.c_str(), "r");
  if (gdb == nullptr) return "(no stacks: gdb could not be started)";
  std::string stacks = "its stacks:\n";
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, gdb)) > 0) stacks.append(buffer, n);
  return pclose(gdb) == 0 ? stacks : "(no stacks from gdb) " + stacks;
}

int RepeatedRuns(int usual) {
  const char* runs = std::getenv("GRAVITY_TEST_RUNS");
  // atoi gives 0 for text that is not a number, so such a value falls back to the usual count, as
  // do zero and negative ones.
  return runs != nullptr && std::atoi(runs) > 0 ? std::atoi(runs) : usual;
}

void StopProcess(pid_t pid, std::chrono::milliseconds grace) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + grace;
  while (std::chrono::steady_clock::now() < deadline) {
    if (waitpid(pid, nullptr, WNOHANG) != 0) return;  // reaped, or not ours to reap
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

void KillProcess(pid_t& pid) {
  if (pid <= 0) return;
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  // Makes a second call return at the check above instead of signalling a pid that may have been
  // reused.
  pid = -1;
}

}  // namespace testing_support
