// Desktop input: SDL events (built by hand, no window) → the runtime's input
// state, with a text field that takes the keyboard while it is being typed in.
#include <gtest/gtest.h>

#if KICKABOUT_HAVE_DESKTOP
#include <SDL.h>

#include <cstring>

#include "desktop/phone_keyboard.hpp"
#include "desktop/sdl_input.hpp"
#include "platform/driver.hpp"
#include "platform/game_object.hpp"

namespace kb::desktop {
namespace {

class DesktopInput : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    rt().SetScreenSize({1280.0f, 720.0f});
    input.SetScreen({1280.0f, 720.0f});
    Scene& s = rt().CreateScene("S");
    fieldObject = &s.CreateObject("name");
    fieldObject->AddComponent<UiRect>().Set({0.5f, 0.5f}, {0.5f, 0.5f}, {-100.0f, -20.0f}, {100.0f, 20.0f});
    field = &fieldObject->AddComponent<InputField>();
    field->onEndEdit = [this](const std::string& t) { ended.push_back(t); };
    GameObject& empty = s.CreateObject("button");
    empty.AddComponent<UiRect>().Set({0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {100.0f, 50.0f});
    empty.AddComponent<Button>().onClick = [this] { ++buttonClicks; };
    rt().AddInputSource(&input);
  }
  void TearDown() override {
    rt().RemoveInputSource(&input);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
  }

  Runtime& rt() { return driver.runtime(); }
  void Click(float x, float y) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(x);
    e.button.y = static_cast<int>(y);
    input.HandleEvent(e, rt(), Vec2(1.0f));
    e.type = SDL_MOUSEBUTTONUP;
    input.HandleEvent(e, rt(), Vec2(1.0f));
  }
  void Key(SDL_Scancode code, SDL_Keycode sym, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = sym;
    input.HandleEvent(e, rt(), Vec2(1.0f));
  }
  void TypeText(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    input.HandleEvent(e, rt(), Vec2(1.0f));
  }
  // Space as a person types it: the key and the character it makes.
  void PressSpace() {
    Key(SDL_SCANCODE_SPACE, SDLK_SPACE, true);
    if (typing()) TypeText(" ");
  }
  bool typing() const { return SDL_IsTextInputActive() == SDL_TRUE; }
  // A finger's tap, in screen pixels.
  void Tap(float x, float y) {
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 7;
    e.tfinger.x = x / 1280.0f;
    e.tfinger.y = y / 720.0f;
    input.HandleEvent(e, rt(), Vec2(1.0f));
    e.type = SDL_FINGERUP;
    input.HandleEvent(e, rt(), Vec2(1.0f));
  }

  HeadlessDriver driver;
  SdlInput input;
  GameObject* fieldObject = nullptr;
  InputField* field = nullptr;
  std::vector<std::string> ended;
  int buttonClicks = 0;
};

TEST_F(DesktopInput, TypingTakesTheGameKeysUntilEnterEndsTheEdit) {
  Click(640, 360);
  driver.Step();  // the click runs inside the frame and focuses the field
  ASSERT_TRUE(typing());
  TypeText("Al");
  PressSpace();
  Key(SDL_SCANCODE_LCTRL, SDLK_LCTRL, true);
  TypeText("é");
  Key(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, true);  // drops the whole two-byte "é"
  driver.Step();
  EXPECT_EQ(field->text, "Al ");
  EXPECT_FALSE(rt().input().GetKey(Key::Space)) << "Space typed into the field is not a pass";
  EXPECT_FALSE(rt().input().GetKey(Key::LeftControl)) << "nor is Ctrl a shot";
  Key(SDL_SCANCODE_SPACE, SDLK_SPACE, false);

  Key(SDL_SCANCODE_RETURN, SDLK_RETURN, true);
  driver.Step();
  EXPECT_EQ(ended, (std::vector<std::string>{"Al "}));
  EXPECT_FALSE(rt().input().GetKey(Key::Return)) << "the Enter that ended the edit presses nothing else";
  driver.Step();
  EXPECT_FALSE(typing());
  EXPECT_TRUE(rt().input().GetKey(Key::LeftControl)) << "the held Ctrl counts once typing ends";
}

