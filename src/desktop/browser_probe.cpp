// What the page's smoke test reads of a running browser build: the scene, the
// match's phase and score, where the ball and the user's controlled player
// are, the kick-off prompt, the shown buttons and text fields, and the name the
// game has stored. Only a browser build has it; the page calls
// Module._kickabout_state().
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdio>
#include <string>

#include "desktop/browser_probe.hpp"
#include "desktop/phone_keyboard.hpp"
#include "game_base/pref_keys.hpp"
#include "match/InGameState_Script.hpp"
#include "match/Sphere.hpp"
#include "platform/find_by_name.hpp"
#include "platform/preferences.hpp"
#include "platform/runtime.hpp"
#include "platform/scene.hpp"
#include "platform/ui.hpp"
#include "presentation/KickOffPrompt.hpp"

namespace kb::desktop {
namespace {
Runtime* g_runtime = nullptr;
std::string g_state;

void AppendVec(std::string& out, const char* name, const Vec3& v) {
  char buf[96];
  std::snprintf(buf, sizeof buf, ",\"%s\":[%.3f,%.3f,%.3f]", name, v.x, v.y, v.z);
  out += buf;
}

// A JSON string: quotes, backslashes and control characters escaped.
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

std::string RectJson(Component& c, Vec2 screen) {
  const auto* r = c.GetComponent<UiRect>();
  if (!r) return "null";
  const Rect box = r->ScreenRect(screen);
  char buf[128];
  std::snprintf(buf, sizeof buf, "[%.1f,%.1f,%.1f,%.1f]", box.x, box.y, box.width, box.height);
  return buf;
}
}  // namespace

void SetProbedRuntime(Runtime* rt) { g_runtime = rt; }

}  // namespace kb::desktop

extern "C" EMSCRIPTEN_KEEPALIVE const char* kickabout_state() {
  using namespace kb;
  std::string& s = desktop::g_state;
  s = "{";
  Runtime* rt = desktop::g_runtime;
  const Scene* scene = rt ? rt->activeScene() : nullptr;
  s += "\"scene\":\"" + (scene ? scene->name() : std::string()) + "\"";
  GameObject* cam = rt ? rt->MainCamera() : nullptr;
  if (auto* match = cam ? cam->GetComponent<InGameState_Script>() : nullptr) {
    char buf[96];
    std::snprintf(buf, sizeof buf, ",\"state\":%d,\"score\":[%d,%d]", static_cast<int>(match->state), match->score_local,
                  match->score_visiting);
    s += buf;
    if (match->sphere) {
      desktop::AppendVec(s, "ball", match->sphere->transform().position());
      if (GameObject* p = match->sphere->inputPlayer) desktop::AppendVec(s, "controlled", p->transform().position());
    }
  }
  // The match's Pass button, in drawable pixels (the page divides by its
  // device-pixel ratio to tap it).
  if (GameObject* pass = rt ? FindObjectByName(*rt, "PassButton") : nullptr) {
    if (const auto* r = pass->GetComponent<UiRect>()) {
      const Rect box = r->ScreenRect(rt->screenSize());
      char buf[128];
      std::snprintf(buf, sizeof buf, ",\"pass\":[%.1f,%.1f,%.1f,%.1f]", box.x, box.y, box.width, box.height);
      s += buf;
    }
  }
  if (rt) {
    char buf[96];
    std::snprintf(buf, sizeof buf, ",\"screen\":[%.0f,%.0f]", rt->screenSize().x, rt->screenSize().y);
    s += buf;
    if (const auto* prompt = rt->FindObjectOfType<KickOffPrompt>();
        prompt && prompt->prompt && prompt->prompt->activeInHierarchy() && prompt->text)
      s += ",\"prompt\":" + desktop::Quoted(prompt->text->text);
    // The shown buttons and text fields by name, in drawable pixels.
    std::string buttons, fields;
    rt->ForEachComponent([&](Component& c) {
      if (!c.gameObject().activeInHierarchy()) return;
      if (dynamic_cast<Button*>(&c)) {
        buttons += (buttons.empty() ? "" : ",") + desktop::Quoted(c.gameObject().name) + ":" +
                   desktop::RectJson(c, rt->screenSize());
      } else if (auto* f = dynamic_cast<InputField*>(&c)) {
        fields += (fields.empty() ? "" : ",") + desktop::Quoted(c.gameObject().name) + ":{\"rect\":" +
                  desktop::RectJson(c, rt->screenSize()) + ",\"text\":" + desktop::Quoted(f->text) + "}";
      }
    });
    s += ",\"buttons\":{" + buttons + "},\"fields\":{" + fields + "}";
    s += std::string(",\"phoneKeyboard\":") + (desktop::PhoneKeyboardShown() ? "true" : "false");
    s += ",\"storedName\":" + desktop::Quoted(rt->prefs().GetString(prefkeys::kName));
  }
  s += "}";
  return s.c_str();
}
#endif
