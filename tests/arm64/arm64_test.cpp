// The ARM64 build under emulation (qemu-user with its sysroot) against this build: every
// kernel form's bits, the programs' pictures in the test's X server, the run-time errors'
// reports and the instruction-set setting.
#include <chrono>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/child_process.hpp"
#include "tests/support/held_picture.hpp"
#include "tests/support/x_screen.hpp"
#include "tests/support/xserver.hpp"

namespace {

using namespace std::chrono_literals;
using testing_support::ChildProcess;
using testing_support::Image;
using testing_support::XServer;

enum class Build { kNative, kArm64 };

const char* Name(Build build) { return build == Build::kNative ? "x86-64" : "ARM64"; }

// A program of either build: the native binary, or the ARM64 one under qemu-user.
std::unique_ptr<ChildProcess> Start(Build build, const std::string& program,
                                    ChildProcess::Environment environment,
                                    const std::vector<std::string>& arguments = {}) {
  if (build == Build::kNative) {
    const std::string path = program == "kernel_bits" ? NATIVE_KERNEL_BITS
                             : program == "run_error" ? NATIVE_RUN_ERROR
                                                      : std::string(NATIVE_BIN) + "/" + program;
    return std::make_unique<ChildProcess>(path, environment, arguments);
  }
  std::vector<std::string> emulated{"-L", ARM64_BUILD "/sysroot", ARM64_BUILD "/bin/" + program};
  emulated.insert(emulated.end(), arguments.begin(), arguments.end());
  return std::make_unique<ChildProcess>(QEMU_AARCH64, environment, emulated);
}

// kernel_bits' lines as {program: {form: hashes}}.
using Bits = std::map<std::string, std::map<std::string, std::string>>;

Bits ParseBits(const std::string& output) {
  Bits bits;
  std::istringstream lines(output);
  std::string program, form, hashes;
  while (lines >> program >> form && std::getline(lines, hashes)) bits[program][form] = hashes;
  return bits;
}

TEST(Arm64Kernels, EveryNeonFormAndThePlainTwinGiveTheNativePlainBits) {
  auto native = Start(Build::kNative, "kernel_bits", {});
  auto arm64 = Start(Build::kArm64, "kernel_bits", {});
  ASSERT_EQ(native->Wait(240s), 0) << native->Stderr();
  ASSERT_EQ(arm64->Wait(300s), 0) << arm64->Stderr();
  const Bits expected = ParseBits(native->Stdout());
  const Bits found = ParseBits(arm64->Stdout());
  ASSERT_EQ(found.size(), expected.size()) << arm64->Stdout();
  for (const auto& [program, forms] : found) {
    ASSERT_TRUE(expected.count(program) && expected.at(program).count("plain")) << program;
    std::vector<std::string> names;
    for (const auto& [form, hashes] : forms) {
      names.push_back(form);
      EXPECT_EQ(hashes, expected.at(program).at("plain")) << program << " " << form;
    }
    EXPECT_EQ(names.front().rfind("NEON", 0), 0u) << program << ": no NEON form";
    EXPECT_EQ(names.back(), "plain") << program;
  }
}

// A program's window, captured once it has reached its point: frozen (GRAVITY_FREEZE_AFTER),
// or, for tribody, waiting for Enter after its last step.
Image Picture(Build build, const std::string& program, const ChildProcess::Environment& settings,
              XServer::Options screen) {
  XServer server(screen);
  ChildProcess::Environment environment = settings;
  environment["DISPLAY"] = server.display();
  auto child = Start(build, program, environment);
  const auto stop = settings.count("GRAVITY_FREEZE_AFTER") == 0 ? testing_support::Stop::kWaitsForEnter
                                                                 : testing_support::Stop::kFrozen;
  std::string why;
  const auto picture = testing_support::HeldPicture(*child, server.display(), stop, 300s, why);
  EXPECT_TRUE(picture.has_value()) << Name(build) << " " << program << ": " << why;
  return picture.value_or(Image{});
}

struct PictureCase {
  const char* program;
  ChildProcess::Environment settings;
  XServer::Options screen;
  int frame_rate_rows;  // the top rows that show the frame rate (timing dependent), left out
};

// tribody's first 4,000,000 plotted pixels (its whole run of 100,000,000 steps takes minutes
// under emulation), the same lane form on both (two doubles a register) so that both make
// the same plotting calls; a seeded swarmfall frame; a seeded driftfield state.
const PictureCase kPictures[] = {
    {"tribody", {{"GRAVITY_SIMD", "sse2"}, {"GRAVITY_FREEZE_AFTER", "4000000"}},
     {.width = 1024, .height = 768}, 0},
    {"swarmfall", {{"GRAVITY_SEED", "42"}, {"GRAVITY_FREEZE_AFTER", "40"}}, {}, 16},
    {"driftfield", {{"GRAVITY_SEED", "7"}, {"GRAVITY_FREEZE_AFTER", "13230"}}, {}, 0},
};

TEST(Arm64Pictures, EachProgramShowsTheNativePicturePixelForPixel) {
  for (const PictureCase& c : kPictures) {
    SCOPED_TRACE(c.program);
    ChildProcess::Environment arm64_settings = c.settings;
    if (arm64_settings.count("GRAVITY_SIMD")) arm64_settings["GRAVITY_SIMD"] = "neon";
    const Image native = Picture(Build::kNative, c.program, c.settings, c.screen);
    const Image arm64 = Picture(Build::kArm64, c.program, arm64_settings, c.screen);
    ASSERT_GT(native.Colours().size(), 1u) << "the native picture shows something";
    ASSERT_EQ(arm64.width, native.width);
    ASSERT_EQ(arm64.height, native.height);
    std::size_t differing = 0;
    for (int y = c.frame_rate_rows; y < native.height; ++y)
      for (int x = 0; x < native.width; ++x) differing += arm64.at(x, y) != native.at(x, y);
    EXPECT_EQ(differing, 0u);
  }
}

// What a run-time error leaves: its exit code, its report line and a trace that names the
// function that made it.
struct Report {
  int code = 0;
  std::string stderr_text;
};

Report RunError(Build build, int code) {
  XServer server;
  auto child = Start(build, "run_error",
                     {{"DISPLAY", server.display()}, {"GRAVITY_SEED", std::to_string(code)}});
  const auto status = child->Wait(60s);
  return {status.value_or(-1), child->Stderr()};
}

TEST(Arm64Errors, EachRunTimeErrorIsReportedAsOnX86WithItsCodeLineAndTrace) {
  for (const int code : {200, 205, 207, 201, 216}) {
    for (const Build build : {Build::kNative, Build::kArm64}) {
      SCOPED_TRACE(std::string(Name(build)) + " " + std::to_string(code));
      const Report report = RunError(build, code);
      EXPECT_EQ(report.code, code) << report.stderr_text;
      const std::regex line("Runtime error " + std::to_string(code) + " at \\$[0-9A-F]{16}\n");
      EXPECT_TRUE(std::regex_search(report.stderr_text, line,
                                    std::regex_constants::match_continuous))
          << report.stderr_text;
      EXPECT_NE(report.stderr_text.find(" in main "), std::string::npos) << report.stderr_text;
    }
  }
}

TEST(Arm64Settings, NeonIsTheArm64SetAndAnX86SetIsRefusedThereAsNeonIsOnX86) {
  const std::string message = "is not one of auto, plain, ";
  auto arm64_x86_set = Start(Build::kArm64, "tribody", {{"GRAVITY_SIMD", "avx2"}});
  auto native_neon = Start(Build::kNative, "tribody", {{"GRAVITY_SIMD", "neon"}});
  EXPECT_EQ(arm64_x86_set->Wait(60s), 2);
  EXPECT_EQ(native_neon->Wait(60s), 2);
  EXPECT_NE(arm64_x86_set->Stderr().find("Error: GRAVITY_SIMD=\"avx2\" " + message + "neon\n"),
            std::string::npos)
      << arm64_x86_set->Stderr();
  EXPECT_NE(native_neon->Stderr().find("Error: GRAVITY_SIMD=\"neon\" " + message + "sse2"),
            std::string::npos)
      << native_neon->Stderr();
  // Accepted: tribody goes on to its window, and without a display ends as it always does.
  auto arm64_neon = Start(Build::kArm64, "tribody", {{"GRAVITY_SIMD", "neon"}, {"DISPLAY", ""}});
  EXPECT_EQ(arm64_neon->Wait(60s), 1) << arm64_neon->Stderr();
  EXPECT_EQ(arm64_neon->Stderr().rfind("Error: no Graph window: no display server is named", 0), 0u)
      << arm64_neon->Stderr();
  EXPECT_NE(arm64_neon->Stderr().find("\nError: Not in graphics mode"), std::string::npos)
      << arm64_neon->Stderr();
}

// Each build's help names the GRAVITY_SIMD sets it takes: ARM64's on ARM64.
TEST(Arm64Settings, TheHelpNamesTheSetsOfTheBuildsArchitecture) {
  const std::pair<Build, const char*> builds[] = {
      {Build::kArm64, "auto, plain or neon: "},
      {Build::kNative, "auto, plain, sse2, avx, avx2 or avx512: "}};
  for (const auto& [build, sets] : builds) {
    SCOPED_TRACE(Name(build));
    auto help = Start(build, "driftfield", {}, {"--help"});
    EXPECT_EQ(help->Wait(60s), 0) << help->Stderr();
    const std::string text = help->Stdout();
    EXPECT_NE(text.find(std::string("GRAVITY_SIMD      ") + sets), std::string::npos) << text;
    EXPECT_EQ(text.find(build == Build::kArm64 ? "sse2" : "neon"), std::string::npos) << text;
  }
}

}  // namespace
