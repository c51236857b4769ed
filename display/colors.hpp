/// @file
/// @brief The 142 named colours, in increasing red-green-blue order.
///
/// @defgroup colours Colours
/// @brief Colour values and the 142 named colours.
///
/// A colour is 0x00BBGGRR: red in the low byte, blue in the third, so `0xFF0000` is BLUE
/// and RED is `0x0000FF`. Its top byte is an alpha byte that only DrawBMP reads (0 opaque,
/// 255 invisible). FromWebRgb turns a web colour 0xRRGGBB into this form.
///
/// Each name has the web (CSS) colour of that name, except AMETHYST (0xCC6699: red 153,
/// green 102, blue 204) and TRANSPARENT (256: no outline as a pen colour, no fill as a brush
/// colour; as a key colour it is the ordinary colour 0x000100, and such pixels of the back
/// buffer are not presented). The grey names are spelt with A, except LIGHTGREY. The names
/// and their web values are listed in DISPLAY_NAMED_COLORS; kNamedColors holds them all.
///
/// | name | value |
/// |---|---|
/// | BLACK | 0x000000 |
/// | RED | 0x0000FF |
/// | LIME | 0x00FF00 |
/// | BLUE | 0xFF0000 |
/// | YELLOW | 0x00FFFF |
/// | ORANGE | 0x00A5FF |
/// | CYAN, AQUA | 0xFFFF00 |
/// | MAGENTA, FUCHSIA | 0xFF00FF |
/// | WHITE | 0xFFFFFF |
/// | TRANSPARENT | 0x000100 (256) |
#pragma once

#include <array>
#include <cstdint>

#include "runtime/export.hpp"

