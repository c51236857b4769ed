// The display library's calls as members of one object, the form in which the program flow
// (program.hpp) takes them; tests hand the flow a recording object instead.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "display/display.hpp"
#include "runtime/checks.hpp"

namespace orrery {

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

}  // namespace orrery
