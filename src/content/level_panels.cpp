#include "content/level_panels.hpp"

#include <algorithm>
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
#include "platform/text_metrics.hpp"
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

constexpr const char* kRateUsTitle = "Enjoying the challenges?";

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

    // Laid out in rows, so the three links' row keeps the panel's margin and
    // the panel ends under its last row.
    GameObject& settings = Panel(scene_, "SettingsPanel", r, "Settings", 620, 480);
    gm.Setting_pan_Tarvo = &settings;
    ui::PanelRows rows(scene_, settings);
    const std::vector<Button*> soundPair = rows.Buttons({{"SoundOn", "Sound on", 240, 56}, {"SoundOff", "Sound off", 240, 56}});
    const std::vector<Button*> musicPair = rows.Buttons({{"MusicOn", "Music on", 240, 56}, {"MusicOff", "Music off", 240, 56}});
    soundPair[0]->onClick = [g] { g->Sound_On(); };
    soundPair[1]->onClick = [g] { g->Sound_OFF(); };
    musicPair[0]->onClick = [g] { g->Music_On(); };
    musicPair[1]->onClick = [g] { g->Music_OFF(); };
    ShowSwitch(settings, gm.Click_sounds_Tarvo, *soundPair[0], *soundPair[1]);
    ShowSwitch(settings, gm.Bg_Sounds_Tarvo, *musicPair[0], *musicPair[1]);
    const std::vector<Button*> links = rows.Buttons(
        {{"SettingsPrivacy", "Privacy", 180, 56}, {"SettingsRate", "Rate us", 180, 56}, {"SettingsMore", "More games", 180, 56}});
    links[0]->onClick = [g] { g->pp_Btn_btn(); };
    links[1]->onClick = [g] { g->RateUs_Button_Simple(); };
    links[2]->onClick = [g] { g->MOreGames_Button(); };
    auto& share = settings.AddComponent<Andriod_Sharing_Tarvo>();
    Andriod_Sharing_Tarvo* sh = &share;
    const std::vector<Button*> last =
        rows.Buttons({{"SettingsShare", "Share", 220, 56}, {"SettingsClose", "Close", 220, 56}});
    last[0]->onClick = [sh] { sh->OnAndroid_TextSharing_Click(); };
    last[1]->onClick = [g] { g->settingtogameplaypanel(); };
    BackButton(*last[1]);
    rows.Finish(620);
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
    ui::PanelRows failRows(scene_, fail);
    failRows.Space(4);
    // Its box fits the longest reason the referee gives.
    out_.failReason = &failRows.Line("FailReason", "", 28.0f, false, "Scored before the task was done");
    failRows.Space(8);
    const std::vector<Button*> again =
        failRows.Buttons({{levelui::kRetry, "Retry", 200, 64}, {levelui::kMenu, "Menu", 200, 64}});
    again[0]->onClick = [g] { g->Retry_btn(); };
    again[1]->onClick = [g] { g->Back_MainMenu_Btn(); };
    failRows.Finish(560);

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
      // A key still to find: the key's outline in shadow.
      UseArt(ui::MakeImage(scene_, "HudKeySlot" + std::to_string(i), &keys.transform(), tl, tl, {i * 34.0f, 0.0f},
                           {i * 34.0f + 28.0f, 32.0f}, Vec4(1.0f)),
             ShellArt::Key)
          .color = {0.15f, 0.15f, 0.18f, 0.75f};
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
    // The buttons sit in the bar's first line at the right, drawn as their
    // pictures (a circular arrow, a gear, two bars), so they fit beside the
    // time on a phone held upright and cover nothing of the pitch (under the
    // bar they hid the goal there).
    const Vec2 tr{1.0f, 0.0f};
    constexpr float kIcon = 48.0f, kIconGap = 8.0f;
    const auto iconAt = [&](const char* name, int fromRight, ShellArt art) -> Button& {
      const float right = -10.0f - static_cast<float>(fromRight) * (kIcon + kIconGap);
      return IconButton(
          HudTabStop(ui::MakeButton(scene_, name, b, tr, tr, {right - kIcon, 2.0f}, {right, 2.0f + kIcon}, "")), art);
    };
    Button& retry = iconAt("HudRetry", 2, ShellArt::Retry);
    retry.onClick = [g] { g->Retry_gameplay_btn(); };
    Button& settings = iconAt("HudSettings", 1, ShellArt::Gear);
    settings.onClick = [g] { g->Setting_Btn(); };
    Button& pause = iconAt("HudPause", 0, ShellArt::Pause);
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
    // The plain reward's button, and under it the tripled one ("x3" until
    // the level sets "120"), which only shows where videos can be watched.
    Button& collect = BuildCollectButton(gm, rows);
    collect.onClick = [g] { g->AddSimple_LC_Coins(); };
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

  // "Collect", then the reward's text, eight spaces and "40", with the coin
  // over the spaces (they leave it room): it reads "Collect (coin) 40". The
  // three parts are measured and centred together for a two-digit reward;
  // the button holds the widest, 100.
  Button& BuildCollectButton(Game_Manager_Tarvo& gm, ui::PanelRows& rows) {
    constexpr float kSize = 28.0f;  // the buttons' label size, bold
    const float caption = TextLineWidth("Collect", kSize, true), spaces = TextLineWidth("        ", kSize, true);
    const float reward = TextLineWidth("        100", kSize, true);
    const float group = caption + reward;
    Button& collect = *rows.Buttons({{levelui::kCollect, "Collect", group + 60.0f, 64}})[0];
    const UiRect& box = *collect.GetComponent<UiRect>();
    const float left = (box.offsetMax.x - box.offsetMin.x - caption - TextLineWidth("        88", kSize, true)) / 2;
    Transform* c = &collect.transform();
    GameObject& label = c->children().front()->gameObject();  // MakeButton's label
    label.GetComponent<UiRect>()->Set({0.0f, 0.0f}, {0.0f, 1.0f}, {left - 1, 0}, {left + caption + 1, 0});
    label.GetComponent<Text>()->align = TextAlign::Left;
    gm.LC_SimpleCoinText = &ui::MakeText(scene_, "CollectReward", c, {0.0f, 0.0f}, {0.0f, 1.0f}, {left + caption, 0},
                                         {left + group + 2, 0}, "", kSize, TextAlign::Left, true);
    const float coin = std::min(40.0f, spaces - 12.0f);
    ArtAt(scene_, "CollectCoin", c, 640 - (box.offsetMax.x - box.offsetMin.x) / 2 + left + caption + spaces / 2, 360,
          coin, coin, ShellArt::Coin);
    return collect;
  }

  void BuildGift(Game_Manager_Tarvo& gm, Transform* root) {
    Game_Manager_Tarvo* g = &gm;
    GameObject& box = Panel(scene_, "GiftBoxPanel", root, "Gift box", 560, 460);
    gm.giftboxpanel = &box;
    ui::PanelRows boxRows(scene_, box);
    // The wrapped gift fills its dark outline from the bottom, a fifth a level.
    constexpr float kGift = 150.0f;
    const float giftTop = boxRows.Space(kGift);
    const Vec2 top{0.5f, 0.0f};
    GameObject& frame = UseArt(ui::MakeImage(scene_, "GiftFrame", &box.transform(), top, top, {-kGift / 2, giftTop},
                                             {kGift / 2, giftTop + kGift}, Vec4(1.0f)),
                               ShellArt::GiftDark)
                            .gameObject();
    Image& fill = UseArt(ui::MakeImage(scene_, "GiftFill", &frame.transform(), {0.0f, 0.0f}, {1.0f, 1.0f}, {0, 0},
                                       {0, 0}, Vec4(1.0f)),
                         ShellArt::GiftLit);
    fill.fill = FillMethod::Vertical;
    fill.fillAmount = 0.2f * static_cast<float>(shell::ReadShellInt(rt_.prefs(), rt_.log(), prefkeys::kGiftFill));
    gm.giftImage = &fill;
    gm.fillGiftText = &boxRows.Line("GiftPercent", "", 32.0f, true, "100%");
    boxRows.Line("GiftHint", "Five levels fill the gift: 1000 coins", 22.0f);
    // Next beside the video's boost, or alone in the middle where there are no videos.
    const std::vector<Button*> next = boxRows.Buttons(
        {{levelui::kGiftBoost, "Boost (video)", 220, 56, videos_}, {levelui::kGiftNext, "Next", 220, 56}});
    next[0]->onClick = [g] { shell::WatchVideoFor(*g, [g](int result) { g->videoRewardGiftBox(result); }); };
    out_.giftOffer = &next[0]->gameObject();
    next[1]->onClick = [g] { g->Next_Level_btn(); };
    boxRows.Finish(560);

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
    GameObject& panel = Panel(scene_, "KeyRewardPanel", root, "Key boxes", 700, 480, 30);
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
      keep.covers = {&lid};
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
    // Until the keys are spent the row under the boxes says what they are for.
    reward.keysHint = &TextAt(scene_, "KeysHint", p, 640, 530, 600, 40, "Each key opens one box", 26.0f).gameObject();
    // As the boxes' first start leaves them: the buttons wait for the keys to run out.
    reward.rewardVideoBtn->SetActive(false);
    reward.continueBtn->SetActive(false);
    out_.keyRefill = &refill.gameObject();
    out_.keyReward = &reward;
  }

  void BuildRateUs(Game_Manager_Tarvo& gm, Transform* root) {
    Game_Manager_Tarvo* g = &gm;
    GameObject& rate = Panel(scene_, "RateUsPanel", root, kRateUsTitle, 640, 400);
    gm.Rate_Us_dilogue_Tarvo = &rate;
    auto& stars = rate.AddComponent<Rateus_Code_Tarvo>();
    Rateus_Code_Tarvo* s = &stars;
    GameObject** lit[] = {&stars.Star1, &stars.Star2, &stars.Star3, &stars.Star4, &stars.Star5};
    void (Rateus_Code_Tarvo::*ops[])() = {&Rateus_Code_Tarvo::Star_one, &Rateus_Code_Tarvo::Star_Two,
                                          &Rateus_Code_Tarvo::Star_Three, &Rateus_Code_Tarvo::Star_Four,
                                          &Rateus_Code_Tarvo::Star_Five};
    // Rows from the top: the stars, then the answer buttons (Rate us and
    // Later for four or five stars, Thanks in the middle for fewer), so the
    // panel ends under them.
    ui::PanelRows rows(scene_, rate);
    constexpr float kStar = 84.0f, kStarStep = 100.0f;
    const float starsTop = rows.Space(kStar);
    const Vec2 top{0.5f, 0.0f};
    for (int i = 0; i < 5; ++i) {
      auto op = ops[i];
      const float x = (static_cast<float>(i) - 2.0f) * kStarStep;
      Button& star = ArtButton(ui::MakeButton(scene_, levelui::kStarPrefix + std::to_string(i + 1), &rate.transform(), top,
                                              top, {x - kStar / 2, starsTop}, {x + kStar / 2, starsTop + kStar}, ""),
                               ShellArt::StarDark);
      star.onClick = [s, op] { (s->*op)(); };
      star.startsFocused = i == 0;
      GameObject& on = UseArt(ui::MakeImage(scene_, "StarLit", &star.transform(), {0.0f, 0.0f}, {1.0f, 1.0f}, {0, 0},
                                            {0, 0}, kGold),
                              ShellArt::StarLit)
                           .gameObject();
      on.SetActive(false);
      *lit[i] = &on;
    }
    rows.Space(8);
    const std::vector<Button*> answers = rows.Buttons({{levelui::kRate, "Rate us", 220, 60},
                                                       {levelui::kLater, "Later", 220, 60},
                                                       {levelui::kThanks, "Thanks!", 260, 60, false}});
    answers[0]->onClick = [g] { g->RateusButton(); };
    answers[1]->onClick = [g] { g->Later_Button(); };
    answers[2]->onClick = [g] { g->Thanks_Button(); };
    stars.Rate_Us = &answers[0]->gameObject();
    stars.Later = &answers[1]->gameObject();
    stars.Thanks = &answers[2]->gameObject();
    for (GameObject* o : {stars.Rate_Us, stars.Later, stars.Thanks}) o->SetActive(false);
    // A way out before any star is tapped: the cross in the top corner (and
    // Escape, the pad's B) answers as Later does, so the prompt comes back
    // after two more levels. The panel is wide enough for the title and the
    // cross beside it; the focus still starts on the first star.
    constexpr float kClose = 52.0f, kEdge = 16.0f, kGap = 24.0f;
    const float titleWidth = TextLineWidth(kRateUsTitle, 44.0f, true);
    rows.Finish(std::max(640.0f, titleWidth + 2.0f * (kGap + kClose + kEdge)));
    // Until a star is tapped the answers' row says what the stars are for.
    const Vec2 row = CentreOnPanel(*stars.Rate_Us);
    auto& hint = gm.gameObject().AddComponent<ShownWhileHidden>();
    hint.covers = {stars.Rate_Us, stars.Later, stars.Thanks};
    hint.target = &TextAt(scene_, levelui::kRateHint, &rate.transform(), 640, row.y, 560, 40, "Tap a star to rate us",
                          26.0f)
                       .gameObject();
    const Vec2 tr{1.0f, 0.0f};
    Button& close = BackButton(IconButton(ui::MakeButton(scene_, levelui::kRateClose, &rate.transform(), tr, tr,
                                                         {-kEdge - kClose, kEdge}, {-kEdge, kEdge + kClose}, ""),
                                          ShellArt::Close));
    close.onClick = [g] { g->Later_Button(); };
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
