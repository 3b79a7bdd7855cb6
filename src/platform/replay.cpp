/*
 * Records a scene as its starting state plus the input of each frame, and plays it back by running
 * the game again on that input. Recorder takes the start before the scene is built, adds a frame
 * in AfterInput and hashes the game at intervals in AfterFrame. Player restores the start, feeds
 * the frames back and compares hashes to find where the runs part. Encode and Decode go through
 * paired write and read functions that must keep the same field order, because the format has no
 * field tags.
 */
#include "platform/replay.hpp"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/atomic_file.hpp"
#include "platform/preferences.hpp"
#include "platform/runtime.hpp"

namespace kb::replay {
namespace {

constexpr char kMagic[4] = {'K', 'B', 'R', 'P'};
// Far more than any match or level plays (a frame cap of 45 minutes), so a
// damaged count cannot ask for gigabytes.
constexpr std::uint64_t kMaxFrames = 60ull * 60 * 60 * 4;
// Limits on lengths and counts read from a file, checked before anything is allocated or looped
// over for them.
constexpr std::uint64_t kMaxText = 1 << 16;
constexpr std::uint64_t kMaxItems = 1 << 16;
constexpr unsigned kLastDevice = static_cast<unsigned>(InputDevice::Touch);

// ------------------------------------------------------------------ bytes

class Writer {
 public:
  void Byte(std::uint8_t b) { bytes.push_back(b); }
  // Seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes 0xAC
  // 0x02. Small numbers, the usual case here, take one byte.
  void Varint(std::uint64_t v) {
    while (v >= 0x80) {
      Byte(static_cast<std::uint8_t>(v | 0x80));
      v >>= 7;
    }
    Byte(static_cast<std::uint8_t>(v));
  }
  // Folds the sign into the lowest bit so that small negatives stay short as varints: 0, -1, 1, -2
  // become 0, 1, 2, 3.
  void Signed(std::int64_t v) { Varint((static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63)); }
  template <class T>
  void Raw(const T& v) {
    std::uint8_t b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));
    for (std::uint8_t x : b) Byte(x);  // little-endian platforms only (PlatformTag says which)
  }
  void Text(const std::string& s) {
    Varint(s.size());
    bytes.insert(bytes.end(), s.begin(), s.end());
  }
  std::vector<std::uint8_t> bytes;
};

// Reads what Writer wrote without running past the end. A failed read clears ok_, which is never
// set again, so callers can read a row of fields and check once afterwards.
class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : p_(data), end_(data + size) {}
  bool ok() const { return ok_; }
  bool atEnd() const { return p_ == end_; }
  std::uint8_t Byte() {
    if (p_ == end_) {
      ok_ = false;
      return 0;
    }
    return *p_++;
  }
  std::uint64_t Varint() {
    std::uint64_t v = 0;
    // At most ten bytes make up 64 bits. A tenth byte that still asks for more is an error, so bad
    // data cannot keep the loop going.
    for (int shift = 0; shift < 64; shift += 7) {
      const std::uint8_t b = Byte();
      v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
      if (!(b & 0x80)) return v;
    }
    ok_ = false;
    return 0;
  }
  std::int64_t Signed() {
    const std::uint64_t v = Varint();
    return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
  }
  template <class T>
  T Raw() {
    T v{};
    if (static_cast<std::size_t>(end_ - p_) < sizeof(T)) {
      ok_ = false;
      p_ = end_;
      return v;
    }
    std::memcpy(&v, p_, sizeof(T));
    p_ += sizeof(T);
    return v;
  }
  std::string Text() {
    const std::uint64_t n = Varint();
    // The length is compared with the bytes that are left before the string is built, so a wrong
    // length neither allocates nor reads beyond the buffer.
    if (n > kMaxText || n > static_cast<std::uint64_t>(end_ - p_)) {
      ok_ = false;
      p_ = end_;
      return {};
    }
    std::string s(reinterpret_cast<const char*>(p_), n);
    p_ += n;
    return s;
  }

 private:
  const std::uint8_t* p_;
  const std::uint8_t* end_;
  bool ok_ = true;
};

// ------------------------------------------------------------------ frames

