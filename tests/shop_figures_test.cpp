// The footballer shop's figures: each card and the chosen one's preview
// carry the match's figure in that footballer's kit, skin, hair and boots,
// in a box of their own on the card at every window size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/characters.hpp"
#include "content/scenes.hpp"
#include "platform/driver.hpp"
#include "platform/game_object.hpp"
#include "platform/render.hpp"
#include "platform/runtime.hpp"
#include "platform/ui.hpp"
#include "sim/screen_shots.hpp"

namespace kb {
namespace {

bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool Inside(const Rect& inner, const Rect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

// The index in the name of the card or preview a figure stands on ("Card3").
int IndexFrom(const std::string& name, const std::string& stem) {
  if (name.rfind(stem, 0) != 0 || name.size() == stem.size()) return -1;
  return std::stoi(name.substr(stem.size()));
}

TEST(ShopFigures, EveryCardAndThePreviewWearTheirFootballersLookInABoxOfTheirOwn) {
  for (const Vec2 size : {Vec2(800, 600), Vec2(1280, 720), Vec2(1920, 1080), Vec2(1080, 1920)}) {
    SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
    HeadlessDriver d;
    Runtime& rt = d.runtime();
    rt.SetScreenSize(size);
    content::InstallGame(rt);
    ASSERT_TRUE(sim::SetUpShot(rt, "shop", 1));  // footballer 3 bought and chosen
    const auto& characters = content::Characters();
    std::vector<int> cards, previews;
    for (UiFigure* figure : rt.FindObjectsOfType<UiFigure>()) {
      GameObject& box = figure->transform().parent()->gameObject();
      const int card = IndexFrom(box.name, "Card"), preview = IndexFrom(box.name, "Preview");
      const int i = card >= 0 ? card : preview;
      ASSERT_GE(i, 0) << "a figure on " << box.name;
      SCOPED_TRACE(box.name);
      (card >= 0 ? cards : previews).push_back(i);
      const content::Character& c = characters[static_cast<std::size_t>(i)];
      ASSERT_NE(figure->kit, nullptr);
      const auto kit = content::CharacterKit(rt.assets(), i);  // a new material on the shared kit texture
      EXPECT_EQ(figure->kit->mainTexture, kit->mainTexture);
      EXPECT_NE(figure->kit->mainTexture, nullptr);
      EXPECT_EQ(figure->kit->color, kit->color);
      EXPECT_EQ(figure->skin, c.skin);
      EXPECT_EQ(figure->hair, c.hair);
      EXPECT_EQ(figure->boots, c.boots);
      // On its card, clear of the card's name, buttons and swatches.
      const Rect r = figure->GetComponent<UiRect>()->ScreenRect(size);
      EXPECT_TRUE(Inside(r, box.GetComponent<UiRect>()->ScreenRect(size)));
      EXPECT_GT(r.height, 40.0f * std::min(size.x, size.y) / 720.0f) << "too small to make out";
      for (Transform* child : box.transform().children()) {
        GameObject& other = child->gameObject();
        if (&other == &figure->gameObject() || !other.activeSelf()) continue;
        if (!other.GetComponent<Text>() && !other.GetComponent<Button>() && other.name.rfind("Swatch", 0) != 0)
          continue;
        EXPECT_FALSE(Overlap(r, other.GetComponent<UiRect>()->ScreenRect(size))) << "over " << other.name;
      }
    }
    EXPECT_EQ(cards, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(previews, std::vector<int>{3}) << "the chosen one's preview alone";
  }
}

}  // namespace
}  // namespace kb
