// The desktop's browser service: file addresses for installed pages, the
// shipped privacy page found beside the binary, and no false "opened".
#include <gtest/gtest.h>

#if KICKABOUT_HAVE_DESKTOP
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "desktop/sdl_browser.hpp"

namespace kb::desktop {
namespace {

TEST(DesktopBrowser, FileUrlsEncodeWhatWouldCutAnAddressShort) {
  const struct {
    const char* path;
    const char* url;
  } rows[] = {
      {"/usr/share/kickabout/privacy.html", "file:///usr/share/kickabout/privacy.html"},
      {"/home/a b/#games/privacy.html", "file:///home/a%20b/%23games/privacy.html"},
      {"/opt/k\xC3\xA9/p.html", "file:///opt/k%C3%A9/p.html"},
  };
  for (const auto& row : rows) EXPECT_EQ(FileUrl(row.path), row.url) << row.path;
}

// The build copies the page beside the binaries, as an install puts it in
// share/kickabout; the page says what the game stores and where.
TEST(DesktopBrowser, ThePrivacyPageShipsBesideTheBinaryAndNamesThePreferencesFile) {
  const std::string url = InstalledPageUrl("privacy.html");
  ASSERT_EQ(url.rfind("file:///", 0), 0u) << url;
  std::ifstream page(std::string(KICKABOUT_SOURCE_DIR) + "/src/desktop/privacy.html");
  ASSERT_TRUE(page);
  std::stringstream text;
  text << page.rdbuf();
  EXPECT_NE(text.str().find("prefs.sqlite3"), std::string::npos);
  EXPECT_EQ(InstalledPageUrl("no-such-page.html"), "");
}

TEST(DesktopBrowser, ReportsNotOpenedWithoutAnOpenerOrAnAddress) {
  SdlBrowser browser;
  EXPECT_FALSE(browser.OpenUrl(""));
  const char* saved = std::getenv("PATH");
  const std::string path = saved ? saved : "";
  setenv("PATH", "/nonexistent", 1);
  EXPECT_FALSE(browser.OpenUrl("https://example.org/"));
  setenv("PATH", path.c_str(), 1);
}

}  // namespace
}  // namespace kb::desktop
#endif
