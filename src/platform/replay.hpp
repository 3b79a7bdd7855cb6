#pragma once
// Replays: what reached the game each frame of one match or challenge level,
// kept as a small file that plays the same match again bit for bit.
//
// The runtime is deterministic (fixed frame time, one seeded random source),
// so a replay holds only what came from outside: the state the scene began
// from (the store's values, the random source, the clock, the screen size, the
// held keys) and, per frame, the stick axes, the held keys, the pointer's
// press, the device used last, the frame time and the UI presses by element.
// A hash of the game's state every second of play and at the end tells a
// playback where it first went another way.
//
// The file: "KBRP", the format version, the platform and the build, the
// start, the frames (run-length coded: a frame like the one before costs
// nothing), the hashes, and an FNV-1a 64 checksum of everything before it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/input.hpp"
#include "platform/input_tap.hpp"
#include "platform/math.hpp"
#include "platform/random.hpp"
#include "platform/ui_press.hpp"

namespace kb {
class Runtime;
}

namespace kb::replay {

inline constexpr std::uint16_t kFormatVersion = 1;
// Frames between two state hashes: a second of play at 1/60 s a frame.
inline constexpr int kFramesPerHash = 60;
// The stick is kept in steps of 1/kAxisSteps: a pad's reading is noisier than
// that, and a steady run then repeats the same value frame after frame.
inline constexpr int kAxisSteps = 32;

// The platform a file was made on: another's float arithmetic and libraries
// may play a different match, so its files are refused.
std::string PlatformTag();

struct StoreValue {
  std::string key;
  bool text = false;
  int number = 0;
  std::string textValue;
};

// What the game was when the recorded scene was about to be built.
struct Start {
  std::string scene;
  std::uint64_t seed = 0;  // the run's seed, for people reading the file
  Random::State random;
  double time = 0.0, unscaledTime = 0.0, physicsAccumulator = 0.0;
  std::int64_t frameCount = 0;
  float timeScale = 1.0f;
  Vec2 screen{1280.0f, 720.0f};
  InputState::Held input;
  bool focusVisible = true;
  bool framesDrawn = false;
  std::vector<StoreValue> store;
};

// One frame (one Tick of the runtime).
struct Frame {
  std::int8_t horizontal = 0, vertical = 0;  // in steps of 1/kAxisSteps
  std::uint32_t keys = 0;                    // bit i: Key i held
  bool pointer = false;
  std::uint8_t device = 0;      // InputDevice
  std::uint8_t frameSteps = 1;  // frames the window ran before it drew (1 headless)
  float frameTime = 1.0f / 60.0f;
  std::vector<UiPress> before;  // presses made between the last frame and this one
  std::vector<UiPress> during;  // presses made with this frame's input

  // This frame's input with the stick of `other` (the presses left out).
  Frame WithStick(const Frame& other) const {
    Frame f = *this;
    f.horizontal = other.horizontal;
    f.vertical = other.vertical;
    f.before.clear();
    f.during.clear();
    return f;
  }
};

struct Recording {
  std::string build;     // the game's version
  std::string platform;  // PlatformTag()
  Start start;
  std::vector<Frame> frames;
  std::vector<std::uint32_t> secondHashes;  // the state's hash (low half) after every kFramesPerHash frames
  std::uint64_t finalHash = 0;              // after the last frame
};

std::vector<std::uint8_t> Encode(const Recording& recording);
// False, with a message saying why, for a file that is damaged (a checksum
// or a length that does not fit), not a replay, of another format version,
// platform or build.
bool Decode(const std::vector<std::uint8_t>& bytes, Recording& recording, std::string& why);

// Atomic: the file is written whole or not at all.
bool Save(const std::string& path, const Recording& recording, std::string& why);
bool Load(const std::string& path, Recording& recording, std::string& why);

// FNV-1a 64 over bytes, continuing from `hash`.
std::uint64_t Fnv1a64(const std::uint8_t* data, std::size_t size, std::uint64_t hash = 0xcbf29ce484222325ull);

// What the recorder and the player ask of the game.
struct GameRules {
  std::function<bool(const std::string& scene)> records;  // a match or a challenge level
  std::function<bool(Runtime&)> finished;  // the recorded play is over (full time, the level decided)
  std::function<std::uint64_t(Runtime&)> hash;  // the state of play (drawing left out)
  struct StoreKey {
    std::string key;
    bool text = false;
  };
  std::vector<StoreKey> storeKeys;  // the keys a scene may read at its start
};

// Records every match or level the runtime plays, from the moment its scene
// is built to its end; a scene left before the end is dropped. Set it as the
// runtime's input tap. It keeps the stick in the steps the file holds, so
// what is played is what is kept.
class Recorder final : public InputTap {
 public:
  Recorder(GameRules rules, std::uint64_t seed, std::function<void(Recording&&)> onFinished);

