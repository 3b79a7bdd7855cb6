/*
 * Finds a page installed with the game and opens addresses through SDL. InstalledPageUrl looks
 * near the binary and passes the file's resolved path through FileUrl, which gives an address
 * OpenUrl can take. A page that isn't found comes back as an empty string, which OpenUrl refuses,
 * so a failed lookup ends as a plain false.
 */
#include "desktop/sdl_browser.hpp"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace kb::desktop {
namespace {

namespace fs = std::filesystem;

#if defined(__linux__) || defined(__FreeBSD__)
bool OnSearchPath(std::string_view program) {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::string_view rest(path);
  while (!rest.empty()) {
    const std::size_t colon = rest.find(':');
    const std::string_view dir = rest.substr(0, colon);
    // The error_code overload makes a folder that cannot be read count as a miss instead of
    // throwing.
    std::error_code ec;
    if (!dir.empty() && fs::is_regular_file(fs::path(dir) / program, ec)) return true;
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return false;
}
#endif

bool OpenerAvailable() {
#if defined(__linux__) || defined(__FreeBSD__)
  return OnSearchPath("xdg-open");
#else
  return true;
#endif
}

fs::path BinaryFolder() {
  char* base = SDL_GetBasePath();
  // The empty path tells InstalledPageUrl that there is no folder to search.
  if (!base) return {};
  fs::path folder(base);
  SDL_free(base);
  return folder;
}

}  // namespace

bool SdlBrowser::OpenUrl(const std::string& url) {
  if (url.empty() || !OpenerAvailable()) return false;
  if (SDL_OpenURL(url.c_str()) != 0) {
    std::fprintf(stderr, "kickabout: cannot open %s: %s\n", url.c_str(), SDL_GetError());
    return false;
  }
  return true;
}

std::string FileUrl(const std::string& absolutePath) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string url = "file://";
  // Unsigned, because a byte above 0x7F could be negative as a plain char and index outside kHex.
  // A space (0x20) becomes "%20".
  for (unsigned char c : absolutePath) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                       c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      url += static_cast<char>(c);
    } else {
      url += '%';
      url += kHex[c >> 4];
      url += kHex[c & 0xF];
    }
  }
  return url;
}

std::string InstalledPageUrl(const std::string& fileName) {
#ifdef __EMSCRIPTEN__
  return fileName;  // served beside the game's page; SDL opens it in a new tab
#endif
  const fs::path bin = BinaryFolder();
  if (bin.empty()) return {};
#ifndef KICKABOUT_DATA_FROM_BIN
#define KICKABOUT_DATA_FROM_BIN "../share/kickabout"
#endif
  for (const fs::path& candidate : {bin / fileName, bin / KICKABOUT_DATA_FROM_BIN / fileName}) {
    std::error_code ec;
    if (!fs::is_regular_file(candidate, ec)) continue;
    // Resolves the ".." of the share folder: /usr/bin/../share/kickabout becomes
    // /usr/share/kickabout.
    const fs::path absolute = fs::weakly_canonical(candidate, ec);
    if (!ec) return FileUrl(absolute.string());
  }
  return {};
}

}  // namespace kb::desktop
