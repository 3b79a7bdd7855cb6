// A path that starts in this folder's name and climbs out of it.
#include <platform/../content/levels.hpp>
