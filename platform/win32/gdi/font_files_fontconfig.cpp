#include "platform/win32/gdi/font_files.hpp"

#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <cstdio>

#include "platform/win32/gdi/dejavu_files.hpp"
#include "runtime/fp_traps.hpp"

#if defined(__SANITIZE_ADDRESS__)
#define GRAVITY_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define GRAVITY_LSAN 1
#endif
#endif
#ifdef GRAVITY_LSAN
#include <sanitizer/lsan_interface.h>
#endif

namespace win32::detail {
namespace {

// fontconfig's configuration, read once per process, made the current one; false when it
// cannot be read. Read without complaint: a missing or broken FONTCONFIG_FILE leaves
// fontconfig without fonts, and the text falls back on DejaVu Sans, so nothing of
// fontconfig's need be said on stderr. (FcInit would say it, and has no way to be quiet.)
// fontconfig's start-up loses two small blocks that nothing points to any more.
// LeakSanitizer is told to overlook what this one call allocates, and only it: a leak of
// ours in the font code still shows. (A suppression by function name would not do: the fast
// unwinder loses the frames inside fontconfig.)
bool StartFontconfig() {
#ifdef GRAVITY_LSAN
  __lsan::ScopedDisabler fontconfig_start_up_leaks;
#endif
  FcConfig* config = FcConfigCreate();
  if (config == nullptr) return false;
  if (FcConfigParseAndLoad(config, nullptr, FcFalse) != FcTrue ||
      FcConfigBuildFonts(config) != FcTrue || FcConfigSetCurrent(config) != FcTrue) {
    FcConfigDestroy(config);
    return false;
  }
  FcConfigDestroy(config);  // fontconfig holds its own reference to the current one
  return true;
}

// The file fontconfig gives for these settings; false when it has none.
bool FontconfigFile(const FontSettings& s, std::string& file, int& index) {
  static const bool initialised = StartFontconfig();
  if (!initialised) return false;
  FcPattern* pattern = FcPatternCreate();
  if (pattern == nullptr) return false;
  const std::string family = s.face.empty() ? std::string("sans-serif") : std::string(s.face);
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(s.weight > 0 ? s.weight : 400));
  FcPatternAddInteger(pattern, FC_SLANT, s.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr) return false;
  FcChar8* path = nullptr;
  bool ok = FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path != nullptr;
  if (ok) {
    file = reinterpret_cast<const char*>(path);
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
  }
  FcPatternDestroy(match);
  return ok;
}

// Said once, when not even the fallback can be had: text is then left out.
void SayNoFont(const std::string& fallback) {
  static const bool said = [&] {
    std::fprintf(stderr, "Warning: no font was found (fontconfig has none, nor is there %s): "
                         "text is not drawn\n", fallback.c_str());
    std::fflush(stderr);
    return true;
  }();
  (void)said;
}

}  // namespace

// fontconfig's choice, or DejaVu Sans from where the build found it when fontconfig has no
// font to give (an empty or missing configuration).
bool MatchFontFile(const FontSettings& s, std::string& file, int& index) {
  rt::FpTrapsMasked masked;
  if (FontconfigFile(s, file, index)) return true;
  file = std::string(GRAVITY_DEJAVU_DIR "/") + DejaVuSansFile(s.weight, s.italic);
  index = 0;
  if (access(file.c_str(), R_OK) == 0) return true;
  SayNoFont(file);
  return false;
}

}  // namespace win32::detail
