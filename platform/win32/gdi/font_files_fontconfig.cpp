#include "platform/win32/gdi/font_files.hpp"

#include <fontconfig/fontconfig.h>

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

// fontconfig's start-up (reading its configuration files, once per process) loses two small
// blocks that nothing points to any more. LeakSanitizer is told to overlook what this one call
// allocates, and only it: a leak of ours in the font code still shows. (A suppression by
// function name would not do: the fast unwinder loses the frames inside fontconfig.)
bool StartFontconfig() {
#ifdef GRAVITY_LSAN
  __lsan::ScopedDisabler fontconfig_start_up_leaks;
#endif
  return FcInit() == FcTrue;
}

}  // namespace

bool MatchFontFile(const FontSettings& s, std::string& file, int& index) {
  rt::FpTrapsMasked masked;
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

}  // namespace win32::detail
