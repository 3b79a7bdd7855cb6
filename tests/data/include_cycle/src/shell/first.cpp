#include "shell/first.hpp"

#include "shell/second.hpp"
