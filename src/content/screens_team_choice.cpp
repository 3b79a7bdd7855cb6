#include "content/screens_team_choice.hpp"

#include <memory>
#include <string>
#include <vector>

#include "content/meshes.hpp"
#include "content/sounds.hpp"
#include "content/teams.hpp"
#include "presentation/ui_kit.hpp"
#include "frontend/NewTournamentManager.hpp"
#include "frontend/QuickPlayManager.hpp"
#include "frontend/TeamChoiceScreen.hpp"
#include "frontend/TournamentStatus.hpp"
#include "platform/animation.hpp"
#include "platform/render.hpp"
#include "platform/runtime.hpp"
#include "platform/ui.hpp"

namespace kb::content {

using namespace ui;

namespace {

constexpr Vec4 kBackdrop{0.03f, 0.09f, 0.05f, 0.15f};  // over the model camera's clear colour
constexpr Vec4 kFlagFrame{0.92f, 0.92f, 0.88f, 1.0f};
constexpr Vec4 kCaption{0.85f, 0.95f, 0.85f, 1.0f};

// Model camera: figures on the ground at x = ±kModelX, z = 0 stand under the
// two flag columns (a quarter and three quarters across a 1280×720 screen).
constexpr float kModelX = 2.38f;
constexpr Vec3 kCameraPosition{0.0f, 1.80f, -10.0f};
constexpr float kCameraFov = 30.0f;
// On narrower screens the view widens upwards and downwards instead of
// cutting off the models at the sides (a phone held upright). Kept at 16:9, the
// models stay at a quarter and three quarters across, under the flag columns.
constexpr float kCameraReferenceAspect = 16.0f / 9.0f;
constexpr float kRunOffDistance = 3.4f;
constexpr float kRunClipLength = 0.6f;
constexpr float kArrowWidth = 52.0f;
constexpr float kArrowGap = 10.0f;  // between a flag's frame and its arrows

// Moves a model carrier while its run-off / run-in clip plays: off to the
// side over the run-off, back home over the run-in, held off in between.
class CarrierRun : public Component {
 public:
  std::string outClip, inClip;
  Vec3 home{0.0f};
  Vec3 offset{0.0f};

  void LateUpdate() override {
    auto* anim = GetComponent<Animation>();
    if (!anim) return;
    Vec3 p = home;
    if (anim->IsPlaying(outClip)) {
      p = home + offset * anim->NormalizedTime(outClip);
      away_ = true;
    } else if (anim->IsPlaying(inClip)) {
      p = home + offset * (1.0f - anim->NormalizedTime(inClip));
      away_ = false;
    } else if (away_) {
      p = home + offset;
    }
    transform().SetLocalPosition(p);
  }