namespace display {
/// @addtogroup colours
/// @{

/// 0xRRGGBB, as the web writes a colour, to the library's 0x00BBGGRR:
/// FromWebRgb(0xFF8000) is 0x0080FF, an orange.
constexpr std::uint32_t FromWebRgb(std::uint32_t rgb) {
  return ((rgb & 0xFFu) << 16) | (rgb & 0xFF00u) | ((rgb >> 16) & 0xFFu);
}

/// X(name, web value 0xRRGGBB) for the 141 colours before TRANSPARENT, in the order of
/// declaration: each becomes `inline constexpr std::uint32_t name = FromWebRgb(value)`.
#define DISPLAY_NAMED_COLORS(X) \
  X(BLACK, 0x000000) \
  X(NAVY, 0x000080) \
  X(DARKBLUE, 0x00008B) \
  X(MEDIUMBLUE, 0x0000CD) \
  X(BLUE, 0x0000FF) \
  X(DARKGREEN, 0x006400) \
  X(GREEN, 0x008000) \
  X(TEAL, 0x008080) \
  X(DARKCYAN, 0x008B8B) \
  X(DEEPSKYBLUE, 0x00BFFF) \
  X(DARKTURQUOISE, 0x00CED1) \
  X(MEDIUMSPRINGGREEN, 0x00FA9A) \
  X(LIME, 0x00FF00) \
  X(SPRINGGREEN, 0x00FF7F) \
  X(CYAN, 0x00FFFF) \
  X(AQUA, 0x00FFFF) \
  X(MIDNIGHTBLUE, 0x191970) \
  X(DODGERBLUE, 0x1E90FF) \
  X(LIGHTSEAGREEN, 0x20B2AA) \
  X(FORESTGREEN, 0x228B22) \
  X(SEAGREEN, 0x2E8B57) \
  X(DARKSLATEGRAY, 0x2F4F4F) \
  X(LIMEGREEN, 0x32CD32) \
  X(MEDIUMSEAGREEN, 0x3CB371) \
  X(TURQUOISE, 0x40E0D0) \
  X(ROYALBLUE, 0x4169E1) \
  X(STEELBLUE, 0x4682B4) \
  X(DARKSLATEBLUE, 0x483D8B) \
  X(MEDIUMTURQUOISE, 0x48D1CC) \
  X(INDIGO, 0x4B0082) \
  X(DARKOLIVEGREEN, 0x556B2F) \
  X(CADETBLUE, 0x5F9EA0) \
  X(CORNFLOWERBLUE, 0x6495ED) \
  X(MEDIUMAQUAMARINE, 0x66CDAA) \
  X(DIMGRAY, 0x696969) \
  X(SLATEBLUE, 0x6A5ACD) \
  X(OLIVEDRAB, 0x6B8E23) \
  X(SLATEGRAY, 0x708090) \
  X(LIGHTSLATEGRAY, 0x778899) \
  X(MEDIUMSLATEBLUE, 0x7B68EE) \
  X(LAWNGREEN, 0x7CFC00) \
  X(CHARTREUSE, 0x7FFF00) \
  X(AQUAMARINE, 0x7FFFD4) \
  X(MAROON, 0x800000) \
  X(PURPLE, 0x800080) \
  X(OLIVE, 0x808000) \
  X(GRAY, 0x808080) \
  X(SKYBLUE, 0x87CEEB) \
  X(LIGHTSKYBLUE, 0x87CEFA) \
  X(BLUEVIOLET, 0x8A2BE2) \
  X(DARKRED, 0x8B0000) \
  X(DARKMAGENTA, 0x8B008B) \
  X(SADDLEBROWN, 0x8B4513) \
  X(DARKSEAGREEN, 0x8FBC8F) \
  X(LIGHTGREEN, 0x90EE90) \
  X(MEDIUMPURPLE, 0x9370DB) \
  X(DARKVIOLET, 0x9400D3) \
  X(PALEGREEN, 0x98FB98) \
  X(DARKORCHID, 0x9932CC) \
  X(AMETHYST, 0x9966CC) \
  X(YELLOWGREEN, 0x9ACD32) \
  X(SIENNA, 0xA0522D) \
  X(BROWN, 0xA52A2A) \
  X(DARKGRAY, 0xA9A9A9) \
  X(LIGHTBLUE, 0xADD8E6) \
  X(GREENYELLOW, 0xADFF2F) \
  X(PALETURQUOISE, 0xAFEEEE) \
  X(LIGHTSTEELBLUE, 0xB0C4DE) \
  X(POWDERBLUE, 0xB0E0E6) \
  X(FIREBRICK, 0xB22222) \
  X(DARKGOLDENROD, 0xB8860B) \
  X(MEDIUMORCHID, 0xBA55D3) \
  X(ROSYBROWN, 0xBC8F8F) \
  X(DARKKHAKI, 0xBDB76B) \
  X(SILVER, 0xC0C0C0) \
  X(MEDIUMVIOLETRED, 0xC71585) \
  X(INDIANRED, 0xCD5C5C) \
  X(PERU, 0xCD853F) \
  X(CHOCOLATE, 0xD2691E) \
  X(TAN, 0xD2B48C) \
  X(LIGHTGREY, 0xD3D3D3) \
  X(THISTLE, 0xD8BFD8) \
  X(ORCHID, 0xDA70D6) \
  X(GOLDENROD, 0xDAA520) \
  X(PALEVIOLETRED, 0xDB7093) \
  X(CRIMSON, 0xDC143C) \
  X(GAINSBORO, 0xDCDCDC) \
  X(PLUM, 0xDDA0DD) \
  X(BURLYWOOD, 0xDEB887) \
  X(LIGHTCYAN, 0xE0FFFF) \
  X(LAVENDER, 0xE6E6FA) \
  X(DARKSALMON, 0xE9967A) \
  X(VIOLET, 0xEE82EE) \
  X(PALEGOLDENROD, 0xEEE8AA) \
  X(LIGHTCORAL, 0xF08080) \
  X(KHAKI, 0xF0E68C) \
  X(ALICEBLUE, 0xF0F8FF) \
  X(HONEYDEW, 0xF0FFF0) \
  X(AZURE, 0xF0FFFF) \
  X(SANDYBROWN, 0xF4A460) \
  X(WHEAT, 0xF5DEB3) \
  X(BEIGE, 0xF5F5DC) \
  X(WHITESMOKE, 0xF5F5F5) \
  X(MINTCREAM, 0xF5FFFA) \
  X(GHOSTWHITE, 0xF8F8FF) \
  X(SALMON, 0xFA8072) \
  X(ANTIQUEWHITE, 0xFAEBD7) \
  X(LINEN, 0xFAF0E6) \
  X(LIGHTGOLDENRODYELLOW, 0xFAFAD2) \
  X(OLDLACE, 0xFDF5E6) \
  X(RED, 0xFF0000) \
  X(FUCHSIA, 0xFF00FF) \
  X(MAGENTA, 0xFF00FF) \
  X(DEEPPINK, 0xFF1493) \
  X(ORANGERED, 0xFF4500) \
  X(TOMATO, 0xFF6347) \
  X(HOTPINK, 0xFF69B4) \
  X(CORAL, 0xFF7F50) \
  X(DARKORANGE, 0xFF8C00) \
  X(LIGHTSALMON, 0xFFA07A) \
  X(ORANGE, 0xFFA500) \
  X(LIGHTPINK, 0xFFB6C1) \
  X(PINK, 0xFFC0CB) \
  X(GOLD, 0xFFD700) \
  X(PEACHPUFF, 0xFFDAB9) \
  X(NAVAJOWHITE, 0xFFDEAD) \
  X(MOCCASIN, 0xFFE4B5) \
  X(BISQUE, 0xFFE4C4) \
  X(MISTYROSE, 0xFFE4E1) \
  X(BLANCHEDALMOND, 0xFFEBCD) \
  X(PAPAYAWHIP, 0xFFEFD5) \
  X(LAVENDERBLUSH, 0xFFF0F5) \
  X(SEASHELL, 0xFFF5EE) \
  X(CORNSILK, 0xFFF8DC) \
  X(LEMONCHIFFON, 0xFFFACD) \
  X(FLORALWHITE, 0xFFFAF0) \
  X(SNOW, 0xFFFAFA) \
  X(YELLOW, 0xFFFF00) \
  X(LIGHTYELLOW, 0xFFFFE0) \
  X(IVORY, 0xFFFFF0) \
  X(WHITE, 0xFFFFFF)

/// One colour's constant, for DISPLAY_NAMED_COLORS.
#define DISPLAY_DEFINE_COLOR(name, rgb) inline constexpr std::uint32_t name = FromWebRgb(rgb);
DISPLAY_NAMED_COLORS(DISPLAY_DEFINE_COLOR)
#undef DISPLAY_DEFINE_COLOR
/// No outline as a pen colour, no fill as a brush colour; as a key colour 0x000100.
inline constexpr std::uint32_t TRANSPARENT = 256;

/// A colour's name and value.
struct NamedColor {
  const char* name;     ///< The constant's name, BLACK to TRANSPARENT.
  std::uint32_t value;  ///< Its value, 0x00BBGGRR.
};

/// One colour's entry of kNamedColors.
#define DISPLAY_COLOR_ENTRY(name, rgb) NamedColor{#name, name},
/// All 142 names with their values, in the order of declaration.
inline constexpr std::array<NamedColor, 142> kNamedColors{
    {DISPLAY_NAMED_COLORS(DISPLAY_COLOR_ENTRY) NamedColor{"TRANSPARENT", TRANSPARENT}}};
#undef DISPLAY_COLOR_ENTRY

static_assert(AMETHYST == 0xCC6699);
static_assert(RED == 0x0000FF && BLUE == 0xFF0000 && ORANGE == 0x00A5FF);

/// @}
}  // namespace display
