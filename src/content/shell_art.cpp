#include "content/shell_art.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "content/characters.hpp"
#include "content/icon_canvas.hpp"

namespace kb::content {
namespace {

constexpr int kSize = 128;
constexpr Vec2 kMid{64.0f, 64.0f};
constexpr Vec4 kGoldLight{1.0f, 0.9f, 0.35f, 1.0f};
constexpr Vec4 kGoldDeep{0.93f, 0.6f, 0.08f, 1.0f};
constexpr Vec4 kGoldEdge{0.62f, 0.38f, 0.04f, 1.0f};

std::shared_ptr<Texture> StarPicture(bool lit) {
  Canvas c(kSize);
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
    float d = Ring(p, {40, 64}, 24, 14);
    d = std::min(d, Segment(p, {62, 64}, {118, 64}, 14));
    d = std::min(d, Segment(p, {100, 64}, {100, 88}, 12));
    d = std::min(d, Segment(p, {114, 64}, {114, 84}, 12));
    return d;
  };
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
  c.FillGradient([](Vec2 p) { return RoundBox(p, {16, 62}, {112, 114}, 5); }, wood, woodDark, 60, 118);
  c.Fill([](Vec2 p) { return Box(p, {10, 80}, {118, 90}); }, band);
  if (open) {
    // The inside and its coins, the lid tipped back above.
    c.Fill([](Vec2 p) { return RoundBox(p, {16, 44}, {112, 66}, 4); }, {0.16f, 0.07f, 0.03f, 1.0f});
    for (int i = 0; i < 5; ++i)
      c.Fill([i](Vec2 p) { return Disc(p, {30.0f + i * 17.0f, 56.0f - (i % 2) * 6.0f}, 10); }, kGoldLight);
    c.Fill([](Vec2 p) { return RoundBox(p, {14, 8}, {114, 40}, 10); }, woodDark);
    c.FillGradient([](Vec2 p) { return RoundBox(p, {20, 12}, {108, 36}, 7); }, woodDark, wood, 8, 40);
    c.Fill([](Vec2 p) { return Box(p, {14, 22}, {114, 28}); }, band);
  } else {
    c.Fill([](Vec2 p) { return RoundBox(p, {6, 20}, {122, 64}, 14); }, woodDark);
    c.FillGradient([](Vec2 p) { return RoundBox(p, {12, 25}, {116, 60}, 10); }, wood, woodDark, 20, 64);
    c.Fill([](Vec2 p) { return Box(p, {6, 50}, {122, 58}); }, band);
    // The lock.
    c.Fill([](Vec2 p) { return RoundBox(p, {52, 50}, {76, 80}, 4); }, band);
    c.Fill([](Vec2 p) { return Disc(p, {64, 62}, 4); }, woodDark);
    c.Fill([](Vec2 p) { return Segment(p, {64, 62}, {64, 72}, 3); }, woodDark);
  }
  return c.ToTexture(open ? "box_open" : "box_shut");
}

std::shared_ptr<Texture> FootballerPicture(const Character& c, const std::string& name) {
  Canvas k(kSize);
  const Vec4 outline{0.05f, 0.06f, 0.1f, 1.0f};
  const auto shade = [](Vec4 v, float f) { return Vec4(Vec3(v) * f, v.a); };
  // Drawn back to front, each part over an outline a little bigger.
  const auto part = [&](const std::function<float(Vec2)>& d, Vec4 colour) {
    k.Fill([&](Vec2 p) { return d(p) - 2.0f; }, outline);
    k.FillGradient(d, colour, shade(colour, 0.75f), 0, 128);
  };
  const Vec4 socks = c.kit.trim;
  for (float side : {-1.0f, 1.0f}) {
    const float x = 64.0f + side * 9.0f;
    part([=](Vec2 p) { return Segment(p, {x, 86}, {x, 110}, 9); }, c.skin);                  // leg
    part([=](Vec2 p) { return Segment(p, {x, 98}, {x, 112}, 10); }, socks);                    // sock
    part([=](Vec2 p) { return RoundBox(p, {x - 6 + side * 2, 110}, {x + 6 + side * 4, 120}, 3); }, c.boots);
    part([=](Vec2 p) { return Segment(p, {64 + side * 20, 46}, {64 + side * 26, 78}, 9); }, c.skin);  // arm
    part([=](Vec2 p) { return Segment(p, {64 + side * 18, 44}, {64 + side * 23, 60}, 12); }, c.kit.shirt);  // sleeve
  }
  part([](Vec2 p) { return RoundBox(p, {48, 76}, {80, 94}, 4); }, c.kit.shorts);
  part([](Vec2 p) { return RoundBox(p, {46, 40}, {82, 82}, 7); }, c.kit.shirt);
  k.Fill([](Vec2 p) { return Box(p, {46, 54}, {82, 60}); }, c.kit.trim);  // a band across the chest
  part([](Vec2 p) { return Segment(p, {64, 32}, {64, 40}, 10); }, c.skin);  // neck
  part([](Vec2 p) { return Disc(p, {64, 24}, 14); }, c.skin);
  k.Fill([](Vec2 p) { return std::max(Disc(p, {64, 22}, 15), p.y - 18.0f); }, c.hair);
  k.Fill([](Vec2 p) { return Disc(p, {59, 26}, 1.8f); }, outline);
  k.Fill([](Vec2 p) { return Disc(p, {69, 26}, 1.8f); }, outline);
  return k.ToTexture(name);
}

}  // namespace

std::shared_ptr<Sprite> FootballerSprite(AssetStore& assets, const Character& c, int index) {
  const std::string path = "Sprites/footballer_" + std::to_string(index);
  if (auto sprite = assets.Load<Sprite>(path)) return sprite;
  auto sprite = std::make_shared<Sprite>();
  sprite->name = path;
  sprite->texture = FootballerPicture(c, path);
  assets.Register(path, sprite);
  return sprite;
}

std::shared_ptr<Sprite> ShellSprite(AssetStore& assets, ShellArt art) {
  static const char* const kPaths[] = {"Sprites/shell_star_lit", "Sprites/shell_star_dark", "Sprites/shell_coin",
                                       "Sprites/shell_key",      "Sprites/shell_box_shut",  "Sprites/shell_box_open"};
  const std::string path = kPaths[static_cast<int>(art)];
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
  }
  assets.Register(path, sprite);
  return sprite;
}

}  // namespace kb::content
