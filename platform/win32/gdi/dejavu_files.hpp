// DejaVu Sans's files by weight and slant: the face fontconfig on Debian picks for the
// default "sans-serif", so the one that text falls back on wherever fontconfig is not
// asked or has nothing to give. Internal to platform/win32.
#pragma once

namespace win32::detail {

// The file of DejaVu Sans that fontconfig on Debian picks for this weight (a weight of 0 or
// less asks for 400) and slant.
inline const char* DejaVuSansFile(int weight, bool italic) {
  // The weights at which fontconfig moves from one file to the next.
  constexpr int kFirstBookWeight = 359;
  constexpr int kFirstBoldWeight = 550;
  if (weight <= 0) weight = 400;
  if (italic) return weight >= kFirstBoldWeight ? "DejaVuSans-BoldOblique.ttf" : "DejaVuSans-Oblique.ttf";
  if (weight >= kFirstBoldWeight) return "DejaVuSans-Bold.ttf";
  return weight >= kFirstBookWeight ? "DejaVuSans.ttf" : "DejaVuSans-ExtraLight.ttf";
}

}  // namespace win32::detail