// A frame is coded against the one before it. A first byte with its top bit
// set is a whole frame that only moved the stick, after 0..7 unchanged
// frames (bits 4..6): one step in one of eight directions (bits 0..3 = 0..7),
// or back to where it was before its last move (8; the autopilot and a
// person's thumb both rock between two values). Otherwise bit 0 says the
// stick moved by at most 7 steps on each axis (one byte follows, two signed
// nibbles), bit 1 that it moved further (two bytes follow), bit 2 that a
// byte of further flags follows (kMore*), and bits 3..6 how many unchanged
// frames came before it (15: a varint follows).
enum : std::uint8_t {
  kStickNear = 1,
  kStickFar = 2,
  kMoreFlags = 4,
  kCompact = 128,
};
enum : std::uint8_t {
  kMoreKeys = 1,     // varint: the keys that changed (xor)
  kMorePointer = 2,  // byte: pointer | device << 1
  kMoreSteps = 4,    // byte
  kMoreTime = 8,     // float
  kMoreBefore = 16,  // presses
  kMoreDuring = 32,  // presses
  kMoreEnd = 64,     // no frame: the stream ends after the unchanged frames
};
constexpr unsigned kRunInHeader = 15;
constexpr unsigned kCompactRuns = 8;
constexpr int kStepBack = 8;
// The eight one-step moves of a compact frame.
constexpr int kStepH[8] = {1, 1, 0, -1, -1, -1, 0, 1};
constexpr int kStepV[8] = {0, 1, 1, 1, 0, -1, -1, -1};

// The stick's value and the one before its last move.
struct StickHistory {
  std::int8_t h = 0, v = 0, backH = 0, backV = 0;
  // A call without movement leaves the back position alone. With the stick going 0, 3, 3, 0 on one
  // axis, the back value is still 0 at the last step, so that return fits a compact frame although
  // it is three steps wide.
  void Move(std::int8_t toH, std::int8_t toV) {
    if (toH == h && toV == v) return;
    backH = h, backV = v, h = toH, v = toV;
  }
};

// The compact move that takes the stick to (h, v), or -1.
int CompactMove(const StickHistory& stick, int h, int v) {
  // Tested first, so a return to a neighbouring position is coded as 8 and not as a direction.
  // Before the first move the back position equals the current one, and an unmoved stick gives 8
  // as well.
  if (h == stick.backH && v == stick.backV) return kStepBack;
  for (int i = 0; i < 8; ++i)
    if (stick.h + kStepH[i] == h && stick.v + kStepV[i] == v) return i;
  return -1;
}

// Leaves out the presses, which callers must test themselves. The frame time is compared exactly,
// so only frames of identical length join a run of unchanged ones.
bool SameInput(const Frame& a, const Frame& b) {
  return a.horizontal == b.horizontal && a.vertical == b.vertical && a.keys == b.keys && a.pointer == b.pointer &&
         a.device == b.device && a.frameSteps == b.frameSteps && a.frameTime == b.frameTime;
}

// Only the kinds that need a string write one: Click and Pointer an element, Type its text.
// ReadPresses has to branch on the same kinds or it loses its place in the bytes.
void WritePresses(Writer& w, const std::vector<UiPress>& presses) {
  w.Varint(presses.size());
  for (const UiPress& p : presses) {
    w.Byte(static_cast<std::uint8_t>(p.kind));
    if (p.kind == UiPressKind::Click || p.kind == UiPressKind::Pointer) w.Text(p.element);
    if (p.kind == UiPressKind::Type) w.Text(p.text);
  }
}

bool ReadPresses(Reader& r, std::vector<UiPress>& presses) {
  const std::uint64_t n = r.Varint();
  if (n > kMaxItems) return false;
  for (std::uint64_t i = 0; i < n && r.ok(); ++i) {
    UiPress p;
    const std::uint8_t kind = r.Byte();
    // The range check relies on Click and Backspace being the lowest and highest kinds. A kind
    // added outside them would be refused here.
    if (kind < static_cast<std::uint8_t>(UiPressKind::Click) || kind > static_cast<std::uint8_t>(UiPressKind::Backspace))
      return false;
    p.kind = static_cast<UiPressKind>(kind);
    if (p.kind == UiPressKind::Click || p.kind == UiPressKind::Pointer) p.element = r.Text();
    if (p.kind == UiPressKind::Type) p.text = r.Text();
    presses.push_back(std::move(p));
  }
  return r.ok();
}

