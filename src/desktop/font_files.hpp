#pragma once
// Where the UI's fonts are on this system, asked of fontconfig.
#include <string>
#include <vector>

namespace kb::desktop {

enum class FontWeight { Regular, Bold };

// Font files for the UI's sans-serif face, best match first (DejaVu Sans when
// installed). Empty when fontconfig knows no font at all.
std::vector<std::string> SansFontFiles(FontWeight weight);

}  // namespace kb::desktop
