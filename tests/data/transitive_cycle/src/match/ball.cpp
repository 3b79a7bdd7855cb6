#include "match/ball.hpp"

#include "match/phase.hpp"
