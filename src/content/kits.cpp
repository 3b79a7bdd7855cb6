/*
 * Paints the kit, shield, stand and crowd textures pixel by pixel from colour tables and puts them
 * in the asset store. RegisterKitAssets drives the makers: clubs come from kClubs, while nations
 * take their kits from NationalTeamKits and their shields from their flags. The stadium getters go
 * through LoadStadium, which runs that registration when the first texture of its set is missing.
 * The crowd's scatter comes from a hash of cell and scheme, so registering again paints the same
 * picture.
 */
#include "content/kits.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>

#include "content/meshes.hpp"
#include "content/teams.hpp"

namespace kb {

namespace {

constexpr Vec4 C(float r, float g, float b) { return Vec4{r, g, b, 1.0f}; }

const Vec4 kWhite = C(1.0f, 1.0f, 1.0f);
const Vec4 kBlack = C(0.06f, 0.06f, 0.07f);
const Vec4 kNavy = C(0.05f, 0.1f, 0.3f);
const Vec4 kGold = C(0.95f, 0.76f, 0.1f);

// Each row gives name, pattern, shirt, trim and shorts. The name goes into the asset paths, so
// renaming a club changes what its kit and shield are looked up by.
const std::vector<ClubKit> kClubs = {
    {"Blue", KitPattern::Plain, C(0.1f, 0.3f, 0.85f), kWhite, kWhite},
    {"Green", KitPattern::Hoops, C(0.05f, 0.55f, 0.25f), kWhite, kWhite},
    {"Red", KitPattern::Stripes, C(0.85f, 0.08f, 0.1f), kWhite, kBlack},
    {"Yellow", KitPattern::Plain, C(1.0f, 0.85f, 0.05f), kBlack, kBlack},
    {"White", KitPattern::Sash, kWhite, C(0.8f, 0.05f, 0.1f), kNavy},
    {"Black", KitPattern::Stripes, kBlack, kWhite, kBlack},
    {"Orange", KitPattern::Halves, C(1.0f, 0.5f, 0.05f), kNavy, kNavy},
    {"Purple", KitPattern::Hoops, C(0.45f, 0.15f, 0.65f), kGold, C(0.45f, 0.15f, 0.65f)},
};

constexpr std::uint32_t kClear = 0x00000000u;

std::uint32_t Px(const Vec4& c) { return content::PackColor(c); }

// Row-major index. Both factors are widened before the multiplication, so it can't overflow int.
std::size_t At(int x, int y, int w) {
  return static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
}

// Small integer hash for the crowd's scatter: authored content, the same on
// every run and independent of the game's random source.
std::uint32_t Hash(int x, int y, int s) {
  // Unsigned arithmetic wraps by definition, so the result is well defined. Without the + 1, cell
  // (0, 0) of scheme 0 would hash to 0.
  std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u ^
                    static_cast<std::uint32_t>(s + 1) * 83492791u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return h;
}

// Heater shield outline in unit coordinates (u right, v down).
bool InShield(float u, float v) {
  constexpr float top = 0.06f, shoulder = 0.5f, tip = 0.94f, half = 0.4f;
  if (v < top || v > tip) return false;
  float w = half;
  if (v > shoulder) {
    const float t = (v - shoulder) / (tip - shoulder);
    // Below the shoulder the half width follows a quarter ellipse down to the tip: at v = 0.72, t
    // is 0.5 and w is 0.4 * 0.866, about 0.35. The max keeps rounding at the tip from putting a
    // negative number under the root.
    w = half * std::sqrt(std::max(0.0f, 1.0f - t * t));
  }
  return std::abs(u - 0.5f) <= w;
}

// A shield of `size` pixels: `field(u, v)` colours the inside, `border` the rim.
std::shared_ptr<Texture> MakeShield(int size, std::uint32_t border, bool ball,
                                    const std::function<std::uint32_t(float, float)>& field) {
  // `field` is called only for pixels whose centre lies inside the outline, and always before this
  // function returns, so it may capture the caller's locals by reference. Sizes under 8 are raised
  // to 8.
  auto tex = std::make_shared<Texture>();
  const int n = std::max(size, 8);
  tex->width = tex->height = n;
  tex->pixels.assign(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), kClear);
  const float rim = 0.06f;
  const std::uint32_t white = Px(kWhite), black = Px(kBlack);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(n);
      const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(n);
      if (!InShield(u, v)) continue;
      std::uint32_t c = field(u, v);
      // A pixel belongs to the rim when a step of 0.06 in one of the four directions leaves the
      // shield. This replaces the field's colour; the ball comes afterwards and so lies over both.
      if (!InShield(u - rim, v) || !InShield(u + rim, v) || !InShield(u, v - rim) || !InShield(u, v + rim))
        c = border;
      if (ball) {
        const float du = u - 0.5f, dv = v - 0.5f, d2 = du * du + dv * dv;
        // Squared distances save the root. Black out to 0.05, white to 0.13 and black again to
        // 0.15 make radii of about 3, 8 and 10 pixels on a 64-pixel shield.
        if (d2 < 0.15f * 0.15f) c = d2 < 0.13f * 0.13f ? (d2 < 0.05f * 0.05f ? black : white) : black;
      }
      tex->pixels[At(x, y, n)] = c;
    }
  return tex;
}

