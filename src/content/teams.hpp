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
#include "presentation/kit_colours.hpp"

namespace kb {

enum class FlagPattern {
  HorizontalStripes,  // bands top to bottom, in colours[0..bands)
  VerticalStripes,    // bands left to right
  Cross,              // colours[0] field, colours[1] centred cross
  NordicCross,        // colours[0] field, colours[1] cross set towards the hoist
  Disc,               // colours[0] field, colours[1] centred disc
  Diamond,            // colours[0] field, colours[1] diamond, colours[2] centre disc
};

struct TeamKit {
  Vec4 shirt;
  Vec4 shirtTrim;  // stripes on the shirt when `stripedShirt`, else the collar
  bool stripedShirt;
  Vec4 shorts;
};

struct TeamInfo {
  // A string literal of the team table.
  const char* name;
  FlagPattern pattern;
  int bands;                             // stripes: how many of `colours` and `weights` are used
  std::array<std::uint32_t, 3> colours;  // 0xAABBGGRR, as Texture pixels
  std::array<int, 3> weights;            // relative stripe widths
  // 0: the first kit; 1: the second, worn away from home when the first would
  // be hard to tell from the home side's (see presentation/kit_colours.hpp).
  // Every second kit stands clear of the first kit of every team whose first
  // kit clashes with this team's, itself included.
  std::array<TeamKit, 2> kits;
};

// Pixel colour from 8-bit channels (alpha 255).
constexpr std::uint32_t Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return 0xFF000000u | (b << 16) | (g << 8) | r;
}

const std::vector<TeamInfo>& NationalTeams();
int NationalTeamCount();

// A flag image of the team (row 0 at the top).
std::shared_ptr<Texture> MakeFlagTexture(const TeamInfo& team, int width = 60, int height = 40);
// A flat kit texture of kit `kit` (0 first, 1 second): the shirt (striped or
// plain) over the shorts.
std::shared_ptr<Texture> MakeKitTexture(const TeamInfo& team, int kit = 0, int size = 32);
// How kit `kit` of the team reads from the camera.
KitLook KitLookOf(const TeamInfo& team, int kit);

// The arrays the scene hands to GameManager, HalfTime and FullTime. Flags are
// registered under "Textures/Flag_" + name (and reused when already there).
std::vector<std::string> NationalTeamNames();
std::vector<std::shared_ptr<Sprite>> NationalTeamFlags(AssetStore& assets);
// Kit textures by team index, registered under "Textures/Kit_" + name (the
// first kits) and "Textures/Kit_" + name + "_second".
std::vector<std::shared_ptr<Texture>> NationalTeamKits(AssetStore& assets);
std::vector<std::shared_ptr<Texture>> NationalTeamSecondKits(AssetStore& assets);
// Both kits' looks by team index, for the away side's kit choice.
std::vector<std::array<KitLook, 2>> NationalKitLooks();

// Keeper colours, tried in order from each keeper's own (home 0, away 1) until
// one stands clear of both sides' kits and the other keeper.
const std::vector<Vec4>& KeeperColours();

}  // namespace kb
