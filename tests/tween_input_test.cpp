// Tweens on scaled time, and the input state's one-frame flags.
#include <gtest/gtest.h>

#include "platform/driver.hpp"
#include "platform/scripted_input.hpp"
#include "platform/ui.hpp"

namespace kb {
namespace {

TEST(Tweens, ScaleReachesTargetHoldsAtTimeScaleZeroAndDiesWithTarget) {
  // Each step is 0.1 s, so five steps put the one-second tweens halfway: the scale at 1 + (2 - 1)
  // * 0.5 = 1.5 and the alpha at 0.5.
  HeadlessDriver d(1, 0.1f);
  Runtime& rt = d.runtime();
  Scene& s = rt.CreateScene("S");
  GameObject& coin = s.CreateObject("coin");
  Image& img = coin.AddComponent<Image>();
  rt.tweens().Scale(coin.transform(), Vec3(2.0f), 1.0f, Ease::Linear);
  rt.tweens().Fade(img, 0.0f, 1.0f);
  d.Step(5);
  EXPECT_NEAR(coin.transform().localScale().x, 1.5f, 1e-4f);
  EXPECT_NEAR(img.alpha(), 0.5f, 1e-4f);
  // Ten frames would be a full second at normal speed, enough to finish both tweens, so an
  // unchanged 1.5 shows that they run on scaled time.
  rt.SetTimeScale(0.0f);
  d.Step(10);
  EXPECT_NEAR(coin.transform().localScale().x, 1.5f, 1e-4f);
  rt.SetTimeScale(1.0f);
  d.Step(5);
  EXPECT_FLOAT_EQ(coin.transform().localScale().x, 2.0f);
  // Both tweens have run their full second by now, and finished ones must leave the list by
  // themselves.
  EXPECT_EQ(rt.tweens().count(), 0u);

  rt.tweens().LocalJump(coin.transform(), Vec3(0, 0, 5), 2.0f, 1, 1.0f);
  // The target goes before the jump has had a single step, so the count can only reach zero by
  // dropping the tween, not by its second running out.
  rt.Destroy(coin);
  d.Step();
  EXPECT_EQ(rt.tweens().count(), 0u) << "a tween dies with its target";
}

TEST(InputStateFlags, DownAndUpLastOneFrameReleaseAllCentresTheStick) {
  HeadlessDriver d;
  d.runtime().CreateScene("S");
  ScriptedInput script;
  // The vertical -2 must read back as -1, since the axis is clamped. Frame 2 has no entry of its
  // own: Space and the axis stay as set here, but the down flag is gone.
  script.Add({1, 0.5f, -2.0f, true, false});
  script.Add({3, 0.0f, 0.0f, false, true});
  d.runtime().AddInputSource(&script);
  struct Probe : Component {
    std::vector<std::string> seen;
    void Update() override {
      const InputState& in = runtime().input();
      std::string s = std::to_string(runtime().time().frameCount) + ":";
      if (in.GetKeyDown(Key::Space)) s += " spaceDown";
      if (in.GetKey(Key::Space)) s += " space";
      if (in.GetKeyUp(Key::Space)) s += " spaceUp";
      if (in.GetKey(Key::LeftControl)) s += " ctrl";
      if (in.GetAxis("Vertical") == -1.0f) s += " v-1";
      seen.push_back(s);
    }
  };
  Probe& p = d.runtime().activeScene()->CreateObject("probe").AddComponent<Probe>();
  d.Step(3);
  EXPECT_EQ(p.seen, (std::vector<std::string>{"1: spaceDown space v-1", "2: space v-1", "3: spaceUp ctrl"}));
  d.runtime().RemoveInputSource(&script);
  d.runtime().input().SetAxis("Horizontal", 1.0f);
  // No step follows, so the checks below read what ReleaseAll itself leaves and not a new frame's
  // input.
  d.runtime().input().ReleaseAll();
  EXPECT_EQ(d.runtime().input().GetAxis("Horizontal"), 0.0f);
  EXPECT_FALSE(d.runtime().input().GetKey(Key::LeftControl));
}

// The held keys as bits (what a replay keeps): each key alone lands on its
// own bit, in every eight-key group and the short last one, and Restore
// brings back the same keys and taken keys.
TEST(InputStateFlags, HeldKeysAreOneBitEachAndRestoreBack) {
  // The masks below shift a 32-bit one by this count, so it must stay under 32.
  constexpr unsigned kKeys = static_cast<unsigned>(Key::Count);
  std::vector<std::uint32_t> patterns;
  for (unsigned i = 0; i < kKeys; ++i) patterns.push_back(1u << i);
  patterns.push_back((1u << kKeys) - 1);
  patterns.push_back(0x2aaaau & ((1u << kKeys) - 1));
  patterns.push_back(0);
  for (std::uint32_t keys : patterns) {
    InputState in;
    for (unsigned i = 0; i < kKeys; ++i) in.SetKey(static_cast<Key>(i), (keys >> i) & 1u);
    // This mask picks the even-numbered keys. With every key down, the lowest three bits 111 split
    // into 101 taken and 010 still held; a taken key leaves the held bits, so the two masks never
    // overlap.
    const std::uint32_t taken = keys & 0x15555u;
    for (unsigned i = 0; i < kKeys; ++i)
      if ((taken >> i) & 1u) in.Swallow(static_cast<Key>(i));
    const InputState::Held held = in.held();
    EXPECT_EQ(held.keys, keys & ~taken) << std::hex << keys;
    EXPECT_EQ(held.swallowed, taken) << std::hex << keys;
    InputState back;
    back.Restore(held);
    EXPECT_EQ(back.held().keys, held.keys) << std::hex << keys;
    EXPECT_EQ(back.held().swallowed, held.swallowed) << std::hex << keys;
  }
}

TEST(InputFieldTyping, LimitCountsWholeCharactersNotBytes) {
  struct Case {
    std::string before, typed;
    int limit;
    std::string after;
  };
  // A limit of 0 means no limit. In the fourth case "Zo" leaves room for one character, so one
  // two-byte letter goes in whole and the second is dropped.
  const std::vector<Case> cases = {
      {"", "Alex", 0, "Alex"},
      {"", "Alexander", 4, "Alex"},
      {"", "Zoë", 3, "Zoë"},            // three characters, four bytes
      {"Zo", "ëë", 3, "Zoë"},            // the limit stops before a whole character
      {"", "日本語です", 3, "日本語"},   // three-byte characters
      {"abc", "d", 3, "abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before + " + " + c.typed);
    InputField f;
    f.text = c.before;
    f.characterLimit = c.limit;
    f.Type(c.typed);
    EXPECT_EQ(f.text, c.after);
  }
}

}  // namespace
}  // namespace kb
