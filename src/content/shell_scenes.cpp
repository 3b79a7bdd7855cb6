/*
 * Builds the challenges' splash and menu scenes in code and registers them together with the level
 * scenes. The menu comes from a short-lived builder: it creates a manager object that stays
 * inactive, adds the components to it, builds the panels one by one while storing their objects
 * and texts in those components, and activates the object last. From then on the scene runs
 * through the buttons' handlers, which call the components directly. The splash is a separate
 * cover that is told to load the menu scene.
 */
#include "content/shell_scenes.hpp"

#include <string>

#include "content/characters.hpp"
#include "content/levels.hpp"
#include "content/shell_ui.hpp"
#include "content/sounds.hpp"
#include "platform/audio.hpp"
#include "platform/render.hpp"
#include "platform/runtime.hpp"
#include "presentation/ui_kit.hpp"
#include "shell/Andriod_Sharing_Tarvo.hpp"
#include "shell/Character_Selection.hpp"
#include "shell/CollectCoinsAnimation.hpp"
#include "shell/LevelManager_Tarvo.hpp"
#include "shell/MenuManager_Tarvo.hpp"
#include "shell/PurchaseConfirm.hpp"
#include "shell/QuietFootballMusic.hpp"
#include "shell/ShownWhileHidden.hpp"
#include "shell/Splash_Tarvo.hpp"
#include "shell/SwitchState.hpp"
#include "shell/shell_services.hpp"

namespace kb::content {

using namespace shellui;
namespace names = shellmenuui;

namespace {

constexpr Vec4 kBackground{0.08f, 0.12f, 0.28f, 1.0f};
constexpr Vec4 kCard{0.14f, 0.2f, 0.38f, 1.0f};
// Over a locked card or level: dim, but the footballer in his kit and the
// card's name still read through it, beside a padlock.
constexpr Vec4 kLock{0.02f, 0.02f, 0.05f, 0.6f};

// A swallowing layer: a button that does nothing, so clicks stop here.
Button& Blocker(GameObject& o) {
  auto& b = o.AddComponent<Button>();
  b.onClick = [] {};
  return b;
}

// A row of colour swatches showing a character's look.
void Swatches(Scene& scene, Transform* parent, const Character& c, float cx, float cy, float size) {
  // The loop below runs over exactly these six, so a colour added here needs its count and its
  // centring changed as well.
  const Vec4 colours[] = {c.kit.shirt, c.kit.trim, c.kit.shorts, c.skin, c.hair, c.boots};
  // Offsets of -2.5 to 2.5 steps centre the row on cx. At size 22 a step is 26, so for cx = 840
  // the swatches sit from 775 to 905.
  for (int i = 0; i < 6; ++i)
    ImageAt(scene, "Swatch" + std::to_string(i), parent, cx + (i - 2.5f) * (size + 4.0f), cy, size, size, colours[i]);
}

// Lives only while the menu is being built. The button handlers run long after it is gone, so they
// must not capture it: each method copies the component pointers it needs into locals and the
// lambdas capture those.
class ShellMenuBuilder {
 public:
  explicit ShellMenuBuilder(Scene& scene) : scene_(scene), rt_(scene.runtime()) {}

  void Build() {
    // Has to come first, as the panels are created under this canvas.
    root_ = &Canvas(scene_, "ShellCanvas", 0, kBackground);
    GameObject& o = scene_.CreateObject("MenuManager");
    o.SetActive(false);  // wired before its creation hooks run
    menu_ = &o.AddComponent<MenuManager_Tarvo>();
    levels_ = &o.AddComponent<LevelManager_Tarvo>();
    shop_ = &o.AddComponent<Character_Selection>();
    confirm_ = &o.AddComponent<PurchaseConfirm>();
    // The confirmation carries out its purchases on the same shop component that the panels are
    // wired to.
    confirm_->shop = shop_;
    share_ = &o.AddComponent<Andriod_Sharing_Tarvo>();
    o.AddComponent<QuietFootballMusic>();

    // The two sources get objects of their own, apart from the inactive manager. One plays the
    // short click, the other the looping music.
    auto& click = scene_.CreateObject("MenuClick").AddComponent<AudioSource>();
    click.clip = GameSoundClip(rt_.assets(), GameSound::Click);
    auto& music = scene_.CreateObject("MenuMusic").AddComponent<AudioSource>();
    music.clip = GameSoundClip(rt_.assets(), GameSound::MenuMusic);
    music.loop = true;
    music.volume = 0.6f;
    music.playOnAwake = true;
    // Must be set before BuildSettings, which reads both sources from the menu while building to
    // tie them to their on and off buttons.
    menu_->sound_A_Source_Tarvo = &click;
    menu_->Music_A_Source_Tarvo = &music;

    BuildMainMenu();
    BuildPrivacy();
    BuildCharacters();
    BuildMode();
    BuildLevels();
    BuildShop();
    BuildSettings();
    BuildExit();
    // The menu and the level manager get a cover each, so neither depends on the state of the
    // other's.
    menu_->Loading_pnl_Tarvo = &LoadingCover(scene_, root_);
    levels_->Loadings = &LoadingCover(scene_, root_);
    // Only now are the panel, text and list pointers all filled, so the components' creation hooks
    // find them complete.
    o.SetActive(true);
  }

