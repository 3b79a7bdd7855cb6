#pragma once
// Names its neighbour without a folder, as a header beside it may.
#include "second.hpp"
