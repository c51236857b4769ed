/*
 * Turns font settings into shared instances that hold a FreeType face, metrics in pixels and a
 * growing cache of glyph masks. Acquiring a font normalises its settings and looks for an equal
 * instance; when there is none, a new one is set up from the matched file. Glyphs are rasterised
 * later, on first use, into one byte per pixel. The instance list and the library are process-wide
 * statics without locking. Acquire and release must be paired, since the user count decides when
 * an instance may be freed.
 */
#include "platform/win32/gdi/font.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/win32/gdi/font_files.hpp"
#include "runtime/fp_traps.hpp"

namespace win32::detail {
namespace {

FT_Library Library() {
  static FT_Library library = [] {
    FT_Library lib = nullptr;
    rt::FpTrapsMasked masked;
    if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
    return lib;
  }();
  return library;
}

std::int32_t Round26_6(FT_Pos v) { return static_cast<std::int32_t>((v + 32) >> 6); }

void SetUp(FontInstance& f) {
  const FontSettings& s = f.settings;
  // A negative height asks for an em size, so the cell stays 0 here as a mark and is worked out
  // from the em further down.
  std::int32_t cell = s.height > 0 ? s.height : (s.height == 0 ? kDefaultCellHeight : 0);
  TEXTMETRICA& tm = f.metrics;
  tm.tmWeight = s.weight > 0 ? s.weight : FW_NORMAL;
  tm.tmItalic = s.italic ? 1 : 0;
  tm.tmUnderlined = s.underline ? 1 : 0;
  tm.tmStruckOut = s.strike_out ? 1 : 0;
  tm.tmFirstChar = 0x20;
  tm.tmLastChar = 0xFF;
  tm.tmDefaultChar = 0x1F;
  tm.tmBreakChar = 0x20;
  tm.tmDigitizedAspectX = 96;
  tm.tmDigitizedAspectY = 96;
  tm.tmCharSet = static_cast<BYTE>(ANSI_CHARSET);
  tm.tmPitchAndFamily = 0x26;  // variable pitch, TrueType, swiss

  std::string file;
  int index = 0;
  FT_Face face = nullptr;
  if (Library() != nullptr && MatchFontFile(s, file, index)) {
    rt::FpTrapsMasked masked;
    if (FT_New_Face(Library(), file.c_str(), index, &face) != 0) face = nullptr;
    if (face != nullptr && !FT_IS_SCALABLE(face)) {
      FT_Done_Face(face);
      face = nullptr;
    }
    // GlyphOf looks characters up by Unicode code point, so the face needs its Unicode map
    // selected.
    if (face != nullptr) FT_Select_Charmap(face, FT_ENCODING_UNICODE);
  }
  // With no face, the metrics come from the cell alone: 16 gives ascent 13, descent 3, underline
  // at 14 and strike-out at 8.
  if (face == nullptr) {
    if (cell == 0) cell = -s.height;
    tm.tmHeight = cell;
    tm.tmAscent = cell - cell / 5;
    tm.tmDescent = cell - tm.tmAscent;
    f.underline_top = tm.tmAscent + 1;
    f.strike_top = tm.tmAscent * 2 / 3;
    return;
  }

  rt::FpTrapsMasked masked;
  const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  const double upem = face->units_per_EM > 0 ? face->units_per_EM : 2048;
  double ascent_units = face->ascender;
  double cell_units = static_cast<double>(face->ascender) - face->descender;
  // The Windows ascent and descent are both counted as positive distances, so they add up; the
  // face's own descender is normally negative, hence the subtraction above.
  if (os2 != nullptr && os2->usWinAscent + os2->usWinDescent > 0) {
    ascent_units = os2->usWinAscent;
    cell_units = static_cast<double>(os2->usWinAscent) + os2->usWinDescent;
  }
  if (cell_units <= 0) cell_units = upem;
  // With 2048 units per em and a cell of 2384 units, height 16 gives an em of about 13.74 pixels,
  // while height -16 gives an em of 16 and, on the next line, a cell of 19.
  double em = cell > 0 ? cell * upem / cell_units : -s.height;
  if (cell == 0) cell = static_cast<std::int32_t>(std::lround(em * cell_units / upem));
  double em_x = em;
  if (s.width != 0) {
    const double avg = os2 != nullptr && os2->xAvgCharWidth > 0 ? os2->xAvgCharWidth : upem / 2;
    em_x = std::abs(s.width) * upem / avg;
  }
  // At 72 dpi a point is a pixel, and the 26.6 format keeps the fraction of the em.
  FT_Set_Char_Size(face, static_cast<FT_F26Dot6>(std::lround(em_x * 64)),
                   static_cast<FT_F26Dot6>(std::lround(em * 64)), 72, 72);
  const FT_Size_Metrics& m = face->size->metrics;
  const auto scale_y = [&](double units) {
    // y_scale is a 16.16 factor from font units to 26.6 pixels, so both scales are divided out.
    return static_cast<std::int32_t>(std::lround(units * static_cast<double>(m.y_scale) / 65536.0 / 64.0));
  };
  const auto scale_x = [&](double units) {
    return static_cast<std::int32_t>(std::lround(units * static_cast<double>(m.x_scale) / 65536.0 / 64.0));
  };
  tm.tmHeight = cell;
  // Clamping keeps ascent and descent non-negative, and they add up to the cell height exactly.
  tm.tmAscent = std::clamp(scale_y(ascent_units), 0, cell);
  tm.tmDescent = cell - tm.tmAscent;
  tm.tmInternalLeading = std::max(0, cell - static_cast<std::int32_t>(m.y_ppem));
  tm.tmAveCharWidth = scale_x(os2 != nullptr && os2->xAvgCharWidth > 0 ? os2->xAvgCharWidth : upem / 2);
  tm.tmMaxCharWidth = scale_x(face->max_advance_width);

  const std::int32_t thickness = std::max(1, scale_y(face->underline_thickness));
  f.underline_height = thickness;
  // A position below the baseline is negative, so subtracting it moves down; the minimum keeps the
  // whole line inside the cell.
  f.underline_top = std::min(cell - thickness, tm.tmAscent - scale_y(face->underline_position));
  f.strike_height = thickness;
  const double strike = os2 != nullptr && os2->yStrikeoutPosition > 0 ? os2->yStrikeoutPosition
                                                                      : upem * 0.25;
  f.strike_top = tm.tmAscent - scale_y(strike);
  f.face = face;
}

// Held by pointer so that references to an instance survive growth of the vector and removal of
// others.
std::vector<std::unique_ptr<FontInstance>>& Instances() {
  static std::vector<std::unique_ptr<FontInstance>> instances;
  return instances;
}

bool SameSettings(const FontSettings& a, const FontSettings& b) {
  return a.height == b.height && a.width == b.width && a.weight == b.weight &&
         a.italic == b.italic && a.underline == b.underline && a.strike_out == b.strike_out &&
         a.face == b.face;
}

}  // namespace

FontInstance::~FontInstance() {
  if (face != nullptr) {
    rt::FpTrapsMasked masked;
    FT_Done_Face(static_cast<FT_Face>(face));
  }
}

const Glyph& FontInstance::GlyphOf(char32_t code) {
  Glyph& g = code < glyphs.size() ? glyphs[code] : more_glyphs[code];
  if (g.ready) return g;
  // Marked ready before loading, so a failure is cached as an empty glyph and not tried again.
  g = Glyph{true, 0, 0, 0, 0, 0, 0};
  auto* ft = static_cast<FT_Face>(face);
  if (ft == nullptr) return g;
  rt::FpTrapsMasked masked;
  const FT_UInt index = FT_Get_Char_Index(ft, code);  // 0, the missing glyph, if it has none
  if (FT_Load_Glyph(ft, index, FT_LOAD_RENDER | FT_LOAD_MONOCHROME | FT_LOAD_TARGET_MONO) != 0)
    return g;
  const FT_GlyphSlot slot = ft->glyph;
  const FT_Bitmap& bm = slot->bitmap;
  g.advance = Round26_6(slot->advance.x);
  g.left = slot->bitmap_left;
  g.top = slot->bitmap_top;
  g.width = static_cast<std::int32_t>(bm.width);
  g.rows = static_cast<std::int32_t>(bm.rows);
  g.offset = static_cast<std::uint32_t>(masks.size());
  // Growing may move the buffer, which is why glyphs store an offset and the write pointer is
  // taken afterwards.
  masks.resize(masks.size() + static_cast<std::size_t>(g.width) * g.rows);
  std::uint8_t* out = masks.data() + g.offset;
  for (std::int32_t y = 0; y < g.rows; ++y) {
    const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
    for (std::int32_t x = 0; x < g.width; ++x) {
      std::uint8_t on = 0;
      if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
        // The leftmost pixel is the high bit: x = 10 reads bit 5 of byte 1.
        on = (row[x >> 3] >> (7 - (x & 7))) & 1u;
      } else if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
        on = row[x] >= 128 ? 1 : 0;
      }
      *out++ = on;
    }
  }
  return g;
}