// Writes the name on the texture itself, so everyone sharing that texture sees it. That has to
// happen before the move, which leaves the pointer empty.
std::shared_ptr<Sprite> SpriteOf(std::shared_ptr<Texture> texture, const std::string& name) {
  auto sprite = std::make_shared<Sprite>();
  sprite->name = name;
  texture->name = name;
  sprite->texture = std::move(texture);
  return sprite;
}

std::shared_ptr<Sprite> MakeNationShield(const TeamInfo& team, int size = 64) {
  const auto flag = MakeFlagTexture(team, size, size);
  // Lookups use the flag's own width for both axes, so the flag has to be square.
  const int n = flag->width;
  return SpriteOf(MakeShield(size, Px(kGold), false,
                             [&](float u, float v) {
                               // Stretches the flag over u from 0.1 to 0.9 and v from 0.06 to
                               // 0.66. Further down, the clamp repeats the flag's last row to the
                               // tip: with n = 64, v = 0.7 gives 68, held at 63.
                               const int x = std::clamp(static_cast<int>((u - 0.1f) / 0.8f * n), 0, n - 1);
                               const int y = std::clamp(static_cast<int>((v - 0.06f) / 0.6f * n), 0, n - 1);
                               return flag->pixels[At(x, y, n)];
                             }),
                  std::string("Shield_") + team.name);
}

struct StadiumScheme {
  Vec4 seat;
  Vec4 band;  // a wide band of seats in a second colour
  std::array<Vec4, 3> crowd;
};

// Indexed by stadium, so the first entry belongs to letter "a". Raising kStadiumCount needs a new
// row here too; the array would compile without it.
const std::array<StadiumScheme, kStadiumCount> kSchemes = {{
    {C(0.12f, 0.3f, 0.68f), kWhite, {C(0.15f, 0.35f, 0.85f), kWhite, C(0.5f, 0.72f, 0.92f)}},
    {C(0.7f, 0.12f, 0.14f), kWhite, {C(0.85f, 0.1f, 0.12f), kWhite, kBlack}},
    {C(0.08f, 0.47f, 0.24f), C(0.98f, 0.85f, 0.1f), {C(0.1f, 0.6f, 0.3f), C(1.0f, 0.88f, 0.1f), kWhite}},
    {C(0.43f, 0.43f, 0.45f), C(1.0f, 0.5f, 0.05f), {C(1.0f, 0.5f, 0.05f), kBlack, C(0.6f, 0.6f, 0.62f)}},
    {C(0.35f, 0.16f, 0.5f), kGold, {C(0.45f, 0.15f, 0.65f), kGold, kWhite}},
}};

Vec4 Darker(const Vec4& c, float f) { return Vec4(Vec3(c) * f, c.a); }

char Letter(int index) { return static_cast<char>('a' + index); }

}  // namespace

const std::vector<ClubKit>& ClubKits() { return kClubs; }

// Keeps the table's order, so name i belongs to ClubKits()[i].
std::vector<std::string> ClubKitNames() {
  std::vector<std::string> names;
  for (const ClubKit& k : kClubs) names.emplace_back(k.name);
  return names;
}


