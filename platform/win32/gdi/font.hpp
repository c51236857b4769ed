// Fonts of the drawing half: FreeType faces chosen by fontconfig, with their glyphs
// rasterised once and cached. Internal to platform/win32.
//
//   Face       the file fontconfig matches for the face name (empty: "sans-serif", which
//              is DejaVu Sans on Debian with fonts-dejavu-core), weight and italic.
//   Height     > 0: the character cell height (ascent + descent, from the face's Windows
//              ascent and descent, as Win32 maps it); < 0: the em height; 0: the default,
//              a cell of kDefaultCellHeight = 16 pixels (the height of Win32's System font).
//   Width      0: the face's own proportions; otherwise the average character width.
//   Limits     heights and widths beyond kMaxFontPixels either way are taken as that size:
//              a glyph is rasterised whole and kept, so its size bounds what one costs.
//   Rendering  monochrome, hinted for monochrome (DEFAULT_QUALITY, and no other quality is
//              offered): every pixel of a glyph is drawn in exactly the text colour, so text
//              never produces a blended colour (nor, by accident, the key colour 0x000100).
//   Characters Unicode code points (the "A" functions' bytes are Windows-1252, mapped to
//              Unicode); a character the face lacks draws the face's missing-glyph box.
//   Instances  fonts with equal settings share one instance (and one glyph cache). An
//              instance lives while a font handle uses it; after its last handle is deleted
//              it is kept among the kIdleFonts most recently left ones (so that a font made
//              and deleted again and again is not read anew each time), and freed when it
//              falls out of them. The default font lives as long as the process. Without any
//              font file, an instance has the metrics of its cell height and draws nothing
//              (every advance 0).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/win32/types.hpp"

namespace win32::detail {

inline constexpr std::int32_t kDefaultCellHeight = 16;
inline constexpr std::int32_t kMaxFontPixels = 1024;
inline constexpr std::size_t kIdleFonts = 8;

struct FontSettings {
  std::int32_t height;
  std::int32_t width;
  std::int32_t weight;
  bool italic;
  bool underline;
  bool strike_out;
  std::string_view face;  // empty: the default face
};

struct Glyph {
  bool ready;
  std::int32_t left;     // bitmap's left edge from the pen position
  std::int32_t top;      // bitmap's top edge above the baseline
  std::int32_t width;
  std::int32_t rows;
  std::int32_t advance;  // pixels
  std::uint32_t offset;  // first byte of its mask in FontInstance::masks
};

struct FontInstance {
  FontInstance() = default;
  ~FontInstance();  // closes the face
  FontInstance(const FontInstance&) = delete;
  FontInstance& operator=(const FontInstance&) = delete;

  FontSettings settings;  // settings.face views face_name
  std::string face_name;
  void* face = nullptr;  // FT_Face, or null without a font file
  TEXTMETRICA metrics{};
  std::int32_t underline_top = 0, underline_height = 1;  // below the cell top
  std::int32_t strike_top = 0, strike_height = 1;
  std::array<Glyph, 256> glyphs{};                  // U+0000 to U+00FF
  std::unordered_map<char32_t, Glyph> more_glyphs;  // the other code points drawn so far
  std::vector<std::uint8_t> masks;  // 1 = pixel of the glyph, row after row

  // The glyph of a code point, rasterised on first use.
  const Glyph& GlyphOf(char32_t code);

  std::uint32_t users = 0;       // font handles (and the default font's own hold)
  std::uint64_t left_at = 0;     // when the last user let go: the idle ones' order
};

// The shared instance for these settings (made on first request), with one more user.
FontInstance& AcquireFont(const FontSettings& settings);
// One user fewer (for a font handle that is deleted).
void ReleaseFont(const FontInstance& font);
// The platform's default font: height 0, width 0, normal weight, empty face; never freed.
FontInstance& DefaultFont();
// Instances in memory, in use or idle.
std::size_t FontInstanceCount();

}  // namespace win32::detail
