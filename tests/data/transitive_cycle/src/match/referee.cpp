#include "match/referee.hpp"

#include "match/phase.hpp"