// The field can go away without a key press: a click elsewhere, its panel
// hidden, the scene unloaded. Each must hand the keys back to the game.
TEST_F(DesktopInput, TypingEndsWhenTheFieldGoesAway) {
  const std::vector<std::pair<const char*, std::function<void()>>> ways = {
      {"a click on another element", [&] { Click(50, 25); }},
      {"a click on nothing", [&] { Click(1200, 700); }},
      {"the field's object hidden", [&] { fieldObject->SetActive(false); }},
      {"the field's object destroyed", [&] { rt().Destroy(*fieldObject); }},
  };
  for (const auto& [what, goAway] : ways) {
    SCOPED_TRACE(what);
    fieldObject->SetActive(true);
    Click(640, 360);
    driver.Step();
    ASSERT_TRUE(typing());
    const std::uint64_t fieldId = fieldObject->id();
    goAway();
    driver.Step();
    Key(SDL_SCANCODE_LCTRL, SDLK_LCTRL, true);
    TypeText("x");  // a character that arrives after the field went: typed nowhere
    driver.Step();
    EXPECT_FALSE(typing());
    EXPECT_TRUE(rt().input().GetKey(Key::LeftControl));
    if (rt().FindObjectById(fieldId)) {
      EXPECT_EQ(field->text, "");
    }
    Key(SDL_SCANCODE_LCTRL, SDLK_LCTRL, false);
    driver.Step();
  }
  EXPECT_EQ(buttonClicks, 1);
}

// A finger on the field brings up the phone's keyboard (in a browser, the
// page's text box); each change typed there replaces the field's text, within
// its limit, and the keyboard goes when the edit ends. A mouse click on the
// field types with the real keyboard and shows none.
TEST_F(DesktopInput, AFingerOnTheFieldTypesWithThePhonesKeyboard) {
  field->characterLimit = 5;
  field->text = "Al";
  int changes = 0;
  field->onValueChanged = [&](const std::string&) { ++changes; };
  Click(640, 360);
  driver.Step();
  EXPECT_TRUE(typing());
  EXPECT_FALSE(PhoneKeyboardShown()) << "a mouse: the real keyboard types";
  Click(1200, 700);
  driver.Step();

  Tap(640, 360);
  driver.Step();
  ASSERT_TRUE(PhoneKeyboardShown());
  struct Step {
    const char* box;    // the page's text box after a change
    const char* field;  // the field's text a frame later
  };
  for (const Step& step : {Step{"Alé", "Alé"}, Step{"Al", "Al"}, Step{"Bob Smith", "Bob S"}, Step{"", ""}}) {
    SetPhoneKeyboardText(step.box);
    driver.Step();
    EXPECT_EQ(field->text, step.field) << "typed " << step.box;
  }
  EXPECT_GT(changes, 0) << "the field's change handler hears the typing";
  SetPhoneKeyboardText("Cy");
  Key(SDL_SCANCODE_RETURN, SDLK_RETURN, true);  // the keyboard's Enter reaches the game as a key
  driver.Step();
  Key(SDL_SCANCODE_RETURN, SDLK_RETURN, false);
  driver.Step();
  EXPECT_EQ(ended, (std::vector<std::string>{"Al", "Cy"})) << "the mouse's edit, then the finger's";
  EXPECT_FALSE(PhoneKeyboardShown());
  SetPhoneKeyboardText("late");  // after the edit: typed nowhere
  driver.Step();
  EXPECT_EQ(field->text, "Cy");
}

// A tap shorter than a frame (down and up between two frames) still presses.
class TabCounter : public kb::Component {
 public:
  int downs = 0, heldFrames = 0;
  void Update() override {
    downs += runtime().input().GetKeyDown(kb::Key::Tab) ? 1 : 0;
    heldFrames += runtime().input().GetKey(kb::Key::Tab) ? 1 : 0;
  }
};

TEST_F(DesktopInput, AKeyTappedBetweenFramesCountsForOneFrame) {
  auto& counter = fieldObject->scene().CreateObject("counter").AddComponent<TabCounter>();
  driver.Step();
  Key(SDL_SCANCODE_TAB, SDLK_TAB, true);
  Key(SDL_SCANCODE_TAB, SDLK_TAB, false);
  driver.Step(3);
  EXPECT_EQ(counter.downs, 1);
  EXPECT_EQ(counter.heldFrames, 1);
}