// Puts the run length in bits 3 to 6, which leaves the top bit clear so the byte is not taken for
// a compact frame. With flags 1, a run of 5 gives 0x29; a run of 20 gives 0x79 and then a varint
// of 5.
void WriteRun(Writer& w, std::uint8_t flags, std::uint64_t run) {
  if (run < kRunInHeader) {
    w.Byte(static_cast<std::uint8_t>(flags | run << 3));
  } else {
    w.Byte(static_cast<std::uint8_t>(flags | kRunInHeader << 3));
    w.Varint(run - kRunInHeader);
  }
}

// Counts unchanged frames in `run` and writes nothing for them until a frame differs. That frame's
// header carries the run, in the shortest form that can describe the change. `prev` and `stick`
// must change exactly as they do in ReadFrames, since each frame is read relative to them.
void WriteFrames(Writer& w, const Frame& first, const std::vector<Frame>& frames) {
  Frame prev = first;
  StickHistory stick{first.horizontal, first.vertical, first.horizontal, first.vertical};
  std::uint64_t run = 0;
  for (const Frame& f : frames) {
    if (SameInput(f, prev) && f.before.empty() && f.during.empty()) {
      ++run;
      continue;
    }
    const int dh = f.horizontal - prev.horizontal, dv = f.vertical - prev.vertical;
    // The move has to be looked up before stick.Move, which overwrites the back position it is
    // compared with.
    const int move = CompactMove(stick, f.horizontal, f.vertical);
    stick.Move(f.horizontal, f.vertical);
    // A compact byte has room only for a run of 0 to 7 and a move, so everything apart from the
    // stick must match the frame before. Three unchanged frames and then move 2 (one step up) give
    // 0xB2.
    if (move >= 0 && run < kCompactRuns && SameInput(f.WithStick(prev), prev) && f.before.empty() && f.during.empty()) {
      w.Byte(static_cast<std::uint8_t>(kCompact | run << 4 | static_cast<unsigned>(move)));
      run = 0;
      prev = f;
      continue;
    }
    std::uint8_t flags = 0, more = 0;
    // A signed nibble holds -8 to 7. Larger moves are written as absolute positions, because the
    // difference of two 8-bit values may not fit in a byte.
    if (dh != 0 || dv != 0) flags |= (dh >= -8 && dh <= 7 && dv >= -8 && dv <= 7) ? kStickNear : kStickFar;
    if (f.keys != prev.keys) more |= kMoreKeys;
    if (f.pointer != prev.pointer || f.device != prev.device) more |= kMorePointer;
    if (f.frameSteps != prev.frameSteps) more |= kMoreSteps;
    if (f.frameTime != prev.frameTime) more |= kMoreTime;
    if (!f.before.empty()) more |= kMoreBefore;
    if (!f.during.empty()) more |= kMoreDuring;
    if (more) flags |= kMoreFlags;
    WriteRun(w, flags, run);
    run = 0;
    if (flags & kMoreFlags) w.Byte(more);
    // A move of -3 across and 2 up packs as 0x2D, the horizontal part in the low nibble; Nibble
    // turns 13 back into -3.
    if (flags & kStickNear) w.Byte(static_cast<std::uint8_t>((dh & 0x0f) | (dv & 0x0f) << 4));
    if (flags & kStickFar) {
      w.Byte(static_cast<std::uint8_t>(f.horizontal));
      w.Byte(static_cast<std::uint8_t>(f.vertical));
    }
    // The xor leaves only the bits that changed, so a change among the low-numbered keys fits in
    // one byte.
    if (more & kMoreKeys) w.Varint(f.keys ^ prev.keys);
    if (more & kMorePointer) w.Byte(static_cast<std::uint8_t>((f.pointer ? 1 : 0) | f.device << 1));
    if (more & kMoreSteps) w.Byte(f.frameSteps);
    if (more & kMoreTime) w.Raw(f.frameTime);
    if (more & kMoreBefore) WritePresses(w, f.before);
    if (more & kMoreDuring) WritePresses(w, f.during);
    prev = f;
    // Presses belong to one frame. ReadFrames copies `prev` for unchanged frames, so both sides
    // keep it without any.
    prev.before.clear();
    prev.during.clear();
  }
  // Closes the stream and carries the unchanged frames at its end, which no later frame would
  // report. It is written even when the run is 0, since ReadFrames succeeds only on this mark.
  WriteRun(w, kMoreFlags, run);
  w.Byte(kMoreEnd);
}

int Nibble(unsigned v) { return v & 0x08 ? static_cast<int>(v) - 16 : static_cast<int>(v); }

