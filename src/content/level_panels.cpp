#include "content/level_panels.hpp"

#include <cstdio>
#include <string>

#include "content/shell_ui.hpp"
#include "content/sounds.hpp"
#include "game_base/pref_keys.hpp"
#include "match/Buttons.hpp"
#include "match/Sphere.hpp"
#include "platform/animation.hpp"
#include "platform/audio.hpp"
#include "platform/runtime.hpp"
#include "platform/ui.hpp"
#include "presentation/ui_kit.hpp"
#include "shell/Andriod_Sharing_Tarvo.hpp"
#include "shell/CollectCoinsAnimation.hpp"
#include "shell/Game_Manager_Tarvo.hpp"
#include "shell/LevelChallenge.hpp"
#include "shell/LevelPauseKey.hpp"
#include "shell/QuietFootballMusic.hpp"
#include "shell/Rateus_Code_Tarvo.hpp"
#include "shell/RewardWIthKeys.hpp"
#include "shell/ShownWhileHidden.hpp"
#include "shell/shell_ledger.hpp"
#include "shell/shell_services.hpp"

namespace kb::content {

using namespace shellui;

namespace {

class LevelPanelBuilder {
 public:
  LevelPanelBuilder(Scene& scene, int index, const LevelDesign& design, Sphere& ball)
      : scene_(scene),
        rt_(scene.runtime()),
        index_(index),
        design_(design),
        sphere_(&ball),
        videos_(rt_.ads().RewardedVideoReady()) {}

  LevelPanels Build() {
    BuildUi();
    return out_;
  }