std::shared_ptr<Texture> MakeClubKitTexture(const ClubKit& kit, int size) {
  auto tex = std::make_shared<Texture>();
  tex->name = std::string("player_") + kit.name + "_texture";
  const int n = std::max(size, 8);
  tex->width = tex->height = n;
  tex->pixels.resize(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
  const std::uint32_t shirt = Px(kit.shirt), trim = Px(kit.trim), shorts = Px(kit.shorts);
  const int shortsTop = n * 2 / 3;
  // At n = 8 the division gives 0; the floor of 1 keeps collar, seams and waistband visible. At
  // the default 32, lines are 2 pixels, stripes 4, and the shorts start at row 21.
  const int line = std::max(1, n / 16);
  const int stripe = std::max(1, n / 8);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      std::uint32_t c = shirt;
      if (y >= shortsTop) {
        // Shorts: a waistband and a side stripe in the trim colour.
        c = (y < shortsTop + line || x < line) ? trim : shorts;
      } else if (y < line) {
        c = trim;  // collar
      } else {
        switch (kit.pattern) {
          case KitPattern::Plain:
            if (x < line || x >= n - line) c = trim;  // side seams
            break;
          case KitPattern::Stripes:
            // Even bands keep the shirt colour: at size 32, columns 0-3 are shirt, 4-7 trim, and
            // so on.
            if ((x / stripe) % 2 == 1) c = trim;
            break;
          case KitPattern::Hoops:
            if ((y / stripe) % 2 == 1) c = trim;
            break;
          case KitPattern::Halves:
            if (x >= n / 2) c = trim;
            break;
          case KitPattern::Sash:
            // The band runs from the top left down to the right, and ends where the shorts begin.
            if (std::abs(x - y) < stripe) c = trim;
            break;
        }
      }
      tex->pixels[At(x, y, n)] = c;
    }
  return tex;
}

std::shared_ptr<Texture> MakeClubShieldTexture(const ClubKit& kit, int size) {
  const std::uint32_t shirt = Px(kit.shirt), trim = Px(kit.trim);
  const KitPattern pattern = kit.pattern;
  // A trim equal to the shirt would make the border vanish into the field, so black replaces it.
  // Stripes and hoops cut the unit square into eight bands, the odd ones in trim.
  return MakeShield(size, trim == shirt ? Px(kBlack) : trim, true, [=](float u, float v) {
    bool useTrim = false;
    switch (pattern) {
      case KitPattern::Plain: useTrim = v < 0.24f; break;  // a chief across the top
      case KitPattern::Stripes: useTrim = static_cast<int>(u * 8.0f) % 2 == 1; break;
      case KitPattern::Hoops: useTrim = static_cast<int>(v * 8.0f) % 2 == 1; break;
      case KitPattern::Halves: useTrim = u >= 0.5f; break;
      case KitPattern::Sash: useTrim = std::abs(u - v) < 0.12f; break;
    }
    return useTrim ? trim : shirt;
  });
}

std::string StadiumStandPath(int index) { return std::string("Textures/Stadium_") + Letter(index); }
std::string StadiumCrowdPath(int index) { return std::string("Textures/Crowd_") + Letter(index); }

std::shared_ptr<Texture> MakeStadiumStandTexture(int index) {
  // An index out of range takes the nearest scheme's colours.
  const StadiumScheme& s = kSchemes[static_cast<std::size_t>(std::clamp(index, 0, kStadiumCount - 1))];
  auto tex = std::make_shared<Texture>();
  tex->name = std::string("Stadium_") + Letter(index);
  const int w = 64, h = 64, row = 8, seat = 4;
  tex->width = w;
  tex->height = h;
  tex->pixels.resize(static_cast<std::size_t>(w * h));
  const std::uint32_t step = Px(C(0.55f, 0.55f, 0.56f)), gap = Px(Darker(s.seat, 0.55f));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int r = y / row, inRow = y % row;
      // Seat rows 3 and 4, pixel rows 24 to 39, form the coloured band.
      const Vec4 seatColour = (r == 3 || r == 4) ? s.band : s.seat;
      std::uint32_t c = Px(seatColour);
      // The order sets the priority: the tread fills the first two pixel rows across the full
      // width, then the gaps cut through the seats, and the seat back gets what is left of the
      // third row.
      if (inRow < 2) c = step;                              // concrete tread of the terrace
      else if (x % seat == 0 || inRow == row - 1) c = gap;  // shadow between seats
      else if (inRow == 2) c = Px(Darker(seatColour, 0.8f));  // seat back
      tex->pixels[At(x, y, w)] = c;
    }
  return tex;
}

