#pragma once
// The national teams: names, flags and kit colours, by team index. The index
// is what "flag_player_no" and "flag_oplayer_no" store, so the order is part
// of saved data: append new teams, never reorder.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets.hpp"
#include "platform/math.hpp"

namespace kb {

enum class FlagPattern {
  HorizontalStripes,  // bands top to bottom, in colours[0..bands)
  VerticalStripes,    // bands left to right
  Cross,              // colours[0] field, colours[1] centred cross
  NordicCross,        // colours[0] field, colours[1] cross set towards the hoist
  Disc,               // colours[0] field, colours[1] centred disc
  Diamond,            // colours[0] field, colours[1] diamond, colours[2] centre disc
};

struct TeamInfo {
  const char* name;
  FlagPattern pattern;
  int bands;                             // stripes: how many of `colours` and `weights` are used
  std::array<std::uint32_t, 3> colours;  // 0xAABBGGRR, as Texture pixels
  std::array<int, 3> weights;            // relative stripe widths
  Vec4 shirt;
  Vec4 shirtTrim;  // stripes on the shirt when `stripedShirt`
  bool stripedShirt;
  Vec4 shorts;
};

// Pixel colour from 8-bit channels (alpha 255).
constexpr std::uint32_t Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return 0xFF000000u | (b << 16) | (g << 8) | r;
}

const std::vector<TeamInfo>& NationalTeams();
int NationalTeamCount();

// A flag image of the team (row 0 at the top).
std::shared_ptr<Texture> MakeFlagTexture(const TeamInfo& team, int width = 60, int height = 40);
// A flat kit texture: the shirt (striped or plain) over the shorts.
std::shared_ptr<Texture> MakeKitTexture(const TeamInfo& team, int size = 32);

// The arrays the scene hands to GameManager, HalfTime and FullTime. Flags are
// registered under "Textures/Flag_" + name (and reused when already there).
std::vector<std::string> NationalTeamNames();
std::vector<std::shared_ptr<Sprite>> NationalTeamFlags(AssetStore& assets);
// Kit textures by team index, registered under "Textures/Kit_" + name.
std::vector<std::shared_ptr<Texture>> NationalTeamKits(AssetStore& assets);

}  // namespace kb
