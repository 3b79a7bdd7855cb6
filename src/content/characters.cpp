/*
 * Holds the fixed table of playable characters, turns a stored number into a valid index to it,
 * and makes a character's kit material. Both the table lookup and the texture path go through the
 * same index check, so a bad stored value gives the first character throughout. Kit textures are
 * shared through the asset store.
 */
#include "content/characters.hpp"

#include "content/meshes.hpp"
#include "platform/assets.hpp"
#include "platform/render.hpp"

namespace kb::content {

namespace {
constexpr Vec4 C(float r, float g, float b) { return {r, g, b, 1.0f}; }
}  // namespace

// Built once, on the first call. A saved selection is a position in this table, so reordering the
// rows changes which character it means.
const std::vector<Character>& Characters() {
  // Six footballers who look nothing alike: kit colours and pattern, skin,
  // hair and boots all differ.
  static const std::vector<Character> kAll{
      {"Rookie", {"Rookie", KitPattern::Plain, C(0.9f, 0.9f, 0.9f), C(0.1f, 0.3f, 0.8f), C(0.1f, 0.2f, 0.6f)},
       C(0.96f, 0.80f, 0.69f), C(0.35f, 0.22f, 0.1f), C(0.08f, 0.08f, 0.09f)},
      {"Striker", {"Striker", KitPattern::Stripes, C(0.85f, 0.1f, 0.1f), C(0.95f, 0.95f, 0.95f), C(0.1f, 0.1f, 0.1f)},
       C(0.55f, 0.38f, 0.26f), C(0.05f, 0.05f, 0.05f), C(0.95f, 0.8f, 0.1f)},
      {"Maestro", {"Maestro", KitPattern::Hoops, C(0.1f, 0.55f, 0.2f), C(0.95f, 0.85f, 0.2f), C(0.95f, 0.95f, 0.95f)},
       C(0.87f, 0.67f, 0.52f), C(0.85f, 0.7f, 0.35f), C(0.2f, 0.4f, 0.9f)},
      {"Rocket", {"Rocket", KitPattern::Sash, C(0.1f, 0.1f, 0.12f), C(0.95f, 0.45f, 0.05f), C(0.1f, 0.1f, 0.12f)},
       C(0.40f, 0.27f, 0.18f), C(0.9f, 0.9f, 0.9f), C(0.95f, 0.3f, 0.6f)},
      {"Wizard", {"Wizard", KitPattern::Halves, C(0.45f, 0.15f, 0.65f), C(0.3f, 0.8f, 0.9f), C(0.25f, 0.1f, 0.4f)},
       C(0.72f, 0.52f, 0.38f), C(0.7f, 0.15f, 0.1f), C(0.1f, 0.9f, 0.4f)},
      {"Captain", {"Captain", KitPattern::Plain, C(0.95f, 0.8f, 0.1f), C(0.1f, 0.1f, 0.5f), C(0.1f, 0.1f, 0.5f)},
       C(0.96f, 0.85f, 0.75f), C(0.95f, 0.85f, 0.4f), C(0.9f, 0.9f, 0.92f)},
  };
  return kAll;
}

int CharacterIndex(int stored) {
  // With six rows, 5 stays 5, while 6 and -1 both become 0.
  return stored >= 0 && stored < static_cast<int>(Characters().size()) ? stored : 0;
}

std::shared_ptr<Material> CharacterKit(AssetStore& assets, int index) {
  const Character& c = Characters()[static_cast<std::size_t>(CharacterIndex(index))];
  // The path uses the checked index, so an index of 9 shares character_0 instead of registering a
  // second copy.
  const std::string path = "Textures/character_" + std::to_string(CharacterIndex(index));
  auto texture = assets.Load<Texture>(path);
  // The kit is drawn only when nothing loads under this path; a texture already there wins.
  if (!texture) {
    texture = MakeClubKitTexture(c.kit);
    assets.Register(path, texture);
  }
  return MakeMaterial(Vec4(1.0f), texture);
}

}  // namespace kb::content
