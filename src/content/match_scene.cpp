#include "content/match_scene.hpp"

#include <cstdio>
#include <string>
#include <vector>

#include "content/match_tuning.hpp"
#include "content/meshes.hpp"
#include "content/pitch_layout.hpp"
#include "content/sounds.hpp"
#include "content/stadium.hpp"
#include "content/teams.hpp"
#include "match/Area_Script.hpp"
#include "match/Banda_Script.hpp"
#include "match/Buttons.hpp"
#include "match/Camera_Script.hpp"
#include "match/Corner_Script.hpp"
#include "match/GoalKeeperJump.hpp"
#include "match/GoalKeeperJump_Down.hpp"
#include "match/GoalKeeper_Script.hpp"
#include "match/Goal_Script.hpp"
#include "match/InGameState_Script.hpp"
#include "match/Player_Script.hpp"
#include "match/Sombra_Script.hpp"
#include "match/Sphere.hpp"
#include "match/match_types.hpp"
#include "platform/render.hpp"
#include "platform/runtime.hpp"
#include "platform/ui.hpp"
#include "presentation/FullTime.hpp"
#include "presentation/GameManager.hpp"
#include "presentation/GameUIManager.hpp"
#include "presentation/HalfTime.hpp"

namespace kb::content {

namespace {

namespace t = tuning;
constexpr const PitchLayout& P = kPitch;

// Signs of the two ends: the user's side defends z < 0 and attacks z > 0.
constexpr float kUserEnd = -1.0f;
constexpr float kOpponentEnd = 1.0f;

GameObject& MakeBox(Scene& scene, const std::string& name, const char* tag, Vec3 centre, Vec3 size, bool trigger,
                    Transform* parent = nullptr) {
  GameObject& o = scene.CreateObject(name, tag, parent);
  o.transform().SetPosition(centre);
  auto& box = o.AddComponent<BoxCollider>();
  box.size = size;
  box.isTrigger = trigger;
  return o;
}

// A static wall (posts, nets, boards): a box collider without a body.
GameObject& MakeWall(Scene& scene, const std::string& name, Vec3 centre, Vec3 size, float bounciness,
                     Transform* parent) {
  GameObject& o = MakeBox(scene, name, "Untagged", centre, size, false, parent);
  auto* box = o.GetComponent<BoxCollider>();
  box->bounciness = bounciness;
  box->friction = 0.4f;
  return o;
}

GameObject& MakeMarker(Scene& scene, const std::string& name, Vec3 position, float yawDeg = 0.0f,
                       Transform* parent = nullptr) {
  GameObject& o = scene.CreateObject(name, "Untagged", parent);
  o.transform().SetPosition(position);
  o.transform().SetRotation(EulerDegrees({0.0f, yawDeg, 0.0f}));
  return o;
}

void AddClips(Animation& anim, const t::ClipSpec* clips, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) anim.AddClip(clips[i].name, clips[i].length, clips[i].loop);
}

// A kinematic body: the rules move players and keepers by their transforms.
void AddKinematicBody(GameObject& o) {
  auto& body = o.AddComponent<Rigidbody>();
  body.useGravity = false;
  body.SetKinematic(true);
}

Vec4 SkinTone(int i) {
  static constexpr Vec4 kTones[] = {
      {0.96f, 0.80f, 0.69f, 1.0f}, {0.87f, 0.67f, 0.52f, 1.0f}, {0.72f, 0.52f, 0.38f, 1.0f},
      {0.55f, 0.38f, 0.26f, 1.0f}, {0.40f, 0.27f, 0.18f, 1.0f},
  };
  return kTones[static_cast<std::size_t>(i * 3 + 1) % (sizeof kTones / sizeof kTones[0])];
}

// ---------------------------------------------------------------- UI helpers

GameObject& MakeUi(Scene& scene, const std::string& name, Transform* parent, Vec2 aMin, Vec2 aMax, Vec2 oMin,
                   Vec2 oMax) {
  GameObject& o = scene.CreateObject(name, "Untagged", parent);
  o.AddComponent<UiRect>().Set(aMin, aMax, oMin, oMax);
  return o;
}

Text& MakeText(Scene& scene, const std::string& name, Transform* parent, Vec2 aMin, Vec2 aMax, Vec2 oMin, Vec2 oMax,
               const std::string& text, float size, TextAlign align = TextAlign::Center, bool bold = false) {
  GameObject& o = MakeUi(scene, name, parent, aMin, aMax, oMin, oMax);
  auto& t = o.AddComponent<Text>();
  t.text = text;
  t.fontSize = size;
  t.align = align;
  t.bold = bold;
  return t;
}

Image& MakeImage(Scene& scene, const std::string& name, Transform* parent, Vec2 aMin, Vec2 aMax, Vec2 oMin, Vec2 oMax,
                 Vec4 colour) {
  GameObject& o = MakeUi(scene, name, parent, aMin, aMax, oMin, oMax);
  auto& img = o.AddComponent<Image>();
  img.color = colour;
  return img;
}

// A button whose object carries the button's name (the names the match
// screens' dispatch understands: "Next", "Menu", "Replay", "Pause", ...).
Button& MakeButton(Scene& scene, const std::string& name, Transform* parent, Vec2 aMin, Vec2 aMax, Vec2 oMin,
                   Vec2 oMax, const std::string& label) {
  GameObject& o = MakeUi(scene, name, parent, aMin, aMax, oMin, oMax);
  o.AddComponent<Image>().color = Vec4(0.12f, 0.35f, 0.15f, 0.95f);
  auto& button = o.AddComponent<Button>();
  MakeText(scene, name + "Label", &o.transform(), {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, label, 28.0f,
           TextAlign::Center, true);
  return button;
}

struct ScoreBlock {
  Image* flagPlayer = nullptr;
  Image* flagOpponent = nullptr;
  Text* scorePlayer = nullptr;
  Text* scoreOpponent = nullptr;
};

// Flags and score in the middle of a result panel.
ScoreBlock MakeScoreBlock(Scene& scene, const std::string& prefix, Transform* panel) {
  ScoreBlock b;
  const Vec2 mid{0.5f, 0.5f};
  b.flagPlayer = &MakeImage(scene, prefix + "FlagPlayer", panel, mid, mid, {-250.0f, -60.0f}, {-130.0f, 20.0f},
                            Vec4(1.0f));
  b.scorePlayer = &MakeText(scene, prefix + "ScorePlayer", panel, mid, mid, {-110.0f, -60.0f}, {-20.0f, 20.0f}, "0",
                            64.0f, TextAlign::Center, true);
  MakeText(scene, prefix + "Dash", panel, mid, mid, {-20.0f, -60.0f}, {20.0f, 20.0f}, "-", 64.0f);
  b.scoreOpponent = &MakeText(scene, prefix + "ScoreOpponent", panel, mid, mid, {20.0f, -60.0f}, {110.0f, 20.0f}, "0",
                              64.0f, TextAlign::Center, true);
  b.flagOpponent = &MakeImage(scene, prefix + "FlagOpponent", panel, mid, mid, {130.0f, -60.0f}, {250.0f, 20.0f},
                              Vec4(1.0f));
  return b;
}

GameObject& MakePanel(Scene& scene, const std::string& name, Transform* parent, const std::string& title) {
  GameObject& panel = MakeUi(scene, name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {-320.0f, -200.0f}, {320.0f, 200.0f});
  panel.GetComponent<UiRect>()->sortOrder = 10;
  panel.AddComponent<Image>().color = Vec4(0.05f, 0.08f, 0.12f, 0.92f);
  MakeText(scene, name + "Title", &panel.transform(), {0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 20.0f}, {0.0f, 80.0f}, title,
           48.0f, TextAlign::Center, true);
  return panel;
}

