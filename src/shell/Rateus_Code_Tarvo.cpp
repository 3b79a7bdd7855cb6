/*
 * Redraws the whole prompt from the star count alone, so a later, lower choice fully undoes a
 * higher one.
 */
#include "shell/Rateus_Code_Tarvo.hpp"

#include "shell/Game_Manager_Tarvo.hpp"

namespace kb {

void Rateus_Code_Tarvo::Light(int stars) {
  GameObject* lit[] = {Star1, Star2, Star3, Star4, Star5};
  for (int i = 0; i < 5; ++i) SetShown(lit[i], i < stars);
  const bool happy = stars >= 4;
  SetShown(Thanks, !happy);
  SetShown(Rate_Us, happy);
  SetShown(Later, happy);
}

}  // namespace kb
