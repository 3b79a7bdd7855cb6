#include "content/screens_menu.hpp"

#include <functional>
#include <string>
#include <vector>

#include "content/sounds.hpp"
#include "presentation/ui_kit.hpp"
#include "frontend/HelpScript.hpp"
#include "frontend/LoadingSplash.hpp"
#include "frontend/MainMenuNewManager.hpp"
#include "frontend/Menu.hpp"
#include "frontend/Quit.hpp"
#include "frontend/SceneManagment.hpp"
#include "game_base/pref_keys.hpp"
#include "platform/audio.hpp"
#include "platform/runtime.hpp"

namespace kb::content {

using namespace ui;

namespace {

constexpr Vec4 kBackground{0.05f, 0.22f, 0.09f, 1.0f};
constexpr Vec4 kStripe{0.07f, 0.27f, 0.11f, 1.0f};
constexpr Vec4 kTitleColour{1.0f, 0.93f, 0.35f, 1.0f};
constexpr Vec2 kFull0{0.0f, 0.0f};
constexpr Vec2 kFull1{1.0f, 1.0f};
constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kTop{0.5f, 0.0f};

// A button of `w`×`h` reference pixels centred at (cx, cy) of the canvas.
Button& ButtonAt(Scene& scene, const std::string& name, Transform* parent, float cx, float cy, float w, float h,
                 const std::string& label) {
  // Anchored at the centre so the layout stays centred on wider windows.
  const float x = cx - kReferenceCanvas.x / 2, y = cy - kReferenceCanvas.y / 2;
  return MakeButton(scene, name, parent, kCentre, kCentre, {x - w / 2, y - h / 2}, {x + w / 2, y + h / 2}, label);
}

// The screen's root, laid out in the safe area, over a pitch-green background
// with mown stripes that fills the whole screen; the title at the top.
Transform& ScreenRoot(Scene& scene, const std::string& subtitle) {
  GameObject& back = MakeUi(scene, "Background", nullptr, kFull0, kFull1, {0.0f, 0.0f}, {0.0f, 0.0f});
  back.GetComponent<UiRect>()->fillsScreen = true;
  back.GetComponent<UiRect>()->sortOrder = -1;
  back.AddComponent<Image>().color = kBackground;
  for (int i = 0; i < 8; i += 2)
    MakeImage(scene, "Stripe" + std::to_string(i), &back.transform(), {i / 8.0f, 0.0f}, {(i + 1) / 8.0f, 1.0f},
              {0.0f, 0.0f}, {0.0f, 0.0f}, kStripe);
  GameObject& root = MakeUi(scene, "Canvas", nullptr, kFull0, kFull1, {0.0f, 0.0f}, {0.0f, 0.0f});
  Transform* t = &root.transform();
  MakeText(scene, "Title", t, kTop, kTop, {-500.0f, 40.0f}, {500.0f, 140.0f}, "Kickabout", 84.0f, TextAlign::Center,
           true)
      .color = kTitleColour;
  if (!subtitle.empty())
    MakeText(scene, "Subtitle", t, kTop, kTop, {-500.0f, 140.0f}, {500.0f, 190.0f}, subtitle, 32.0f);
  return *t;
}

// The overlay shown while a screen prepares the next one; hidden at start.
GameObject& LoadingOverlay(Scene& scene, Transform* parent) {
  GameObject& o = MakeUi(scene, "loading", parent, kFull0, kFull1, {0.0f, 0.0f}, {0.0f, 0.0f});
  o.GetComponent<UiRect>()->sortOrder = 100;
  o.AddComponent<Image>().color = {0.0f, 0.0f, 0.0f, 0.85f};
  MakeText(scene, "loadingText", &o.transform(), kCentre, kCentre, {-300.0f, -30.0f}, {300.0f, 30.0f}, "Loading...",
           40.0f, TextAlign::Center, true);
  o.SetActive(false);
  return o;
}

}  // namespace

void BuildLoadingScene(Scene& scene) {
  CreateGameSoundManager(scene);  // the first scene holds the sound manager the typing needs
  Transform& root = ScreenRoot(scene, "Arcade football");
  Text& typing = MakeText(scene, "typingText", &root, {0.5f, 1.0f}, {0.5f, 1.0f}, {-500.0f, -160.0f},
                          {500.0f, -100.0f}, "", 36.0f);
  GameObject& o = scene.CreateObject("LoadingSplash");
  auto& splash = o.AddComponent<LoadingSplash>();
  splash.typingText = &typing;
  LoadingOverlay(scene, &root);
}

void BuildMenuScene(Scene& scene) {
  CreateGameSoundManager(scene);
  Transform& root = ScreenRoot(scene, "");
  GameObject& music = scene.CreateObject("BackgroundSound", "BGS");
  auto& source = music.AddComponent<AudioSource>();
  source.clip = GameSoundClip(scene.runtime().assets(), GameSound::MenuMusic);
  source.loop = true;
  source.volume = 0.7f;

  auto& menu = scene.CreateObject("Menu").AddComponent<Menu>();
  ButtonAt(scene, "PlayGame", &root, 640, 330, 380, 84, "PLAY").onClick = [&menu] { menu.PlayGame(); };
  // The row spans 660 reference pixels: it fits a phone held upright (720).
  // Where the game cannot close itself the row has no Exit and closes up.
  const bool exit = scene.runtime().application().canQuit();
  ButtonAt(scene, "Rate", &root, exit ? 410 : 525, 470, 200, 64, "Rate").onClick = [&menu] { menu.Rate(); };
  ButtonAt(scene, "More", &root, exit ? 640 : 755, 470, 200, 64, "More games").onClick = [&menu] { menu.More(); };
  if (exit) ButtonAt(scene, "Exit", &root, 870, 470, 200, 64, "Exit").onClick = [&menu] { menu.Exit(); };

  GameObject& toggleObject =
      MakeUi(scene, "SoundToggle", &root, kFull1, kFull1, {-240.0f, -100.0f}, {-40.0f, -40.0f});
  toggleObject.AddComponent<Image>().color = kButtonColour;
  auto& toggle = toggleObject.AddComponent<Toggle>();
  Text& label = MakeText(scene, "SoundToggleLabel", &toggleObject.transform(), kFull0, kFull1, {0.0f, 0.0f},
                         {0.0f, 0.0f}, "Music: off", 26.0f, TextAlign::Center, true);
  toggle.onValueChanged = [&menu, &label](bool on) {
    label.text = on ? "Music: on" : "Music: off";
    menu.ToggleSound();
  };
  menu.btnSound = &toggle;
  menu.loading = &LoadingOverlay(scene, &root);
}

namespace {
// Keys that type into `field`, for a mouse, a touch screen or a gamepad alone:
// three rows of letters with a space and a delete key, from `top` (reference
// pixels below the panel's top). A letter types as a capital at the start of
// a word and small after it, as a phone's keyboard does.
void OnScreenKeyboard(Scene& scene, Transform* panel, InputField& field, float top) {
  constexpr float kKey = 52.0f, kGap = 6.0f, kRow = 46.0f;
  const char* rows[] = {"ABCDEFGHIJ", "KLMNOPQRST", "UVWXYZ"};
  const float left = -(10 * kKey + 9 * kGap) / 2;
  InputField* f = &field;
  auto key = [&](const std::string& name, const std::string& label, int row, float column, float width,
                 std::function<void()> press) {
    const float x = left + column * (kKey + kGap), y = top + static_cast<float>(row) * (kRow + kGap);
    Button& b = MakeButton(scene, name, panel, kTop, kTop, {x, y}, {x + width * kKey + (width - 1) * kGap, y + kRow},
                           label);
    b.GetComponent<Image>()->color = {0.2f, 0.25f, 0.32f, 1.0f};
    b.onClick = std::move(press);
  };
  for (int r = 0; r < 3; ++r)
    for (int c = 0; rows[r][c]; ++c) {
      const char letter = rows[r][c];
      key(std::string("Key") + letter, std::string(1, letter), r, static_cast<float>(c), 1.0f, [f, letter] {
        const bool wordStart = f->text.empty() || f->text.back() == ' ';
        f->Type(std::string(1, wordStart ? letter : static_cast<char>(letter - 'A' + 'a')));
      });
    }
  key("KeySpace", "Space", 2, 6.0f, 2.0f, [f] {
    if (!f->text.empty() && f->text.back() != ' ') f->Type(" ");
  });
  key("KeyDelete", "Del", 2, 8.0f, 2.0f, [f] { f->Backspace(); });
}
}  // namespace

void BuildMainMenuScene(Scene& scene) {
  CreateGameSoundManager(scene);
  Transform& root = ScreenRoot(scene, "");
  auto& manager = scene.CreateObject("MainMenuManager").AddComponent<MainMenuNewManager>();

  GameObject& buttons = MakeUi(scene, "MainMenuButtons", &root, kFull0, kFull1, {0.0f, 0.0f}, {0.0f, 0.0f});
  Transform* b = &buttons.transform();
  struct Entry {
    const char* name;
    const char* label;
    float cx, cy, w, h;
  };
  std::vector<Entry> entries{
      {"QuickPlay", "Quick match", 640, 230, 400, 64},  {"Tournament", "Tournament", 640, 305, 400, 64},
      {"Challenges", "Challenges", 640, 380, 400, 64},  {"Setting", "Settings", 640, 455, 400, 64},
      {"Help", "Help", 640, 530, 400, 64},              {"Rate", "Rate us", 400, 640, 220, 56},
      {"Privacy", "Privacy", 640, 640, 220, 56},        {"Exit", "Exit", 880, 640, 220, 56},
  };
  if (!scene.runtime().application().canQuit()) {  // no Exit: the bottom row closes up
    entries.pop_back();
    entries[entries.size() - 2].cx = 520;
    entries.back().cx = 760;
  }
  for (const Entry& e : entries) {
    const std::string name = e.name;
    Button& button = ButtonAt(scene, name, b, e.cx, e.cy, e.w, e.h, e.label);
    button.onClick = [&manager, name] { manager.MenuBtnController(name); };
    // These wait a second or two before the next screen: they stay pressed meanwhile.
    button.staysPressed = name == "QuickPlay" || name == "Tournament" || name == "Setting" || name == "Help";
  }

  // The name panel opens over the menu until a name has been stored.
  GameObject& panel = MakePanel(scene, "User_Name", &root, "Your name");
  panel.GetComponent<UiRect>()->Set(kCentre, kCentre, {-320.0f, -280.0f}, {320.0f, 280.0f});  // room for the keys
  Transform* p = &panel.transform();
  GameObject& fieldObject = MakeUi(scene, "InputText", p, kTop, kTop, {-240.0f, 120.0f}, {240.0f, 180.0f});
  fieldObject.AddComponent<Image>().color = {0.95f, 0.95f, 0.95f, 1.0f};
  auto& field = fieldObject.AddComponent<InputField>();
  field.placeholder = "Type your name";
  field.characterLimit = 16;
  GameObject& warning = MakeText(scene, "WarningText", p, kTop, kTop, {-300.0f, 186.0f}, {300.0f, 220.0f},
                                 "Please enter a name", 26.0f)
                            .gameObject();
  warning.GetComponent<Text>()->color = {1.0f, 0.45f, 0.35f, 1.0f};
  warning.SetActive(false);
  MakeText(scene, "PrivacyNote", p, kTop, kTop, {-300.0f, 222.0f}, {300.0f, 248.0f},
           "Entering a name accepts the", 20.0f);
  auto& names = panel.AddComponent<SceneManagment>();
  Button& policy = MakeButton(scene, "PrivacyLink", p, kTop, kTop, {-120.0f, 250.0f}, {120.0f, 282.0f},
                              "privacy policy");
  policy.GetComponent<Image>()->color = {0.0f, 0.0f, 0.0f, 0.0f};
  Text& policyLabel = *policy.gameObject().GetComponentInChildren<Text>();
  policyLabel.fontSize = 22.0f;
  policyLabel.color = {0.55f, 0.8f, 1.0f, 1.0f};
  policy.onClick = [&names] { names.PrivacyPolicy(); };
  names.InputText = &field;
  names.WarningText = &warning;
  names.User_Name = &panel;
  names.MainMenu = &buttons;
  field.onEndEdit = [&names](const std::string&) { names.NameInfo(); };
  field.onValueChanged = [&names](const std::string&) { names.NameTyped(); };
  MakeButton(scene, "OK", p, kTop, kTop, {-100.0f, 292.0f}, {100.0f, 352.0f}, "OK").onClick = [&names] {
    names.mainmenu();
  };
  // Under OK, so Enter after typing still moves on to the link and OK.
  OnScreenKeyboard(scene, p, field, 372.0f);
  const bool needName = scene.runtime().prefs().GetString(prefkeys::kName).empty();
  panel.SetActive(needName);
  buttons.SetActive(!needName);

  manager.loading = &LoadingOverlay(scene, &root);
}

void BuildHelpScene(Scene& scene) {
  CreateGameSoundManager(scene);
  Transform& root = ScreenRoot(scene, "How to play");
  // 680 wide, so the lines read on a phone held upright as on a wide window.
  GameObject& box = MakeUi(scene, "HelpText", &root, kCentre, kCentre, {-340.0f, -160.0f}, {340.0f, 250.0f});
  box.AddComponent<Image>().color = kPanelColour;
  const std::vector<std::string> lines{
      "CONTROLS",
      "Arrows / WASD or the stick: run with your player.",
      "Space or A: pass; take kick-offs, throw-ins and corners.",
      "Ctrl or X: shoot; hold it for a harder shot.",
      "P or Start: pause. Menus: arrows, Enter, Esc.",
      "Control moves to your player nearest the ball.",
      "RULES",
      "Two halves; the clock runs only while in play.",
      "Throw-ins, corners and goal kicks restart play.",
      "Quick match: any two teams.",
      "Tournament: two group games, a semi, the final.",
  };

  float y = 14.0f;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const bool heading = lines[i] == "CONTROLS" || lines[i] == "RULES";
    MakeText(scene, "HelpLine" + std::to_string(i), &box.transform(), {0.0f, 0.0f}, {1.0f, 0.0f}, {24.0f, y},
             {-24.0f, y + 32.0f}, lines[i], heading ? 28.0f : 21.0f, heading ? TextAlign::Center : TextAlign::Left,
             heading);
    y += heading ? 40.0f : 35.0f;
  }
  auto& help = scene.CreateObject("HelpScript").AddComponent<HelpScript>();
  Button& back = ButtonAt(scene, "Back", &root, 640, 650, 260, 64, "Back");
  back.onClick = [&help] { help.Back(); };
  back.cancel = true;
  LoadingOverlay(scene, &root);
}