namespace {

FontInstance& FindFont(const FontSettings& requested) {
  // Settings that mean the same font share one instance.
  FontSettings settings = requested;
  // Clamping comes before the sign change below, so negating the width cannot overflow.
  settings.height = std::clamp(settings.height, -kMaxFontPixels, kMaxFontPixels);
  settings.width = std::clamp(settings.width, -kMaxFontPixels, kMaxFontPixels);
  if (settings.height == 0) settings.height = kDefaultCellHeight;
  if (settings.weight <= 0) settings.weight = FW_NORMAL;
  settings.width = settings.width < 0 ? -settings.width : settings.width;
  auto& instances = Instances();
  for (auto& f : instances)
    if (SameSettings(f->settings, settings)) return *f;
  auto f = std::make_unique<FontInstance>();
  f->face_name = std::string(settings.face);
  f->settings = settings;
  // The view must point at the instance's own copy of the name, because the caller's text may not
  // live as long.
  f->settings.face = f->face_name;
  SetUp(*f);
  instances.push_back(std::move(f));
  return *instances.back();
}

// Frees the instance that has been idle longest once more than kIdleFonts are idle.
void TrimIdle() {
  auto& instances = Instances();
  std::size_t idle = 0;
  auto oldest = instances.end();
  for (auto it = instances.begin(); it != instances.end(); ++it) {
    if ((*it)->users != 0) continue;
    ++idle;
    if (oldest == instances.end() || (*it)->left_at < (*oldest)->left_at) oldest = it;
  }
  // One removal is enough, as this runs each time an instance becomes idle.
  if (idle > kIdleFonts) instances.erase(oldest);
}

}  // namespace

FontInstance& AcquireFont(const FontSettings& settings) {
  FontInstance& font = FindFont(settings);
  ++font.users;
  return font;
}

void ReleaseFont(const FontInstance& font) {
  static std::uint64_t clock = 0;
  for (auto& f : Instances()) {
    if (f.get() != &font || f->users == 0) continue;
    if (--f->users == 0) {
      // A counter, not a time: a larger value means released later.
      f->left_at = ++clock;
      TrimIdle();
    }
    // The loop must end here, since trimming may have erased an element of the vector being
    // walked.
    return;
  }
}

FontInstance& DefaultFont() {
  // This hold is taken once and kept, so paired releases of handles sharing the instance never
  // make it idle.
  static FontInstance& font = AcquireFont(FontSettings{0, 0, 0, false, false, false, {}});
  return font;
}

std::size_t FontInstanceCount() { return Instances().size(); }

}  // namespace win32::detail
