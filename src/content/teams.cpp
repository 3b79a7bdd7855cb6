/*
 * Holds a fixed table of national teams and turns its rows into flag textures, kit textures and
 * kit looks, all drawn in code. The functions that return lists walk the same table from first row
 * to last, so one index means the same team in the names, flags, both kit lists and the looks.
 * Flags and kits first ask the AssetStore for an asset under a path built from the team's name;
 * only when that yields nothing is the picture drawn pixel by pixel and registered under that
 * path. The remaining state is the constant table itself and a list of keeper colours built on
 * first use.
 */
#include "content/teams.hpp"

#include <algorithm>
#include <cmath>

namespace kb {

namespace {

constexpr std::uint32_t kWhite = Rgb(255, 255, 255);
constexpr std::uint32_t kRed = Rgb(206, 17, 38);
constexpr std::uint32_t kSky = Rgb(116, 172, 223);
constexpr std::uint32_t kGreen = Rgb(0, 135, 81);
constexpr std::uint32_t kYellow = Rgb(254, 221, 0);
constexpr std::uint32_t kBlack = Rgb(0, 0, 0);
constexpr std::uint32_t kGold = Rgb(255, 206, 0);

// Alpha is fixed at 1, so kit colours written with this are opaque.
constexpr Vec4 C(float r, float g, float b) { return Vec4{r, g, b, 1.0f}; }
constexpr Vec4 kWhiteKit = C(1.0f, 1.0f, 1.0f);

// Row order is the team index everywhere, so inserting or moving a row shifts every list built
// from the table. The name also goes into the asset paths, so it must be unique: two equal names
// would ask for the same flag and kits. Only the stripe patterns read the band count and weights;
// the other rows carry 0 bands. The vector is filled during static initialization, so static
// initializers in other source files must not rely on it.
const std::vector<TeamInfo> kTeams = {
    {"Brazil", FlagPattern::Diamond, 0, {kGreen, kYellow, Rgb(0, 39, 118)}, {1, 1, 1},
     {{{C(1.0f, 0.86f, 0.0f), C(0.0f, 0.55f, 0.3f), false, C(0.0f, 0.2f, 0.6f)},
      {C(0.1f, 0.3f, 0.8f), kWhiteKit, false, kWhiteKit}}}},
    {"Argentina", FlagPattern::HorizontalStripes, 3, {kSky, kWhite, kSky}, {1, 1, 1},
     {{{C(0.45f, 0.68f, 0.87f), C(1.0f, 1.0f, 1.0f), true, C(0.05f, 0.05f, 0.1f)},
      {C(0.35f, 0.2f, 0.6f), kWhiteKit, false, kWhiteKit}}}},
    {"Germany", FlagPattern::HorizontalStripes, 3, {kBlack, Rgb(221, 0, 0), kGold}, {1, 1, 1},
     {{{C(1.0f, 1.0f, 1.0f), C(0.0f, 0.0f, 0.0f), false, C(0.05f, 0.05f, 0.05f)},
      {C(0.0f, 0.45f, 0.25f), kWhiteKit, false, kWhiteKit}}}},
    {"France", FlagPattern::VerticalStripes, 3, {Rgb(0, 35, 149), kWhite, Rgb(237, 41, 57)}, {1, 1, 1},
     {{{C(0.0f, 0.14f, 0.58f), C(1.0f, 1.0f, 1.0f), false, C(1.0f, 1.0f, 1.0f)},
      {C(0.85f, 0.1f, 0.15f), kWhiteKit, false, C(0.0f, 0.1f, 0.35f)}}}},
    {"Spain", FlagPattern::HorizontalStripes, 3, {Rgb(170, 21, 27), Rgb(241, 191, 0), Rgb(170, 21, 27)}, {1, 2, 1},
     {{{C(0.8f, 0.08f, 0.1f), C(0.95f, 0.75f, 0.0f), false, C(0.0f, 0.1f, 0.4f)},
      {C(0.1f, 0.1f, 0.12f), C(0.95f, 0.75f, 0.0f), false, kWhiteKit}}}},
    {"Italy", FlagPattern::VerticalStripes, 3, {Rgb(0, 146, 70), kWhite, Rgb(206, 43, 55)}, {1, 1, 1},
     {{{C(0.0f, 0.3f, 0.75f), C(1.0f, 1.0f, 1.0f), false, C(1.0f, 1.0f, 1.0f)},
      {kWhiteKit, C(0.0f, 0.3f, 0.75f), false, C(0.0f, 0.3f, 0.75f)}}}},
    {"England", FlagPattern::Cross, 0, {kWhite, kRed, kWhite}, {1, 1, 1},
     {{{C(1.0f, 1.0f, 1.0f), C(0.8f, 0.07f, 0.15f), false, C(0.0f, 0.1f, 0.35f)},
      {C(0.05f, 0.1f, 0.4f), kWhiteKit, false, kWhiteKit}}}},
    {"Netherlands", FlagPattern::HorizontalStripes, 3, {Rgb(174, 28, 40), kWhite, Rgb(33, 70, 139)}, {1, 1, 1},
     {{{C(1.0f, 0.45f, 0.0f), C(1.0f, 1.0f, 1.0f), false, C(1.0f, 0.45f, 0.0f)},
      {C(0.05f, 0.1f, 0.35f), C(1.0f, 0.45f, 0.0f), false, C(0.05f, 0.1f, 0.35f)}}}},
    {"Japan", FlagPattern::Disc, 0, {kWhite, Rgb(188, 0, 45), kWhite}, {1, 1, 1},
     {{{C(0.0f, 0.15f, 0.55f), C(1.0f, 1.0f, 1.0f), false, C(1.0f, 1.0f, 1.0f)},
      {kWhiteKit, C(0.0f, 0.15f, 0.55f), false, C(0.0f, 0.15f, 0.55f)}}}},
    {"Nigeria", FlagPattern::VerticalStripes, 3, {kGreen, kWhite, kGreen}, {1, 1, 1},
     {{{C(0.0f, 0.53f, 0.32f), C(1.0f, 1.0f, 1.0f), true, C(1.0f, 1.0f, 1.0f)},
      {C(0.0f, 0.4f, 0.22f), kWhiteKit, false, C(0.0f, 0.4f, 0.22f)}}}},
    {"Sweden", FlagPattern::NordicCross, 0, {Rgb(0, 106, 167), kYellow, kWhite}, {1, 1, 1},
     {{{C(1.0f, 0.86f, 0.0f), C(0.0f, 0.42f, 0.65f), false, C(0.0f, 0.42f, 0.65f)},
      {C(0.0f, 0.42f, 0.65f), C(1.0f, 0.86f, 0.0f), false, kWhiteKit}}}},
};

// Puts red in the lowest byte and alpha in the highest. The clamp keeps a channel from spilling
// into its neighbour's bits, and adding 0.5 rounds to nearest: 0.55 gives 140.75, stored as 140.
std::uint32_t Pack(const Vec4& c) {
  auto ch = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return (ch(c.a) << 24) | (ch(c.b) << 16) | (ch(c.g) << 8) | ch(c.r);
}

// Which band a coordinate in [0, extent) falls in, by relative weights.
int BandAt(int pos, int extent, int bands, const std::array<int, 3>& weights) {
  int total = 0;
  for (int i = 0; i < bands; ++i) total += weights[static_cast<std::size_t>(i)];
  int edge = 0;
  for (int i = 0; i < bands; ++i) {
    edge += weights[static_cast<std::size_t>(i)];
    // Cross-multiplied to stay in integers, with no rounding of band edges. With weights 1, 2, 1
    // and an extent of 64, the total is 4: positions 0-15 give band 0, 16-47 band 1 and 48-63 band
    // 2.
    if (pos * total < edge * extent) return i;
  }
  return bands - 1;
}

}  // namespace

const std::vector<TeamInfo>& NationalTeams() { return kTeams; }
int NationalTeamCount() { return static_cast<int>(kTeams.size()); }

std::shared_ptr<Texture> MakeFlagTexture(const TeamInfo& team, int width, int height) {
  auto tex = std::make_shared<Texture>();
  tex->name = std::string("Flag_") + team.name;
  tex->width = std::max(width, 1);
  tex->height = std::max(height, 1);
  const int w = tex->width, h = tex->height;
  tex->pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), team.colours[0]);
  // The upper limit matches the three weights and three colours a team has; BandAt's result
  // indexes both arrays.
  const int bands = std::clamp(team.bands, 1, 3);
  const float cx = static_cast<float>(w) * 0.5f, cy = static_cast<float>(h) * 0.5f;
  const int bar = std::max(1, h / 5);  // cross arm thickness
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      std::uint32_t c = team.colours[0];
      // Measured at pixel centres, so shapes come out symmetric about the middle: in a row of 64,
      // pixels 31 and 32 both lie 0.5 from the centre at 32.
      const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
      switch (team.pattern) {
        case FlagPattern::HorizontalStripes:
          c = team.colours[static_cast<std::size_t>(BandAt(y, h, bands, team.weights))];
          break;
        case FlagPattern::VerticalStripes:
          c = team.colours[static_cast<std::size_t>(BandAt(x, w, bands, team.weights))];
          break;
        case FlagPattern::Cross:
          if (std::abs(px - cx) < bar * 0.5f || std::abs(py - cy) < bar * 0.5f) c = team.colours[1];
          break;
        case FlagPattern::NordicCross: {
          // The upright stands left of the middle, at 36% of the width, while the level arm stays
          // centred.
          const float crossX = static_cast<float>(w) * 0.36f;
          if (std::abs(px - crossX) < bar * 0.5f || std::abs(py - cy) < bar * 0.5f) c = team.colours[1];
          break;
        }
        case FlagPattern::Disc:
          // The radius comes from the height alone, so the disc stays round in pixels whatever the
          // width; at height 64 it is 19.2.
          if ((px - cx) * (px - cx) + (py - cy) * (py - cy) < (h * 0.3f) * (h * 0.3f)) c = team.colours[1];
          break;
        case FlagPattern::Diamond: {
          // Each distance is scaled by the diamond's half-extent on that axis, so the edge is
          // where the two sum to 1.
          const float dx = std::abs(px - cx) / (w * 0.42f), dy = std::abs(py - cy) / (h * 0.40f);
          if (dx + dy < 1.0f) c = team.colours[1];
          // Tested after the diamond so that the disc overwrites it.
          if ((px - cx) * (px - cx) + (py - cy) * (py - cy) < (h * 0.2f) * (h * 0.2f)) c = team.colours[2];
          break;
        }
      }
      tex->pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] = c;
    }
  }
  return tex;
}