void BuildQuitScene(Scene& scene) {
  CreateGameSoundManager(scene);
  Transform& root = ScreenRoot(scene, "");
  MakeText(scene, "Question", &root, kCentre, kCentre, {-500.0f, -120.0f}, {500.0f, -40.0f},
           "Do you really want to quit?", 44.0f, TextAlign::Center, true);
  auto& quit = scene.CreateObject("Quit").AddComponent<Quit>();
  ButtonAt(scene, "Yes", &root, 500, 440, 240, 72, "Yes").onClick = [&quit] { quit.btnYes(); };
  Button& no = ButtonAt(scene, "No", &root, 780, 440, 240, 72, "No");
  no.onClick = [&quit] { quit.btnNo(); };
  no.cancel = true;         // Escape on the question means "no"
  no.startsFocused = true;  // an Enter too many after Exit keeps the game open
  quit.loading = &LoadingOverlay(scene, &root);
}

void RegisterMenuScenes(SceneRegistry& registry) {
  const struct {
    const char* name;
    int index;
    void (*build)(Scene&);
  } scenes[] = {
      {"Loading", kLoadingBuildIndex, BuildLoadingScene}, {"Menu", kMenuBuildIndex, BuildMenuScene},
      {"MainMenu", kMainMenuBuildIndex, BuildMainMenuScene}, {"Help", kHelpBuildIndex, BuildHelpScene},
      {"Quit", kQuitBuildIndex, BuildQuitScene},
  };
  for (const auto& s : scenes)
    if (!registry.Find(s.name)) registry.Add(s.name, s.index, s.build);
}

}  // namespace kb::content