 private:
  bool away_ = false;
};

struct Side {
  GameObject* carrier = nullptr;
  FigureRenderer* renderer = nullptr;
};

GameObject& MakeRoot(Scene& scene, const std::string& name) {
  GameObject& root = MakeUi(scene, name, nullptr, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
  root.AddComponent<Image>().color = kBackdrop;
  return root;
}

GameObject& MakeModelCamera(Scene& scene) {
  GameObject& cam = scene.CreateObject("CharCam", "MainCamera");
  cam.transform().SetPosition(kCameraPosition);
  cam.transform().SetRotation(LookRotation(kForward));
  auto& camera = cam.AddComponent<Camera>();
  camera.fieldOfView = kCameraFov;
  camera.referenceAspect = kCameraReferenceAspect;
  camera.clearColor = {0.05f, 0.16f, 0.09f, 1.0f};
  return cam;
}

// A carrier (turned and run off by the screen) holding a footballer that faces
// the camera, on a small turntable.
Side MakeModel(Scene& scene, const std::string& carrierName, const std::string& modelName, float x,
               const std::string& outClip, const std::string& inClip, float runDirection) {
  GameObject& plate = scene.CreateObject(carrierName + "_plate");
  plate.transform().SetPosition({x, 0.0f, 0.0f});
  auto& plateLook = plate.AddComponent<MeshRenderer>();
  plateLook.mesh = MakeCylinder(0.7f, 0.06f, 24);
  plateLook.material = std::make_shared<Material>();
  plateLook.material->color = {0.85f, 0.85f, 0.8f, 1.0f};
  plateLook.castShadow = false;

  GameObject& carrier = scene.CreateObject(carrierName);
  carrier.transform().SetPosition({x, 0.06f, 0.0f});
  auto& clips = carrier.AddComponent<Animation>();
  clips.AddClip(outClip, kRunClipLength).AddClip(inClip, kRunClipLength);
  auto& run = carrier.AddComponent<CarrierRun>();
  run.outClip = outClip;
  run.inClip = inClip;
  run.home = carrier.transform().localPosition();
  run.offset = {runDirection * kRunOffDistance, 0.0f, 0.0f};

  GameObject& model = scene.CreateObject(modelName, "Untagged", &carrier.transform());
  model.transform().SetLocalRotation(EulerDegrees({0.0f, 180.0f, 0.0f}));
  auto& pose = model.AddComponent<Animation>();
  pose.AddClip("running", 0.7f, true).AddClip("rest", 1.0f, true);
  pose.Play("rest");
  auto& figure = model.AddComponent<FigureRenderer>();
  figure.rig = "player";
  figure.kit = std::make_shared<Material>();
  return {&carrier, &figure};
}

// Columns are anchored at a fraction of the screen's width (`column`) so both
// sides stay on screen from a wide window down to a phone held upright (a
// 720-wide canvas); y is from the top, in reference pixels.

// A flag in a light frame, centred on the column at height cy; a grey card until a team is set.
Image& MakeFlag(Scene& scene, const std::string& name, Transform* parent, float column, float cy, float w, float h) {
  const Vec2 a{column, 0.0f};
  MakeImage(scene, name + "Frame", parent, a, a, {-w / 2 - 6, cy - h / 2 - 6}, {w / 2 + 6, cy + h / 2 + 6}, kFlagFrame);
  Image& flag = MakeImage(scene, name, parent, a, a, {-w / 2, cy - h / 2}, {w / 2, cy + h / 2}, Vec4(1.0f));
  flag.preserveAspect = true;
  return flag;
}

// "<" and ">" either side of a flag on the column at height cy.
template <class Fn>
void MakeArrows(Scene& scene, const std::string& prefix, Transform* parent, float column, float cy, float flagWidth,
                Fn step) {
  const Vec2 a{column, 0.0f};
  const float gap = flagWidth / 2 + kArrowGap;
  Button& prev = MakeButton(scene, prefix + "Prev", parent, a, a, {-gap - kArrowWidth, cy - 40}, {-gap, cy + 40}, "<");
  prev.onClick = [step] { step("prev"); };
  Button& next = MakeButton(scene, prefix + "Next", parent, a, a, {gap, cy - 40}, {gap + kArrowWidth, cy + 40}, ">");
  next.onClick = [step] { step("next"); };
}

Text& MakeCaption(Scene& scene, const std::string& name, Transform* parent, float column, float y, float w,
                  const std::string& text, float size) {
  const Vec2 a{column, 0.0f};
  Text& t = MakeText(scene, name, parent, a, a, {-w / 2, y}, {w / 2, y + size + 12}, text, size, TextAlign::Center, true);
  t.color = kCaption;
  return t;
}

// The full-screen overlay shown while the next scene is prepared; hidden.
GameObject& MakeLoading(Scene& scene, Transform* parent) {
  GameObject& loading = MakeUi(scene, "loading", parent, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
  loading.GetComponent<UiRect>()->sortOrder = 100;
  loading.AddComponent<Image>().color = {0.02f, 0.04f, 0.03f, 0.92f};
  MakeText(scene, "LoadingText", &loading.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {-300.0f, -30.0f},
           {300.0f, 30.0f}, "LOADING...", 44.0f, TextAlign::Center, true);
  loading.SetActive(false);
  return loading;
}

// Back at the bottom left, play at the bottom right.
template <class Back, class Play>
Button& MakeBottomButtons(Scene& scene, Transform* parent, Back back, Play play, const std::string& playLabel) {
  Button& backButton =
      MakeButton(scene, "Back", parent, {0.0f, 1.0f}, {0.0f, 1.0f}, {40.0f, -90.0f}, {260.0f, -24.0f}, "BACK");
  backButton.onClick = back;
  backButton.cancel = true;
  Button& playButton =
      MakeButton(scene, "Play", parent, {1.0f, 1.0f}, {1.0f, 1.0f}, {-260.0f, -90.0f}, {-40.0f, -24.0f}, playLabel);
  playButton.onClick = play;
  return playButton;
}

std::shared_ptr<Sprite> SolidSprite(AssetStore& assets, const std::string& path, Vec4 colour) {
  if (auto s = assets.Load<Sprite>(path)) return s;
  auto sprite = std::make_shared<Sprite>();
  sprite->name = path;
  sprite->texture = MakeSolidTexture(4, 4, PackColor(colour));
  assets.Register(path, sprite);
  return sprite;
}

// What both team-choice screens start from: the sound manager, the camera
// on the two footballer models, and a canvas with the screen's title.
struct ChoiceStage {
  GameObject* camera = nullptr;
  Side player, opponent;
  Transform* ui = nullptr;
};

ChoiceStage MakeChoiceStage(Scene& scene, const std::string& canvasName, const std::string& title) {
  CreateGameSoundManager(scene);
  ChoiceStage stage;
  stage.camera = &MakeModelCamera(scene);
  stage.player = MakeModel(scene, "model_player", "ch_player", -kModelX, "out_player", "in_player", -1.0f);
  stage.opponent = MakeModel(scene, "model_opponent", "ch_oplayer", kModelX, "out_opponent", "in_opponent", 1.0f);
  stage.ui = &MakeRoot(scene, canvasName).transform();
  MakeText(scene, "Title", stage.ui, {0.5f, 0.0f}, {0.5f, 0.0f}, {-400.0f, 18.0f}, {400.0f, 78.0f}, title, 50.0f,
           TextAlign::Center, true);
  return stage;
}

// Hands a team-choice screen its kits, names, models, camera, overlay and the
// player's flag and both names.
void WireChoice(TeamChoiceScreen& m, AssetStore& assets, const ChoiceStage& stage, GameObject& loading,
                Image& playerFlag, Text& playerName, Text& opponentName) {
  m.players_tex = NationalTeamKits(assets);
  m.players_tex_second = NationalTeamSecondKits(assets);
  m.kitLooks = NationalKitLooks();
  m.teamNames = NationalTeamNames();
  m.imagePlayerTeam = &playerFlag;
  m.textPlayerTeam = &playerName;
  m.textOpponentTeam = &opponentName;
  m.player_rendr = stage.player.renderer;
  m.oplayer_rendr = stage.opponent.renderer;
  m.CharCam = stage.camera;
  m.loading = &loading;
}

constexpr float kLeftColumn = 0.25f;
constexpr float kRightColumn = 0.75f;
constexpr float kModelHeadHeight = 0.48f;  // of the screen's height, from the top
constexpr float kFlagY = 215.0f;
constexpr float kFlagW = 180.0f;
constexpr float kFlagH = 120.0f;
constexpr float kCaptionW = 300.0f;  // two columns' captions fit side by side in 720

}  // namespace

void BuildQuickplayScene(Scene& scene) {
  AssetStore& assets = scene.runtime().assets();
  const ChoiceStage stage = MakeChoiceStage(scene, "QuickPlayCanvas", "QUICK MATCH");
  Transform* ui = stage.ui;
  MakeCaption(scene, "PlayerCaption", ui, kLeftColumn, 95.0f, kCaptionW, "YOUR TEAM", 28.0f);
  MakeCaption(scene, "OpponentCaption", ui, kRightColumn, 95.0f, kCaptionW, "OPPONENT", 28.0f);
  Image& playerFlag = MakeFlag(scene, "PlayerFlag", ui, kLeftColumn, kFlagY, kFlagW, kFlagH);
  Image& opponentFlag = MakeFlag(scene, "OpponentFlag", ui, kRightColumn, kFlagY, kFlagW, kFlagH);
  Text& playerName = MakeCaption(scene, "PlayerName", ui, kLeftColumn, 298.0f, kCaptionW, "", 34.0f);
  Text& opponentName = MakeCaption(scene, "OpponentName", ui, kRightColumn, 298.0f, kCaptionW, "", 34.0f);
  MakeText(scene, "Versus", ui, {0.5f, 0.0f}, {0.5f, 0.0f}, {-30.0f, kFlagY - 40.0f}, {30.0f, kFlagY + 40.0f}, "VS",
           40.0f, TextAlign::Center, true);
  GameObject& loading = MakeLoading(scene, ui);

  GameObject& holder = scene.CreateObject("QuickPlayManager");
  auto& m = holder.AddComponent<QuickPlayManager>();
  m.spritePlayerTeamFlag = NationalTeamFlags(assets);
  m.spriteOpponentTeamFlag = m.spritePlayerTeamFlag;
  WireChoice(m, assets, stage, loading, playerFlag, playerName, opponentName);
  m.imageOpponetTeam = &opponentFlag;

  MakeArrows(scene, "Player", ui, kLeftColumn, kFlagY, kFlagW, [&m](const char* d) { m.setPlayerTeam(d); });
  MakeArrows(scene, "Opponent", ui, kRightColumn, kFlagY, kFlagW, [&m](const char* d) { m.setOpponentTeam(d); });
  MakeBottomButtons(scene, ui, [&m] { m.BackMain(); }, [&m] { m.PlayQuick(); }, "PLAY");
}

void BuildTournamentChoiceScene(Scene& scene) {
  AssetStore& assets = scene.runtime().assets();
  const ChoiceStage stage = MakeChoiceStage(scene, "TournamentChoiceCanvas", "TOURNAMENT");
  Transform* ui = stage.ui;
  MakeCaption(scene, "PlayerCaption", ui, 0.5f, 95.0f, 500.0f, "CHOOSE YOUR TEAM", 28.0f);
  Image& flag = MakeFlag(scene, "PlayerFlag", ui, 0.5f, kFlagY, kFlagW, kFlagH);
  Text& name = MakeCaption(scene, "PlayerName", ui, 0.5f, 298.0f, 420.0f, "", 34.0f);
  // The right-hand model is the drawn opponent: labelled above its head.
  // The right-hand model is the drawn opponent, labelled just above its head:
  // the models stand mid-screen at any shape, their heads a little above half
  // the screen's height.
  const Vec2 overModel{kRightColumn, kModelHeadHeight};
  MakeText(scene, "OpponentCaption", ui, overModel, overModel, {-kCaptionW / 2, -86.0f}, {kCaptionW / 2, -56.0f},
           "NEXT OPPONENT", 22.0f, TextAlign::Center, true)
      .color = kCaption;
  Text& opponentName = MakeText(scene, "OpponentName", ui, overModel, overModel, {-kCaptionW / 2, -56.0f},
                                {kCaptionW / 2, -14.0f}, "", 30.0f, TextAlign::Center, true);
  opponentName.color = kCaption;
  MakeCaption(scene, "Stages", ui, 0.5f, 470.0f, 520.0f, "GROUP 1 - GROUP 2 - SEMI-FINAL - FINAL", 22.0f);
  GameObject& loading = MakeLoading(scene, ui);

  GameObject& holder = scene.CreateObject("NewTournamentManager");
  auto& m = holder.AddComponent<NewTournamentManager>();
  m.spriteTeamFlag = NationalTeamFlags(assets);
  WireChoice(m, assets, stage, loading, flag, name, opponentName);

  MakeArrows(scene, "Player", ui, 0.5f, kFlagY, kFlagW, [&m](const char* d) { m.setPlayerTeam(d); });
  MakeBottomButtons(scene, ui, [&m] { m.BackMain(); }, [&m] { m.PlayTournament(); }, "PLAY");
}

void BuildTournamentStatusScene(Scene& scene) {
  AssetStore& assets = scene.runtime().assets();
  CreateGameSoundManager(scene);

  GameObject& root = MakeUi(scene, "TournamentStatusCanvas", nullptr, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f},
                            {0.0f, 0.0f});
  root.AddComponent<Image>().color = {0.06f, 0.20f, 0.10f, 1.0f};
  Transform* ui = &root.transform();
  MakeText(scene, "Title", ui, {0.5f, 0.0f}, {0.5f, 0.0f}, {-400.0f, 18.0f}, {400.0f, 78.0f}, "TOURNAMENT", 50.0f,
           TextAlign::Center, true);
  constexpr float kLeft = 0.3125f, kRight = 0.6875f, kY = kFlagY;  // 400 and 880 of a 1280 canvas
  MakeCaption(scene, "PlayerCaption", ui, kLeft, 95.0f, kCaptionW, "YOU", 28.0f);
  MakeCaption(scene, "OpponentCaption", ui, kRight, 95.0f, kCaptionW, "NEXT OPPONENT", 28.0f);
  Image& playerFlag = MakeFlag(scene, "PlayerFlag", ui, kLeft, kY, kFlagW, kFlagH);
  Image& opponentFlag = MakeFlag(scene, "OpponentFlag", ui, kRight, kY, kFlagW, kFlagH);
  Text& playerName = MakeCaption(scene, "PlayerName", ui, kLeft, 298.0f, kCaptionW, "", 34.0f);
  Text& opponentName = MakeCaption(scene, "OpponentName", ui, kRight, 298.0f, kCaptionW, "", 34.0f);
  MakeText(scene, "Versus", ui, {0.5f, 0.0f}, {0.5f, 0.0f}, {-40.0f, kY - 40.0f}, {40.0f, kY + 40.0f}, "VS", 48.0f,
           TextAlign::Center, true);

  // The four stages in a row; the current one lit.
  const std::shared_ptr<Sprite> normal = SolidSprite(assets, "Textures/TournamentStage", {0.12f, 0.18f, 0.26f, 1.0f});
  const std::shared_ptr<Sprite> current =
      SolidSprite(assets, "Textures/TournamentStageCurrent", {0.93f, 0.62f, 0.10f, 1.0f});
  const char* names[4] = {"Group1", "Group2", "SemiFinal", "Final"};
  const char* labels[4] = {"GROUP 1", "GROUP 2", "SEMI-FINAL", "FINAL"};
  Image* stages[4] = {};
  // Four cards in a row, centred, 676 wide: they fit a 720-wide canvas.
  constexpr float kCardW = 160.0f, kCardGap = 12.0f, kCardTop = 390.0f, kCardH = 120.0f;
  const float left = -(4 * kCardW + 3 * kCardGap) / 2;
  for (int i = 0; i < 4; ++i) {
    const float x = left + static_cast<float>(i) * (kCardW + kCardGap);
    Image& card = MakeImage(scene, names[i], ui, {0.5f, 0.0f}, {0.5f, 0.0f}, {x, kCardTop},
                            {x + kCardW, kCardTop + kCardH}, Vec4(1.0f));
    card.sprite = normal;
    MakeText(scene, std::string(names[i]) + "Label", &card.transform(), {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f},
             {0.0f, 0.0f}, labels[i], 22.0f, TextAlign::Center, true);
    MakeText(scene, std::string(names[i]) + "Number", &card.transform(), {0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 6.0f},
             {0.0f, 36.0f}, "MATCH " + std::to_string(i + 1), 20.0f, TextAlign::Center, false);
    stages[i] = &card;
  }
  GameObject& loading = MakeLoading(scene, ui);

  GameObject& holder = scene.CreateObject("TournamentStatus");
  auto& m = holder.AddComponent<TournamentStatus>();
  m.group1 = stages[0];
  m.group2 = stages[1];
  m.semiFinal = stages[2];
  m.final = stages[3];
  m.group1Sprite = m.group2Sprite = m.semiFinalSprite = m.FinalSprite = {normal, current};
  m.spriteTeamFlag = NationalTeamFlags(assets);
  m.teamNames = NationalTeamNames();
  m.imagePlayerTeam = &playerFlag;
  m.imageOpponetTeam = &opponentFlag;
  m.textPlayerTeam = &playerName;
  m.textOpponentTeam = &opponentName;
  m.loading = &loading;

  // Above the bottom row, so it never meets Back and Play on a narrow screen.
  MakeButton(scene, "NewTournament", ui, {0.5f, 1.0f}, {0.5f, 1.0f}, {-170.0f, -170.0f}, {170.0f, -104.0f},
             "NEW TOURNAMENT")
      .onClick = [&m] { m.NewTournament(); };
  // The keyboard starts on PLAY, not on NEW TOURNAMENT above it (which leaves
  // for the team choice): Enter on arrival plays the next match.
  MakeBottomButtons(scene, ui, [&m] { m.BackMain(); }, [&m] { m.PlaySetting(); }, "PLAY").startsFocused = true;
}

void RegisterTeamChoiceScenes(SceneRegistry& registry) {
  if (!registry.Find("Quickplay")) registry.Add("Quickplay", kQuickplayBuildIndex, BuildQuickplayScene);
  if (!registry.Find("tounament_1"))
    registry.Add("tounament_1", kTournamentChoiceBuildIndex, BuildTournamentChoiceScene);
  if (!registry.Find("tounament_2"))
    registry.Add("tounament_2", kTournamentStatusBuildIndex, BuildTournamentStatusScene);
}

}  // namespace kb::content
