// Where a font's file comes from: the one part of the drawing half that depends on where the
// library runs. On Linux fontconfig chooses among the system's fonts
// (font_files_fontconfig.cpp); in the browser the site carries DejaVu Sans, the face
// fontconfig chooses for the default "sans-serif" on Debian, so text has the same pixels
// (font_files_embedded.cpp; font_pack.js loads the files). Internal to platform/win32.
#pragma once

#include <string>

#include "platform/win32/gdi/font.hpp"

namespace win32::detail {

// The font file (and face index in it) for these settings; false when there is none.
bool MatchFontFile(const FontSettings& settings, std::string& file, int& index);

}  // namespace win32::detail