 private:
  void BuildMainMenu() {
    MenuManager_Tarvo* m = menu_;
    // Stretched over the whole canvas by its anchors, with no offsets, so the positions of its
    // children are relative to the screen's centre.
    GameObject& main = ui::MakeUi(scene_, "MainMenuPanel", root_, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    main.SetActive(false);
    menu_->MainMenu_Pannel_Tarvo = &main;
    Transform* p = &main.transform();
    // The title belongs to the main menu: a panel over the menu never cuts it.
    // Placed from the middle as the buttons are, so on a phone held upright
    // it stays over them instead of at the top of the screen, a band away.
    TextAt(scene_, "ShellTitle", p, 640, 60, 720, 80, "Challenges", 72.0f, TextAlign::Center, true).color = kGold;
    // The coin just left of the middle and the balance from it, so a balance
    // of one to five digits stays near the middle under the title.
    ArtAt(scene_, "MenuCoinIcon", p, 618, 150, 34, 34, ShellArt::Coin);
    // The shop component gets this text to write the balance into; "0" is just the text it starts
    // with. Left-aligned in a box 160 wide around 722, the number starts at x = 642.
    shop_->T_Cash_Text_Menu = &TextAt(scene_, "MenuCoins", p, 722, 150, 160, 40, "0", 32.0f, TextAlign::Left, true);
    ButtonAt(scene_, names::kPlay, p, 640, 250, 380, 76, "PLAY", [m] { m->Play_Btn(); });
    // The coin shop's one offer is a rewarded video: without videos (the
    // desktop) it sells nothing, so it is not offered, and the buttons under
    // it move up into its place.
    const bool videos = rt_.ads().RewardedVideoReady();
    // The button is hidden rather than left out. Readiness is read once, while the scene is built,
    // so a video that becomes ready later does not bring the button back.
    ButtonAt(scene_, "MenuShop", p, 640, 345, 380, 64, "Coin shop", [m] { m->Shop_Btn(); })
        .gameObject()
        .SetActive(videos);
    // 80 is the distance from the shop button (345) to Settings (425): without videos Settings
    // lands at 345 and the rows under it move up by the same amount, 530 to 450 and 620 to 540.
    const float up = videos ? 0.0f : 80.0f;
    ButtonAt(scene_, "MenuSettings", p, 640, 425 - up, 380, 64, "Settings", [m] { m->Setting_Btn(); });
    ButtonAt(scene_, "MenuRate", p, 400, 530 - up, 200, 56, "Rate us", [m] { m->RateUs_Btn(); });
    ButtonAt(scene_, "MenuMore", p, 640, 530 - up, 200, 56, "More games", [m] { m->MOreGames_Btn(); });
    ButtonAt(scene_, "MenuPrivacy", p, 880, 530 - up, 200, 56, "Privacy", [m] { m->pp_Btn(); });
    Andriod_Sharing_Tarvo* sh = share_;
    ButtonAt(scene_, "MenuShare", p, 520, 620 - up, 220, 56, "Share", [sh] { sh->OnAndroid_TextSharing_Click(); });
    ButtonAt(scene_, names::kExit, p, 760, 620 - up, 220, 56, "Exit", [m] { m->ExitButton(); });
    // A child of the canvas and not of the main panel, so hiding that panel does not hide the
    // message. It starts hidden, and the sharing component gets the pointer to it.
    GameObject& copied = ImageAt(scene_, "SharedMessage", root_, 640, 690, 620, 44, kDim).gameObject();
    copied.GetComponent<UiRect>()->sortOrder = 60;
    ui::MakeText(scene_, "SharedMessageText", &copied.transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0},
                 "Invitation copied: paste it to a friend", 22.0f);
    copied.SetActive(false);
    share_->copiedMessage = &copied;
  }

