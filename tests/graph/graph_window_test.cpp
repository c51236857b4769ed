// The Graph window in a real X server: what a user sees, read back from the server.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

#include <gtest/gtest.h>

#include "graph/graph.hpp"
#include "platform/graph/palette.hpp"
#include "tests/support/x_screen.hpp"
#include "tests/support/xserver.hpp"

namespace {

using namespace std::chrono_literals;
using testing_support::Image;
using testing_support::WaitUntil;
using testing_support::XScreen;
using testing_support::XWindow;

constexpr const char* kTitle = "Graph window application";

// The tests drive the graph module in this very process, hence getpid(), but check it through a
// separate connection to the X server. What they see is what the server holds, not what the module
// believes it has drawn.
class GraphWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { screen_ = std::make_unique<XScreen>(testing_support::TestDisplay()); }
  // Also runs after a failed ASSERT, so that no window is left for the next test's search by
  // process id to find. Some tests have closed the graph already, so CloseGraph must bear a second
  // call.
  void TearDown() override { graph::CloseGraph(); }

  // Returns 0 if no window turns up within 5 seconds. The checks are EXPECTs because a gtest
  // ASSERT cannot be used in a function that returns a value.
  XWindow OpenWindow(std::int16_t driver, std::int16_t mode) {
    graph::InitGraph(driver, mode, "");
    EXPECT_EQ(graph::GraphResult(), graph::kGrOk);
    auto window = screen_->FindWindowByPid(getpid(), 5s);
    EXPECT_TRUE(window.has_value());
    if (window) {
      EXPECT_EQ(screen_->TitleOf(*window), kTitle);
    }
    return window.value_or(0);
  }

  // A plotted pixel need not be in the window as soon as PutPixel returns, so this captures again
  // and again for up to 2 seconds.
  bool PixelBecomes(XWindow window, int x, int y, std::uint32_t rgb) {
    return WaitUntil([&] { return screen_->Capture(window).at(x, y) == rgb; }, 2s);
  }

  std::unique_ptr<XScreen> screen_;
};

TEST_F(GraphWindowTest, DetectOpensABlackWindowAsLargeAsTheScreen) {
  const XWindow window = OpenWindow(graph::kDetect, 0);
  const auto root = screen_->RootGeometry();
  const auto client = screen_->GeometryOf(window);
  EXPECT_EQ(client.width, root.width);
  EXPECT_EQ(client.height, root.height);
  const Image image = screen_->Capture(window);
  EXPECT_EQ(image.Count(0), image.pixels.size());
}

TEST_F(GraphWindowTest, PixelsShowTheExactPaletteAndOffSurfacePixelsAreDropped) {
  const XWindow window = OpenWindow(graph::kDriver256, graph::kMode800x600);
  const auto client = screen_->GeometryOf(window);
  ASSERT_EQ(client.width, 800);
  ASSERT_EQ(client.height, 600);

  // Starts at 1 because colour 0 is black and could not be told from the background. Colour c
  // lands at x = 10c, so the last one, 15, is at x = 150.
  for (std::uint16_t c = 1; c < 16; ++c) graph::PutPixel(static_cast<std::int16_t>(10 * c), 20, c);
  // One step beyond each of the four edges, then the ends of the 16-bit range.
  for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {800, 0}, {0, 600}, {32767, 32767}, {-32768, 5}})
    graph::PutPixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 15);

  ASSERT_TRUE(PixelBecomes(window, 150, 20, testing_support::Rgb(252, 252, 252)));
  const Image image = screen_->Capture(window);
  for (std::uint16_t c = 1; c < 16; ++c)
    EXPECT_EQ(image.at(10 * c, 20), graph::kVgaPalette[c]) << "colour " << c;
  // 800 x 600 - 15 = 479985 black pixels: a single stray from the off-surface calls would lower
  // the count.
  EXPECT_EQ(image.Count(0), image.pixels.size() - 15);
  // The loop above reads its expected colours from kVgaPalette itself, so two entries are also
  // held to literal values.
  EXPECT_EQ(graph::kVgaPalette[12], testing_support::Rgb(252, 84, 84));
  EXPECT_EQ(graph::kVgaPalette[6], testing_support::Rgb(168, 84, 0));
}

