#pragma once
// Outside services the game calls: adverts, the browser, the Android bridge and
// the application. Each has a silent default (headless and desktop runs) and a
// recording double for tests that lists every call as one text line.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace kb {

class Advertising {
 public:
  virtual ~Advertising() = default;
  virtual void Initialize() = 0;
  virtual void ShowBannerTopSmart() = 0;  // a smart banner at the top of the screen
  virtual void HideBanner() = 0;
  virtual void ShowInterstitial() = 0;
  // Rewarded video: whether one can be shown now, and showing it. `done` gets
  // 1 when the viewer earned the reward and 0 otherwise. A network without
  // rewarded video (the desktop) keeps these: never ready, never rewards.
  virtual bool RewardedVideoReady() { return false; }
  virtual void ShowRewardedVideo(std::function<void(int)> done) {
    if (done) done(0);
  }
};

class Browser {
 public:
  virtual ~Browser() = default;
  // Hands the address to the system's browser. False when nothing could take
  // it (no browser, no desktop session, a refused address): the caller tells
  // the player instead of leaving a dead button.
  virtual bool OpenUrl(const std::string& url) = 0;
};

// Web addresses the game opens. They are settings of the build or the install,
// never made from player input; the store page is storePagePrefix followed by
// the application identifier.
struct LinkSettings {
  std::string storePagePrefix = "https://play.google.com/store/apps/details?id=";
  std::string startScreenRatePage = "https://play.google.com/store/apps/details?id=org.kickabout.game&showAllReviews=true";
  std::string developerPage = "https://play.google.com/store/apps/developer?id=Kickabout";
  // The policy ships with the game; the backend points this at the installed
  // page. Empty: not installed here (opening it shows the fallback message).
  std::string privacyPolicyPage;
};

// Values crossing the bridge to the phone's Java side.
struct JavaObject {
  std::string className;
  std::uint64_t handle = 0;
};
using JavaValue = std::variant<std::monostate, int, std::string, JavaObject>;

class AndroidBridge {
 public:
  virtual ~AndroidBridge() = default;
  virtual std::optional<JavaObject> NewObject(const std::string& className, const std::vector<JavaValue>& args) = 0;
  virtual JavaValue GetStaticField(const std::string& className, const std::string& field) = 0;
  virtual JavaValue CallMethod(const JavaObject& target, const std::string& method, const std::vector<JavaValue>& args) = 0;
  virtual JavaValue CallStaticMethod(const std::string& className, const std::string& method, const std::vector<JavaValue>& args) = 0;
  virtual std::optional<JavaObject> CurrentActivity() = 0;
};

// The system clipboard (text only).
class Clipboard {
 public:
  virtual ~Clipboard() = default;
  virtual void SetText(const std::string& text) = 0;
  virtual std::string text() const = 0;
};

class Application {
 public:
  virtual ~Application() = default;
  virtual std::string identifier() const = 0;   // e.g. "org.kickabout.game"
  virtual std::string productName() const = 0;  // "Kickabout"
  virtual void Quit() = 0;
  virtual bool quitRequested() const = 0;
  // False where the game cannot close itself (a browser tab is closed by the
  // person): the menus then offer no Exit.
  virtual bool canQuit() const { return true; }
  virtual bool isAndroid() const { return false; }
  virtual const LinkSettings& links() const = 0;
};

// --- silent defaults ---
class SilentAdvertising final : public Advertising {
 public:
  void Initialize() override {}
  void ShowBannerTopSmart() override {}
  void HideBanner() override {}
  void ShowInterstitial() override {}
};
// No browser (headless runs): nothing opens.
class SilentBrowser final : public Browser {
 public:
  bool OpenUrl(const std::string&) override { return false; }
};
// No Java side: every call answers nothing.
class SilentAndroidBridge final : public AndroidBridge {
 public:
  std::optional<JavaObject> NewObject(const std::string&, const std::vector<JavaValue>&) override { return std::nullopt; }
  JavaValue GetStaticField(const std::string&, const std::string&) override { return {}; }
  JavaValue CallMethod(const JavaObject&, const std::string&, const std::vector<JavaValue>&) override { return {}; }
  JavaValue CallStaticMethod(const std::string&, const std::string&, const std::vector<JavaValue>&) override { return {}; }
  std::optional<JavaObject> CurrentActivity() override { return std::nullopt; }
};
class DefaultApplication final : public Application {
 public:
  std::string identifier() const override { return "org.kickabout.game"; }
  std::string productName() const override { return "Kickabout"; }
  void Quit() override { quit_ = true; }
  bool quitRequested() const override { return quit_; }
  bool canQuit() const override { return quitAllowed; }
  const LinkSettings& links() const override { return linkSettings; }
  LinkSettings linkSettings;  // the defaults unless the backend or a test sets them
  bool quitAllowed = true;

 private:
  bool quit_ = false;
};

// Keeps the text in memory: headless runs and tests.
class MemoryClipboard final : public Clipboard {
 public:
  void SetText(const std::string& text) override { text_ = text; }
  std::string text() const override { return text_; }

 private:
  std::string text_;
};

// --- recording doubles ---
class RecordingAdvertising final : public Advertising {
 public:
  void Initialize() override { calls.push_back("Initialize"); }
  void ShowBannerTopSmart() override { calls.push_back("ShowBannerTopSmart"); }
  void HideBanner() override { calls.push_back("HideBanner"); }
  void ShowInterstitial() override { calls.push_back("ShowInterstitial"); }
  bool RewardedVideoReady() override { return rewardedReady; }
  // Records the call and finishes the video at once: rewarded while ready.
  void ShowRewardedVideo(std::function<void(int)> done) override {
    calls.push_back("ShowRewardedVideo");
    if (done) done(rewardedReady ? 1 : 0);
  }
  std::vector<std::string> calls;
  bool rewardedReady = false;  // tests set it to offer rewarded videos
};
// Records every address; answers `opens` (a test sets false to see the fallback).
class RecordingBrowser final : public Browser {
 public:
  bool OpenUrl(const std::string& url) override {
    urls.push_back(url);
    return opens;
  }
  std::vector<std::string> urls;
  bool opens = true;
};
// Records every call; hands out numbered objects and answers calls with
// `reply` (nothing unless a test sets it).
class RecordingAndroidBridge final : public AndroidBridge {
 public:
  std::optional<JavaObject> NewObject(const std::string& className, const std::vector<JavaValue>& args) override;
  JavaValue GetStaticField(const std::string& className, const std::string& field) override;
  JavaValue CallMethod(const JavaObject& target, const std::string& method, const std::vector<JavaValue>& args) override;
  JavaValue CallStaticMethod(const std::string& className, const std::string& method, const std::vector<JavaValue>& args) override;
  std::optional<JavaObject> CurrentActivity() override;
  std::vector<std::string> calls;
  JavaValue reply;

 private:
  std::uint64_t nextHandle_ = 1;
};

// Renders a bridge value as text ("7", "\"text\"", "Class#3", "null") for logs and tests.
std::string Describe(const JavaValue& v);

}  // namespace kb