// An element that goes away between the press and the click's frame, with a
// new one in its place (maybe at the very same address), gets no click, nor
// does the newcomer.
TEST_F(DesktopInput, AClickNeverReachesTheElementThatReplacedItsTarget) {
  int newcomerClicks = 0;
  auto replaceButton = [&] {
    GameObject& b = rt().activeScene()->CreateObject("button");
    b.AddComponent<UiRect>().Set({0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {100.0f, 50.0f});
    b.AddComponent<Button>().onClick = [&] { ++newcomerClicks; };
  };
  auto destroyButton = [&] {
    for (const auto& o : rt().activeScene()->objects())
      if (o->name == "button") rt().Destroy(*o);
  };
  {
    SCOPED_TRACE("replaced between press and release");
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 50;
    e.button.y = 25;
    input.HandleEvent(e, rt(), Vec2(1.0f));
    destroyButton();
    driver.Step();  // the pressed button is freed
    replaceButton();
    e.type = SDL_MOUSEBUTTONUP;
    input.HandleEvent(e, rt(), Vec2(1.0f));
    driver.Step();
    EXPECT_EQ(buttonClicks, 0);
    EXPECT_EQ(newcomerClicks, 0) << "pressed on one element, released on another";
  }
  {
    SCOPED_TRACE("scene changed before the queued click runs");
    rt().registry().Add("Again", 1, [&](Scene&) { replaceButton(); });
    Click(50, 25);  // queued for the next frame
    ASSERT_TRUE(rt().LoadSceneNow("Again"));  // between frames, as the window's scene switch does
    driver.Step();
    EXPECT_EQ(newcomerClicks, 0);
    Click(50, 25);
    driver.Step();
    EXPECT_EQ(newcomerClicks, 1) << "a click of its own reaches it";
  }
}

TEST_F(DesktopInput, ReleaseAllLetsGoOfHeldKeysAndTheStick) {
  // The text field would take the keyboard once focused, and every key would
  // read released with or without the call.
  fieldObject->SetActive(false);
  Key(SDL_SCANCODE_RIGHT, SDLK_RIGHT, true);
  Key(SDL_SCANCODE_LCTRL, SDLK_LCTRL, true);
  for (int frame = 0; frame < 3; ++frame) {
    driver.Step();
    SCOPED_TRACE(frame);
    EXPECT_FLOAT_EQ(rt().input().GetAxis("Horizontal"), 1.0f) << "held keys stay held from frame to frame";
    EXPECT_TRUE(rt().input().GetKey(Key::LeftControl));
  }
  input.ReleaseAll();  // focus lost: the key-up events never arrive
  driver.Step();
  EXPECT_FLOAT_EQ(rt().input().GetAxis("Horizontal"), 0.0f);
  EXPECT_FALSE(rt().input().GetKey(Key::LeftControl));
}

TEST_F(DesktopInput, TheStickShowsWhenTheScreenWantsTouchControlsDuringPlay) {
  struct Case {
    bool wanted;
    float timeScale;
    bool shown;
  };
  for (const Case& c : {Case{false, 1.0f, false}, Case{true, 1.0f, true}, Case{true, 0.0f, false}}) {
    rt().input().SetTouchControlsWanted(c.wanted);
    rt().SetTimeScale(c.timeScale);
    EXPECT_EQ(input.Overlay(rt()).visible, c.shown) << "wanted " << c.wanted << ", time scale " << c.timeScale;
  }
}

// The game names the key or button of the device used last (the kick-off
// prompt): keys, gamepad buttons and sticks, mouse clicks and touches.
TEST_F(DesktopInput, RecordsTheDeviceUsedLast) {
  EXPECT_EQ(rt().input().lastDevice(), InputDevice::Pointer) << "a mouse or an untouched screen until told otherwise";
  SDL_Event pad{};
  pad.type = SDL_CONTROLLERBUTTONDOWN;
  SDL_Event stickNudge{};
  stickNudge.type = SDL_CONTROLLERAXISMOTION;
  stickNudge.caxis.value = 1000;  // inside the dead zone: a resting stick
  SDL_Event stick = stickNudge;
  stick.caxis.value = 30000;
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.x = 0.9f;
  finger.tfinger.y = 0.9f;
  // SDL follows a touch with a mouse click of its own, marked as the touch's.
  SDL_Event touchClick{};
  touchClick.type = SDL_MOUSEBUTTONDOWN;
  touchClick.button.which = SDL_TOUCH_MOUSEID;
  touchClick.button.button = SDL_BUTTON_LEFT;
  struct Step {
    std::function<void()> act;
    InputDevice then;
  };
  const Step steps[] = {
      {[&] { Key(SDL_SCANCODE_SPACE, SDLK_SPACE, true); }, InputDevice::Keyboard},
      {[&] { input.HandleEvent(pad, rt(), Vec2(1.0f)); }, InputDevice::Gamepad},
      {[&] { Key(SDL_SCANCODE_SPACE, SDLK_SPACE, false); }, InputDevice::Gamepad},  // a release is no new use
      {[&] { Click(1200, 700); }, InputDevice::Pointer},
      {[&] { input.HandleEvent(stickNudge, rt(), Vec2(1.0f)); }, InputDevice::Pointer},
      {[&] { input.HandleEvent(stick, rt(), Vec2(1.0f)); }, InputDevice::Gamepad},
      {[&] { input.HandleEvent(finger, rt(), Vec2(1.0f)); }, InputDevice::Touch},
      {[&] { input.HandleEvent(touchClick, rt(), Vec2(1.0f)); }, InputDevice::Touch},
      {[&] { Click(1200, 700); }, InputDevice::Pointer},
  };
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(i);
    steps[i].act();
    driver.Step();
    EXPECT_EQ(rt().input().lastDevice(), steps[i].then);
  }
}

}  // namespace
}  // namespace kb::desktop

#else
TEST(DesktopInput, NeedsTheDesktopBuild) { GTEST_SKIP() << "built without SDL2: no desktop input to test"; }
#endif
