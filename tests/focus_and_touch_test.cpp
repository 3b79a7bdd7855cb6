// What the backend and the game tell each other without knowing each other's
// objects: the application's focus, heard by components, and whether the
// screen shown wants the on-screen stick, which the match asks for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/match_scene.hpp"
#include "content/scenes.hpp"
#include "platform/driver.hpp"

namespace kb {
namespace {

class FocusListener : public Component {
 public:
  std::vector<std::string>* heard = nullptr;
  std::string label;
  void OnFocusChanged(bool focused) override { heard->push_back(label + (focused ? " in" : " out")); }
};

TEST(FocusNotification, ReachesActiveEnabledComponentsInCreationOrder) {
  HeadlessDriver d;
  Scene& s = d.runtime().CreateScene("S");
  std::vector<std::string> heard;
  auto add = [&](const char* label) -> FocusListener& {
    auto& l = s.CreateObject(label).AddComponent<FocusListener>();
    l.heard = &heard;
    l.label = label;
    return l;
  };
  add("first");
  add("disabled").SetEnabled(false);
  add("hidden").gameObject().SetActive(false);
  add("last");
  d.Step();
  d.runtime().NotifyFocusChanged(false);
  d.runtime().NotifyFocusChanged(true);
  EXPECT_EQ(heard, (std::vector<std::string>{"first out", "last out", "first in", "last in"}));
}

TEST(TouchControls, WantedWhileTheMatchIsShownAndNotElsewhere) {
  HeadlessDriver d;
  Runtime& rt = d.runtime();
  content::InstallGame(rt);
  EXPECT_FALSE(rt.input().touchControlsWanted());
  ASSERT_TRUE(rt.LoadSceneNow(content::kMatchSceneName));
  d.Step();
  EXPECT_TRUE(rt.input().touchControlsWanted());
  rt.input().ReleaseAll();  // focus lost: still the match's screen
  EXPECT_TRUE(rt.input().touchControlsWanted());
  ASSERT_TRUE(rt.LoadSceneNow("MainMenu"));
  d.Step();
  EXPECT_FALSE(rt.input().touchControlsWanted()) << "the menu shows no stick";
}

}  // namespace
}  // namespace kb