  void BuildPrivacy() {
    MenuManager_Tarvo* m = menu_;
    GameObject& privacy = Panel(scene_, "PrivacyPanel", root_, "Privacy", 700, 400);
    menu_->Privacy_Pan_Tarvo = &privacy;
    ui::PanelRows rows(scene_, privacy);
    rows.Line("PrivacyText1", "The challenges keep your progress on this device.", 24.0f);
    rows.Line("PrivacyText2", "Please read and accept our privacy policy.", 24.0f);
    rows.Space(8);
    // The answers come back in the order they are listed, so index 0 is the reading button and 1
    // the accepting one. Keep the two handlers below in step with that order.
    const std::vector<Button*> answer =
        rows.Buttons({{"ReadPrivacy", "Read it", 220, 60}, {names::kAcceptPrivacy, "Accept", 220, 60}});
    // The same handler as the main menu's Privacy button.
    answer[0]->onClick = [m] { m->pp_Btn(); };
    answer[1]->onClick = [m] { m->Accept_Privacy(); };
    rows.Finish(700);
  }

  // Fits a 700 × 700 box, so a phone held upright shows it whole: six cards
  // (select, or a lock with its buy button), the chosen one's preview, the
  // balance and the purchase buttons.
  void BuildCharacters() {
    MenuManager_Tarvo* m = menu_;
    Character_Selection* shop = shop_;
    GameObject& panel = Panel(scene_, "CharacterPanel", root_, "Choose your footballer", 700, 700);
    menu_->Car_Selec_Pannel_Tarvo = &panel;
    Transform* p = &panel.transform();
    // The position in this list is the character's number throughout: it goes into the object
    // names, into the handlers and into the order of the shop's three lists.
    const auto& all = Characters();
    for (int i = 0; i < static_cast<int>(all.size()); ++i) {
      const Character& c = all[static_cast<std::size_t>(i)];
      // Three cards to a row: i = 4 is column 1, row 1, so cx = 425 + 215 = 640 and cy = 175 + 160
      // = 335.
      const float cx = 425 + (i % 3) * 215.0f, cy = 175 + (i / 3) * 160.0f;
      // 12 larger than the card both ways and created before it, so what shows of it is a gold
      // border 6 wide.
      GameObject& marker = ImageAt(scene_, "Selected" + std::to_string(i), p, cx, cy, 208, 152, kGold).gameObject();
      marker.SetActive(false);
      // Selected_Character, Disable_Character and Ch each get one entry per turn of this loop, so
      // one index fits all three. Skipping a character in one of them would shift the entries
      // after it.
      shop_->Selected_Character.push_back(&marker);
      GameObject& card = ImageAt(scene_, "Card" + std::to_string(i), p, cx, cy, 196, 140, kCard).gameObject();
      // Inside the card (640, 360) means the card's own centre, so the button at y = 405 sits 45
      // below it: at 380 on the panel for a card at 335.
      Transform* ct = &card.transform();
      TextAt(scene_, "CardName", ct, 640, 306, 180, 30, c.name, 24.0f, TextAlign::Center, true);
      FigureAt(scene_, "CardFigure", ct, 640, 354, 80, 62, i).yaw = -20.0f;
      GameObject& select = ButtonAt(scene_, names::kSelectPrefix + std::to_string(i), ct, 640, 405, 150, 40, "Select",
                                    [shop, i] { shop->Select_Char(i); })
                               .gameObject();
      // The lock covers the card until the character is bought; the select
      // button only exists without it.
      GameObject& lock = ui::MakeImage(scene_, "Lock" + std::to_string(i), ct, {0, 0}, {1, 1}, {0, 0}, {0, 0}, kLock)
                             .gameObject();
      // This and the buy button are children of the lock, so hiding the lock takes both away with
      // it.
      ArtAt(scene_, "CardPadlock", &lock.transform(), 640 + 70, 354, 30, 30, ShellArt::Padlock);
      // The price is plain text here, in the random button and in the coin shop's first line, so a
      // new price means changing the three together. The click only asks; the purchase waits for
      // the answer.
      ButtonAt(scene_, names::kBuyPrefix + std::to_string(i), &lock.transform(), 640, 405, 150, 40, "Buy 1500",
               [confirm = confirm_, i] { confirm->Ask(i); });
      shop_->Disable_Character.push_back(&lock);
      // Select and Buy share one spot on the card, so the two must not show together.
      KeepShownWhileHidden(lock, select);

      // The chosen one's preview: one shown at a time.
      GameObject& look = ImageAt(scene_, "Preview" + std::to_string(i), p, 640, 480, 640, 96, kCard).gameObject();
      Transform* lt = &look.transform();
      // Children sit on the preview's own centre frame (its centre is (640, 360)).
      TextAt(scene_, "PreviewName", lt, 480, 360, 260, 50, c.name, 38.0f, TextAlign::Center, true);
      // The chosen one turns slowly, to be seen from every side.
      FigureAt(scene_, "PreviewFigure", lt, 700, 360, 92, 92, i).spin = 40.0f;
      Swatches(scene_, lt, c, 840, 360, 22);
      shop_->Ch.push_back(&look);
    }
    // The balance and the random buy, with the video's free coins at the
    // right where videos can be shown; without them the two are centred.
    const bool videos = rt_.ads().RewardedVideoReady();
    // Icon, balance and random button span x = 315 to 740. Moved by 112 they span 427 to 852,
    // whose middle is 639.5, the panel's centre.
    const float dx = videos ? 0.0f : 112.0f;
    ArtAt(scene_, "ShopCoinIcon", p, 330 + dx, 580, 30, 30, ShellArt::Coin);
    shop_->T_Cash_Text_CH = &TextAt(scene_, "ShopCoins", p, 410 + dx, 580, 120, 36, "0", 28.0f, TextAlign::Left, true);
    ButtonAt(scene_, names::kBuyRandom, p, 630 + dx, 580, 220, 52, "Random 1500", [confirm = confirm_] { confirm->Ask(PurchaseConfirm::kRandom); });
    // Built without a handler and given one on the next line. The callback ignores the number it
    // is passed and leaves the amount to the shop's VideoReward.
    Button& coins = ButtonAt(scene_, "FreeCoins", p, 860, 580, 210, 52, "+1000 video", {});
    coins.onClick = [shop] { shell::WatchVideoFor(*shop, [shop](int) { shop->VideoReward(); }); };
    coins.gameObject().SetActive(videos);
    GameObject* panelObject = &panel;
    // The panel's address is captured as it is, since it is known here, while the main menu's is
    // read from the manager at the time of the click.
    BackButton(ButtonAt(scene_, "CharactersBack", p, 500, 655, 180, 56, "Back", [m, panelObject] {
      m->False_Back(panelObject);
      m->True_Back(m->MainMenu_Pannel_Tarvo);
    }));
    ButtonAt(scene_, names::kCharactersPlay, p, 760, 655, 240, 56, "Play", [m] { m->Play_Btn_car(); });
    // The burst sits on the free-coins button at x = 860, and the offset of -430 leads to x = 430,
    // within the balance text, which spans 350 to 470 when videos are available.
    shop_->coinAnim = &CoinBurst(scene_, "ShopCoinBurst", p, 860, 580, -430, 0).gameObject();

    // A child of the canvas and not of the character panel, so it does not depend on that panel
    // being shown.
    GameObject& broke = Panel(scene_, "NoMoneyPanel", root_, "Not enough coins", 520, 300, 40);
    TextAt(scene_, "NoMoneyText", &broke.transform(), 640, 350, 460, 34, "Win levels to earn more.", 24.0f);
    GameObject* brokeObject = &broke;
    BackButton(ButtonAt(scene_, "NoMoneyClose", &broke.transform(), 640, 430, 200, 56, "OK",
             [m, brokeObject] { m->False_Back(brokeObject); }));
    shop_->NO_Money = &broke;
    BuildPurchaseQuestion();
  }

