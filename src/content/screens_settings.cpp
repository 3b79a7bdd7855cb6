/*
 * Builds the match settings screen entirely in code. Small shape functions paint the icons on a
 * canvas, and the resulting sprites are kept in the asset store by path so that a later build can
 * reuse them. The scene builder creates a SettingManager first, then four carousels whose arrows
 * call its setters with "prev" or "next". It then passes the carousels' frames and cards back to
 * the manager, along with the loading overlay. The order matters, because the button callbacks
 * hold a reference to the manager and it needs the finished rows.
 */
#include "content/screens_settings.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/icon_canvas.hpp"
#include "content/sounds.hpp"
#include "presentation/ui_kit.hpp"
#include "frontend/SettingManager.hpp"
#include "platform/runtime.hpp"

namespace kb::content {

using namespace ui;

namespace {

// --- picture icons, drawn in code ---

constexpr int kIconSize = 96;

constexpr Vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Vec4 kDim{1.0f, 1.0f, 1.0f, 0.25f};
constexpr Vec4 kGold{1.0f, 0.8f, 0.25f, 1.0f};
// The mode colours are used twice: bright for the lit bars of the icon and, scaled to 0.35, as the
// card behind it. kHard also paints the strokes that cross out the sound and replay icons.
constexpr Vec4 kEasy{0.35f, 0.85f, 0.4f, 1.0f};
constexpr Vec4 kNormal{1.0f, 0.75f, 0.2f, 1.0f};
constexpr Vec4 kHard{0.95f, 0.3f, 0.25f, 1.0f};

// A clock face whose gold wedge grows with the match length.
std::shared_ptr<Texture> ClockIcon(int minutes) {
  Canvas c(kIconSize);
  const Vec2 mid{48.0f, 48.0f};
  c.Fill([&](Vec2 p) { return Disc(p, mid, 40.0f); }, Vec4(1.0f, 1.0f, 1.0f, 0.15f));
  // The longest match length fills the whole wedge, so with 15 last in the table 5 minutes fills a
  // third. The table must stay in ascending order, or a fraction could exceed 1.
  const float fraction = static_cast<float>(minutes) / static_cast<float>(kMatchMinutesByTime.back());
  c.Fill([&](Vec2 p) { return Wedge(p, mid, 36.0f, fraction); }, kGold);
  c.Fill([&](Vec2 p) { return Ring(p, mid, 40.0f, 5.0f); }, kWhite);
  for (int h = 0; h < 12; h += 3) {
    const float a = static_cast<float>(h) * kPi / 6.0f;
    // Canvas y grows downwards, hence the minus: h = 0 gives (0, -1), the twelve o'clock tick, and
    // h = 3 gives (1, 0), the three o'clock one.
    const Vec2 dir{std::sin(a), -std::cos(a)};
    c.Fill([&](Vec2 p) { return Segment(p, mid + dir * 30.0f, mid + dir * 36.0f, 3.0f); }, kWhite);
  }
  c.Fill([&](Vec2 p) { return Segment(p, mid, mid + Vec2(0.0f, -26.0f), 4.0f); }, kWhite);
  c.Fill([&](Vec2 p) { return Disc(p, mid, 4.0f); }, kWhite);
  return c.ToTexture("settings_time_" + std::to_string(minutes));
}

// Three rising bars; the first `level` + 1 lit in the mode's colour.
std::shared_ptr<Texture> ModeIcon(int level, Vec4 colour) {
  Canvas c(kIconSize);
  for (int i = 0; i < 3; ++i) {
    // The bars start at x = 14, 38 and 62 with tops at 62, 42 and 22. They share the bottom edge
    // 82, so their heights are 20, 40 and 60.
    const float x0 = 14.0f + static_cast<float>(i) * 24.0f;
    const float top = 62.0f - static_cast<float>(i) * 20.0f;
    // Taking 2 off the distance moves the outline 2 pixels outwards, which narrows the 8-pixel
    // gaps between bars to 4. Level 0 lights one bar and level 2 lights three.
    c.Fill([&](Vec2 p) { return Box(p, {x0, top}, {x0 + 16.0f, 82.0f}) - 2.0f; }, i <= level ? colour : kDim);
  }
  return c.ToTexture("settings_mode_" + std::to_string(level));
}

// A speaker with sound waves, or crossed out.
std::shared_ptr<Texture> SpeakerIcon(bool on) {
  Canvas c(kIconSize);
  c.Fill([&](Vec2 p) { return Box(p, {14.0f, 36.0f}, {30.0f, 60.0f}) - 1.0f; }, kWhite);
  c.Fill(
      [&](Vec2 p) {
        // The cone: between the box and a wider mouth at x = 50.
        const float t = std::clamp((p.x - 28.0f) / 22.0f, 0.0f, 1.0f);
        // The half height runs from 12 at x = 28, matching the box's 36 to 60, up to 28 at the
        // mouth. The cone starts 2 pixels inside the box, so no seam shows between them.
        const float half = 12.0f + t * 16.0f;
        const float dx = std::max(28.0f - p.x, p.x - 50.0f);
        const float dy = std::abs(p.y - 48.0f) - half;
        // A point is inside only when both distances are negative, so the larger one decides.
        return std::max(dx, dy);
      },
      kWhite);
  if (on) {
    for (int i = 0; i < 2; ++i) {
      const float r = 16.0f + static_cast<float>(i) * 12.0f;
      c.Fill(
          [&](Vec2 p) {
            const Vec2 d = p - Vec2(46.0f, 48.0f);
            // Returning a positive distance counts the point as outside. This keeps just the part
            // of each ring to the right of the centre, within a slope of 1.2 (about 50 degrees) up
            // or down, which leaves two arcs of radius 16 and 28.
            if (d.x <= 0.0f || std::abs(d.y) > d.x * 1.2f) return 1.0f;
            return Ring(p, {46.0f, 48.0f}, r, 5.0f);
          },
          kWhite);
    }
  } else {
    c.Fill([&](Vec2 p) { return Segment(p, {58.0f, 34.0f}, {84.0f, 62.0f}, 7.0f); }, kHard);
    c.Fill([&](Vec2 p) { return Segment(p, {58.0f, 62.0f}, {84.0f, 34.0f}, 7.0f); }, kHard);
  }
  return c.ToTexture(on ? "settings_sound_on" : "settings_sound_off");
}

// A filled triangle: the largest signed distance to its three sides' lines
// (exact inside, close enough outside for the anti-aliased edge).
float Triangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  // The sign of the cross product gives the winding of the corners. Multiplying by it makes the
  // inside negative whichever way round they are listed.
  const float turn = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) > 0.0f ? 1.0f : -1.0f;
  auto side = [&](Vec2 u, Vec2 v) {
    const Vec2 e = v - u;
    // Dividing by the side's length turns the cross product into pixels, so the corners must be
    // distinct. For the arrow head below, the point (48, 16) gives -2 against the side at x = 46:
    // two pixels inside.
    return turn * ((p.x - u.x) * e.y - (p.y - u.y) * e.x) / std::sqrt(e.x * e.x + e.y * e.y);
  };
  return std::max({side(a, b), side(b, c), side(c, a)});
}

