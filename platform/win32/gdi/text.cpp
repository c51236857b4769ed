// CreateFontA, GetTextMetricsA, GetTextExtentPointA, SetTextColor, SetBkColor, SetBkMode,
// TextOutA, and the UTF-16 GetTextExtentPoint32W and TextOutW, over the cached fonts of
// font.hpp. Both kinds of text are drawn as the code points they stand for.
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "platform/win32/gdi/code_page.hpp"
#include "platform/win32/gdi/font.hpp"
#include "platform/win32/gdi/gdi.hpp"
#include "platform/win32/gdi/gdi_internal.hpp"
#include "platform/win32/gdi/unicode.hpp"

namespace win32 {
namespace {

using detail::FontInstance;
using detail::Kind;
using detail::Object;
using detail::Table;
using detail::Target;

// The font a context draws with; a stale font handle falls back to the default font.
FontInstance& FontOf(const detail::DcData& dc) {
  // A handle that finds nothing and a font object without an instance both end at the default
  // font, so callers can use the reference without a check.
  const Object* o = Table().Find(dc.font, Kind::kFont);
  if (o != nullptr && o->font.instance != nullptr)
    return *const_cast<FontInstance*>(o->font.instance);
  return detail::DefaultFont();
}

// One code point per byte, so the result has exactly `length` elements. A negative length would
// become a huge size here; MeasureText and DrawText reject it before they decode.
std::u32string CodePointsOfAnsi(const char* text, std::int32_t length) {
  std::u32string codes(static_cast<std::size_t>(length), U'\0');
  // The cast to an unsigned byte keeps values from 0x80 up from turning negative where char is
  // signed.
  for (std::int32_t i = 0; i < length; ++i)
    codes[static_cast<std::size_t>(i)] =
        detail::UnicodeFromAnsi(static_cast<std::uint8_t>(text[i]));
  return codes;
}

// Sums the same advances that move the pen in DrawCodePoints, so the measured width is where the
// pen ends. The sum is 64 bits wide because a long text could exceed 32.
std::int64_t Extent(FontInstance& font, std::u32string_view text) {
  std::int64_t cx = 0;
  for (const char32_t code : text) cx += font.GlyphOf(code).advance;
  return cx;
}

// Fills the half-open box [x0, x1) x [y0, y1). Coordinates stay 64-bit until they are clipped, so
// a box far off the surface cannot wrap back onto it: on a surface 10 wide, -5 to 12 becomes 0 to
// 10. Only the clipped box is reported as changed.
void FillRows(Target& t, std::int64_t x0, std::int64_t x1, std::int64_t y0, std::int64_t y1,
              std::uint32_t pixel) {
  const PixelSurface& s = t.surface();
  x0 = std::max<std::int64_t>(x0, 0);
  x1 = std::min<std::int64_t>(x1, s.width);
  y0 = std::max<std::int64_t>(y0, 0);
  y1 = std::min<std::int64_t>(y1, s.height);
  if (x0 >= x1 || y0 >= y1) return;
  for (std::int64_t y = y0; y < y1; ++y)
    detail::FillSpan(s, static_cast<std::int32_t>(y), static_cast<std::int32_t>(x0),
                     static_cast<std::int32_t>(x1), pixel);
  t.Changed(static_cast<std::int32_t>(x0), static_cast<std::int32_t>(y0),
            static_cast<std::int32_t>(x1), static_cast<std::int32_t>(y1));
}

}  // namespace

// A null face name is passed on as an empty view. The unnamed parameters have no effect on the
// font.
HFONT CreateFontA(std::int32_t height, std::int32_t width, std::int32_t /*escapement*/,
                  std::int32_t /*orientation*/, std::int32_t weight, DWORD italic,
                  DWORD underline, DWORD strike_out, DWORD /*char_set*/,
                  DWORD /*out_precision*/, DWORD /*clip_precision*/, DWORD /*quality*/,
                  DWORD /*pitch_and_family*/, const char* face_name) {
  const detail::FontSettings settings{
      height,          width,          weight, italic != 0, underline != 0, strike_out != 0,
      face_name != nullptr ? std::string_view(face_name) : std::string_view()};
  Object* o = nullptr;
  const HFONT h = Table().Create(Kind::kFont, &o);
  // The font is acquired only once the table has given a handle; `o` is not touched when the
  // handle is 0. The object keeps a pointer to the instance, not a copy of it.
  if (h != 0) o->font = detail::FontData{&detail::AcquireFont(settings)};
  return h;
}

// With a bad context the output is zeroed before the call fails, so the caller does not read stale
// metrics.
BOOL GetTextMetricsA(HDC hdc, TEXTMETRICA* metrics) {
  if (metrics == nullptr) return FALSE;
  const Object* dc = Table().Find(hdc, Kind::kDC);
  if (dc == nullptr) {
    *metrics = TEXTMETRICA{};
    return FALSE;
  }
  *metrics = FontOf(dc->dc).metrics;
  return TRUE;
}

namespace {

// Shared by the ANSI and UTF-16 entry points, which differ only in `decode`. Null text is accepted
// when the length is 0; other bad arguments zero the size and fail.
template <typename Char, typename Decode>
BOOL MeasureText(HDC hdc, const Char* text, std::int32_t length, SIZE* size, Decode decode) {
  if (size == nullptr) return FALSE;
  const Object* dc = Table().Find(hdc, Kind::kDC);
  if (dc == nullptr || length < 0 || (text == nullptr && length > 0)) {
    *size = SIZE{0, 0};
    return FALSE;
  }
  FontInstance& font = FontOf(dc->dc);
  // Empty text skips `decode`, so a null pointer is not read; the height below is still that of
  // the font.
  const std::int64_t cx = length == 0 ? 0 : Extent(font, decode(text, length));
  // A width too large for the result stays at the maximum instead of wrapping to a negative one.
  size->cx = static_cast<LONG>(std::min<std::int64_t>(cx, 0x7FFFFFFF));
  size->cy = font.metrics.tmHeight;
  return TRUE;
}

// `length` counts UTF-16 units, and a surrogate pair becomes one code point, so the result can be
// shorter than `length`.
std::u32string CodePointsOfWide(const char16_t* text, std::int32_t length) {
  return detail::CodePointsOfUtf16(std::u16string_view(text, static_cast<std::size_t>(length)));
}

}  // namespace

BOOL GetTextExtentPointA(HDC hdc, const char* text, std::int32_t length, SIZE* size) {
  return MeasureText(hdc, text, length, size, CodePointsOfAnsi);
}

BOOL GetTextExtentPoint32W(HDC hdc, const char16_t* text, std::int32_t length, SIZE* size) {
  return MeasureText(hdc, text, length, size, CodePointsOfWide);
}

// The colour is stored as given, top byte included, and returned that way by the next call;
// DrawCodePoints masks it to 24 bits when it draws.
COLORREF SetTextColor(HDC hdc, COLORREF color) {
  Object* dc = Table().Find(hdc, Kind::kDC);
  if (dc == nullptr) return CLR_INVALID;
  const COLORREF previous = dc->dc.text_color;
  dc->dc.text_color = color;
  return previous;
}

COLORREF SetBkColor(HDC hdc, COLORREF color) {
  Object* dc = Table().Find(hdc, Kind::kDC);
  if (dc == nullptr) return CLR_INVALID;
  const COLORREF previous = dc->dc.bk_color;
  dc->dc.bk_color = color;
  return previous;
}

// 0 reports failure, and an unknown mode leaves the stored one alone.
std::int32_t SetBkMode(HDC hdc, std::int32_t mode) {
  Object* dc = Table().Find(hdc, Kind::kDC);
  if (dc == nullptr || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  const std::int32_t previous = dc->dc.bk_mode;
  dc->dc.bk_mode = mode;
  return previous;
}

namespace {

// The text's glyphs with their top-left corner at (x, y), in the context's text colour.
void DrawCodePoints(Target& t, std::int32_t x, std::int32_t y, std::u32string_view text) {
  FontInstance& font = FontOf(t.dc());
  const PixelSurface& s = t.surface();
  const std::int64_t cell = font.metrics.tmHeight;
  const std::int64_t width = Extent(font, text);
  if (s.Empty()) return;
  // The background must come before the glyphs or it would cover them. It spans the advances and
  // the full cell height, not the glyphs' own boxes.
  if (t.dc().bk_mode == OPAQUE)
    FillRows(t, x, x + width, y, y + cell, PixelFromColor(t.dc().bk_color & 0xFFFFFFu));

  const std::uint32_t pixel = PixelFromColor(t.dc().text_color & 0xFFFFFFu);
  // y is the top of the cell, and glyph tops are measured upward from the baseline: with y = 10,
  // ascent 12 and g.top = 9, the glyph's first row is 10 + 12 - 9 = 13.
  const std::int64_t baseline = static_cast<std::int64_t>(y) + font.metrics.tmAscent;
  std::int64_t pen = x;
  // The box starts inverted, so the first visible glyph sets all four sides; if none is visible,
  // left stays at or beyond right and nothing is reported below.
  std::int64_t left = s.width, top = s.height, right = 0, bottom = 0;
  for (const char32_t code : text) {
    const detail::Glyph& g = font.GlyphOf(code);
    const std::int64_t gx = pen + g.left, gy = baseline - g.top;
    // The pen moves before the clipping test, so a glyph off the surface still shifts those after
    // it.
    pen += g.advance;
    const std::int64_t x0 = std::max<std::int64_t>(gx, 0);
    const std::int64_t x1 = std::min<std::int64_t>(gx + g.width, s.width);
    const std::int64_t y0 = std::max<std::int64_t>(gy, 0);
    const std::int64_t y1 = std::min<std::int64_t>(gy + g.rows, s.height);
    if (x0 >= x1 || y0 >= y1) continue;
    for (std::int64_t py = y0; py < y1; ++py) {
      // Masks hold one byte per pixel, g.width bytes per row. Subtracting gy here and gx below
      // skips the rows and columns clipped off the top and left. A nonzero byte writes the full
      // text colour, without blending.
      const std::uint8_t* mask = font.masks.data() + g.offset + (py - gy) * g.width;
      std::uint32_t* row = s.Row(static_cast<std::int32_t>(py));
      for (std::int64_t px = x0; px < x1; ++px)
        if (mask[px - gx]) row[px] = pixel;
    }
    left = std::min(left, x0), top = std::min(top, y0);
    right = std::max(right, x1), bottom = std::max(bottom, y1);
  }
  if (left < right)
    t.Changed(static_cast<std::int32_t>(left), static_cast<std::int32_t>(top),
              static_cast<std::int32_t>(right), static_cast<std::int32_t>(bottom));
  const std::int64_t text_top = y;  // a line below the last row is beyond int's range
  // The pen is now past the last glyph, so both lines run under spaces too. FillRows clips them
  // and reports them separately from the glyph box.
  if (font.settings.underline)
    FillRows(t, x, pen, text_top + font.underline_top,
             text_top + font.underline_top + font.underline_height, pixel);
  if (font.settings.strike_out)
    FillRows(t, x, pen, text_top + font.strike_top,
             text_top + font.strike_top + font.strike_height, pixel);
}

// Empty text succeeds without drawing, but still needs a valid context.
template <typename Char, typename Decode>
BOOL DrawText(HDC hdc, std::int32_t x, std::int32_t y, const Char* text, std::int32_t length,
              Decode decode) {
  if (length < 0 || (text == nullptr && length > 0)) return FALSE;
  Target t(hdc);
  if (!t.valid()) return FALSE;
  if (length > 0) DrawCodePoints(t, x, y, decode(text, length));
  return TRUE;
}

}  // namespace

BOOL TextOutA(HDC hdc, std::int32_t x, std::int32_t y, const char* text, std::int32_t length) {
  return DrawText(hdc, x, y, text, length, CodePointsOfAnsi);
}

BOOL TextOutW(HDC hdc, std::int32_t x, std::int32_t y, const char16_t* text, std::int32_t length) {
  return DrawText(hdc, x, y, text, length, CodePointsOfWide);
}

}  // namespace win32
