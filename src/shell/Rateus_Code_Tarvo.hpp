#pragma once
// The five star buttons of the rate-us prompt: touching a star lights that
// many; one to three show the thank-you object, four or five the rate and
// later buttons instead.
#include "platform/component.hpp"

namespace kb {

class GameObject;

class Rateus_Code_Tarvo : public Component {
 public:
  // Pointers into its own scene, set at build or on start: the scene frees
  // those objects only when it unloads, with this one (scene.hpp).
  GameObject* Star1 = nullptr;
  GameObject* Star2 = nullptr;
  GameObject* Star3 = nullptr;
  GameObject* Star4 = nullptr;
  GameObject* Star5 = nullptr;
  GameObject* Rate_Us = nullptr;
  GameObject* Later = nullptr;
  GameObject* Thanks = nullptr;

  void Star_one() { Light(1); }
  void Star_Two() { Light(2); }
  void Star_Three() { Light(3); }
  void Star_Four() { Light(4); }
  void Star_Five() { Light(5); }

 private:
  void Light(int stars);
};

}  // namespace kb
