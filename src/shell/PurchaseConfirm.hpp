#pragma once
// Asks once before coins are spent on a footballer. A lock's buy button and
// the random buy open the question; Yes buys through the shop, No closes it.
// A random buy then names who came out of it. With too few coins there is
// nothing to confirm: the shop's not-enough-coins panel comes at once.
#include <string>
#include <vector>

#include "platform/component.hpp"

namespace kb {

class Character_Selection;
class GameObject;
class Text;

class PurchaseConfirm : public Component {
 public:
  static constexpr int kRandom = -1;  // Ask(kRandom): a random locked footballer

  // Pointers into its own scene, set at build or on start: the scene frees
  // those objects only when it unloads, with this one (scene.hpp).
  Character_Selection* shop = nullptr;
  GameObject* question = nullptr;  // the panel with Yes and No
  Text* questionText = nullptr;
  GameObject* reveal = nullptr;    // the panel naming the footballer a random buy brought
  Text* revealText = nullptr;
  std::vector<std::string> names;  // footballers' names by shop index

  void Ask(int character);
  void Yes();
  void No();
  void CloseReveal();

 private:
  int asked_ = kRandom;
};

}  // namespace kb