// A play mark inside a circling arrow (a goal shown again), or crossed out.
std::shared_ptr<Texture> ReplayIcon(bool on) {
  Canvas c(kIconSize);
  const Vec2 mid{48.0f, 48.0f};
  const Vec4 ink = on ? kWhite : Vec4(1.0f, 1.0f, 1.0f, 0.5f);
  // Three quarters of a ring, open at the top right, whose end at twelve
  // o'clock carries the arrow's head.
  c.Fill(
      [&](Vec2 p) {
        // Smaller y is higher up, so this cuts out the top right quarter of the ring.
        if (p.x > mid.x && p.y < mid.y) return 1.0f;
        return Ring(p, mid, 32.0f, 6.0f);
      },
      ink);
  // The head is centred on y = 16, where the ring of radius 32 passes twelve o'clock. Its base at
  // x = 46 overlaps the ring's end at x = 48, so the two join without a gap.
  c.Fill([&](Vec2 p) { return Triangle(p, {46.0f, 4.0f}, {62.0f, 16.0f}, {46.0f, 28.0f}); }, ink);
  c.Fill([&](Vec2 p) { return Triangle(p, {40.0f, 34.0f}, {62.0f, 48.0f}, {40.0f, 62.0f}); }, ink);
  if (!on) {
    c.Fill([&](Vec2 p) { return Segment(p, {22.0f, 22.0f}, {74.0f, 74.0f}, 7.0f); }, kHard);
    c.Fill([&](Vec2 p) { return Segment(p, {22.0f, 74.0f}, {74.0f, 22.0f}, 7.0f); }, kHard);
  }
  return c.ToTexture(on ? "settings_replays_on" : "settings_replays_off");
}