// Rebuilds the frames, first adding the run as copies of `prev` and then the changed frame. The
// end mark is the one way to succeed, and only when exactly `count` frames have been read. Data
// that stops early makes r.ok() false, and the loop ends in failure.
bool ReadFrames(Reader& r, const Frame& first, std::uint64_t count, std::vector<Frame>& frames) {
  Frame prev = first;
  StickHistory stick{first.horizontal, first.vertical, first.horizontal, first.vertical};
  while (r.ok()) {
    const std::uint8_t flags = r.Byte();
    std::uint64_t run = flags & kCompact ? (flags >> 4) & 7 : flags >> 3;
    if (!(flags & kCompact) && run == kRunInHeader) run += r.Varint();
    // frames.size() never passes `count`, so the subtraction cannot wrap. The check comes before
    // the insert, so a huge run allocates nothing.
    if (run > count - frames.size()) return false;
    frames.insert(frames.end(), run, prev);
    if (flags & kCompact) {
      const int move = flags & 0x0f;
      // Four bits can hold up to 15, but only 0 to 8 are moves; a larger value would index beyond
      // kStepH.
      if (frames.size() >= count || move > kStepBack) return false;
      Frame f = prev;
      if (move == kStepBack) {
        f.horizontal = stick.backH;
        f.vertical = stick.backV;
      } else {
        f.horizontal = static_cast<std::int8_t>(f.horizontal + kStepH[move]);
        f.vertical = static_cast<std::int8_t>(f.vertical + kStepV[move]);
      }
      stick.Move(f.horizontal, f.vertical);
      frames.push_back(f);
      prev = f;
      continue;
    }
    const std::uint8_t more = (flags & kMoreFlags) ? r.Byte() : 0;
    // The end mark stands in place of a frame, so it is tested after the run has been added and
    // before a frame is built.
    if (more & kMoreEnd) return r.ok() && frames.size() == count;
    if (frames.size() >= count) return false;
    Frame f = prev;
    if (flags & kStickNear) {
      const std::uint8_t b = r.Byte();
      f.horizontal = static_cast<std::int8_t>(prev.horizontal + Nibble(b & 0x0f));
      f.vertical = static_cast<std::int8_t>(prev.vertical + Nibble(b >> 4));
    }
    if (flags & kStickFar) {
      f.horizontal = static_cast<std::int8_t>(r.Byte());
      f.vertical = static_cast<std::int8_t>(r.Byte());
    }
    // Called for every frame that is not compact, moved or not, just as the writer does; a later
    // step back depends on the same history.
    stick.Move(f.horizontal, f.vertical);
    if (more & kMoreKeys) f.keys ^= static_cast<std::uint32_t>(r.Varint());
    if (more & kMorePointer) {
      const std::uint8_t b = r.Byte();
      f.pointer = b & 1;
      f.device = static_cast<std::uint8_t>(b >> 1);
      // Refused here because Feed later casts the number straight to InputDevice.
      if (f.device > kLastDevice) return false;
    }
    if (more & kMoreSteps) f.frameSteps = r.Byte();
    if (more & kMoreTime) f.frameTime = r.Raw<float>();
    if ((more & kMoreBefore) && !ReadPresses(r, f.before)) return false;
    if ((more & kMoreDuring) && !ReadPresses(r, f.during)) return false;
    frames.push_back(f);
    prev = f;
    prev.before.clear();
    prev.during.clear();
  }
  return false;
}

// The axis in steps, rounded half away from zero; a NaN (a broken reading)
// is centred. Written out rather than with fmax, fmin and lround, which are
// library calls: the recorder takes both axes every frame.
std::int8_t AxisSteps(float v) {
  // Needed before the clamp: comparisons with NaN are false, so it would otherwise come out as
  // full deflection.
  if (std::isnan(v)) return 0;
  const float upper = v < 1.0f ? v : 1.0f;
  const float x = (upper > -1.0f ? upper : -1.0f) * static_cast<float>(kAxisSteps);
  int steps = static_cast<int>(x);               // toward zero
  const float fraction = x - static_cast<float>(steps);  // exact: |x| <= kAxisSteps
  // The cast cut toward zero, so the lost fraction decides the last step: 2.5 becomes 3 and -2.5
  // becomes -3.
  if (fraction >= 0.5f) ++steps;
  else if (fraction <= -0.5f) --steps;
  return static_cast<std::int8_t>(steps);
}
float AxisValue(std::int8_t steps) { return static_cast<float>(steps) / static_cast<float>(kAxisSteps); }

