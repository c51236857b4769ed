// orrery: six bodies in space, 1000 sub-steps a frame, each plotted as one pixel a frame into
// a window that is never cleared, so the orbits show as dotted trails.
#include <cstdint>
#include <string>
#include <string_view>

#include "display/display.hpp"
#include "orrery/program.hpp"
#include "runtime/program.hpp"

namespace {

// The library's calls, as the program flow makes them.
struct DisplayLibrary {
  void CreateWin(std::int32_t w, std::int32_t h, std::uint32_t background) {
    display::CreateWin(rt::Narrow<display::u32>(w), rt::Narrow<display::u32>(h), background);
  }
  void SetPixel(std::int32_t x, std::int32_t y, std::uint32_t colour) {
    display::SetPixel(rt::Narrow<display::u32>(x), rt::Narrow<display::u32>(y), colour);
  }
  std::uint32_t GetFPS() { return display::GetFPS(); }
  std::string I2S(std::uint32_t n) { return display::I2S(n); }
  void DrawTextXY(std::string_view text, std::int32_t x, std::int32_t y, std::uint32_t colour) {
    display::DrawTextXY(text, rt::Narrow<display::u32>(x), rt::Narrow<display::u32>(y), colour);
  }
  void FreshWin() { display::FreshWin(); }
  bool IsNextMsg() { return display::IsNextMsg(); }
};

}  // namespace

int main() {
  rt::StartProgram();
  DisplayLibrary library;
  orrery::Run(library);
}
