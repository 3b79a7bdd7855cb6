/*
 * Draws the shell's icons in code and hands them out as shared sprites. The picture functions
 * describe their shapes as signed distances, below zero inside, which are joined with min, cut
 * with max and painted back to front on a Canvas, so a later fill covers an earlier one.
 * ShellSprite is the way in: it asks the asset store for the art's path first, and on a miss it
 * draws the picture, wraps it in a sprite and registers that under the same path for the next
 * request.
 */
#include "content/shell_art.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "content/icon_canvas.hpp"

namespace kb::content {
namespace {

// The coordinates below are written out for a square of this size, with kMid as its centre, so
// another size means new numbers in the pictures too.
constexpr int kSize = 128;
constexpr Vec2 kMid{64.0f, 64.0f};
constexpr Vec4 kGoldLight{1.0f, 0.9f, 0.35f, 1.0f};
constexpr Vec4 kGoldDeep{0.93f, 0.6f, 0.08f, 1.0f};
constexpr Vec4 kGoldEdge{0.62f, 0.38f, 0.04f, 1.0f};

std::shared_ptr<Texture> StarPicture(bool lit) {
  Canvas c(kSize);
  // Both stars share one centre, so the smaller one painted second leaves an even rim of the
  // larger one's colour.
  const auto outer = [](Vec2 p) { return Star(p, {64, 68}, 60, 26); };
  const auto inner = [](Vec2 p) { return Star(p, {64, 68}, 50, 21); };
  if (lit) {
    c.Fill(outer, kGoldEdge);
    c.FillGradient(inner, kGoldLight, kGoldDeep, 20, 110);
    c.Fill([](Vec2 p) { return Disc(p, {52, 52}, 7); }, {1, 1, 1, 0.55f});  // a shine
  } else {
    c.Fill(outer, {0.55f, 0.58f, 0.65f, 1.0f});
    c.Fill(inner, {0.2f, 0.23f, 0.3f, 1.0f});
  }
  return c.ToTexture(lit ? "star_lit" : "star_dark");
}

std::shared_ptr<Texture> CoinPicture() {
  Canvas c(kSize);
  c.Fill([](Vec2 p) { return Disc(p, kMid, 60); }, kGoldEdge);
  // Radius 53 over the disc of 60 leaves a rim 7 wide. The gradient runs from y = 10 to 118, about
  // the height of this inner disc (11 to 117).
  c.FillGradient([](Vec2 p) { return Disc(p, kMid, 53); }, kGoldLight, kGoldDeep, 10, 118);
  c.Fill([](Vec2 p) { return Ring(p, kMid, 42, 5); }, {0.8f, 0.5f, 0.05f, 0.9f});
  // A star struck in the middle.
  c.Fill([](Vec2 p) { return Star(p, {64, 67}, 28, 12); }, {0.85f, 0.55f, 0.05f, 1.0f});
  c.Fill([](Vec2 p) { return Disc(p, {44, 40}, 9); }, {1, 1, 1, 0.5f});
  return c.ToTexture("coin");
}

std::shared_ptr<Texture> KeyPicture() {
  Canvas c(kSize);
  const auto shape = [](Vec2 p) {
    // The ring is the key's bow, the long segment its shank and the two short ones its teeth, the
    // outer tooth a little shorter (down to y = 84 against 88). Taking the smallest distance joins
    // the four into one shape without seams.
    float d = Ring(p, {40, 64}, 24, 14);
    d = std::min(d, Segment(p, {62, 64}, {118, 64}, 14));
    d = std::min(d, Segment(p, {100, 64}, {100, 88}, 12));
    d = std::min(d, Segment(p, {114, 64}, {114, 84}, 12));
    return d;
  };
  // Taking 4 off the distance grows the shape by 4 on its outside and into the ring's hole, so the
  // gold painted next over the plain shape keeps an edge all round.
  c.Fill([&](Vec2 p) { return shape(p) - 4.0f; }, kGoldEdge);
  c.FillGradient(shape, kGoldLight, kGoldDeep, 36, 92);
  return c.ToTexture("key");
}

// A wooden chest banded in gold; open, it shows its coins under a raised lid.
std::shared_ptr<Texture> BoxPicture(bool open) {
  Canvas c(kSize);
  const Vec4 wood{0.62f, 0.34f, 0.14f, 1.0f}, woodDark{0.4f, 0.2f, 0.08f, 1.0f};
  const Vec4 band = kGoldDeep;
  // The body.
  c.Fill([](Vec2 p) { return RoundBox(p, {10, 58}, {118, 120}, 8); }, woodDark);
  // Inset from the dark box before it, so that box stays visible as the outline; the shut lid is
  // built the same way.
  c.FillGradient([](Vec2 p) { return RoundBox(p, {16, 62}, {112, 114}, 5); }, wood, woodDark, 60, 118);
  c.Fill([](Vec2 p) { return Box(p, {10, 80}, {118, 90}); }, band);
  if (open) {
    // The inside and its coins, the lid tipped back above.
    c.Fill([](Vec2 p) { return RoundBox(p, {16, 44}, {112, 66}, 4); }, {0.16f, 0.07f, 0.03f, 1.0f});
    // Five coins, 17 apart, every second one raised by 6: i = 0 sits at (30, 56), i = 1 at (47,
    // 50), i = 4 at (98, 56). The raised ones reach up to y = 40, just where the lid painted next
    // ends.
    for (int i = 0; i < 5; ++i)
      c.Fill([i](Vec2 p) { return Disc(p, {30.0f + i * 17.0f, 56.0f - (i % 2) * 6.0f}, 10); }, kGoldLight);
    c.Fill([](Vec2 p) { return RoundBox(p, {14, 8}, {114, 40}, 10); }, woodDark);
    // The colours run the other way from the shut lid's, dark at the top and lighter toward the
    // bottom.
    c.FillGradient([](Vec2 p) { return RoundBox(p, {20, 12}, {108, 36}, 7); }, woodDark, wood, 8, 40);
    c.Fill([](Vec2 p) { return Box(p, {14, 22}, {114, 28}); }, band);
  } else {
    // The lid reaches down to y = 64, over the body's top edge at 58, and is 4 wider on both
    // sides, so no gap shows between them.
    c.Fill([](Vec2 p) { return RoundBox(p, {6, 20}, {122, 64}, 14); }, woodDark);
    c.FillGradient([](Vec2 p) { return RoundBox(p, {12, 25}, {116, 60}, 10); }, wood, woodDark, 20, 64);
    c.Fill([](Vec2 p) { return Box(p, {6, 50}, {122, 58}); }, band);
    // The lock.
    c.Fill([](Vec2 p) { return RoundBox(p, {52, 50}, {76, 80}, 4); }, band);
    // The disc and the short segment below it make one keyhole, painted after the lock plate so
    // that it stays on top.
    c.Fill([](Vec2 p) { return Disc(p, {64, 62}, 4); }, woodDark);
    c.Fill([](Vec2 p) { return Segment(p, {64, 62}, {64, 72}, 3); }, woodDark);
  }
  return c.ToTexture(open ? "box_open" : "box_shut");
}

// A present: a box and its lid tied with a ribbon and a bow. Dark, it is the
// outline the lit one fills from the bottom as the gift fills.
std::shared_ptr<Texture> GiftPicture(bool lit) {
  Canvas c(kSize);
  // The lit and the dark picture use these same four shapes, which is what makes the one line up
  // exactly over the other. Move a shape here, not in one of the branches.
  const auto body = [](Vec2 p) { return RoundBox(p, {18, 62}, {110, 122}, 6); };
  const auto lid = [](Vec2 p) { return RoundBox(p, {10, 44}, {118, 64}, 5); };
  const auto ribbon = [](Vec2 p) { return Box(p, {56, 44}, {72, 122}); };
  const auto bow = [](Vec2 p) {
    return std::min({Ring(p, {44, 30}, 12, 7), Ring(p, {84, 30}, 12, 7), Disc(p, {64, 38}, 8)});
  };
  if (lit) {
    const Vec4 pink{0.95f, 0.4f, 0.85f, 1.0f}, plum{0.62f, 0.16f, 0.58f, 1.0f};
    c.FillGradient(body, pink, plum, 62, 122);
    c.FillGradient(lid, pink, plum, 44, 64);
    // The ribbon goes over both body and lid, so it has to come after them; the bow is last and
    // hides the ribbon's top end.
    c.FillGradient(ribbon, kGoldLight, kGoldDeep, 44, 122);
    c.Fill([](Vec2 p) { return Box(p, {10, 54}, {118, 58}); }, {0.45f, 0.1f, 0.42f, 0.6f});  // the lid's shadow
    c.FillGradient(bow, kGoldLight, kGoldDeep, 14, 46);
  } else {
    const Vec4 edge{0.55f, 0.58f, 0.65f, 1.0f}, inside{0.2f, 0.23f, 0.3f, 1.0f};
    // The two lambdas have different types, so std::function gives them a common one to loop over.
    // The body is finished before the lid, whose edge then crosses the body's top.
    for (const auto& shape : {std::function<float(Vec2)>(body), std::function<float(Vec2)>(lid)}) {
      c.Fill(shape, edge);
      // Adding 4 to the distance shrinks the shape by 4, leaving the edge colour as an outline of
      // that width.
      c.Fill([&](Vec2 p) { return shape(p) + 4.0f; }, inside);
    }
    c.Fill(ribbon, {0.3f, 0.33f, 0.4f, 1.0f});
    c.Fill(bow, edge);
  }
  return c.ToTexture(lit ? "gift_lit" : "gift_dark");
}

// A padlock in steel: what a locked footballer or level shows.
std::shared_ptr<Texture> PadlockPicture() {
  Canvas c(kSize);
  const Vec4 steel{0.86f, 0.88f, 0.92f, 1.0f}, shade{0.5f, 0.53f, 0.6f, 1.0f};
  // The shackle: the top half of a ring, down into the body.
  c.Fill([](Vec2 p) { return std::max(Ring(p, {64, 52}, 26, 11), p.y - 64.0f); }, shade);
  // The straight legs go on from the ring's sides, at x = 64 - 26 = 38 and 64 + 26 = 90, and end
  // at y = 64 under the body, which starts at 58 and is painted after them.
  c.Fill([](Vec2 p) { return Segment(p, {38, 52}, {38, 64}, 11); }, shade);
  c.Fill([](Vec2 p) { return Segment(p, {90, 52}, {90, 64}, 11); }, shade);
  c.Fill([](Vec2 p) { return RoundBox(p, {24, 58}, {104, 120}, 10); }, shade);
  c.FillGradient([](Vec2 p) { return RoundBox(p, {29, 63}, {99, 115}, 7); }, steel, shade, 63, 115);
  c.Fill([](Vec2 p) { return Disc(p, {64, 84}, 8); }, {0.2f, 0.22f, 0.28f, 1.0f});
  c.Fill([](Vec2 p) { return Segment(p, {64, 84}, {64, 102}, 5); }, {0.2f, 0.22f, 0.28f, 1.0f});
  return c.ToTexture("padlock");
}

// The HUD's button faces, white on the button's green.
constexpr Vec4 kFace{0.96f, 0.97f, 0.95f, 1.0f};

// A convex polygon's distance (its corners clockwise on the screen, y down):
// the largest distance outside any of its edges.
float Convex(Vec2 p, const std::vector<Vec2>& corners) {
  // Starts far below any real distance so that the first edge replaces it. With no corners it
  // would be returned as it is, and each point would count as inside.
  float d = -1e9f;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const Vec2 a = corners[i], b = corners[(i + 1) % corners.size()];
    const Vec2 edge = b - a;
    // The edge turned a quarter and scaled to length 1 points outward for clockwise corners; in
    // the other order inside and outside would swap. Neighbouring corners must differ, as the
    // edge's length is the divisor.
    const Vec2 out = Vec2(edge.y, -edge.x) / std::sqrt(edge.x * edge.x + edge.y * edge.y);
    // For the triangle (54, 12), (84, 32), (54, 52) the point (60, 32) gives about -13.3, -13.3
    // and -6, so the result is -6: inside, 6 from the left edge.
    d = std::max(d, (p.x - a.x) * out.x + (p.y - a.y) * out.y);
  }
  return d;
}

std::shared_ptr<Texture> RetryPicture() {
  Canvas c(kSize);
  const Vec2 mid{64, 68};
  // Most of a ring, open at the top right, and an arrowhead at its top end
  // pointing on round it.
  c.Fill([mid](Vec2 p) { return std::max(Ring(p, mid, 36, 14), -Wedge(p, mid, 60, 0.16f)); }, kFace);
  // The ring's top lies at y = 68 - 36 = 32, so the arrowhead is centred on that height and its
  // tip at x = 84 points clockwise.
  c.Fill([](Vec2 p) { return Convex(p, {{54, 12}, {84, 32}, {54, 52}}); }, kFace);
  return c.ToTexture("retry");
}

std::shared_ptr<Texture> GearPicture() {
  Canvas c(kSize);
  const auto gear = [](Vec2 p) {
    float d = Disc(p, kMid, 34);
    for (int i = 0; i < 8; ++i) {
      const float a = static_cast<float>(i) * kPi / 4.0f;
      // With y down, -cos makes i = 0 point straight up and the following teeth go clockwise in
      // steps of 45 degrees. They start at 30, inside the disc of radius 34, so they join it
      // without a gap.
      const Vec2 dir{std::sin(a), -std::cos(a)};
      d = std::min(d, Segment(p, kMid + dir * 30.0f, kMid + dir * 48.0f, 18));
    }
    // The hole is cut from the finished union, so it goes through disc and teeth alike.
    return std::max(d, -Disc(p, kMid, 14));
  };
  c.Fill(gear, kFace);
  return c.ToTexture("gear");
}

std::shared_ptr<Texture> PausePicture() {
  Canvas c(kSize);
  // Two bars 22 wide with a gap of 16, from x = 34 to 94, so the pair is centred on 64.
  c.Fill([](Vec2 p) { return std::min(RoundBox(p, {34, 24}, {56, 104}, 5), RoundBox(p, {72, 24}, {94, 104}, 5)); },
         kFace);
  return c.ToTexture("pause");
}

// A cross: a panel's way out.
std::shared_ptr<Texture> ClosePicture() {
  Canvas c(kSize);
  c.Fill([](Vec2 p) { return std::min(Segment(p, {32, 32}, {96, 96}, 18), Segment(p, {96, 32}, {32, 96}, 18)); }, kFace);
  return c.ToTexture("close");
}

}  // namespace

