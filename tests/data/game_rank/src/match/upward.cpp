// The match reaching up into the presentation beside it in the game library:
// the ranks inside the game must refuse it.
#include "presentation/GameSoundManager.hpp"
