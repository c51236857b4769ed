#include "platform/win32/gdi/dejavu_files.hpp"
#include "platform/win32/gdi/font_files.hpp"

namespace win32::detail {
namespace {

// font_pack.js puts DejaVu Sans's files into the program's file system here.
constexpr const char kFontFolder[] = "/fonts/";

}  // namespace

// Every face name is DejaVu Sans here, in the file fontconfig picks for the weight and slant
// when it is asked for the default "sans-serif".
bool MatchFontFile(const FontSettings& s, std::string& file, int& index) {
  file = std::string(kFontFolder) + DejaVuSansFile(s.weight, s.italic);
  index = 0;
  return true;
}

}  // namespace win32::detail