  // A purchase asks once; a random one then says who came.
  void BuildPurchaseQuestion() {
    PurchaseConfirm* c = confirm_;
    // Filled in the order of Characters(), so the index a card passes to Ask also finds its name
    // here.
    for (const Character& ch : Characters()) c->names.push_back(ch.name);
    GameObject& ask = Panel(scene_, "BuyPanel", root_, "Buy a footballer", 560, 300, 40);
    c->question = &ask;
    // Left empty here; the confirmation component holds the pointer, as the wording depends on
    // what is being bought.
    c->questionText = &TextAt(scene_, "BuyQuestion", &ask.transform(), 640, 340, 500, 40, "", 26.0f);
    ButtonAt(scene_, names::kBuyYes, &ask.transform(), 520, 430, 200, 56, "Yes", [c] { c->Yes(); });
    // "No" is both the way back and the button that starts focused, so pressing confirm without
    // looking does not spend coins.
    BackButton(ButtonAt(scene_, "BuyNo", &ask.transform(), 760, 430, 200, 56, "No", [c] { c->No(); }))
        .startsFocused = true;
    GameObject& reveal = Panel(scene_, "RevealPanel", root_, "New footballer", 560, 300, 40);
    c->reveal = &reveal;
    c->revealText = &TextAt(scene_, "RevealText", &reveal.transform(), 640, 340, 500, 44, "", 32.0f,
                            TextAlign::Center, true);
    BackButton(ButtonAt(scene_, "RevealClose", &reveal.transform(), 640, 430, 200, 56, "OK", [c] { c->CloseReveal(); }));
  }