std::shared_ptr<Sprite> ShellSprite(AssetStore& assets, ShellArt art) {
  // Indexed by the enum's value, so the order must follow ShellArt exactly: Key is 3 and picks
  // "Sprites/shell_key". A new art needs an entry here and a case in the switch below.
  static const char* const kPaths[] = {"Sprites/shell_star_lit", "Sprites/shell_star_dark", "Sprites/shell_coin",
                                       "Sprites/shell_key",      "Sprites/shell_box_shut",  "Sprites/shell_box_open",
                                       "Sprites/shell_gift_lit", "Sprites/shell_gift_dark", "Sprites/shell_padlock",
                                       "Sprites/shell_retry",    "Sprites/shell_gear",      "Sprites/shell_pause",
                                       "Sprites/shell_close"};
  const std::string path = kPaths[static_cast<int>(art)];
  // A sprite already in the store under this path wins, and nothing is drawn.
  if (auto sprite = assets.Load<Sprite>(path)) return sprite;
  auto sprite = std::make_shared<Sprite>();
  sprite->name = path;
  switch (art) {
    case ShellArt::StarLit: sprite->texture = StarPicture(true); break;
    case ShellArt::StarDark: sprite->texture = StarPicture(false); break;
    case ShellArt::Coin: sprite->texture = CoinPicture(); break;
    case ShellArt::Key: sprite->texture = KeyPicture(); break;
    case ShellArt::BoxShut: sprite->texture = BoxPicture(false); break;
    case ShellArt::BoxOpen: sprite->texture = BoxPicture(true); break;
    case ShellArt::GiftLit: sprite->texture = GiftPicture(true); break;
    case ShellArt::GiftDark: sprite->texture = GiftPicture(false); break;
    case ShellArt::Padlock: sprite->texture = PadlockPicture(); break;
    case ShellArt::Retry: sprite->texture = RetryPicture(); break;
    case ShellArt::Gear: sprite->texture = GearPicture(); break;
    case ShellArt::Pause: sprite->texture = PausePicture(); break;
    case ShellArt::Close: sprite->texture = ClosePicture(); break;
  }
  // Without this the lookup above would have nothing to find, and the picture would be drawn again
  // on the next call.
  assets.Register(path, sprite);
  return sprite;
}

}  // namespace kb::content