namespace {
// Only 1 picks the second kit; any other value falls back to the first. KitName applies the same
// rule, so a texture's name agrees with its colours.
const TeamKit& KitOf(const TeamInfo& team, int kit) { return team.kits[kit == 1 ? 1 : 0]; }
std::string KitName(const TeamInfo& team, int kit) {
  return std::string("Kit_") + team.name + (kit == 1 ? "_second" : "");
}
}  // namespace

KitLook KitLookOf(const TeamInfo& team, int kit) {
  const TeamKit& k = KitOf(team, kit);
  return LookOfKit(k.shirt, k.shirtTrim, k.stripedShirt, k.shorts);
}

std::shared_ptr<Texture> MakeKitTexture(const TeamInfo& team, int kit, int size) {
  const TeamKit& k = KitOf(team, kit);
  auto tex = std::make_shared<Texture>();
  tex->name = KitName(team, kit);
  // At least 4 pixels a side, whatever size is asked for.
  tex->width = tex->height = std::max(size, 4);
  const int n = tex->width;
  tex->pixels.resize(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
  const std::uint32_t shirt = Pack(k.shirt), trim = Pack(k.shirtTrim), shorts = Pack(k.shorts);
  // The minimum of 1 prevents a division by zero below when the side is under 8 pixels.
  const int stripe = std::max(1, n / 8);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      std::uint32_t c = shirt;
      // Shorts are tested first, so stripes end at the waist. With a side of 64, rows 42-63 are
      // shorts, stripes are 8 wide with trim in columns 8-15, 24-31 and so on, and the collar is
      // rows 0-3. On a striped shirt the collar fills the columns between the trim stripes too.
      if (y >= n * 2 / 3) c = shorts;
      else if (k.stripedShirt && (x / stripe) % 2 == 1) c = trim;
      else if (y < std::max(1, n / 16)) c = trim;  // collar line
      tex->pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(n) + static_cast<std::size_t>(x)] = c;
    }
  return tex;
}