// The frame the recording's first frame is coded against: the input as the
// scene began.
Frame FirstFrame(const Start& s) {
  // Encode and Decode both derive this from Start, so it is not stored. Fields that Start does not
  // supply keep Frame's defaults, and changing those defaults changes what existing files decode
  // to.
  Frame f;
  f.horizontal = AxisSteps(s.input.horizontal);
  f.vertical = AxisSteps(s.input.vertical);
  f.keys = s.input.keys;
  f.pointer = s.input.pointer;
  f.device = static_cast<std::uint8_t>(s.input.device);
  return f;
}

// Writes the fixed fields at full width, then the stored preferences as a counted list. A change
// of order or width needs the same change in ReadStart and a new kFormatVersion, which Decode
// checks before it reads any of this.
void WriteStart(Writer& w, const Start& s) {
  w.Text(s.scene);
  w.Raw(s.seed);
  w.Raw(s.random.state);
  w.Raw(s.random.inc);
  w.Raw(s.time);
  w.Raw(s.unscaledTime);
  w.Raw(s.physicsAccumulator);
  w.Raw(s.frameCount);
  w.Raw(s.timeScale);
  w.Raw(s.screen.x);
  w.Raw(s.screen.y);
  w.Raw(s.input.keys);
  w.Raw(s.input.swallowed);
  w.Byte(static_cast<std::uint8_t>((s.input.pointer ? 1 : 0) | static_cast<unsigned>(s.input.device) << 1));
  w.Raw(s.input.horizontal);
  w.Raw(s.input.vertical);
  w.Byte(static_cast<std::uint8_t>((s.focusVisible ? 1 : 0) | (s.framesDrawn ? 2 : 0)));
  w.Varint(s.store.size());
  for (const StoreValue& v : s.store) {
    w.Text(v.key);
    w.Byte(v.text ? 1 : 0);
    if (v.text) w.Text(v.textValue);
    else w.Signed(v.number);
  }
}

// Reads field by field without checking each one, and relies on the final r.ok() to catch data
// that ran out. Device numbers and the list's length are checked on the spot, before they are
// used.
bool ReadStart(Reader& r, Start& s) {
  s.scene = r.Text();
  s.seed = r.Raw<std::uint64_t>();
  s.random.state = r.Raw<std::uint64_t>();
  s.random.inc = r.Raw<std::uint64_t>();
  s.time = r.Raw<double>();
  s.unscaledTime = r.Raw<double>();
  s.physicsAccumulator = r.Raw<double>();
  s.frameCount = r.Raw<std::int64_t>();
  s.timeScale = r.Raw<float>();
  s.screen.x = r.Raw<float>();
  s.screen.y = r.Raw<float>();
  s.input.keys = r.Raw<std::uint32_t>();
  s.input.swallowed = r.Raw<std::uint32_t>();
  const std::uint8_t pointer = r.Byte();
  s.input.pointer = pointer & 1;
  if ((pointer >> 1) > kLastDevice) return false;
  s.input.device = static_cast<InputDevice>(pointer >> 1);
  s.input.horizontal = r.Raw<float>();
  s.input.vertical = r.Raw<float>();
  const std::uint8_t flags = r.Byte();
  s.focusVisible = flags & 1;
  s.framesDrawn = flags & 2;
  const std::uint64_t n = r.Varint();
  if (n > kMaxItems) return false;
  for (std::uint64_t i = 0; i < n && r.ok(); ++i) {
    StoreValue v;
    v.key = r.Text();
    v.text = r.Byte() != 0;
    if (v.text) v.textValue = r.Text();
    else v.number = static_cast<int>(r.Signed());
    s.store.push_back(std::move(v));
  }
  return r.ok();
}

}  // namespace

// The caller passes the starting hash, so blocks can be chained: giving the result of one block to
// the next equals one pass over both. Empty data returns the starting hash unchanged.
std::uint64_t Fnv1a64(const std::uint8_t* data, std::size_t size, std::uint64_t hash) {
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 0x100000001b3ull;
  return hash;
}

// Joins the system and processor the program was built for, such as "linux-x86_64". Decode
// compares the whole string, so a changed name here makes earlier recordings unreadable.
std::string PlatformTag() {
#if defined(__EMSCRIPTEN__)
  const char* os = "web";
#elif defined(__linux__)
  const char* os = "linux";
#elif defined(__APPLE__)
  const char* os = "apple";
#elif defined(_WIN32)
  const char* os = "windows";
#else
  const char* os = "other";
#endif
#if defined(__x86_64__)
  const char* cpu = "x86_64";
#elif defined(__aarch64__)
  const char* cpu = "arm64";
#elif defined(__wasm32__)
  const char* cpu = "wasm32";
#else
  const char* cpu = "other";
#endif
  return std::string(os) + "-" + cpu;
}

