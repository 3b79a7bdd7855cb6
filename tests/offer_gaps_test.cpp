// Offers behind a rewarded video are hidden where no video can be shown (the
// desktop); the panels that carry them then close up: the offer's row, if
// others share it, is centred without it, and the panel has no empty band
// wider than it had with the offer shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "content/levels.hpp"
#include "content/scenes.hpp"
#include "platform/driver.hpp"
#include "platform/game_object.hpp"
#include "platform/runtime.hpp"
#include "platform/services.hpp"
#include "platform/ui.hpp"
#include "sim/screen_shots.hpp"

namespace kb {
namespace {

struct Case {
  const char* shot;   // the screen set up (sim::SetUpShot) that builds the panel
  const char* panel;
  const char* offer;
};

const Case kCases[] = {
    {"shop", "MainMenuPanel", "MenuShop"},
    {"shop", "CharacterPanel", "FreeCoins"},
    {"complete", "CompletePanel", content::levelui::kTripleReward},
    {"complete", "GiftBoxPanel", content::levelui::kGiftBoost},
    {"complete", "KeyRewardPanel", content::levelui::kKeysRefill},
};

GameObject* Named(Runtime& rt, const std::string& name) {  // shown or hidden
  GameObject* found = nullptr;
  rt.ForEachComponent([&](Component& c) {
    if (!found && dynamic_cast<UiRect*>(&c) && c.gameObject().name == name) found = &c.gameObject();
  });
  return found;
}

bool Drawn(const GameObject& o) { return o.GetComponent<Image>() || o.GetComponent<Text>() || o.GetComponent<Button>(); }

struct Layout {
  bool offerShown = false;
  float rowOffCentre = 0.0f;  // the offer's row partners' middle from the panel's middle (0: none)
  float widestBand = 0.0f;    // the widest empty band across the panel, reference pixels
};

Layout Measure(const Case& c, Vec2 size, bool videos) {
  Layout out;
  HeadlessDriver d;
  Runtime& rt = d.runtime();
  RecordingAdvertising ads;
  ads.rewardedReady = videos;
  rt.SetAdvertising(&ads);
  rt.SetScreenSize(size);
  content::InstallGame(rt);
  EXPECT_TRUE(sim::SetUpShot(rt, c.shot, 1));
  GameObject* panel = Named(rt, c.panel);
  GameObject* offer = Named(rt, c.offer);
  EXPECT_TRUE(panel && offer);
  if (!panel || !offer) return out;
  out.offerShown = offer->activeSelf();
  const float scale = UiScale(size);
  const Rect p = panel->GetComponent<UiRect>()->ScreenRect(size);
  const Rect o = offer->GetComponent<UiRect>()->ScreenRect(size);
  float left = 1e9f, right = -1e9f;
  std::vector<std::pair<float, float>> spans;
  for (Transform* t : panel->transform().children()) {
    GameObject& child = t->gameObject();
    if (&child == offer || !Drawn(child)) continue;
    const Rect r = child.GetComponent<UiRect>()->ScreenRect(size);
    if (std::fabs((r.y + r.height / 2) - (o.y + o.height / 2)) < 4.0f * scale) {
      left = std::min(left, r.x);
      right = std::max(right, r.x + r.width);
    }
    if (child.activeSelf()) spans.push_back({r.y, r.y + r.height});
  }
  if (left < right) out.rowOffCentre = std::fabs((left + right) / 2 - (p.x + p.width / 2)) / scale;
  if (out.offerShown) spans.push_back({o.y, o.y + o.height});
  // A full-screen panel's edges are the screen's: only bands between its rows count.
  const bool fullScreen = p.height >= size.y - 1.0f;
  std::sort(spans.begin(), spans.end());
  float reach = fullScreen ? (spans.empty() ? p.y : spans.front().first) : p.y;
  for (const auto& [top, bottom] : spans) {
    out.widestBand = std::max(out.widestBand, top - reach);
    reach = std::max(reach, bottom);
  }
  if (!fullScreen) out.widestBand = std::max(out.widestBand, p.y + p.height - reach);
  out.widestBand /= scale;
  return out;
}

TEST(HiddenOffers, PanelsCloseUpWhereNoVideoCanBeShown) {
  for (const Case& c : kCases)
    for (const Vec2 size : {Vec2(1280, 720), Vec2(1080, 1920)}) {
      SCOPED_TRACE(std::string(c.panel) + " at " + std::to_string(size.x) + "x" + std::to_string(size.y));
      const Layout with = Measure(c, size, true);
      const Layout without = Measure(c, size, false);
      EXPECT_FALSE(without.offerShown);
      EXPECT_LT(without.rowOffCentre, 2.0f) << "the offer's row is off centre without it";
      EXPECT_LE(without.widestBand, with.widestBand + 1.0f) << "a gap where the offer was";
    }
}

}  // namespace
}  // namespace kb
