// Stands in for the display library in tests of a program's drawing: records the drawing
// calls in order (as text in `calls`), with the discs and pixels drawn, and reports a frame
// rate of `fps`. A test's scripted library derives from it to add the window and events.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

struct Disc {
  std::int32_t x, y, r;
  std::uint32_t colour;
  bool operator==(const Disc&) const = default;
};

struct Pixel {
  std::int32_t x, y;
  std::uint32_t colour;
  bool operator==(const Pixel&) const = default;
};

struct RecordingScreen {
  std::vector<std::string> calls;
  std::vector<Disc> circles;
  std::vector<Pixel> pixels;
  std::uint32_t fps = 57;

  void Clear() { calls.push_back("Clear"); }
  void Circle(std::int32_t x, std::int32_t y, std::int32_t r, std::uint32_t colour) {
    calls.push_back("Circle");
    circles.push_back({x, y, r, colour});
  }
  void SetPixel(std::int32_t x, std::int32_t y, std::uint32_t colour) {
    calls.push_back("SetPixel");
    pixels.push_back({x, y, colour});
  }
  std::uint32_t GetFPS() { return fps; }
  std::string I2S(std::uint32_t n) { return std::to_string(n); }
  void DrawTextXY(const std::string& text, std::int32_t x, std::int32_t y, std::uint32_t colour) {
    calls.push_back("Text " + text + " at " + std::to_string(x) + "," + std::to_string(y) +
                    " colour " + std::to_string(colour));
  }
  void FreshWin() { calls.push_back("FreshWin"); }
};

}  // namespace testing_support