std::shared_ptr<Texture> MakeStadiumCrowdTexture(int index) {
  const int scheme = std::clamp(index, 0, kStadiumCount - 1);
  const StadiumScheme& s = kSchemes[static_cast<std::size_t>(scheme)];
  auto tex = std::make_shared<Texture>();
  tex->name = std::string("Crowd_") + Letter(index);
  const int w = 128, h = 64, cw = 4, ch = 8;
  tex->width = w;
  tex->height = h;
  // Starts as dark seats, so a cell skipped below reads as an empty place.
  tex->pixels.assign(static_cast<std::size_t>(w * h), Px(Darker(s.seat, 0.35f)));
  const std::array<Vec4, 3> skins = {C(0.93f, 0.76f, 0.6f), C(0.7f, 0.5f, 0.35f), C(0.42f, 0.28f, 0.18f)};
  for (int cy = 0; cy < h / ch; ++cy)
    for (int cx = 0; cx < w / cw; ++cx) {
      // One hash decides everything about a cell, with a different shift for each choice. For r =
      // 13: 13 % 8 is 5, so the seat is taken; 13 >> 3 is 1, so crowd[1]; the higher shifts give
      // 0, so skins[0] and no lift.
      const std::uint32_t r = Hash(cx, cy, scheme);
      if (r % 8 == 0) continue;  // an empty seat
      const std::uint32_t body = Px(s.crowd[(r >> 3) % 3]);
      const std::uint32_t head = Px(skins[(r >> 6) % 3]);
      const int lift = static_cast<int>((r >> 9) % 2);  // some stand, some sit
      for (int y = 0; y < ch; ++y)
        for (int x = 0; x < cw; ++x) {
          // Lift raises the figure by one pixel. Nothing is painted at y = 0, so a lifted figure
          // still stays within its own cell.
          const int py = cy * ch + y - lift, px = cx * cw + x;
          // In the top cells a lifted y = 0 would index row -1. The last column stays dark to
          // separate neighbours.
          if (py < 0 || x == cw - 1) continue;
          if (y >= 1 && y < 3 && x >= 1 && x < 3) tex->pixels[At(px, py, w)] = head;
          else if (y >= 3) tex->pixels[At(px, py, w)] = body;
        }
    }
  return tex;
}

void RegisterKitAssets(AssetStore& assets) {
  for (const ClubKit& kit : kClubs) {
    assets.Register(KitTexturePath(kit.name), MakeClubKitTexture(kit));
    assets.Register(ShieldSpritePath(kit.name),
                    SpriteOf(MakeClubShieldTexture(kit), std::string("Shield_") + kit.name));
  }
  // The national teams wear the same texture objects the team table hands to
  // TeamUniform, so a stored nation name also dresses the state machine's kits.
  const auto nationKits = NationalTeamKits(assets);
  const auto& nations = NationalTeams();
  // Kits and nations are paired by index, so both lists must share one order; the loop stops at
  // the shorter.
  for (std::size_t i = 0; i < nations.size() && i < nationKits.size(); ++i) {
    assets.Register(KitTexturePath(nations[i].name), nationKits[i]);
    assets.Register(ShieldSpritePath(nations[i].name), MakeNationShield(nations[i]));
  }
  for (int i = 0; i < kStadiumCount; ++i) {
    assets.Register(StadiumStandPath(i), MakeStadiumStandTexture(i));
    assets.Register(StadiumCrowdPath(i), MakeStadiumCrowdTexture(i));
  }
}

namespace {
std::vector<std::shared_ptr<Texture>> LoadStadium(AssetStore& assets, std::string (*path)(int)) {
  // Only index 0 is probed, standing for the whole set. A miss registers everything, club and
  // nation kits included, not just this set.
  if (!assets.Load<Texture>(path(0))) RegisterKitAssets(assets);
  std::vector<std::shared_ptr<Texture>> out;
  for (int i = 0; i < kStadiumCount; ++i) out.push_back(assets.Load<Texture>(path(i)));
  return out;
}
}  // namespace

std::vector<std::shared_ptr<Texture>> StadiumStandTextures(AssetStore& assets) {
  return LoadStadium(assets, &StadiumStandPath);
}
std::vector<std::shared_ptr<Texture>> StadiumCrowdTextures(AssetStore& assets) {
  return LoadStadium(assets, &StadiumCrowdPath);
}

}  // namespace kb