// The frame count comes before the frames so that ReadFrames can bound its runs. The checksum is
// last and covers every byte before it.
std::vector<std::uint8_t> Encode(const Recording& rec) {
  Writer w;
  for (char c : kMagic) w.Byte(static_cast<std::uint8_t>(c));
  w.Raw(kFormatVersion);
  w.Text(rec.platform);
  w.Text(rec.build);
  WriteStart(w, rec.start);
  w.Varint(rec.frames.size());
  WriteFrames(w, FirstFrame(rec.start), rec.frames);
  w.Varint(rec.secondHashes.size());
  for (std::uint32_t h : rec.secondHashes) w.Raw(h);
  w.Raw(rec.finalHash);
  const std::uint64_t sum = Fnv1a64(w.bytes.data(), w.bytes.size());
  w.Raw(sum);
  // bytes is a member of a local object, so without the move the return would copy it.
  return std::move(w.bytes);
}

// Checks from the outside in, so that `why` names the real cause: file mark, format, checksum,
// platform, build, then contents. On failure `rec` may be partly filled and should not be used.
bool Decode(const std::vector<std::uint8_t>& bytes, Recording& rec, std::string& why) {
  rec = Recording{};
  // Four bytes of mark, two of version and eight of checksum make 14, the least that keeps the
  // size subtractions below from wrapping.
  if (bytes.size() < sizeof kMagic + 2 + 8 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
    why = "not a replay file";
    return false;
  }
  Reader head(bytes.data() + sizeof kMagic, bytes.size() - sizeof kMagic);
  const auto version = head.Raw<std::uint16_t>();
  // Comes before the checksum, so a file of another format is reported as such whatever its
  // layout.
  if (version != kFormatVersion) {
    why = "a replay of format " + std::to_string(version) + "; this build reads format " +
          std::to_string(kFormatVersion);
    return false;
  }
  std::uint64_t sum = 0;
  std::memcpy(&sum, bytes.data() + bytes.size() - sizeof sum, sizeof sum);
  if (Fnv1a64(bytes.data(), bytes.size() - sizeof sum) != sum) {
    why = "damaged (its checksum does not match)";
    return false;
  }
  Reader r(bytes.data() + sizeof kMagic + 2, bytes.size() - sizeof kMagic - 2 - sizeof sum);
  rec.platform = r.Text();
  rec.build = r.Text();
  // A recording holds input and not results, so it is only accepted where the game that made it
  // runs again.
  if (r.ok() && rec.platform != PlatformTag()) {
    why = "recorded on " + rec.platform + "; this is " + PlatformTag();
    return false;
  }
  if (r.ok() && rec.build != KICKABOUT_VERSION) {
    why = "recorded by kickabout " + rec.build + "; this is " + KICKABOUT_VERSION;
    return false;
  }
  bool ok = r.ok() && ReadStart(r, rec.start);
  const std::uint64_t frames = ok ? r.Varint() : 0;
  ok = ok && frames <= kMaxFrames && ReadFrames(r, FirstFrame(rec.start), frames, rec.frames);
  const std::uint64_t hashes = ok ? r.Varint() : 0;
  // The number of hashes is tied to the frames already read, which keeps a bad count from growing
  // the list.
  ok = ok && hashes <= frames / kFramesPerHash + 1;
  for (std::uint64_t i = 0; ok && i < hashes; ++i) rec.secondHashes.push_back(r.Raw<std::uint32_t>());
  if (ok) rec.finalHash = r.Raw<std::uint64_t>();
  // Bytes left over count as damage too, because they mean that some field was read at the wrong
  // length.
  if (!ok || !r.ok() || !r.atEnd()) {
    why = "damaged (its contents do not fit together)";
    return false;
  }
  return true;
}

bool Save(const std::string& path, const Recording& recording, std::string& why) {
  return WriteFileAtomically(path, Encode(recording), &why);
}

bool Load(const std::string& path, Recording& recording, std::string& why) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    why = "cannot be read: " + std::string(std::strerror(errno));
    return false;
  }
  // The whole file is read at once, since the checksum has to be verified before any of its
  // contents are used.
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    why = "cannot be read";
    return false;
  }
  return Decode(bytes, recording, why);
}

