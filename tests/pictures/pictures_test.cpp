// A seeded frame's picture where the machine is unusual: on an X screen of 15 or 16 bits a
// pixel it is the 24-bit picture in the screen's fewer bits, and with no font that
// fontconfig can give the text is still drawn, in the same pixels.
#include <chrono>
#include <cstdint>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>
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

struct SeededRun {
  const char* program;
  const char* binary;
  ChildProcess::Environment settings;  // a seed, and the frame to freeze at
  int frame_rate_rows;                 // the top rows that show the frame rate, left out
};

const SeededRun kSwarmfall{"swarmfall", SWARMFALL_BINARY,
                     {{"GRAVITY_SEED", "42"}, {"GRAVITY_FREEZE_AFTER", "40"}}, 16};
const SeededRun kOrrery{"orrery", ORRERY_BINARY, {{"GRAVITY_FREEZE_AFTER", "30"}}, 16};
const SeededRun kDriftfield{"driftfield", DRIFTFIELD_BINARY,
                      {{"GRAVITY_SEED", "7"}, {"GRAVITY_FREEZE_AFTER", "13230"}}, 0};

// The run's frozen window on an X server of its own with that screen, and what the
// program said on stderr.
struct Shown {
  Image picture;
  std::string said;
};

Shown PictureOf(const SeededRun& run, XServer::Options screen, ChildProcess::Environment extra = {}) {
  XServer server(screen);
  ChildProcess::Environment environment = run.settings;
  environment.merge(extra);
  environment["DISPLAY"] = server.display();
  environment["WAYLAND_DISPLAY"] = std::nullopt;
  environment["SDL_VIDEODRIVER"] = std::nullopt;
  ChildProcess program(run.binary, environment);
  std::string why;
  const auto picture =
      testing_support::HeldPicture(program, server.display(), testing_support::Stop::kFrozen, 60s, why);
  EXPECT_TRUE(picture.has_value()) << run.program << ": " << why;
  return {picture.value_or(Image{}), program.Stderr()};
}

constexpr const char* kFrozenLine = "GRAVITY_FREEZE_AFTER: frozen after ";

// A 0x00RRGGBB pixel in a high-colour screen's bits: each channel's top bits (5 of red and
// blue; 6 of green at 16 bits, 5 at 15).
std::uint32_t Reduced(std::uint32_t rgb, int depth) {
  const std::uint32_t r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  if (depth == 16) return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
  return ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
}

struct DepthCase {
  SeededRun run;
  int depth;
};

void PrintTo(const DepthCase& c, std::ostream* os) { *os << c.run.program << " " << c.depth; }

class HighColourScreen : public ::testing::TestWithParam<DepthCase> {};

TEST_P(HighColourScreen, ShowsTheTrueColourPictureInItsBits) {
  const DepthCase& c = GetParam();
  const Shown true_colour = PictureOf(c.run, {});
  const Shown high_colour = PictureOf(c.run, {.depth = c.depth});
  ASSERT_GT(true_colour.picture.Colours().size(), 1u) << "the 24-bit picture shows something";
  ASSERT_EQ(high_colour.picture.width, true_colour.picture.width);
  ASSERT_EQ(high_colour.picture.height, true_colour.picture.height);
  std::size_t differing = 0, lit = 0;
  for (int y = c.run.frame_rate_rows; y < true_colour.picture.height; ++y)
    for (int x = 0; x < true_colour.picture.width; ++x) {
      const std::uint32_t expected = Reduced(true_colour.picture.at(x, y), c.depth);
      differing += high_colour.picture.at(x, y) != expected;
      lit += expected != 0;
    }
  EXPECT_GT(lit, 0u) << "nothing below the frame rate to compare";
  EXPECT_EQ(differing, 0u) << "pixels that differ from the 24-bit picture's";
  EXPECT_EQ(high_colour.said.rfind(kFrozenLine, 0), 0u) << high_colour.said;
}

INSTANTIATE_TEST_SUITE_P(
    DisplayAndGraphPrograms, HighColourScreen,
    ::testing::Values(DepthCase{kSwarmfall, 16}, DepthCase{kSwarmfall, 15},
                      DepthCase{kOrrery, 16}, DepthCase{kDriftfield, 16}),
    [](const auto& param_info) {
      return std::string(param_info.param.run.program) + "_" + std::to_string(param_info.param.depth);
    });

// fontconfig's configuration as a case names it.
struct FontsCase {
  const char* name;
  std::string fontconfig_file;  // FONTCONFIG_FILE
};

void PrintTo(const FontsCase& c, std::ostream* os) { *os << c.name; }

class NoFontsToBeHad : public ::testing::TestWithParam<FontsCase> {};

// orrery's first frame shows its frame rate, 0, at the window's top-left corner: the only
// text it draws, in the same pixels with fontconfig's DejaVu Sans and without, and nothing
// of fontconfig's own words on stderr.
TEST_P(NoFontsToBeHad, TheTextIsDrawnAllTheSame) {
  const std::filesystem::path empty_config =
      std::filesystem::temp_directory_path() / ("gravity-fonts-" + std::to_string(getpid()) + ".conf");
  if (FILE* f = std::fopen(empty_config.c_str(), "w")) {
    std::fputs("<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n", f);
    std::fclose(f);
  }
  const std::string file = GetParam().fontconfig_file.empty() ? empty_config.string()
                                                               : GetParam().fontconfig_file;
  const SeededRun first_frame{"orrery", ORRERY_BINARY, {{"GRAVITY_FREEZE_AFTER", "1"}}, 0};
  const Shown usual = PictureOf(first_frame, {});
  const Shown fontless = PictureOf(first_frame, {}, {{"FONTCONFIG_FILE", file}});
  std::filesystem::remove(empty_config);
  const auto corner = [](const Image& image) {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) pixels.push_back(image.at(x, y));
    return pixels;
  };
  const std::vector<std::uint32_t> text = corner(usual.picture);
  ASSERT_GT(std::count(text.begin(), text.end(), testing_support::Rgb(255, 255, 255)), 10)
      << "the usual picture shows no frame rate";
  EXPECT_EQ(corner(fontless.picture), text);
  EXPECT_EQ(fontless.said, usual.said);
}

INSTANTIATE_TEST_SUITE_P(Configurations, NoFontsToBeHad,
                         ::testing::Values(FontsCase{"EmptyConfiguration", ""},
                                           FontsCase{"MissingConfigurationFile",
                                                     "/nonexistent/fonts.conf"}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
