#pragma once
// The browser service on the desktop: SDL's URL opener, and where the pages
// that ship with the game are installed.
#include <string>

#include "platform/services.hpp"

namespace kb::desktop {

class SdlBrowser final : public Browser {
 public:
  // False when no opener is there to take the address. On Linux SDL hands the
  // address to xdg-open and reports success even when that program is
  // missing, so its presence is checked first.
  bool OpenUrl(const std::string& url) override;
};

// A "file://" address for a page installed with the game: next to the binary
// (a build tree) or in the install's share folder (<prefix>/share/kickabout).
// "" when it is in neither place.
std::string InstalledPageUrl(const std::string& fileName);

// The address form of an absolute path (characters outside a plain path
// percent-encoded, so a space or '#' in a folder name cannot cut it short).
std::string FileUrl(const std::string& absolutePath);

}  // namespace kb::desktop
