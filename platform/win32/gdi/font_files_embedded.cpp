#include "platform/win32/gdi/font_files.hpp"

namespace win32::detail {
namespace {

// font_pack.js puts DejaVu Sans's files into the program's file system here.
constexpr const char kFontFolder[] = "/fonts/";

// The weights at which fontconfig on Debian moves from one DejaVu Sans file to the next.
constexpr int kFirstBookWeight = 359;
constexpr int kFirstBoldWeight = 550;

const char* FileFor(int weight, bool italic) {
  if (italic) return weight >= kFirstBoldWeight ? "DejaVuSans-BoldOblique.ttf" : "DejaVuSans-Oblique.ttf";
  if (weight >= kFirstBoldWeight) return "DejaVuSans-Bold.ttf";
  return weight >= kFirstBookWeight ? "DejaVuSans.ttf" : "DejaVuSans-ExtraLight.ttf";
}

}  // namespace

// Every face name is DejaVu Sans here, in the file fontconfig picks for the weight and slant
// when it is asked for the default "sans-serif" (a weight of 0 or less asks for 400).
bool MatchFontFile(const FontSettings& s, std::string& file, int& index) {
  file = std::string(kFontFolder) + FileFor(s.weight > 0 ? s.weight : 400, s.italic);
  index = 0;
  return true;
}

}  // namespace win32::detail
