/*
 * Lists candidate font files for the UI's sans-serif face, in order of preference. A browser build
 * returns fixed paths; elsewhere fontconfig sorts the installed fonts against a DejaVu Sans
 * pattern, and those with a file and scalable outlines are kept.
 */
#include "desktop/font_files.hpp"

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

namespace kb::desktop {

#ifdef __EMSCRIPTEN__
// A browser build carries its font in its data package (see CMakeLists.txt).
std::vector<std::string> SansFontFiles(FontWeight weight) {
  // The regular face follows as a fallback for the bold one.
  if (weight == FontWeight::Bold) return {"/fonts/DejaVuSans-Bold.ttf", "/fonts/DejaVuSans.ttf"};
  return {"/fonts/DejaVuSans.ttf"};
}
void ReleaseFontLookup() {}
#else

void ReleaseFontLookup() { FcFini(); }

std::vector<std::string> SansFontFiles(FontWeight weight) {
  std::vector<std::string> files;
  if (!FcInit()) return files;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans"));
  if (!pattern) return files;
  FcPatternAddInteger(pattern, FC_WEIGHT, weight == FontWeight::Bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  // Scalable outlines only: the UI is drawn at every size.
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  // Both substitutions complete the pattern and have to come before the sort, which expects a
  // finished one.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  if (FcFontSet* set = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result)) {
    for (int i = 0; i < set->nfont; ++i) {
      FcChar8* file = nullptr;
      FcBool scalable = FcFalse;
      if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch || !file) continue;
      // A font that doesn't say whether it is scalable is kept.
      if (FcPatternGetBool(set->fonts[i], FC_SCALABLE, 0, &scalable) == FcResultMatch && !scalable) continue;
      files.emplace_back(reinterpret_cast<const char*>(file));
    }
    // The file names belong to the set, so they are copied into `files` before it goes.
    FcFontSetDestroy(set);
  }
  FcPatternDestroy(pattern);
  return files;
}
#endif

}  // namespace kb::desktop