// The sprite at `path`, drawn and registered on first use.
std::shared_ptr<Sprite> IconSprite(AssetStore& assets, const std::string& path,
                                   const std::function<std::shared_ptr<Texture>()>& draw) {
  // The path is the only key: a hit returns the stored sprite and never calls `draw`. Two
  // different pictures must therefore not share a path.
  if (auto s = assets.Load<Sprite>(path)) return s;
  auto sprite = std::make_shared<Sprite>();
  sprite->name = path;
  sprite->texture = draw();
  assets.Register(path, sprite);
  return sprite;
}

// --- layout ---

constexpr Vec4 kBackground{0.05f, 0.2f, 0.09f, 1.0f};
constexpr Vec4 kStripe{0.07f, 0.25f, 0.11f, 1.0f};
constexpr Vec4 kFrameColour{1.0f, 1.0f, 1.0f, 0.12f};
constexpr Vec4 kPlayColour{0.85f, 0.55f, 0.1f, 1.0f};
// The panel is 680 reference pixels wide so it fits the narrowest canvas (a
// phone held upright is 720 wide); each row has its caption above the
// carousel, and the four rows fit between the title and the buttons of the
// 720-high canvas.
constexpr float kPanelHalfWidth = 340.0f;
// Sets the panel's height only. The rows themselves are placed one by one in BuildSettingsScene,
// so adding a row means changing both.
constexpr int kRows = 4;
// A row uses 114 of these 118 pixels: 38 for the caption, a gap of 4 and the 72-high frame.
constexpr float kRowHeight = 118.0f;
constexpr float kCaptionHeight = 38.0f;
constexpr float kArrowSize = 68.0f;
constexpr float kFrameHeight = 72.0f;

// The frame and cards of one built row, as plain pointers to images in the scene. The pictures
// keep the order of the choices they were made from.
struct Carousel {
  Image* frame = nullptr;
  std::vector<Image*> pictures;
};

// What one card shows: its text, its icon and the background colour behind both.
struct Choice {
  std::string label;
  std::shared_ptr<Sprite> icon;
  Vec4 card;
};

// One row: caption, "<" arrow, a frame with a card per choice, ">" arrow.
Carousel MakeCarousel(Scene& scene, Transform* panel, const std::string& name, const std::string& caption, float top,
                      const std::vector<Choice>& choices, SettingManager& manager,
                      void (SettingManager::*step)(const std::string&)) {
  Carousel row;
  GameObject& line = MakeUi(scene, name + "Row", panel, {0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, top}, {0.0f, top + kRowHeight});
  Transform* t = &line.transform();
  MakeText(scene, name + "Caption", t, {0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, kCaptionHeight}, caption, 30.0f,
           TextAlign::Center, true);

  // Arrows at the row's two ends, the frame between them, all under the caption.
  const float midY = kCaptionHeight + 4.0f + kFrameHeight * 0.5f;
  // `x0` is measured from the anchored edge: 20 puts "<" at 20 to 88 from the left, and -88 puts
  // ">" at the same distance from the right. Vertically both span 44 to 112, centred on the frame.
  auto arrow = [&](const std::string& suffix, const char* label, float anchorX, float x0, const char* direction) {
    Button& b = MakeButton(scene, name + suffix, t, {anchorX, 0.0f}, {anchorX, 0.0f}, {x0, midY - kArrowSize * 0.5f},
                           {x0 + kArrowSize, midY + kArrowSize * 0.5f}, label);
    if (Text* text = b.gameObject().GetComponentInChildren<Text>()) text->fontSize = 44.0f;
    // The setter and direction are copied into the callback because this helper's locals are gone
    // by the time of a click. The direction is a bare pointer, so callers must pass string
    // literals. The manager is held by reference and must outlive the button's use.
    b.onClick = [&manager, step, direction] { (manager.*step)(direction); };
  };
  arrow("Prev", "<", 0.0f, 20.0f, "prev");

  // Arrow plus a margin of 20 on both sides makes 108, which leaves a frame 464 wide in the
  // 680-wide panel.
  const float frameInset = 20.0f + kArrowSize + 20.0f;
  row.frame = &MakeImage(scene, name + "Frame", t, {0.0f, 0.0f}, {1.0f, 0.0f}, {frameInset, midY - kFrameHeight * 0.5f},
                         {-frameInset, midY + kFrameHeight * 0.5f}, kFrameColour);
  Transform* frame = &row.frame->gameObject().transform();
  for (std::size_t i = 0; i < choices.size(); ++i) {
    const Choice& c = choices[i];
    const std::string id = name + std::to_string(i);
    Image& card = MakeImage(scene, id, frame, {0.0f, 0.0f}, {1.0f, 1.0f}, {6.0f, 6.0f}, {-6.0f, -6.0f}, c.card);
    Transform* ct = &card.gameObject().transform();
    // The icon's slot is 96 by 56 at the card's left, so keeping the aspect stops the square
    // drawing from being stretched. The label starts at 108, just past the slot.
    Image& icon = MakeImage(scene, id + "Icon", ct, {0.0f, 0.0f}, {0.0f, 1.0f}, {8.0f, 2.0f}, {104.0f, -2.0f}, kWhite);
    icon.sprite = c.icon;
    icon.preserveAspect = true;
    MakeText(scene, id + "Label", ct, {0.0f, 0.0f}, {1.0f, 1.0f}, {108.0f, 0.0f}, {-8.0f, 0.0f}, c.label, 38.0f,
             TextAlign::Center, true);
    // The cards of a row lie on top of one another in the frame, so just one may be active. The
    // first is the starting picture.
    card.gameObject().SetActive(i == 0);
    row.pictures.push_back(&card);
  }

  arrow("Next", ">", 1.0f, -20.0f - kArrowSize, "next");
  return row;
}

}  // namespace