  // The window: how many frames it runs before it draws next.
  void SetFrameSteps(int steps) { frameSteps_ = static_cast<std::uint8_t>(steps < 0 ? 0 : steps > 255 ? 255 : steps); }
  bool recording() const { return recording_; }
  // Ends the recording now, as if its play were over (a run that stops
  // before the end keeps what it played).
  void FinishNow(Runtime& runtime);

  void BeforeSceneBuild(Runtime& runtime, const std::string& scene) override;
  void AfterInput(Runtime& runtime) override;
  void BeforeUiPress(Runtime& runtime, const UiPress& press) override;
  void AfterFrame(Runtime& runtime) override;

 private:
  GameRules rules_;
  std::uint64_t seed_;
  std::function<void(Recording&&)> onFinished_;
  Recording current_;
  bool recording_ = false;
  bool skipFrame_ = false;  // the scene was built inside a frame: its end is not a recorded frame
  std::vector<UiPress> before_, during_;
  std::uint8_t frameSteps_ = 1;
};

// Plays a recording back: the only input source of a fresh runtime, and its
// input tap, which compares the state's hash every second with the file's.
class Player final : public InputSource, public InputTap {
 public:
  Player(Recording recording, std::function<std::uint64_t(Runtime&)> hash);

  // Sets the runtime up as the recording began (a store in memory holding
  // the recorded values, the random source, the clock, the screen, the held
  // keys) and builds the scene. The game's scenes must be installed. False
  // when the scene is not there.
  bool Begin(Runtime& runtime);
  // Before each Tick: the presses made between frames.
  void BeforeTick(Runtime& runtime);
  bool done() const { return played_ >= recording_.frames.size(); }
  const Recording& recording() const { return recording_; }
  // Frames the window ran before it drew, when this frame was recorded.
  int frameSteps() const;
  float frameTime() const;  // the next frame's time, to Tick with
  std::size_t played() const { return played_; }

  // The first second whose hash differed (1-based), or 0.
  int firstMismatchSecond() const { return firstMismatchSecond_; }
  // The first frame whose press found no element (1-based), or 0.
  std::size_t firstMissingPress() const { return firstMissingPress_; }
  std::uint64_t finalHash() const { return finalHash_; }
  bool matches() const { return done() && firstMismatchSecond_ == 0 && firstMissingPress_ == 0 && finalHash_ == recording_.finalHash; }

  void Feed(InputState& input, Runtime& runtime) override;
  void BeforeSceneBuild(Runtime&, const std::string&) override {}
  void AfterInput(Runtime&) override {}
  void BeforeUiPress(Runtime&, const UiPress&) override {}
  void AfterFrame(Runtime& runtime) override;

 private:
  void Apply(Runtime& runtime, const std::vector<UiPress>& presses);
  Recording recording_;
  std::function<std::uint64_t(Runtime&)> hash_;
  std::size_t played_ = 0;  // frames played so far
  int firstMismatchSecond_ = 0;
  std::size_t firstMissingPress_ = 0;
  std::uint64_t finalHash_ = 0;
};

}  // namespace kb::replay
