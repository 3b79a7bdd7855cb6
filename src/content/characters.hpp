#pragma once
// The shell's characters: who the player plays the challenge levels as. The
// shop sells them (index = "Disable_CH" suffix, "SelectedCharactere" value);
// each has its own look.
#include <memory>
#include <string>
#include <vector>

#include "content/kits.hpp"
#include "platform/math.hpp"

namespace kb {
class AssetStore;
class Material;
}  // namespace kb

namespace kb::content {

struct Character {
  // A string literal of the characters table (characters.cpp).
  const char* name;
  ClubKit kit;  // shirt, trim and shorts
  Vec4 skin;
  Vec4 hair;
  Vec4 boots;
};

const std::vector<Character>& Characters();
// The stored selection as a character index (0 for anything out of range).
int CharacterIndex(int stored);
// A kit material for character i, its texture registered under
// "Textures/character_" + i on first use.
std::shared_ptr<Material> CharacterKit(AssetStore& assets, int index);

}  // namespace kb::content
