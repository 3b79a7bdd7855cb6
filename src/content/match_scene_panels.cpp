// The match UI: the scoreboard, the pass and shoot buttons, the kick-off
// prompt, the pause, half-time and full-time panels, the extra-time offer and
// the goal banner.
#include <memory>
#include <string>
#include <vector>

#include "content/match_scene.hpp"
#include "content/match_scene_builder.hpp"
#include "content/match_tuning.hpp"
#include "content/teams.hpp"
#include "match/Buttons.hpp"
#include "match/Goal_Script.hpp"
#include "platform/runtime.hpp"
#include "platform/ui.hpp"
#include "presentation/FullTime.hpp"
#include "presentation/GameManager.hpp"
#include "presentation/GameUIManager.hpp"
#include "presentation/HalfTime.hpp"
#include "presentation/KickOffPrompt.hpp"
#include "presentation/ScorePanel.hpp"
#include "presentation/match_summary.hpp"
#include "presentation/ui_kit.hpp"

namespace kb::content::matchbuild {

using namespace ui;

namespace {

// A result panel: larger than a plain panel, with flags and score, the team
// names and the minutes each side scored in under its flag, and shots,
// possession and passes side by side. Offsets from the panel's centre.
// Kept clear of the scoreboard above and the pass and shoot buttons below.
constexpr Vec2 kResultPanelHalf{370.0f, 254.0f};
constexpr float kSideColumn = 247.0f;  // centre of each side's column
constexpr float kColumnHalf = 120.0f;
constexpr Vec4 kStatLabel{0.7f, 0.8f, 0.75f, 1.0f};

// A plain panel's top and bottom from its centre: the title keeps its place
// at the top, and the panel ends under its last row.
void FitPanelHeight(GameObject& panel, float top, float bottom) {
  UiRect* r = panel.GetComponent<UiRect>();
  r->offsetMin.y = top;
  r->offsetMax.y = bottom;
}

struct ScoreBlock {
  Image* flagPlayer = nullptr;
  Image* flagOpponent = nullptr;
  Text* scorePlayer = nullptr;
  Text* scoreOpponent = nullptr;
  MatchSummaryTexts summary;
};

ScoreBlock MakeScoreBlock(Scene& scene, const std::string& prefix, GameObject& panel) {
  panel.GetComponent<UiRect>()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, -kResultPanelHalf, kResultPanelHalf);
  Transform* p = &panel.transform();
  ScoreBlock b;
  const Vec2 mid{0.5f, 0.5f};
  const float c = kSideColumn, w = kColumnHalf;
  b.flagPlayer = &MakeImage(scene, prefix + "FlagPlayer", p, mid, mid, {-c - 52.0f, -172.0f}, {-c + 52.0f, -102.0f},
                            Vec4(1.0f));
  b.scorePlayer = &MakeText(scene, prefix + "ScorePlayer", p, mid, mid, {-110.0f, -177.0f}, {-20.0f, -97.0f}, "0",
                            64.0f, TextAlign::Center, true);
  MakeText(scene, prefix + "Dash", p, mid, mid, {-20.0f, -177.0f}, {20.0f, -97.0f}, "-", 64.0f);
  b.scoreOpponent = &MakeText(scene, prefix + "ScoreOpponent", p, mid, mid, {20.0f, -177.0f}, {110.0f, -97.0f}, "0",
                              64.0f, TextAlign::Center, true);
  b.flagOpponent = &MakeImage(scene, prefix + "FlagOpponent", p, mid, mid, {c - 52.0f, -172.0f}, {c + 52.0f, -102.0f},
                              Vec4(1.0f));
  auto column = [&](const std::string& name, float x, float y0, float y1, float size, bool bold) {
    return &MakeText(scene, prefix + name, p, mid, mid, {x - w, y0}, {x + w, y1}, "", size, TextAlign::Center, bold);
  };
  b.summary.namePlayer = column("NamePlayer", -c, -95.0f, -63.0f, 28.0f, true);
  b.summary.nameOpponent = column("NameOpponent", c, -95.0f, -63.0f, 28.0f, true);
  b.summary.goalsPlayer = column("GoalsPlayer", -c, -61.0f, -37.0f, 22.0f, false);
  b.summary.goalsOpponent = column("GoalsOpponent", c, -61.0f, -37.0f, 22.0f, false);
  struct Row {
    const char* label;
    Text** player;
    Text** opponent;
  };
  const Row rows[] = {
      {"Shots", &b.summary.shotsPlayer, &b.summary.shotsOpponent},
      {"Possession", &b.summary.possessionPlayer, &b.summary.possessionOpponent},
      {"Passes", &b.summary.passesPlayer, &b.summary.passesOpponent},
  };
  float y = -23.0f;
  for (const Row& r : rows) {
    MakeText(scene, prefix + r.label, p, mid, mid, {-110.0f, y}, {110.0f, y + 32.0f}, r.label, 24.0f).color =
        kStatLabel;
    *r.player = column(std::string(r.label) + "Player", -c, y, y + 32.0f, 28.0f, true);
    *r.opponent = column(std::string(r.label) + "Opponent", c, y, y + 32.0f, 28.0f, true);
    y += 34.0f;
  }
  return b;
}

// A result panel named `name` under the title `title`, with its score block
// (object names starting `prefix`) and the component `Panel` that fills it.
template <class Panel>
Panel& MakeResultPanel(Scene& scene, Transform* root, const char* name, const std::string& prefix,
                       const std::string& title, const std::vector<std::shared_ptr<Sprite>>& flags,
                       const std::vector<std::string>& names) {
  GameObject& panel = MakePanel(scene, name, root, title);
  const ScoreBlock b = MakeScoreBlock(scene, prefix, panel);
  ScorePanel& score = panel.AddComponent<Panel>();
  score.teamFlag = flags;
  score.teamName = names;
  score.teamFlagPlayer = b.flagPlayer;
  score.teamFlagOpponent = b.flagOpponent;
  score.teamScorePlayer = b.scorePlayer;
  score.teamScoreOpponent = b.scoreOpponent;
  score.summary = b.summary;
  return static_cast<Panel&>(score);
}

}  // namespace

