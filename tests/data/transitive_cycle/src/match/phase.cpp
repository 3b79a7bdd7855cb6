#include "match/phase.hpp"

#include "match/player.hpp"