  void BuildMode() {
    MenuManager_Tarvo* m = menu_;
    GameObject& mode = Panel(scene_, "ModePanel", root_, "Mode", 600, 420);
    menu_->Mode_Pan_Tarvo = &mode;
    ui::PanelRows rows(scene_, mode);
    // Each call makes a row of its own holding one button, hence the [0]. The returned list is a
    // temporary, but the handler is set on the button it points to, which stays in the scene.
    rows.Buttons({{names::kLadder, "Challenge ladder", 400, 70}})[0]->onClick = [m] { m->modelevels(); };
    rows.Buttons({{"ModeQuick", "Pick a level", 400, 70}})[0]->onClick = [m] { m->Mode_Levels(); };
    rows.Space(4);
    // BackButton hands back the button it was given, so its handler can be set in the same
    // statement.
    BackButton(*rows.Buttons({{"ModeBack", "Back", 200, 56}})[0]).onClick = [m] { m->BackMode_Menu(); };
    rows.Finish(600);
  }

  // Seven by four level buttons in a 700-wide box; a locked level shows its
  // lock instead of its button.
  void BuildLevels() {
    MenuManager_Tarvo* m = menu_;
    LevelManager_Tarvo* lm = levels_;
    GameObject& panel = Panel(scene_, "LevelSelectPanel", root_, "Levels", 700, 560);
    menu_->Lvl_Select_Pannel_Tarvo = &panel;
    Transform* p = &panel.transform();
    for (int i = 0; i < kLevelCount; ++i) {
      // Seven to a row: i = 9 is column 2, row 1, so cx = 370 + 180 = 550 and cy = 210 + 84 = 294.
      // The columns run from 370 to 910, centred on 640.
      const float cx = 370 + (i % 7) * 90.0f, cy = 210 + (i / 7) * 84.0f;
      // The offsets count from the panel's centre: for (550, 294) they are (-130, -102) to (-50,
      // -30), a box of 80 by 72. Button and lock both fill it, so their own positions are the same
      // for each level.
      GameObject& slot = ui::MakeUi(scene_, "LevelSlot" + std::to_string(i), p, {0.5f, 0.5f}, {0.5f, 0.5f},
                                    {cx - 640 - 40, cy - 360 - 36}, {cx - 640 + 40, cy - 360 + 36});
      Transform* st = &slot.transform();
      // The handler gets the level's number counted from 0, while the label counts from 1.
      GameObject& b = ButtonAt(scene_, names::kLevelPrefix + std::to_string(i), st, 640, 360, 80, 72,
                               std::to_string(i + 1), [lm, i] { lm->SelectLevels(i); })
                          .gameObject();
      // Levels and Unlock_Levels grow together, so the same index gives a level's button and its
      // lock.
      levels_->Levels.push_back(&b);
      GameObject& lock = ImageAt(scene_, "LevelLock" + std::to_string(i), st, 640, 360, 80, 72, kLock).gameObject();
      ui::MakeText(scene_, "LevelLockText", &lock.transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0},
                   std::to_string(i + 1), 26.0f)
          .color = {0.5f, 0.5f, 0.55f, 1.0f};
      ArtAt(scene_, "LevelPadlock", &lock.transform(), 640 + 28, 360 + 24, 18, 18, ShellArt::Padlock).color = {
          0.6f, 0.6f, 0.65f, 0.8f};
      levels_->Unlock_Levels.push_back(&lock);
      KeepShownWhileHidden(lock, b);
    }
    // Spans y = 528 to 562, between the fourth row of buttons, which ends at 498, and the Back
    // button, which starts at 562.
    GameObject& done = TextAt(scene_, names::kLadderComplete, p, 640, 545, 600, 34,
                              "Ladder complete! Every level is open", 26.0f, TextAlign::Center, true)
                           .gameObject();
    done.SetActive(false);
    levels_->ladderComplete = &done;
    BackButton(ButtonAt(scene_, "LevelsBack", p, 640, 590, 200, 56, "Back", [m] { m->BackLevel_Mode(); }));
  }

