// A match source reaching up into the content layer: the layer check must refuse it.
#include "content/kits.hpp"