 private:
  void BuildUi() {
    Transform& root = Canvas(scene_, "LevelUI", 0, Vec4(0.0f));
    Transform* r = &root;
    GameObject& managerObject = scene_.CreateObject("GameManager");
    auto& gm = managerObject.AddComponent<Game_Manager_Tarvo>();
    managerObject.AddComponent<LevelPauseKey>().manager = &gm;
    out_.manager = &gm;
    Game_Manager_Tarvo* g = &gm;
    AssetStore& assets = rt_.assets();

    auto& click = scene_.CreateObject("ClickSound").AddComponent<AudioSource>();
    click.clip = GameSoundClip(assets, GameSound::Click);
    auto& music = scene_.CreateObject("LevelMusic").AddComponent<AudioSource>();
    music.clip = GameSoundClip(assets, GameSound::MenuMusic);
    music.loop = true;
    music.volume = 0.5f;
    music.playOnAwake = true;
    gm.Click_sounds_Tarvo = &click;
    gm.Bg_Sounds_Tarvo = &music;
    music.gameObject().AddComponent<QuietFootballMusic>();

    BuildHud(gm, r);
    BuildPrePlay(gm, r);

    // Pause and the in-level settings.
    GameObject& pause = Panel(scene_, "PausePanel", r, "Paused", 520, 400);
    gm.Level_Pause_dilogue_Tarvo = &pause;
    Transform* pp = &pause.transform();
    BackButton(ButtonAt(scene_, "PauseResume", pp, 640, 300, 280, 60, "Resume", [g] { g->Puase_dialogue_oFF(); }));
    // The HUD's Settings, for a pad player who reaches the HUD by Start alone.
    ButtonAt(scene_, "PauseSettings", pp, 640, 370, 280, 60, "Settings", [g] { g->Setting_Btn(); });
    ButtonAt(scene_, "PauseRetry", pp, 640, 440, 280, 60, "Retry", [g] { g->Retry_btn(); });
    ButtonAt(scene_, "PauseMenu", pp, 640, 510, 280, 60, "Challenges menu", [g] { g->Back_MainMenu_Btn(); });

    GameObject& settings = Panel(scene_, "SettingsPanel", r, "Settings", 620, 480);
    gm.Setting_pan_Tarvo = &settings;
    Transform* sp = &settings.transform();
    Button& soundOn = ButtonAt(scene_, "SoundOn", sp, 510, 250, 240, 56, "Sound on", [g] { g->Sound_On(); });
    Button& soundOff = ButtonAt(scene_, "SoundOff", sp, 770, 250, 240, 56, "Sound off", [g] { g->Sound_OFF(); });
    Button& musicOn = ButtonAt(scene_, "MusicOn", sp, 510, 320, 240, 56, "Music on", [g] { g->Music_On(); });
    Button& musicOff = ButtonAt(scene_, "MusicOff", sp, 770, 320, 240, 56, "Music off", [g] { g->Music_OFF(); });
    ShowSwitch(settings, gm.Click_sounds_Tarvo, soundOn, soundOff);
    ShowSwitch(settings, gm.Bg_Sounds_Tarvo, musicOn, musicOff);
    ButtonAt(scene_, "SettingsPrivacy", sp, 430, 400, 190, 56, "Privacy", [g] { g->pp_Btn_btn(); });
    ButtonAt(scene_, "SettingsRate", sp, 640, 400, 190, 56, "Rate us", [g] { g->RateUs_Button_Simple(); });
    ButtonAt(scene_, "SettingsMore", sp, 850, 400, 190, 56, "More games", [g] { g->MOreGames_Button(); });
    auto& share = settings.AddComponent<Andriod_Sharing_Tarvo>();
    Andriod_Sharing_Tarvo* sh = &share;
    ButtonAt(scene_, "SettingsShare", sp, 520, 480, 220, 56, "Share", [sh] { sh->OnAndroid_TextSharing_Click(); });
    BackButton(ButtonAt(scene_, "SettingsClose", sp, 760, 480, 220, 56, "Close", [g] { g->settingtogameplaypanel(); }));
    GameObject& copied = ImageAt(scene_, "SharedMessage", r, 640, 640, 620, 50, kDim).gameObject();
    copied.GetComponent<UiRect>()->sortOrder = 60;
    ui::MakeText(scene_, "SharedMessageText", &copied.transform(), {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f},
                 {0.0f, 0.0f}, "Invitation copied: paste it to a friend", 24.0f);
    copied.SetActive(false);
    share.copiedMessage = &copied;

    BuildComplete(gm, r);
    BuildGift(gm, r);
    BuildKeyReward(gm, r);

    GameObject& fail = Panel(scene_, "FailPanel", r, "Level failed", 560, 360);
    gm.Level_Fail_dilogue_Tarvo = &fail;
    out_.failReason = &TextAt(scene_, "FailReason", &fail.transform(), 640, 320, 500, 40, "", 28.0f);
    ButtonAt(scene_, levelui::kRetry, &fail.transform(), 520, 430, 200, 64, "Retry", [g] { g->Retry_btn(); });
    ButtonAt(scene_, levelui::kMenu, &fail.transform(), 760, 430, 200, 64, "Menu", [g] { g->Back_MainMenu_Btn(); });

    BuildRateUs(gm, r);

    GameObject& cont = Panel(scene_, "ContinuePanel", r, "Another go?", 560, 340);
    gm.WatchVideoToContinewPanel = &cont;
    out_.continueVideo = &ButtonAt(scene_, levelui::kContinueVideo, &cont.transform(), 640, 350, 420, 64,
                               "Watch a video to continue", {});
    out_.continueNo = &ButtonAt(scene_, levelui::kContinueNo, &cont.transform(), 640, 440, 260, 56, "No thanks", {});

    gm.Loading_GamePlay_dilogue_Tarvo = &LoadingCover(scene_, r);
  }