void BuildSettingsScene(Scene& scene) {
  AssetStore& assets = scene.runtime().assets();
  CreateGameSoundManager(scene);

  GameObject& root = MakeUi(scene, "SettingScreen", nullptr, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
  root.AddComponent<Image>().color = kBackground;
  Transform* screen = &root.transform();
  // Mown-grass stripes behind the panel.
  for (int i = 1; i < 10; i += 2) {
    // Odd tenths only: stripes cover 0.1 to 0.2, 0.3 to 0.4 and so on to 0.9 to 1.0, with the
    // background showing between them.
    const float x = static_cast<float>(i) / 10.0f;
    MakeImage(scene, "Stripe" + std::to_string(i), screen, {x, 0.0f}, {x + 0.1f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f},
              kStripe);
  }
  MakeText(scene, "Title", screen, {0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 24.0f}, {0.0f, 100.0f}, "MATCH SETTINGS", 56.0f,
           TextAlign::Center, true);

  // Panel and buttons hang from the middle of the screen (the title from its
  // top), so a tall screen centres them; y offsets are from the 720-high
  // canvas's middle line.
  const Vec2 mid{0.5f, 0.5f};
  constexpr float kMid = 360.0f;
  // The panel runs from 108 to 588 on the 720-high canvas, or -252 to 228 from its middle. That is
  // four rows of 118 plus 8 pixels of margin, ending 8 above the Play button.
  GameObject& panel = MakeUi(scene, "SettingPanel", screen, mid, mid, {-kPanelHalfWidth, 108.0f - kMid},
                             {kPanelHalfWidth, 116.0f + kRows * kRowHeight - kMid});
  panel.AddComponent<Image>().color = kPanelColour;
  Transform* p = &panel.transform();

  GameObject& managerObject = scene.CreateObject("SettingManager");
  auto& manager = managerObject.AddComponent<SettingManager>();

  std::vector<Choice> times;
  // Cards follow the table's order, so the picture's index is the "time" index.
  for (int minutes : kMatchMinutesByTime)
    times.push_back({std::to_string(minutes) + " min",
                     IconSprite(assets, "Sprites/Settings/time_" + std::to_string(minutes),
                                [minutes] { return ClockIcon(minutes); }),
                     Vec4(0.1f, 0.3f, 0.5f, 1.0f)});
  const char* modeNames[] = {"Easy", "Normal", "Hard"};
  const Vec4 modeColours[] = {kEasy, kNormal, kHard};
  std::vector<Choice> modes;
  // Capturing the colours by reference is fine here, since IconSprite calls the drawing function
  // before it returns, if at all, and does not keep it.
  for (int i = 0; i < 3; ++i)
    modes.push_back({modeNames[i],
                     IconSprite(assets, "Sprites/Settings/mode_" + std::to_string(i),
                                [i, &modeColours] { return ModeIcon(i, modeColours[i]); }),
                     Vec4(Vec3(modeColours[i]) * 0.35f, 1.0f)});
  const std::vector<Choice> sounds = {
      {"Sound on", IconSprite(assets, "Sprites/Settings/sound_on", [] { return SpeakerIcon(true); }),
       Vec4(0.1f, 0.35f, 0.2f, 1.0f)},
      {"Sound off", IconSprite(assets, "Sprites/Settings/sound_off", [] { return SpeakerIcon(false); }),
       Vec4(0.3f, 0.12f, 0.12f, 1.0f)},
  };
  const std::vector<Choice> replays = {
      {"Replays on", IconSprite(assets, "Sprites/Settings/replays_on", [] { return ReplayIcon(true); }),
       Vec4(0.1f, 0.25f, 0.4f, 1.0f)},
      {"Replays off", IconSprite(assets, "Sprites/Settings/replays_off", [] { return ReplayIcon(false); }),
       Vec4(0.3f, 0.12f, 0.12f, 1.0f)},
  };

  // The rows start at 4, 122, 240 and 358 inside the panel, and the last one ends at 476 of its
  // 480.
  const Carousel time = MakeCarousel(scene, p, "Time", "Match length", 4.0f, times, manager, &SettingManager::setTime);
  const Carousel mode =
      MakeCarousel(scene, p, "Mode", "Difficulty", 4.0f + kRowHeight, modes, manager, &SettingManager::setMode);
  const Carousel sound = MakeCarousel(scene, p, "Sound", "Sound", 4.0f + 2.0f * kRowHeight, sounds, manager,
                                      &SettingManager::setSound);
  const Carousel replay = MakeCarousel(scene, p, "Replays", "Goal replays", 4.0f + 3.0f * kRowHeight, replays,
                                       manager, &SettingManager::setReplays);
  // A row's frame and pictures must go to the matching pair of fields, since the arrows of that
  // row call the setter for the same setting.
  manager.imageTime = time.frame;
  manager.spriteTime = time.pictures;
  manager.imageMode = mode.frame;
  manager.spriteMode = mode.pictures;
  manager.imageSound = sound.frame;
  manager.spriteSound = sound.pictures;
  manager.imageReplays = replay.frame;
  manager.spriteReplays = replay.pictures;

  Button& back = MakeButton(scene, "Back", screen, mid, mid, {-kPanelHalfWidth, 600.0f - kMid},
                            {-kPanelHalfWidth + 240.0f, 680.0f - kMid}, "Back");
  back.onClick = [&manager] { manager.Back(); };
  back.cancel = true;
  // Play is 8 pixels taller than Back, but both are centred on y = 640. They line up with the
  // panel's right and left edges.
  Button& play = MakeButton(scene, "Play", screen, mid, mid, {kPanelHalfWidth - 300.0f, 596.0f - kMid},
                            {kPanelHalfWidth, 684.0f - kMid}, "PLAY");
  play.GetComponent<Image>()->color = kPlayColour;
  if (Text* label = play.gameObject().GetComponentInChildren<Text>()) label->fontSize = 40.0f;
  play.onClick = [&manager] { manager.PlayGame(); };

  GameObject& loading = MakeUi(scene, "Loading", screen, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
  loading.GetComponent<UiRect>()->sortOrder = 100;
  loading.AddComponent<Image>().color = Vec4(0.0f, 0.0f, 0.0f, 0.85f);
  MakeText(scene, "LoadingText", &loading.transform(), {0.0f, 0.5f}, {1.0f, 0.5f}, {0.0f, -40.0f}, {0.0f, 40.0f},
           "Loading...", 48.0f, TextAlign::Center, true);
  // The overlay starts hidden, and the manager receives a pointer to it.
  loading.SetActive(false);
  manager.loading = &loading;
}

void RegisterSettingsScenes(SceneRegistry& registry) {
  // An existing entry ends the function before the alias is added too, so repeated calls change
  // nothing.
  if (registry.Find(kSettingsSceneName)) return;
  registry.Add(kSettingsSceneName, kSettingsBuildIndex, [](Scene& scene) { BuildSettingsScene(scene); });
  registry.AddAlias(kSettingsSceneAlias, kSettingsSceneName);
}

}  // namespace kb::content