// ------------------------------------------------------------------ recorder

Recorder::Recorder(GameRules rules, std::uint64_t seed, std::function<void(Recording&&)> onFinished)
    : rules_(std::move(rules)), seed_(seed), onFinished_(std::move(onFinished)) {}

// Takes the start state that Player::Begin later restores, so a value added to one belongs in the
// other. The random state is read before the build, because building may draw from it. Scenes that
// the rules do not accept leave the recorder idle.
void Recorder::BeforeSceneBuild(Runtime& rt, const std::string& scene) {
  recording_ = false;  // a scene left before its end is not kept
  before_.clear();
  during_.clear();
  if (!rules_.records || !rules_.records(scene)) return;
  current_ = Recording{};
  current_.build = KICKABOUT_VERSION;
  current_.platform = PlatformTag();
  Start& s = current_.start;
  s.scene = scene;
  s.seed = seed_;
  s.random = rt.random().state();
  const Time& t = rt.time();
  s.time = t.time;
  s.unscaledTime = t.unscaledTime;
  s.physicsAccumulator = t.physicsAccumulator;
  s.frameCount = t.frameCount;
  s.timeScale = t.timeScale;
  s.screen = rt.screenSize();
  s.input = rt.input().held();
  s.focusVisible = rt.navigation().focusVisible();
  s.framesDrawn = rt.framesDrawn();
  PreferencesStore& prefs = rt.prefs();
  for (const GameRules::StoreKey& key : rules_.storeKeys) {
    // A key the store lacks is left out rather than saved as its default, so HasKey gives the same
    // answer during playback.
    if (!prefs.HasKey(key.key)) continue;
    StoreValue v;
    v.key = key.key;
    v.text = key.text;
    if (key.text) v.textValue = prefs.GetString(key.key);
    else v.number = prefs.GetInt(key.key);
    s.store.push_back(std::move(v));
  }
  recording_ = true;
  // When the scene is built inside a running frame, the end of that frame is not counted;
  // AfterFrame skips it once.
  skipFrame_ = rt.inFrame();
}

// Adds one frame, with the axes rounded to whole steps. The rounded values go back into the input,
// so the live game and the playback act on the same numbers.
void Recorder::AfterInput(Runtime& rt) {
  if (!recording_) return;
  InputState& in = rt.input();
  const InputState::Held held = in.held();
  // Built in place: a frame costs no temporary and its presses move in by swap.
  Frame& f = current_.frames.emplace_back();
  f.horizontal = AxisSteps(held.horizontal);
  f.vertical = AxisSteps(held.vertical);
  // What is played is what the file keeps.
  in.SetAxis("Horizontal", AxisValue(f.horizontal));
  in.SetAxis("Vertical", AxisValue(f.vertical));
  f.keys = held.keys;
  f.pointer = held.pointer;
  f.device = static_cast<std::uint8_t>(held.device);
  f.frameSteps = frameSteps_;
  f.frameTime = rt.time().unscaledDeltaTime;
  // The new frame's list is empty, so the swap also leaves before_ empty for the next presses.
  if (!before_.empty()) f.before.swap(before_);
  if (!during_.empty()) f.during.swap(during_);
}

void Recorder::BeforeUiPress(Runtime& rt, const UiPress& press) {
  if (!recording_) return;
  // Presses inside a frame come with its input; the rest wait for the next.
  (rt.inFrame() ? during_ : before_).push_back(press);
}

// Runs once the frame has been played, so the hash describes the state after the last recorded
// input. The hash is cut to 32 bits, and Player::AfterFrame cuts its own the same way before
// comparing.
void Recorder::AfterFrame(Runtime& rt) {
  if (!recording_) return;
  if (skipFrame_) {
    skipFrame_ = false;
    return;
  }
  const std::size_t n = current_.frames.size();
  if (n % kFramesPerHash == 0) current_.secondHashes.push_back(static_cast<std::uint32_t>(rules_.hash(rt)));
  if (rules_.finished(rt)) FinishNow(rt);
}

// Can also end a recording early; without a running one it does nothing. recording_ is cleared
// before the callback, so a call back into the recorder from there returns at once. Without a
// callback the recording is dropped.
void Recorder::FinishNow(Runtime& rt) {
  if (!recording_) return;
  current_.finalHash = rules_.hash(rt);
  recording_ = false;
  if (onFinished_) onFinished_(std::move(current_));
  current_ = Recording{};
}