TEST_F(GraphWindowTest, ColourZeroErasesAPixel) {
  const XWindow window = OpenWindow(graph::kDriver256, graph::kMode800x600);
  graph::PutPixel(5, 5, 12);
  // Without this wait the last check could pass on a window that had never shown the pixel.
  ASSERT_TRUE(PixelBecomes(window, 5, 5, graph::kVgaPalette[12]));
  graph::PutPixel(5, 5, 0);
  EXPECT_TRUE(PixelBecomes(window, 5, 5, 0));
}

TEST_F(GraphWindowTest, RepaintsFromTheKeptSurfaceAfterAResize) {
  const XWindow window = OpenWindow(graph::kDriver256, graph::kMode800x600);
  // Outside the 300x200 window below, so shrinking cuts it off. It is not plotted again, and can
  // only come back from the kept surface.
  graph::PutPixel(700, 500, 14);
  ASSERT_TRUE(PixelBecomes(window, 700, 500, graph::kVgaPalette[14]));

  screen_->Resize(window, 300, 200);
  // The shrink must have taken effect before the window grows again, or the pixel might never have
  // been cut off.
  ASSERT_TRUE(WaitUntil([&] { return screen_->GeometryOf(window).width == 300; }, 2s));
  screen_->Resize(window, 800, 600);
  ASSERT_TRUE(WaitUntil([&] { return screen_->GeometryOf(window).width == 800; }, 2s));
  EXPECT_TRUE(PixelBecomes(window, 700, 500, graph::kVgaPalette[14]));
}

TEST_F(GraphWindowTest, AfterTheUserClosesTheWindowPixelsAreIgnored) {
  const XWindow window = OpenWindow(graph::kDriver256, graph::kMode800x600);
  screen_->RequestClose(window);
  ASSERT_TRUE(WaitUntil([&] { return !screen_->WindowExists(window); }, 2s));
  graph::PutPixel(10, 10, 15);  // must neither fail nor bring the window back
  graph::CloseGraph();
  EXPECT_FALSE(screen_->FindWindowByPid(getpid(), 100ms).has_value());
}

TEST_F(GraphWindowTest, SetWindowTitleRenamesTheOpenWindowAndTheNextOnes) {
  const XWindow first = OpenWindow(graph::kDriver256, graph::kMode800x600);
  graph::SetWindowTitle("Grüße € Ω");
  EXPECT_TRUE(WaitUntil([&] { return screen_->TitleOf(first) == "Grüße € Ω"; }, 2s))
      << screen_->TitleOf(first);
  graph::CloseGraph();
  graph::SetWindowTitle("plot");  // no window: kept for the next one
  std::int16_t driver = graph::kDriver256, mode = graph::kMode800x600;
  // Not through OpenWindow, which expects kTitle.
  graph::InitGraph(driver, mode, "");
  const auto second = screen_->FindWindowByPid(getpid(), 5s);
  ASSERT_TRUE(second.has_value());
  EXPECT_EQ(screen_->TitleOf(*second), "plot");
  // The title outlives CloseGraph, so it would carry over into later tests in this process.
  graph::SetWindowTitle(kTitle);  // as the other tests expect it
}

TEST_F(GraphWindowTest, CloseGraphRemovesTheWindowAndAllowsANewOne) {
  const XWindow first = OpenWindow(graph::kDriver256, graph::kMode800x600);
  graph::CloseGraph();
  screen_->Sync();
  // Checked once, without retrying: the window has to be gone by now, not some time later.
  EXPECT_FALSE(screen_->WindowExists(first));
  const XWindow second = OpenWindow(graph::kDriver256, graph::kMode800x600);
  graph::PutPixel(1, 1, 9);
  EXPECT_TRUE(PixelBecomes(second, 1, 1, graph::kVgaPalette[9]));
}

}  // namespace