  // On the always-shown menu object, so it holds while the panels are hidden.
  void KeepShownWhileHidden(GameObject& cover, GameObject& target) {
    // Each pair of cover and target gets a component of its own, so the manager object carries one
    // per character card and one per level.
    auto& keep = menu_->gameObject().AddComponent<ShownWhileHidden>();
    keep.covers = {&cover};
    keep.target = &target;
    // Sets the right state at once, as the manager is still inactive during the build. activeSelf
    // asks for the cover's own flag, so a cover inside a hidden panel still counts as shown.
    target.SetActive(!cover.activeSelf());
  }

  void BuildShop() {
    MenuManager_Tarvo* m = menu_;
    Character_Selection* shop = shop_;
    GameObject& panel = Panel(scene_, "ShopPanel", root_, "Coin shop", 620, 400);
    menu_->Shop_Pan_Tarvo = &panel;
    Transform* p = &panel.transform();
    TextAt(scene_, "ShopText", p, 640, 280, 560, 34, "Every footballer costs 1500 coins.", 24.0f);
    TextAt(scene_, "ShopText2", p, 640, 315, 560, 34, "Win levels, open gifts and key boxes to earn them.", 24.0f);
    // Leads to the same VideoReward as the button in the character panel, so the two give the same
    // reward.
    Button& coins = ButtonAt(scene_, "ShopFreeCoins", p, 640, 390, 320, 60, "+1000 coins (video)", {});
    coins.onClick = [shop] { shell::WatchVideoFor(*shop, [shop](int) { shop->VideoReward(); }); };
    // Hidden here as well without videos; the rest of the panel is still built, so the menu's
    // pointer to it is set in either case.
    coins.gameObject().SetActive(rt_.ads().RewardedVideoReady());
    BackButton(ButtonAt(scene_, "ShopBack", p, 640, 480, 200, 56, "Back", [m] { m->BackShop_Menu(); }));
  }

  void BuildSettings() {
    MenuManager_Tarvo* m = menu_;
    GameObject& panel = Panel(scene_, "ShellSettingsPanel", root_, "Settings", 600, 400);
    menu_->Sett_panel_Tarvo = &panel;
    Transform* p = &panel.transform();
    // On and off are separate buttons, both always built; ShowSwitch below ties each pair to the
    // sound source it stands for.
    Button& soundOn = ButtonAt(scene_, "ShellSoundOn", p, 510, 280, 230, 60, "Sound on", [m] { m->Sound_On(); });
    Button& soundOff = ButtonAt(scene_, "ShellSoundOff", p, 770, 280, 230, 60, "Sound off", [m] { m->Sound_OFF(); });
    Button& musicOn = ButtonAt(scene_, "ShellMusicOn", p, 510, 360, 230, 60, "Music on", [m] { m->Music_On(); });
    Button& musicOff = ButtonAt(scene_, "ShellMusicOff", p, 770, 360, 230, 60, "Music off", [m] { m->Music_OFF(); });
    // The source pointers are read now and not on a click, so they must already be set; Build does
    // that before it calls the panel methods.
    ShowSwitch(panel, m->sound_A_Source_Tarvo, soundOn, soundOff);
    ShowSwitch(panel, m->Music_A_Source_Tarvo, musicOn, musicOff);
    GameObject* panelObject = &panel;
    BackButton(ButtonAt(scene_, "ShellSettingsClose", p, 640, 470, 200, 56, "Close", [m, panelObject] {
      m->False_Back(panelObject);
      m->True_Back(m->MainMenu_Pannel_Tarvo);
    }));
  }

