// tribody waiting at its prompt with its Graph window open: the window thread sleeps until
// something happens, and still notices at once when the display goes away.
#include <dirent.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "tests/support/child_process.hpp"
#include "tests/support/x_screen.hpp"
#include "tests/support/xserver.hpp"

namespace {

using namespace std::chrono_literals;
using testing_support::ChildProcess;
using testing_support::WaitUntil;

std::string TaskFile(pid_t pid, const std::string& task, const std::string& file) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + task + "/" + file);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The id of the thread named `name` in process `pid`, or "".
std::string ThreadNamed(pid_t pid, const std::string& name) {
  std::string found;
  DIR* tasks = opendir(("/proc/" + std::to_string(pid) + "/task").c_str());
  if (tasks == nullptr) return found;
  while (dirent* entry = readdir(tasks)) {
    const std::string task = entry->d_name;
    if (task != "." && task != ".." && TaskFile(pid, task, "comm") == name + "\n") found = task;
  }
  closedir(tasks);
  return found;
}

// Times the thread was switched out, waiting or preempted: each wake-up costs one.
long ContextSwitches(pid_t pid, const std::string& task) {
  const std::string status = TaskFile(pid, task, "status");
  long total = 0;
  for (const char* key : {"voluntary_ctxt_switches:", "nonvoluntary_ctxt_switches:"}) {
    const auto at = status.find(key);
    if (at != std::string::npos) total += std::stol(status.substr(at + std::strlen(key)));
  }
  return total;
}

// At the prompt: the main thread is blocked reading its standard input (the read system
// call, number 0 on x86-64, on file descriptor 0).
bool AtThePrompt(ChildProcess& program) {
  const std::string main_thread = std::to_string(program.pid());
  return WaitUntil(
      [&] {
        return !program.Running() ||
               TaskFile(program.pid(), main_thread, "syscall").rfind("0 0x0 ", 0) == 0;
      },
      120s) &&
         program.Running();
}

TEST(TribodyAtItsPrompt, TheWindowThreadWakesAtMostTenTimesASecondAndStillSeesTheDisplayGo) {
  testing_support::XServer server;
  ChildProcess program(TRIBODY_BINARY, server.display());
  {
    testing_support::XScreen screen(server.display());
    ASSERT_TRUE(screen.FindWindowByPid(program.pid(), 10s).has_value());
  }
  ASSERT_TRUE(AtThePrompt(program));
  const std::string window_thread = ThreadNamed(program.pid(), "graph-window");
  ASSERT_NE(window_thread, "");

  // The last pixels may come just before the prompt, and the window thread keeps looking
  // once per display refresh for half a second after the last one: count after that.
  std::this_thread::sleep_for(1s);
  const long before = ContextSwitches(program.pid(), window_thread);
  std::this_thread::sleep_for(5s);
  const long wake_ups = ContextSwitches(program.pid(), window_thread) - before;
  EXPECT_LE(wake_ups, 50);
  RecordProperty("wake_ups_in_5s", static_cast<int>(wake_ups));

  server.Kill();
  EXPECT_EQ(program.Wait(10s), std::optional<int>(1));
  EXPECT_EQ(program.Stderr(), "Error: the display connection was lost\n");
}

}  // namespace
