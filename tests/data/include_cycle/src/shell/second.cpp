#include "shell/second.hpp"

#include "shell/first.hpp"