// ------------------------------------------------------------------ player

Player::Player(Recording recording, std::function<std::uint64_t(Runtime&)> hash)
    : recording_(std::move(recording)), hash_(std::move(hash)) {}

// Puts the runtime into the recorded start state and then loads the scene. The preferences are
// replaced by a memory store with the recorded values, so the player's own file is neither read
// nor changed. An unknown scene returns false, but by then the preferences, clocks and input have
// already been replaced.
bool Player::Begin(Runtime& rt) {
  const Start& s = recording_.start;
  auto prefs = MakeMemoryPreferences();
  for (const StoreValue& v : s.store) {
    if (v.text) prefs->SetString(v.key, v.textValue);
    else prefs->SetInt(v.key, v.number);
  }
  rt.SetPreferences(std::move(prefs));
  Time& t = rt.time();
  t.time = s.time;
  t.unscaledTime = s.unscaledTime;
  t.realtimeSinceStartup = s.unscaledTime;
  t.physicsAccumulator = s.physicsAccumulator;
  t.frameCount = s.frameCount;
  rt.SetTimeScale(s.timeScale);
  rt.SetScreenSize(s.screen);
  rt.input().Restore(s.input);
  rt.navigation().SetFocusVisible(s.focusVisible);
  if (!rt.registry().Find(s.scene)) return false;
  // Restored directly before the load, so the scene's build draws the same numbers as when it was
  // recorded.
  rt.random().Restore(s.random);
  return rt.LoadSceneNow(s.scene);
}

float Player::frameTime() const {
  // The length of the frame about to be played; once the recording has run out, a plain sixtieth
  // of a second.
  return played_ < recording_.frames.size() ? recording_.frames[played_].frameTime : 1.0f / 60.0f;
}

int Player::frameSteps() const {
  return played_ < recording_.frames.size() ? recording_.frames[played_].frameSteps : 1;
}

void Player::Apply(Runtime& rt, const std::vector<UiPress>& presses) {
  // A press that cannot be applied does not stop the others. The first such frame is kept counting
  // from 1, so 0 means that none was missed.
  for (const UiPress& p : presses)
    if (!ApplyUiPress(rt, p) && firstMissingPress_ == 0) firstMissingPress_ = played_ + 1;
}

// Applies the presses that arrived between frames; Feed applies those made inside one. This is the
// split that Recorder::BeforeUiPress made.
void Player::BeforeTick(Runtime& rt) {
  if (!done()) Apply(rt, recording_.frames[played_].before);
}

void Player::Feed(InputState& input, Runtime& rt) {
  if (done()) return;
  const Frame& f = recording_.frames[played_];
  // The presses go first and the held state after them, so the recorded axes and keys are what
  // stands when Feed returns.
  Apply(rt, f.during);
  input.SetAxis("Horizontal", AxisValue(f.horizontal));
  input.SetAxis("Vertical", AxisValue(f.vertical));
  // Sets every key, released ones included, so nothing stays down from the frame before. The mask
  // has 32 bits, so Key::Count must not exceed 32.
  for (std::size_t i = 0; i < static_cast<std::size_t>(Key::Count); ++i)
    input.SetKey(static_cast<Key>(i), (f.keys >> i) & 1u);
  // A frame records only the pointer's flag and no position, so the current position is passed
  // back unchanged.
  input.SetPointer(f.pointer, input.pointerPosition());
  input.SetLastDevice(static_cast<InputDevice>(f.device));
}

void Player::AfterFrame(Runtime& rt) {
  if (done()) return;
  // Counted first, so played_ matches the number of frames the recorder held when it took its
  // hash. The first hash is due after kFramesPerHash frames and sits at index 0, hence second - 1.
  ++played_;
  if (played_ % kFramesPerHash == 0) {
    const std::size_t second = played_ / kFramesPerHash;
    // Only the first difference is kept, since once two runs have parted the later hashes say
    // little.
    if (firstMismatchSecond_ == 0 && second <= recording_.secondHashes.size() &&
        recording_.secondHashes[second - 1] != static_cast<std::uint32_t>(hash_(rt)))
      firstMismatchSecond_ = static_cast<int>(second);
  }
  // Taken once, right after the last frame, where FinishNow took the recorded one; further calls
  // return at the top.
  if (done()) finalHash_ = hash_(rt);
}

}  // namespace kb::replay
