#pragma once
// Where the UI's fonts are: asked of fontconfig, or in a browser build the
// files of its data package.
#include <string>
#include <vector>

namespace kb::desktop {

enum class FontWeight { Regular, Bold };

// Font files for the UI's sans-serif face, best match first (DejaVu Sans when
// installed). Empty when fontconfig knows no font at all.
std::vector<std::string> SansFontFiles(FontWeight weight);

// Frees what fontconfig keeps once the files are found (its configuration and
// font caches, a few megabytes of a window's heap); a later SansFontFiles
// starts it again.
void ReleaseFontLookup();

}  // namespace kb::desktop
