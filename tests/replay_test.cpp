// Replays: a match or a level recorded frame by frame plays back bit for bit
// headless; a frame changed in the file is found at the second it changes
// play; damaged and foreign files are refused; the file's coding keeps every
// kind of frame as it was.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "content/match_scene.hpp"
#include "content/scenes.hpp"
#include "game_base/pref_keys.hpp"
#include "match/InGameState_Script.hpp"
#include "platform/driver.hpp"
#include "platform/preferences.hpp"
#include "platform/replay.hpp"
#include "platform/scripted_input.hpp"
#include "platform/ui.hpp"
#include "platform/ui_press.hpp"
#include "sim/level_run.hpp"
#include "sim/match_panels.hpp"
#include "sim/replay_rules.hpp"
#include "sim/replay_run.hpp"
#include "sim/simulate.hpp"
#include "sim/state_hash.hpp"

namespace kb::sim {
namespace {

namespace fs = std::filesystem;

fs::path TempFile(const std::string& name) {
  return fs::temp_directory_path() / ("kickabout-replay-" + std::to_string(::getpid()) + "-" + name);
}

// A person's stick swung round the compass, with passes and held shots now
// and then: input the autopilot would never give.
ScriptedInput SwingingStick() {
  ScriptedInput script;
  for (int i = 0; i < 200; ++i) {
    const float a = static_cast<float>(i) * 0.7f;
    ScriptedInput::Entry e;
    e.fromFrame = 1 + i * 45;
    e.horizontal = std::cos(a);
    e.vertical = std::sin(a) * 0.8f;
    e.pass = i % 3 == 0;
    e.shoot = i % 7 == 3;
    script.Add(e);
  }
  return script;
}

struct RecordedMatch {
  replay::Recording recording;
  std::vector<std::size_t> openPlay;  // frames (1-based) played in PLAYING
};

// Plays a 2-minute quick match to full time with `input`, recording it.
RecordedMatch RecordMatch(InputSource& input) {
  HeadlessDriver driver(7);
  Runtime& rt = driver.runtime();
  rt.SetPreferences(MakeMemoryPreferences());
  WriteFirstRunDefaults(rt.prefs(), prefvalues::kSoundOn);
  rt.prefs().SetInt(prefkeys::kTime, 0);
  rt.prefs().SetInt(prefkeys::kIsQuickmatch, prefvalues::kQuickMatch);
  content::InstallGame(rt);
  RecordedMatch kept;
  int finished = 0;
  replay::Recorder recorder(GameReplayRules(), 7, [&](replay::Recording&& r) {
    kept.recording = std::move(r);
    ++finished;
  });
  rt.SetInputTap(&recorder);
  rt.AddInputSource(&input);
  rt.LoadSceneNow(content::kMatchSceneName);
  PanelPresser panels(PanelPresser::AtFullTime::Stay);
  for (std::size_t frame = 1; frame < 60 * 60 * 10 && finished == 0; ++frame) {
    driver.Step();
    GameObject* cam = rt.MainCamera();
    auto* match = cam ? cam->GetComponent<InGameState_Script>() : nullptr;
    if (match && match->state == PLAYING && rt.timeScale() > 0.0f) kept.openPlay.push_back(frame);
    panels.AfterFrame(rt);  // "Next" at half time, a UI press between frames
  }
  rt.RemoveInputSource(&input);
  rt.SetInputTap(nullptr);
  EXPECT_EQ(finished, 1) << "the match reached full time once";
  return kept;
}

const RecordedMatch& ScriptedRun() {
  static const RecordedMatch run = [] {
    ScriptedInput script = SwingingStick();
    return RecordMatch(script);
  }();
  return run;
}
const replay::Recording& ScriptedMatch() { return ScriptedRun().recording; }

TEST(Replay, AScriptedMatchPlaysBackWithEverySecondsHash) {
  const replay::Recording& rec = ScriptedMatch();
  ASSERT_GT(rec.frames.size(), 60u * 60);
  EXPECT_EQ(rec.start.scene, content::kMatchSceneName);
  EXPECT_EQ(rec.secondHashes.size(), rec.frames.size() / replay::kFramesPerHash);
  bool halfTimePressed = false;
  for (const replay::Frame& f : rec.frames)
    for (const UiPress& p : f.before) halfTimePressed = halfTimePressed || p.element.find("Next#") != std::string::npos;
  EXPECT_TRUE(halfTimePressed) << "the half-time panel's Next is kept as an element, not a point";

  // Through the file, as a person hands it on.
  const fs::path path = TempFile("scripted.kbr");
  std::string why;
  ASSERT_TRUE(replay::Save(path.string(), rec, why)) << why;
  replay::Recording loaded;
  ASSERT_TRUE(replay::Load(path.string(), loaded, why)) << why;
  fs::remove(path);
  const PlaybackResult r = PlayBack(loaded);
  EXPECT_EQ(r.played, rec.frames.size());
  EXPECT_EQ(r.firstMismatchSecond, 0);
  EXPECT_EQ(r.firstMissingPress, 0u);
  EXPECT_EQ(r.finalHash, rec.finalHash);
  EXPECT_NE(rec.finalHash, 0u);
  EXPECT_TRUE(r.matches());
}

TEST(Replay, AChangedInputIsFoundInTheSecondItChangesPlay) {
  const replay::Recording& rec = ScriptedMatch();
  const std::vector<std::size_t>& open = ScriptedRun().openPlay;
  ASSERT_GT(open.size(), 3000u);
  // Early, in the middle and late in the match: one frame of open play turned
  // to the stick's other extreme. A frame where the controlled player does
  // not steer (a pass, a shot) changes nothing, so the next frames of open
  // play are tried until one changes play; the first second that differs is
  // the one that frame is in, never a later one.
  for (const std::size_t from : {std::size_t{600}, open.size() / 2, open.size() - 400}) {
    bool changed = false;
    for (std::size_t k = from; k < from + 200 && !changed; k += 20) {
      const std::size_t frame = open[k];
      replay::Recording edited = rec;
      replay::Frame& f = edited.frames[frame - 1];
      f.horizontal = static_cast<std::int8_t>(f.horizontal > 0 ? -replay::kAxisSteps : replay::kAxisSteps);
      f.vertical = static_cast<std::int8_t>(f.vertical > 0 ? -replay::kAxisSteps : replay::kAxisSteps);
      // Encoded again, so the checksum fits the changed byte.
      replay::Recording decoded;
      std::string why;
      ASSERT_TRUE(replay::Decode(replay::Encode(edited), decoded, why)) << why;
      const PlaybackResult r = PlayBack(decoded);
      if (r.matches()) continue;
      changed = true;
      EXPECT_EQ(r.firstMismatchSecond, static_cast<int>((frame - 1) / replay::kFramesPerHash + 1)) << frame;
    }
    EXPECT_TRUE(changed) << "a changed stick in open play from the " << from << "th frame of it on changes play";
  }
}

TEST(Replay, SimulateRecordsAndPlaysBackAMatchAndALevel) {
  struct Case {
    std::vector<std::string> record;
    const char* scene;
  };
  const Case cases[] = {
      {{"--seed", "3", "--time", "0"}, "Football_Match"},
      // Level 20 fails its first attempt and is retried: the retry is kept,
      // and plays as on a fresh runtime although a scene ran before it.
      {{"--level", "20", "--unlocked"}, "22"},
      {{"--level", "0"}, "2"},
  };
  for (const Case& c : cases) {
    const fs::path path = TempFile("sim.kbr");
    std::vector<std::string> args = c.record;
    args.insert(args.end(), {"--record", path.string()});
    std::ostringstream out, err;
    ASSERT_EQ(RunSimulate(args, out, err), 0) << err.str();
    std::ostringstream out2, err2;
    EXPECT_EQ(RunSimulate({"--replay", path.string(), "--json"}, out2, err2), 0) << out2.str() << err2.str();
    EXPECT_NE(out2.str().find(std::string("\"scene\":\"") + c.scene + "\""), std::string::npos) << out2.str();
    EXPECT_NE(out2.str().find("\"matches\":true"), std::string::npos) << out2.str();
    fs::remove(path);
  }
}

TEST(Replay, SimulateNamesTheFirstSecondThatDiffersWithExitCode1) {
  replay::Recording edited = ScriptedMatch();
  const std::size_t frame = ScriptedRun().openPlay[600];
  edited.frames[frame - 1].horizontal = static_cast<std::int8_t>(edited.frames[frame - 1].horizontal > 0 ? -32 : 32);
  const std::size_t second = (frame - 1) / replay::kFramesPerHash + 1;
  const fs::path path = TempFile("edited.kbr");
  std::string why;
  ASSERT_TRUE(replay::Save(path.string(), edited, why)) << why;
  std::ostringstream out, err;
  EXPECT_EQ(RunSimulate({"--replay", path.string()}, out, err), 1);
  const std::string says = "first differs in second " + std::to_string(second) + " of play (frames " +
                           std::to_string((second - 1) * 60 + 1) + ".." + std::to_string(second * 60) + ")";
  EXPECT_NE(out.str().find(says), std::string::npos) << out.str();
  fs::remove(path);
}

// Each damage and each foreign file is refused with the reason, and
// `simulate --replay` exits with 2 before playing anything.
TEST(Replay, DamagedAndForeignFilesAreRefused) {
  const std::vector<std::uint8_t> good = replay::Encode(ScriptedMatch());
  auto withChecksum = [](std::vector<std::uint8_t> bytes) {
    const std::uint64_t sum = replay::Fnv1a64(bytes.data(), bytes.size() - 8);
    std::memcpy(bytes.data() + bytes.size() - 8, &sum, 8);
    return bytes;
  };
  auto reencoded = [](void (*edit)(replay::Recording&)) {
    replay::Recording r = ScriptedMatch();
    edit(r);
    return replay::Encode(r);
  };
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* says;
  };
  std::vector<std::uint8_t> flipped = good;
  flipped[flipped.size() / 2] ^= 0x10;
  std::vector<std::uint8_t> truncated(good.begin(), good.begin() + static_cast<long>(good.size() * 2 / 3));
  std::vector<std::uint8_t> otherVersion = good;
  otherVersion[4] = 99;
  std::vector<std::uint8_t> cutInside(good.begin(), good.end() - 20);
  cutInside.insert(cutInside.end(), 8, 0);
  const Case cases[] = {
      {"empty", {}, "not a replay file"},
      {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!', '!', '!'}, "not a replay file"},
      {"a byte flipped", flipped, "checksum"},
      {"truncated", truncated, "checksum"},
      {"another format", withChecksum(otherVersion), "format 99"},
      {"cut short, checksum fixed", withChecksum(cutInside), "do not fit"},
      {"another platform", reencoded([](replay::Recording& r) { r.platform = "elsewhere-z80"; }), "elsewhere-z80"},
      {"another build", reencoded([](replay::Recording& r) { r.build = "0.0.1-old"; }), "0.0.1-old"},
  };
  for (const Case& c : cases) {
    replay::Recording r;
    std::string why;
    EXPECT_FALSE(replay::Decode(c.bytes, r, why)) << c.what;
    EXPECT_NE(why.find(c.says), std::string::npos) << c.what << ": " << why;

    const fs::path path = TempFile("refused.kbr");
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(c.bytes.data()),
                                                static_cast<std::streamsize>(c.bytes.size()));
    std::ostringstream out, err;
    EXPECT_EQ(RunSimulate({"--replay", path.string()}, out, err), 2) << c.what;
    EXPECT_NE(err.str().find("refused"), std::string::npos) << err.str();
    EXPECT_EQ(out.str(), "") << c.what;
    fs::remove(path);
  }
  std::ostringstream out, err;
  EXPECT_EQ(RunSimulate({"--replay", TempFile("missing.kbr").string()}, out, err), 2);
}

bool SameFrame(const replay::Frame& a, const replay::Frame& b) {
  auto samePresses = [](const std::vector<UiPress>& x, const std::vector<UiPress>& y) {
    if (x.size() != y.size()) return false;
    for (std::size_t i = 0; i < x.size(); ++i)
      if (x[i].kind != y[i].kind || x[i].element != y[i].element || x[i].text != y[i].text) return false;
    return true;
  };
  return a.horizontal == b.horizontal && a.vertical == b.vertical && a.keys == b.keys && a.pointer == b.pointer &&
         a.device == b.device && a.frameSteps == b.frameSteps && a.frameTime == b.frameTime &&
         samePresses(a.before, b.before) && samePresses(a.during, b.during);
}

// Every way a frame is coded: repeats of every length round the header's
// limits, one-step moves, the stick rocking back, near and far moves, keys,
// the pointer and device, the window's steps and frame time, and presses.
TEST(Replay, EveryKindOfFrameSurvivesTheCoding) {
  replay::Recording rec;
  rec.build = KICKABOUT_VERSION;
  rec.platform = replay::PlatformTag();
  rec.start.scene = "Football_Match";
  rec.start.input.horizontal = 0.5f;
  rec.start.input.keys = 1u << 3;
  rec.start.store = {{"Name", true, 0, "Zoë"}, {"time", false, -7, ""}};
  replay::Frame f;
  f.horizontal = 16;
  f.keys = 1u << 3;
  auto add = [&](int times) {
    for (int i = 0; i < times; ++i) rec.frames.push_back(f);
  };
  add(1);
  for (const int run : {0, 1, 7, 8, 14, 15, 16, 300}) {
    add(run);
    f.horizontal = static_cast<std::int8_t>(f.horizontal + 1);  // one step
    add(1);
    f.horizontal = static_cast<std::int8_t>(f.horizontal - 1);  // and back
    add(1);
    f.vertical = static_cast<std::int8_t>(f.vertical - 5);  // near
    add(1);
    f.vertical = static_cast<std::int8_t>(-f.vertical - 20);  // far
    add(1);
  }
  f.horizontal = -32, f.vertical = 32;
  add(2);
  f.keys ^= (1u << 17) | 1u;
  add(1);
  f.pointer = true, f.device = 2;
  add(1);
  f.frameSteps = 3;
  add(3);
  f.frameTime = 0.0125f;
  add(1);
  f.before = {{UiPressKind::Click, "Canvas#0/Half#0/Next#0", ""}};
  f.during = {{UiPressKind::Pointer, "A#1/B#0", ""}, {UiPressKind::Type, "", "é!"},
              {UiPressKind::Backspace, "", ""}, {UiPressKind::Nothing, "", ""}};
  add(2);  // a frame like the one before but for its presses is still kept whole
  f.before.clear();
  f.during.clear();
  f.horizontal = static_cast<std::int8_t>(f.horizontal + 1);
  f.keys ^= 2u;  // a step with a key: not a compact frame
  add(40);
  rec.secondHashes = {1, 2, 3};
  rec.finalHash = 0x0123456789abcdefull;

  replay::Recording back;
  std::string why;
  ASSERT_TRUE(replay::Decode(replay::Encode(rec), back, why)) << why;
  ASSERT_EQ(back.frames.size(), rec.frames.size());
  for (std::size_t i = 0; i < rec.frames.size(); ++i) EXPECT_TRUE(SameFrame(back.frames[i], rec.frames[i])) << i;
  EXPECT_EQ(back.secondHashes, rec.secondHashes);
  EXPECT_EQ(back.finalHash, rec.finalHash);
  ASSERT_EQ(back.start.store.size(), 2u);
  EXPECT_EQ(back.start.store[0].textValue, "Zoë");
  EXPECT_EQ(back.start.store[1].number, -7);
  EXPECT_EQ(back.start.input.keys, rec.start.input.keys);
}

// Elements are named by their place among same-named siblings, so a press
// reaches the same element in a scene built again elsewhere.
TEST(Replay, ElementPathsFindTheSameElement) {
  HeadlessDriver driver;
  Runtime& rt = driver.runtime();
  Scene& scene = rt.CreateScene("S");
  GameObject& canvas = scene.CreateObject("Canvas");
  scene.CreateObject("Canvas");
  GameObject& row0 = scene.CreateObject("Row", "Untagged", &canvas.transform());
  GameObject& row1 = scene.CreateObject("Row", "Untagged", &canvas.transform());
  GameObject& ok0 = scene.CreateObject("OK", "Untagged", &row0.transform());
  GameObject& ok1 = scene.CreateObject("OK", "Untagged", &row1.transform());
  int pressed[2] = {0, 0};
  ok0.AddComponent<Button>().onClick = [&] { ++pressed[0]; };
  ok1.AddComponent<Button>().onClick = [&] { ++pressed[1]; };
  EXPECT_EQ(ElementPath(rt, ok1), "Canvas#0/Row#1/OK#0");
  for (GameObject* o : {&ok0, &ok1, &row1, &canvas}) EXPECT_EQ(FindElementByPath(rt, ElementPath(rt, *o)), o);
  EXPECT_EQ(FindElementByPath(rt, "Canvas#0/Row#2/OK#0"), nullptr);
  EXPECT_EQ(FindElementByPath(rt, "Canvas#0/Row"), nullptr);
  EXPECT_TRUE(ApplyUiPress(rt, {UiPressKind::Click, "Canvas#0/Row#1/OK#0", ""}));
  EXPECT_FALSE(ApplyUiPress(rt, {UiPressKind::Click, "Canvas#1/Row#0/OK#0", ""}));
  EXPECT_EQ(pressed[0], 0);
  EXPECT_EQ(pressed[1], 1);
}

// The replays kept with the sources (a match and two levels, recorded by this
// version) still play as recorded. When a change is meant to alter play,
// record them again with `scripts/replays regenerate` and say why in the
// commit, as for the golden rows.
TEST(Replay, StoredReplaysPlayAsRecorded) {
  const fs::path dir = fs::path(KICKABOUT_SOURCE_DIR) / "tests" / "data" / "replays";
  int played = 0;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    if (entry.path().extension() != ".kbr") continue;
    replay::Recording r;
    std::string why;
    ASSERT_TRUE(replay::Load(entry.path().string(), r, why)) << entry.path() << ": " << why;
    const PlaybackResult p = PlayBack(r);
    EXPECT_TRUE(p.matches()) << entry.path() << " differs from second " << p.firstMismatchSecond
                             << "; if play was meant to change, run scripts/replays regenerate";
    ++played;
  }
  EXPECT_GE(played, 3) << "the stored replays in " << dir << " are missing";
}

}  // namespace
}  // namespace kb::sim