  // One line along the top: caption, coins, keys, time and the task; the
  // pause, settings and retry buttons and the pass and shoot buttons.
  void BuildHud(Game_Manager_Tarvo& gm, Transform* root) {
    Game_Manager_Tarvo* g = &gm;
    GameObject& hud = ui::MakeUi(scene_, "Hud", root, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    hud.SetActive(false);
    gm.GamePlay_dilogue_Tarvo = &hud;
    Transform* h = &hud.transform();
    // The task has a line of its own, so it fits a phone held upright too.
    GameObject& bar = ui::MakeImage(scene_, "HudBar", h, {0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 92.0f}, kDim)
                          .gameObject();
    Transform* b = &bar.transform();
    const Vec2 tl{0.0f, 0.0f};
    gm.current_Levl_Text_Tarvo =
        &ui::MakeText(scene_, "HudCaption", b, tl, tl, {16, 8}, {186, 48}, "", 28.0f, TextAlign::Left, true);
    UseArt(ui::MakeImage(scene_, "HudCoinIcon", b, tl, tl, {194, 14}, {222, 42}, kGold), ShellArt::Coin);
    gm.TotalCash_GamePLay_Tarvo =
        &ui::MakeText(scene_, "HudCoins", b, tl, tl, {226, 8}, {320, 48}, "0", 28.0f, TextAlign::Left, true);
    GameObject& keys = ui::MakeUi(scene_, "HudKeys", b, tl, tl, {330, 12}, {430, 44});
    auto& keyAnim = keys.AddComponent<Animation>();
    keyAnim.AddClip("ShowKeys", 0.6f);
    gm.key_Bar_Gameplay_Tarvo = &keys;
    const int held = shell::ReadShellInt(rt_.prefs(), rt_.log(), prefkeys::kTotalKeys);
    for (int i = 0; i < 3; ++i) {
      ui::MakeImage(scene_, "HudKeySlot" + std::to_string(i), &keys.transform(), tl, tl, {i * 34.0f, 0.0f},
                    {i * 34.0f + 28.0f, 32.0f}, {0.3f, 0.3f, 0.3f, 0.8f});
      GameObject& icon = UseArt(ui::MakeImage(scene_, "HudKey" + std::to_string(i), &keys.transform(), tl, tl,
                                              {i * 34.0f, 0.0f}, {i * 34.0f + 28.0f, 32.0f}, kKeyColour),
                                ShellArt::Key)
                             .gameObject();
      icon.SetActive(i < held);
      gm.allActiveKeys.push_back(&icon);
    }
    out_.timeText = &ui::MakeText(scene_, "HudTime", b, tl, tl, {440, 8}, {530, 48}, "", 30.0f, TextAlign::Center, true);
    out_.taskText = &ui::MakeText(scene_, "HudTask", b, {0.0f, 0.0f}, {1.0f, 0.0f}, {16, 52}, {-16, 86}, "", 26.0f,
                                  TextAlign::Left);
    // The buttons sit under the line, at the right.
    const Vec2 tr{1.0f, 0.0f};
    Button& retry = HudTabStop(ui::MakeButton(scene_, "HudRetry", h, tr, tr, {-400, 100}, {-280, 144}, "Retry"));
    retry.onClick = [g] { g->Retry_gameplay_btn(); };
    Button& settings = HudTabStop(ui::MakeButton(scene_, "HudSettings", h, tr, tr, {-270, 100}, {-140, 144}, "Settings"));
    settings.onClick = [g] { g->Setting_Btn(); };
    Button& pause = HudTabStop(ui::MakeButton(scene_, "HudPause", h, tr, tr, {-130, 100}, {-10, 144}, "Pause"));
    pause.onClick = [g] { g->Puase_dialogue_On(); };
    gm.playOnlyButtons = {&retry.gameObject(), &settings.gameObject(), &pause.gameObject()};
    auto& buttons = hud.AddComponent<Buttons>();
    buttons.sphere = &sphere_->gameObject();
    const Vec2 br{1.0f, 1.0f};
    Buttons* bt = &buttons;
    HudButton(ui::MakeButton(scene_, "PassButton", h, br, br, {-270, -140}, {-150, -20}, "Pass")).onClick = [bt] {
      bt->Pass();
    };
    HudButton(ui::MakeButton(scene_, "ShootButton", h, br, br, {-140, -140}, {-20, -20}, "Shoot")).onClick = [bt] {
      bt->Shoot();
    };
    // The held shot's power, over the pass and shoot buttons: empty until a
    // shot charges, full at the hardest strike.
    GameObject& power = ui::MakeImage(scene_, "HudShotPowerFrame", h, br, br, {-270, -176}, {-20, -152}, kDim)
                            .gameObject();
    ui::MakeText(scene_, "HudShotPowerLabel", &power.transform(), {0.0f, 0.0f}, {0.0f, 1.0f}, {-96, -4}, {-8, 4},
                 "Power", 22.0f, TextAlign::Right, true);
    Image& fill = ui::MakeImage(scene_, levelui::kShotPowerBar, &power.transform(), {0.0f, 0.0f}, {1.0f, 1.0f}, {3, 3},
                                {-3, -3}, kGold);
    fill.fill = FillMethod::Horizontal;
    fill.fillAmount = 0.0f;
    fill.raycastTarget = false;
    power.GetComponent<Image>()->raycastTarget = false;
    out_.shotPower = &fill;
  }

  void BuildPrePlay(Game_Manager_Tarvo& gm, Transform* root) {
    Game_Manager_Tarvo* g = &gm;
    GameObject& pre = Panel(scene_, "PrePlayPanel", root, "Level " + std::to_string(index_ + 1), 560, 300);
    gm.GamePlay_Menu_dilogue_Tarvo = &pre;
    ui::PanelRows rows(scene_, pre);
    rows.Space(4);
    rows.Line("PrePlayTask", design_.rules.goalText, 30.0f);
    char limit[64];
    std::snprintf(limit, sizeof limit, "Time: %d seconds", static_cast<int>(design_.rules.timeLimit));
    rows.Line("PrePlayTime", limit, 26.0f);
    rows.Space(8);
    rows.Buttons({{levelui::kTapToPlay, "Tap to play", 320, 76}})[0]->onClick = [g] { g->Tap_Play_btn(); };
    rows.Finish(560);
  }

  void BuildComplete(Game_Manager_Tarvo& gm, Transform* root) {
    Game_Manager_Tarvo* g = &gm;
    GameObject& done = Panel(scene_, "CompletePanel", root, "Level complete!", 560, 400);
    gm.Level_Complete_dilogue_Tarvo = &done;
    ui::PanelRows rows(scene_, done);
    // Figures up to five digits (a balance of 99,999 coins) fit their boxes.
    gm.RandomCash_text_Tarvo = &rows.Figure("CompleteReward", "Reward", "88888", 34.0f);
    gm.Total_Cash_Txt_Complete_Tarvo = &rows.Figure("CompleteBalance", "Coins", "88888", 30.0f);
    rows.Space(4);
    // The plain reward, a coin and its figure (eight spaces and "40" leave
    // the coin room), and under it the tripled one ("x3" until the level
    // sets "120"), which only shows where videos can be watched.
    Button& collect = *rows.Buttons({{levelui::kCollect, "Collect", 300, 64}})[0];
    collect.onClick = [g] { g->AddSimple_LC_Coins(); };
    gm.LC_SimpleCoinText = collect.gameObject().GetComponentInChildren<Text>(true);
    ArtAt(scene_, "CollectCoin", &collect.transform(), 640 - 150 + 50, 360, 40, 40, ShellArt::Coin);
    Button& triple = *rows.Buttons({{levelui::kTripleReward, "Watch a video: x3", 360, 60, videos_}})[0];
    triple.onClick = [g] { shell::WatchVideoFor(*g, [g](int result) { g->videoRewardLC(result); }); };
    gm.LC_3XCoinText = triple.gameObject().GetComponentInChildren<Text>(true);
    out_.tripleOffer = &triple.gameObject();
    collect.gameObject().SetActive(false);
    gm.LC_simpleCoinButton = &collect.gameObject();
    rows.Finish(560);
    // The bursts rise from the buttons, on the panel (a button may hide).
    const Vec2 c = CentreOnPanel(collect.gameObject()), t = CentreOnPanel(triple.gameObject());
    gm.lc_simpleCoin_LC_Anim = &CoinBurst(scene_, "SimpleCoinBurst", &done.transform(), c.x, c.y, 80, 150);
    gm.lc_3X_Coin_Anim = &CoinBurst(scene_, "TripleCoinBurst", &done.transform(), t.x, t.y, 80, 75);
  }

  void BuildGift(Game_Manager_Tarvo& gm, Transform* root) {
    Game_Manager_Tarvo* g = &gm;
    GameObject& box = Panel(scene_, "GiftBoxPanel", root, "Gift box", 560, 460);
    gm.giftboxpanel = &box;
    Transform* b = &box.transform();
    GameObject& frame = ImageAt(scene_, "GiftFrame", b, 640, 290, 150, 150, {0.25f, 0.12f, 0.3f, 1.0f}).gameObject();
    Image& fill = ui::MakeImage(scene_, "GiftFill", &frame.transform(), {0.0f, 0.0f}, {1.0f, 1.0f}, {8, 8}, {-8, -8},
                                {0.85f, 0.3f, 0.85f, 1.0f});
    fill.fill = FillMethod::Vertical;
    fill.fillAmount = 0.2f * static_cast<float>(shell::ReadShellInt(rt_.prefs(), rt_.log(), prefkeys::kGiftFill));
    gm.giftImage = &fill;
    gm.fillGiftText = &TextAt(scene_, "GiftPercent", b, 640, 395, 200, 40, "", 32.0f, TextAlign::Center, true);
    TextAt(scene_, "GiftHint", b, 640, 430, 520, 30, "Five levels fill the gift: 1000 coins", 22.0f);
    // Next beside the video's boost, or alone in the middle where there are no videos.
    Button& boost = ButtonAt(scene_, levelui::kGiftBoost, b, 520, 495, 220, 56, "Boost (video)", {});
    boost.onClick = [g] { shell::WatchVideoFor(*g, [g](int result) { g->videoRewardGiftBox(result); }); };
    out_.giftOffer = &boost.gameObject();
    ButtonAt(scene_, levelui::kGiftNext, b, videos_ ? 760 : 640, 495, 220, 56, "Next", [g] { g->Next_Level_btn(); });

    GameObject& opened = Panel(scene_, "GiftOpenedPanel", root, "Gift opened!", 500, 300, 20);
    gm.LC_Gift_dilogue_Tarvo = &opened;
    ui::PanelRows rows(scene_, opened);
    rows.Line("GiftPrize", "1000 coins", 40.0f, true);
    gm.totalCash_giftPanel_Tarvo = &rows.Figure("GiftBalance", "Coins", "88888", 26.0f);
    Button& claim = *rows.Buttons({{levelui::kClaim, "Claim", 240, 60}})[0];
    claim.onClick = [g] { g->ClaimGiftCoins(1); };
    rows.Finish(500);
    const Vec2 c = CentreOnPanel(claim.gameObject());
    gm.lc_GiftCoin_Anim = &CoinBurst(scene_, "GiftCoinBurst", &opened.transform(), c.x, c.y, 0, 130, 10);
  }

  void BuildKeyReward(Game_Manager_Tarvo& gm, Transform* root) {
    GameObject& panel = Panel(scene_, "KeyRewardPanel", root, "Key boxes", 700, 500, 30);
    gm.LC_KeyReward_dialogue_Tarvo = &panel;
    Transform* p = &panel.transform();
    auto& reward = panel.AddComponent<RewardWIthKeys>();
    RewardWIthKeys* rw = &reward;
    for (int i = 0; i < 3; ++i)
      reward.keys.push_back(
          &ArtAt(scene_, "KeyIcon" + std::to_string(i), p, 590 + i * 50.0f, 230, 40, 40, ShellArt::Key).gameObject());
    for (int i = 0; i < 3; ++i) {
      const float cx = 440 + i * 200.0f;
      Button& box = ButtonAt(scene_, levelui::kKeyBoxPrefix + std::to_string(i), p, cx, 350, 150, 170, "coins",
                             [rw, i] { rw->OpenBoxToGetReward(i); });
      // Children: 0 the open box's caption (carrying its picture), 1 "Text"
      // with the reward over it, 2 the shut chest with its "Open" label,
      // hidden when the box opens; the caption shows only then.
      box.GetComponent<Image>()->color = {0.1f, 0.16f, 0.3f, 1.0f};
      Transform* bt = &box.transform();
      GameObject& caption = bt->children().front()->gameObject();  // MakeButton's label
      caption.GetComponent<UiRect>()->Set({0.0f, 1.0f}, {1.0f, 1.0f}, {0, -36}, {0, -4});
      caption.GetComponent<Text>()->fontSize = 24.0f;
      UseArt(ui::MakeImage(scene_, "OpenChest", &caption.transform(), {0.0f, 0.0f}, {1.0f, 0.0f}, {14, -88},
                           {-14, -2}, kGold),
             ShellArt::BoxOpen);
      ui::MakeText(scene_, "Text", bt, {0.0f, 0.0f}, {1.0f, 0.0f}, {0, 4}, {0, 46}, "", 36.0f, TextAlign::Center, true);
      GameObject& lid =
          UseArt(ui::MakeImage(scene_, "Lid", bt, {0.0f, 0.0f}, {1.0f, 1.0f}, {8, 10}, {-8, -40}, kGold), ShellArt::BoxShut)
              .gameObject();
      ui::MakeText(scene_, "LidLabel", &lid.transform(), {0.0f, 1.0f}, {1.0f, 1.0f}, {-8, 4}, {8, 36}, "Open", 24.0f,
                   TextAlign::Center, true);
      auto& keep = gm.gameObject().AddComponent<ShownWhileHidden>();
      keep.cover = &lid;
      keep.target = &caption;
      caption.SetActive(false);
      reward.allBoxes.push_back(&box.gameObject());
      reward.allCoinAnimations.push_back(&CoinBurst(scene_, "BoxCoinBurst" + std::to_string(i), p, cx, 350, 0, 60, 6));
    }
    ArtAt(scene_, "KeyRewardCoinIcon", p, 628, 460, 30, 30, ShellArt::Coin);
    reward.totalCashText = &TextAt(scene_, "KeyRewardCoins", p, 700, 460, 100, 36, "", 28.0f, TextAlign::Left, true);
    Button& refill = ButtonAt(scene_, levelui::kKeysRefill, p, 500, 530, 280, 56, "3 more keys (video)", {});
    refill.onClick = [rw] { shell::WatchVideoFor(*rw, [rw](int) { rw->VideoReward(); }); };
    reward.rewardVideoBtn = &refill.gameObject();
    GameObject* panelObject = &panel;
    reward.continueBtn =
        &ButtonAt(scene_, levelui::kKeysContinue, p, videos_ ? 780 : 640, 530, 220, 56, "Continue", [panelObject] {
          SetShown(panelObject, false);
        }).gameObject();
    out_.keyRefill = &refill.gameObject();
    out_.keyReward = &reward;
  }

  void BuildRateUs(Game_Manager_Tarvo& gm, Transform* root) {
    Game_Manager_Tarvo* g = &gm;
    GameObject& rate = Panel(scene_, "RateUsPanel", root, "Enjoying the challenges?", 640, 400);
    gm.Rate_Us_dilogue_Tarvo = &rate;
    Transform* p = &rate.transform();
    auto& stars = rate.AddComponent<Rateus_Code_Tarvo>();
    Rateus_Code_Tarvo* s = &stars;
    GameObject** lit[] = {&stars.Star1, &stars.Star2, &stars.Star3, &stars.Star4, &stars.Star5};
    void (Rateus_Code_Tarvo::*ops[])() = {&Rateus_Code_Tarvo::Star_one, &Rateus_Code_Tarvo::Star_Two,
                                          &Rateus_Code_Tarvo::Star_Three, &Rateus_Code_Tarvo::Star_Four,
                                          &Rateus_Code_Tarvo::Star_Five};
    for (int i = 0; i < 5; ++i) {
      auto op = ops[i];
      Button& star = ArtButton(ButtonAt(scene_, levelui::kStarPrefix + std::to_string(i + 1), p, 440 + i * 100.0f,
                                        290, 84, 84, "", [s, op] { (s->*op)(); }),
                              ShellArt::StarDark);
      GameObject& on = UseArt(ui::MakeImage(scene_, "StarLit", &star.transform(), {0.0f, 0.0f}, {1.0f, 1.0f}, {0, 0},
                                            {0, 0}, kGold),
                              ShellArt::StarLit)
                           .gameObject();
      on.SetActive(false);
      *lit[i] = &on;
    }
    stars.Rate_Us = &ButtonAt(scene_, levelui::kRate, p, 520, 420, 220, 60, "Rate us", [g] { g->RateusButton(); })
                         .gameObject();
    stars.Later = &ButtonAt(scene_, levelui::kLater, p, 760, 420, 220, 60, "Later", [g] { g->Later_Button(); })
                       .gameObject();
    stars.Thanks = &ButtonAt(scene_, levelui::kThanks, p, 640, 420, 260, 60, "Thanks!", [g] { g->Thanks_Button(); })
                        .gameObject();
    for (GameObject* o : {stars.Rate_Us, stars.Later, stars.Thanks}) o->SetActive(false);
  }

  // A panel child's centre in the centre frame shellui places by ((640, 360)
  // is the panel's centre), for children the rows laid out from its top.
  static Vec2 CentreOnPanel(const GameObject& child) {
    const UiRect* r = child.GetComponent<UiRect>();
    const UiRect* panel = child.transform().parent()->gameObject().GetComponent<UiRect>();
    const float panelHeight = panel->offsetMax.y - panel->offsetMin.y;
    return {640.0f + (r->offsetMin.x + r->offsetMax.x) / 2,
            360.0f + (r->offsetMin.y + r->offsetMax.y) / 2 - panelHeight / 2};
  }

  Scene& scene_;
  Runtime& rt_;
  int index_;
  const LevelDesign& design_;
  Sphere* sphere_;
  bool videos_;  // rewarded videos can be shown: their offers get room
  LevelPanels out_;
};

}  // namespace

LevelPanels BuildLevelPanels(Scene& scene, int levelIndex, const LevelDesign& design, Sphere& ball) {
  return LevelPanelBuilder(scene, levelIndex, design, ball).Build();
}

void WireLevelPanels(LevelPanels& panels, LevelChallenge& referee, bool videosReady) {
  for (GameObject* offer : {panels.tripleOffer, panels.giftOffer}) offer->SetActive(videosReady);
  if (!videosReady) {
    panels.keyRefill->SetActive(false);
    panels.keyReward->rewardVideoBtn = nullptr;
  }
  LevelChallenge* ch = &referee;
  Game_Manager_Tarvo* g = panels.manager;
  panels.continueVideo->onClick = [g, ch] {
    shell::WatchVideoFor(*g, [g, ch](int) {
      g->ContinueReward();
      ch->Continue();
    });
  };
  panels.continueNo->onClick = [ch] { ch->Decline(); };
}

}  // namespace kb::content
