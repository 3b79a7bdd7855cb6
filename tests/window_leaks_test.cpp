// A run of the window leaks nothing of ours: with leak checks on and only the
// third-party suppressions of tests/lsan.supp, it exits 0. (In a build without
// sanitizers the same run simply has to succeed.)
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

std::string RunShell(const std::string& command, int* code) {
  std::string out;
  FILE* p = ::popen((command + " 2>&1").c_str(), "r");
  if (!p) return out;
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) out += buf;
  const int status = ::pclose(p);
  *code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

TEST(WindowLeaks, AScreenshotRunExitsCleanWithLeakChecksOn) {
#if !KICKABOUT_HAVE_DESKTOP
  GTEST_SKIP() << "a headless-only build (configured with KICKABOUT_DESKTOP=OFF) opens no window";
#endif
  const std::filesystem::path png =
      std::filesystem::path(testing::TempDir()) / ("kickabout_leaks_" + std::to_string(::getpid()) + ".png");
  std::string env = "SDL_AUDIODRIVER=dummy LSAN_OPTIONS=suppressions=" KICKABOUT_LSAN_SUPPRESSIONS
                    " ASAN_OPTIONS=detect_leaks=1 ";
  std::string preload;
#ifdef KICKABOUT_ASAN_RUNTIME
  // Mesa's GL driver is unloaded before exit, and what its globals still hold
  // would then be reported from a module no suppression can name: keep it
  // loaded. The sanitizer runtime must come first.
  const std::string lib = KICKABOUT_LIB_DIR;
  for (const std::string& l : {lib + "/dri/swrast_dri.so", lib + "/libGLX_mesa.so.0", lib + "/libglapi.so.0"})
    ASSERT_TRUE(std::filesystem::exists(l)) << "Mesa's software driver is missing: " << l;
  preload = "env LD_PRELOAD=" KICKABOUT_ASAN_RUNTIME ":" + lib + "/dri/swrast_dri.so:" + lib +
            "/libGLX_mesa.so.0:" + lib + "/libglapi.so.0 ";
#endif
  int code = -1;
  const std::string out = RunShell(env + "xvfb-run -a -s '-screen 0 1280x720x24' " + preload + "'" KICKABOUT_BINARY
                                    "' --screenshot '" + png.string() + "' --frames 10",
                              &code);
  EXPECT_EQ(code, 0) << out;
  EXPECT_EQ(out.find("LeakSanitizer"), std::string::npos) << out;
  EXPECT_TRUE(std::filesystem::exists(png)) << out;
  std::filesystem::remove(png);
}

}  // namespace
