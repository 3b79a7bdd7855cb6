/*
 * Hands an address to the browser and, when that fails, shows the reason in a box that removes
 * itself. OpenLink reuses a box still on screen or has BuildMessage make one in the active scene.
 * Show then sets the text and restarts the countdown that Update runs down.
 */
#include "presentation/LinkMessage.hpp"

#include "platform/game_object.hpp"
#include "platform/runtime.hpp"
#include "platform/ui.hpp"
#include "presentation/ui_kit.hpp"

namespace kb {

namespace {

// Above every panel and the loading overlay.
constexpr int kMessageSortOrder = 1000;

// Passes over a box already marked destroyed: a new message put in it would disappear with the
// object.
LinkMessage* FindMessage(Runtime& rt) {
  for (LinkMessage* m : rt.FindObjectsOfType<LinkMessage>())
    if (!m->gameObject().destroyed()) return m;
  return nullptr;
}

LinkMessage& BuildMessage(Scene& scene) {
  // At the top, over the screen's title: the buttons stay readable.
  GameObject& box = ui::MakeUi(scene, LinkMessage::kObjectName, nullptr, {0.5f, 0.0f}, {0.5f, 0.0f},
                               {-340.0f, 12.0f}, {340.0f, 136.0f});
  box.GetComponent<UiRect>()->sortOrder = kMessageSortOrder;
  box.AddComponent<Image>().color = {0.45f, 0.08f, 0.06f, 0.95f};
  Text& text = ui::MakeText(scene, "LinkMessageText", &box.transform(), {0.0f, 0.0f}, {1.0f, 1.0f},
                            {16.0f, 8.0f}, {-16.0f, -8.0f}, "", 21.0f);
  auto& message = box.AddComponent<LinkMessage>();
  message.text = &text;
  return message;
}

// Long addresses go on several lines, broken after a '/', '?' or '&' where
// one is near, so the box fits the narrowest screen.
std::string WrapAddress(const std::string& url) {
  constexpr std::size_t kLine = 44;
  std::string out;
  std::size_t start = 0;
  while (url.size() - start > kLine) {
    std::size_t cut = start + kLine;
    // Searches back from the 44th character to the 23rd and cuts just after the separator, so a
    // broken line holds 23 to 44 characters. With no separator the cut stays at 44: 100 plain
    // characters become lines of 44, 44 and 12.
    for (std::size_t i = start + kLine; i > start + kLine / 2; --i)
      if (url[i - 1] == '/' || url[i - 1] == '?' || url[i - 1] == '&') {
        cut = i;
        break;
      }
    out += url.substr(start, cut - start) + "\n";
    start = cut;
  }
  return out + url.substr(start);
}

}  // namespace

std::string LinkFailureMessage(const std::string& url) {
  if (url.empty()) return "This page is not available here.";
  return "Could not open a browser. The page is at:\n" + WrapAddress(url);
}

bool OpenLink(Runtime& rt, const std::string& url) {
  // An empty address never reaches the browser; it goes straight to the log and the message.
  if (!url.empty() && rt.browser().OpenUrl(url)) return true;
  rt.log().Write("link not opened: " + (url.empty() ? std::string("(no address)") : url));
  LinkMessage* message = FindMessage(rt);
  if (!message) {
    Scene* scene = rt.activeScene();
    // With no active scene there is nowhere to build the box, so the log line is the only trace.
    if (!scene) return false;
    message = &BuildMessage(*scene);
  }
  message->Show(LinkFailureMessage(url));
  return false;
}

void LinkMessage::Show(const std::string& message) {
  if (text) text->text = message;
  remaining = kShownSeconds;
  gameObject().SetActive(true);
}

void LinkMessage::Update() {
  remaining -= runtime().time().unscaledDeltaTime;
  if (remaining <= 0.0f) runtime().Destroy(gameObject());
}

}  // namespace kb