std::vector<std::string> NationalTeamNames() {
  std::vector<std::string> names;
  for (const TeamInfo& t : kTeams) names.emplace_back(t.name);
  return names;
}

std::vector<std::shared_ptr<Sprite>> NationalTeamFlags(AssetStore& assets) {
  std::vector<std::shared_ptr<Sprite>> flags;
  for (const TeamInfo& t : kTeams) {
    const std::string path = std::string("Textures/Flag_") + t.name;
    // An asset already found under this path takes precedence over the drawn flag.
    auto sprite = assets.Load<Sprite>(path);
    if (!sprite) {
      sprite = std::make_shared<Sprite>();
      sprite->name = std::string("Flag_") + t.name;
      sprite->texture = MakeFlagTexture(t);
      assets.Register(path, sprite);
    }
    flags.push_back(std::move(sprite));
  }
  return flags;
}

namespace {
std::vector<std::shared_ptr<Texture>> LoadKits(AssetStore& assets, int kit) {
  std::vector<std::shared_ptr<Texture>> kits;
  for (const TeamInfo& t : kTeams) {
    const std::string path = "Textures/" + KitName(t, kit);
    auto tex = assets.Load<Texture>(path);
    if (!tex) {
      tex = MakeKitTexture(t, kit);
      // Must come before the move below, which leaves this pointer empty.
      assets.Register(path, tex);
    }
    kits.push_back(std::move(tex));
  }
  return kits;
}
}  // namespace

std::vector<std::shared_ptr<Texture>> NationalTeamKits(AssetStore& assets) { return LoadKits(assets, 0); }
std::vector<std::shared_ptr<Texture>> NationalTeamSecondKits(AssetStore& assets) { return LoadKits(assets, 1); }

// Element 0 of each pair is the first kit and element 1 the second, matching the kit numbers KitOf
// takes.
std::vector<std::array<KitLook, 2>> NationalKitLooks() {
  std::vector<std::array<KitLook, 2>> looks;
  for (const TeamInfo& t : kTeams) looks.push_back({KitLookOf(t, 0), KitLookOf(t, 1)});
  return looks;
}

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<Vec4>& KeeperColours() {
  // Yellow and green first (the keepers' usual colours), then colours no
  // national kit uses.
  static const std::vector<Vec4> colours = {
      C(0.95f, 0.85f, 0.1f), C(0.2f, 0.8f, 0.3f),   C(0.95f, 0.35f, 0.65f), C(0.15f, 0.8f, 0.9f),
      C(1.0f, 0.55f, 0.1f),  C(0.55f, 0.55f, 0.58f), C(0.1f, 0.1f, 0.1f),   C(0.5f, 0.2f, 0.7f),
  };
  return colours;
}

}  // namespace kb