  void BuildExit() {
    MenuManager_Tarvo* m = menu_;
    GameObject& panel = Panel(scene_, "ExitPanel", root_, "Leave the challenges?", 620, 320);
    menu_->Exit_Pan_Tarvo = &panel;
    ui::PanelRows rows(scene_, panel);
    rows.Space(12);
    // rt_ is a member, so using it in the handler would capture the builder, which is gone by the
    // time of the click. A local pointer to the runtime avoids that.
    Runtime* rt = &rt_;
    const std::vector<Button*> answer = rows.Buttons({{names::kExitYes, "Yes", 200, 60}, {"ExitNo", "No", 200, 60}});
    // The menu's own handler runs first, while its scene is still the current one, and the exit
    // scene is requested after it.
    answer[0]->onClick = [m, rt] {
      m->ExitYes_Btn();
      rt->LoadScene(kShellExitScene);
    };
    // "No" is the way back, so backing out of the question does not leave the challenges.
    BackButton(*answer[1]).onClick = [m] { m->ExitNO_Btn(); };
    rows.Finish(620);
  }

  Scene& scene_;
  Runtime& rt_;
  // This pointer and the ones below are null until Build sets them, so the private methods may
  // only run from there. They own nothing: the objects belong to the scene.
  Transform* root_ = nullptr;
  MenuManager_Tarvo* menu_ = nullptr;
  LevelManager_Tarvo* levels_ = nullptr;
  Character_Selection* shop_ = nullptr;
  PurchaseConfirm* confirm_ = nullptr;
  Andriod_Sharing_Tarvo* share_ = nullptr;
};

}  // namespace

void BuildShellSplashScene(Scene& scene) {
  // Drawn over the menu it is loaded on, and keeping clicks off it.
  Transform& root = Canvas(scene, "SplashCanvas", 1000, {0.03f, 0.05f, 0.12f, 1.0f});
  // The canvas itself becomes the button, so the layer that catches the clicks is as large as the
  // cover.
  Blocker(root.gameObject());
  ui::MakeText(scene, "SplashTitle", &root, {0.5f, 0.5f}, {0.5f, 0.5f}, {-500, -120}, {500, -20}, "Challenges", 84.0f,
               TextAlign::Center, true)
      .color = kGold;
  Text& percent = ui::MakeText(scene, "SplashPercent", &root, {0.5f, 0.5f}, {0.5f, 0.5f}, {-200, 40}, {200, 100}, "0%",
                               44.0f, TextAlign::Center, true);
  // The component gets the scene to load and the text for the progress; the "0%" above is just the
  // text it starts with.
  auto& splash = scene.CreateObject("Splash").AddComponent<Splash_Tarvo>();
  splash.sceneToLoad = kShellMenuScene;
  splash.loadingValuText = &percent;
}

// The builder is a temporary and is destroyed at the end of this statement; what it built stays in
// the scene.
void BuildShellMenuScene(Scene& scene) { ShellMenuBuilder(scene).Build(); }

// A name that is already registered keeps its builder, so a second call adds neither of these two
// again. The level scenes are handed on without such a check here.
void RegisterShellScenes(SceneRegistry& registry) {
  if (!registry.Find(kShellSplashScene)) registry.Add(kShellSplashScene, kShellSplashBuildIndex, BuildShellSplashScene);
  if (!registry.Find(kShellMenuScene)) registry.Add(kShellMenuScene, kShellMenuBuildIndex, BuildShellMenuScene);
  RegisterLevelScenes(registry);
}

}  // namespace kb::content