void MatchBuilder::BuildUi() {
  GameObject& ui = MakeUi(scene_, "MatchUI", nullptr, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
  Transform* root = &ui.transform();
  const auto flags = NationalTeamFlags(rt_.assets());
  const auto names = NationalTeamNames();

  BuildScoreboard(ui, flags, names);
  BuildPlayButtons(ui);
  auto& menu = ui.AddComponent<GameUIManager>();
  GameObject& pause = BuildPausePanel(menu, root);
  BuildKickOffPrompt(ui);
  GameObject& half = BuildHalfTimePanel(menu, root, flags, names);
  GameObject& full = BuildFullTimePanel(menu, root, flags, names);
  GameObject& more = BuildExtraTimeOffer(root);
  GameObject& video = BuildVideoNotice(root);
  GameObject& banner = BuildGoalBanner(root);
  DressTeams(ui);

  menu.pausePanel = &pause;
  menu.halfTime = &half;
  menu.mapCam = miniMap_;
  halfPanel_ = &half;
  fullPanel_ = &full;
  morePanel_ = &more;
  videoPanel_ = &video;
  for (GameObject* hidden : {&pause, &half, &full, &more, &video, &banner}) hidden->SetActive(false);
}

// Scoreboard, top left: flag, name, score - score, name, flag; clock below.
void MatchBuilder::BuildScoreboard(GameObject& ui, const std::vector<std::shared_ptr<Sprite>>& flags,
                     const std::vector<std::string>& names) {
  Transform* root = &ui.transform();
  auto& gm = ui.AddComponent<GameManager>();
  gm.teamFlag = flags;
  gm.teamName = names;
  const Vec2 tl{0.0f, 0.0f};
  MakeImage(scene_, "ScoreboardBack", root, tl, tl, {12.0f, 12.0f}, {552.0f, 104.0f}, {0.0f, 0.0f, 0.0f, 0.55f});
  gm.teamFlagPlayer = &MakeImage(scene_, "HudFlagPlayer", root, tl, tl, {20.0f, 20.0f}, {68.0f, 52.0f}, Vec4(1.0f));
  gm.teamNamePlayer = &MakeText(scene_, "HudNamePlayer", root, tl, tl, {76.0f, 18.0f}, {236.0f, 54.0f}, "", 26.0f,
                                TextAlign::Left, true);
  gm.teamScorePlayer = &MakeText(scene_, "HudScorePlayer", root, tl, tl, {236.0f, 16.0f}, {276.0f, 56.0f}, "0",
                                 34.0f, TextAlign::Center, true);
  MakeText(scene_, "HudDash", root, tl, tl, {276.0f, 16.0f}, {290.0f, 56.0f}, "-", 34.0f);
  gm.teamScoreOpponent = &MakeText(scene_, "HudScoreOpponent", root, tl, tl, {290.0f, 16.0f}, {330.0f, 56.0f}, "0",
                                   34.0f, TextAlign::Center, true);
  gm.teamNameOpponent = &MakeText(scene_, "HudNameOpponent", root, tl, tl, {336.0f, 18.0f}, {488.0f, 54.0f}, "",
                                  26.0f, TextAlign::Right, true);
  gm.teamFlagOpponent =
      &MakeImage(scene_, "HudFlagOpponent", root, tl, tl, {496.0f, 20.0f}, {544.0f, 52.0f}, Vec4(1.0f));
  gm.gameTime = &MakeText(scene_, "HudClock", root, tl, tl, {236.0f, 60.0f}, {330.0f, 98.0f}, "00:00", 28.0f);
  // The player's own name under their team.
  gm.playerName = &MakeText(scene_, "HudPlayerName", root, tl, tl, {20.0f, 60.0f}, {230.0f, 96.0f}, "", 22.0f,
                            TextAlign::Left);
  gm.playerName->color = {0.85f, 0.95f, 0.85f, 1.0f};
}

// Screen pass and shoot buttons, bottom right.
void MatchBuilder::BuildPlayButtons(GameObject& ui) {
  Transform* root = &ui.transform();
  auto& buttons = ui.AddComponent<Buttons>();
  buttons.sphere = ball_;
  const Vec2 br{1.0f, 1.0f};
  // Play's own pads are never in the menu focus: Space passes, it does not press them.
  Button& pass = MakeButton(scene_, "PassButton", root, br, br, {-270.0f, -140.0f}, {-150.0f, -20.0f}, "Pass");
  pass.onClick = [&buttons] { buttons.Pass(); };
  pass.navigable = false;
  Button& shoot = MakeButton(scene_, "ShootButton", root, br, br, {-140.0f, -140.0f}, {-20.0f, -20.0f}, "Shoot");
  shoot.onClick = [&buttons] { buttons.Shoot(); };
  shoot.navigable = false;
}

// "Press PASS to kick off", low in the middle, while the user's side waits
// to kick off.
void MatchBuilder::BuildKickOffPrompt(GameObject& ui) {
  const Vec2 at{0.5f, 0.75f};
  GameObject& prompt = MakeUi(scene_, "KickOffPrompt", &ui.transform(), at, at, {-330.0f, -30.0f}, {330.0f, 30.0f});
  Image& back = prompt.AddComponent<Image>();
  back.color = {0.0f, 0.0f, 0.0f, 0.55f};
  back.raycastTarget = false;  // a notice: clicks go past it
  auto& kickOff = ui.AddComponent<KickOffPrompt>();
  kickOff.prompt = &prompt;
  kickOff.text = &MakeText(scene_, "KickOffPromptText", &prompt.transform(), {0.0f, 0.0f}, {1.0f, 1.0f},
                           {0.0f, 0.0f}, {0.0f, 0.0f}, KickOffPrompt::Line(InputDevice::Pointer), 32.0f,
                           TextAlign::Center, true);
}

// The pause button and its panel.
GameObject& MatchBuilder::BuildPausePanel(GameUIManager& menu, Transform* root) {
  // Right under the mini-map, so it covers neither the map nor the scoreboard
  // in any window or on a phone held upright.
  const Vec4 map = tuning::kMiniMapViewport;  // y up
  const Vec2 underMap{map.x + map.z, 1.0f - map.y};
  Button& pauseButton =
      MakeButton(scene_, "Pause", root, underMap, underMap, {-120.0f, 10.0f}, {0.0f, 54.0f}, "Pause");
  pauseButton.navigable = false;  // P and the pad's Start pause
  menu.Bind(pauseButton, "Pause");
  GameObject& pause = MakePanel(scene_, kPausePanelName, root, "Paused");
  FitPanelHeight(pause, -160.0f, 140.0f);  // the title above, and the panel ends under Main menu
  const Vec2 mid{0.5f, 0.5f};
  Button& resume = MakeButton(scene_, "Resume", &pause.transform(), mid, mid, {-120.0f, -40.0f}, {120.0f, 20.0f}, "Resume");
  resume.cancel = true;  // Escape or the pad's B resumes
  menu.Bind(resume, "Resume");
  menu.Bind(MakeButton(scene_, "Menu", &pause.transform(), mid, mid, {-120.0f, 50.0f}, {120.0f, 110.0f}, "Main menu"),
            "Menu");
  return pause;
}

// Half time: flags, score and "Next" to kick off the second half.
GameObject& MatchBuilder::BuildHalfTimePanel(GameUIManager& menu, Transform* root,
                                             const std::vector<std::shared_ptr<Sprite>>& flags,
                                             const std::vector<std::string>& names) {
  const Vec2 mid{0.5f, 0.5f};
  GameObject& half =
      MakeResultPanel<HalfTime>(scene_, root, kHalfTimePanelName, "HalfTime", "Half Time", flags, names).gameObject();
  menu.Bind(MakeButton(scene_, "Next", &half.transform(), mid, mid, {-120.0f, 160.0f}, {120.0f, 220.0f}, "Next"),
            "Next");
  return half;
}

// Full time: flags, score, the result line, "Menu" and "Replay".
GameObject& MatchBuilder::BuildFullTimePanel(GameUIManager& menu, Transform* root,
                                             const std::vector<std::shared_ptr<Sprite>>& flags,
                                             const std::vector<std::string>& names) {
  const Vec2 mid{0.5f, 0.5f};
  auto& fullTime = MakeResultPanel<FullTime>(scene_, root, kFullTimePanelName, "FullTime", "Full Time", flags, names);
  GameObject& full = fullTime.gameObject();
  fullTime.matchStatus = &MakeText(scene_, "FullTimeResult", &full.transform(), mid, mid, {-340.0f, 84.0f},
                                   {340.0f, 120.0f}, "", 34.0f, TextAlign::Center, true);
  fullTime.tournamentResult = &MakeText(scene_, "FullTimeTournament", &full.transform(), mid, mid,
                                        {-340.0f, 122.0f}, {340.0f, 150.0f}, "", 24.0f);
  menu.Bind(MakeButton(scene_, "Menu", &full.transform(), mid, mid, {-260.0f, 158.0f}, {-20.0f, 214.0f}, "Main menu"),
            "Menu");
  menu.Bind(MakeButton(scene_, "Replay", &full.transform(), mid, mid, {20.0f, 158.0f}, {260.0f, 214.0f}, "Replay"),
            "Replay");
  return full;
}

// The extra-time offer and its notice: built hidden, never shown.
GameObject& MatchBuilder::BuildExtraTimeOffer(Transform* root) {
  const Vec2 mid{0.5f, 0.5f};
  GameObject& more = MakePanel(scene_, "MoreTimePanel", root, "Extra Time?");
  FitPanelHeight(more, -110.0f, 70.0f);
  MakeText(scene_, "MoreTimeText", &more.transform(), mid, mid, {-300.0f, 0.0f}, {300.0f, 60.0f},
           "Watch a video to play 10 more minutes", 28.0f);
  return more;
}

GameObject& MatchBuilder::BuildVideoNotice(Transform* root) {
  const Vec2 mid{0.5f, 0.5f};
  GameObject& video = MakeUi(scene_, "VideoNotAvailable", root, mid, mid, {-260.0f, -30.0f}, {260.0f, 30.0f});
  video.AddComponent<Image>().color = Vec4(0.0f, 0.0f, 0.0f, 0.8f);
  MakeText(scene_, "VideoNotAvailableText", &video.transform(), {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f},
           {0.0f, 0.0f}, "Video not available", 30.0f);
  return video;
}

// The goal banner, shown by the goal celebration.
GameObject& MatchBuilder::BuildGoalBanner(Transform* root) {
  GameObject& banner = MakeUi(scene_, "GoalBanner", root, {0.5f, 0.3f}, {0.5f, 0.3f}, {-300.0f, -60.0f},
                              {300.0f, 60.0f});
  auto& bannerText = banner.AddComponent<Text>();
  bannerText.text = "GOAL!";
  bannerText.fontSize = 110.0f;
  bannerText.bold = true;
  bannerText.color = {1.0f, 0.9f, 0.2f, 1.0f};
  for (Goal_Script* g : goals_) g->goalTexture = &banner;
  return banner;
}

}  // namespace kb::content::matchbuild
