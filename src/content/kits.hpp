#pragma once
// Authored kit art: club kits and their shields (picked by name on the shield
// screen and stored in "Local" / "Visit"), shields for the national teams, and
// the five stadium looks "a".."e". All textures are procedural.
//
// Paths in the asset store:
//   "Textures/player_" + kit name + "_texture"  kit texture (clubs and nations)
//   "Textures/Shield_" + team name                shield sprite (clubs and nations)
//   "Textures/Stadium_" + letter                  stand texture (material slot 0)
//   "Textures/Crowd_" + letter                    crowd texture (material slot 2)
#include <memory>
#include <string>
#include <vector>

#include "platform/assets.hpp"
#include "platform/math.hpp"
#include "presentation/asset_paths.hpp"

namespace kb {

enum class KitPattern {
  Plain,    // one colour, trim at the collar and cuffs
  Stripes,  // vertical stripes of shirt and trim
  Hoops,    // horizontal bands
  Halves,   // left half shirt, right half trim
  Sash,     // a diagonal band of trim across the shirt
};

struct ClubKit {
  // A string literal of the kit table.
  const char* name;
  KitPattern pattern;
  Vec4 shirt;
  Vec4 trim;
  Vec4 shorts;
};

// The club kits, in the order the shield picker lays them out. "Blue" and
// "Green" are the pickers' starting choices, so they always exist.
const std::vector<ClubKit>& ClubKits();
std::vector<std::string> ClubKitNames();

// Layout of every kit texture (the same as the national kits): the top two
// thirds are the shirt, the bottom third the shorts with a waistband.
std::shared_ptr<Texture> MakeClubKitTexture(const ClubKit& kit, int size = 32);
// A heater shield: transparent outside, a trim border, the kit's pattern in
// the field and a ball at the centre.
std::shared_ptr<Texture> MakeClubShieldTexture(const ClubKit& kit, int size = 64);

// Stadium looks, selected by the letters "a".."e" (index 0..4).
inline constexpr int kStadiumCount = 5;
std::string StadiumStandPath(int index);  // "Textures/Stadium_a" ...
std::string StadiumCrowdPath(int index);  // "Textures/Crowd_a" ...
std::shared_ptr<Texture> MakeStadiumStandTexture(int index);
std::shared_ptr<Texture> MakeStadiumCrowdTexture(int index);

// Registers every kit texture, shield sprite and stadium texture above.
// Registering twice replaces the assets with equal ones.
void RegisterKitAssets(AssetStore& assets);

// The stadium textures by index 0..4, from the store (registered first when
// missing): the arrays StadiumTextureController takes.
std::vector<std::shared_ptr<Texture>> StadiumStandTextures(AssetStore& assets);
std::vector<std::shared_ptr<Texture>> StadiumCrowdTextures(AssetStore& assets);

}  // namespace kb
