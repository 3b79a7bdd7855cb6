#pragma once
#include "match/ball.hpp"
