#pragma once
// ...and the neighbour names it back: the two include each other round.
#include "first.hpp"
