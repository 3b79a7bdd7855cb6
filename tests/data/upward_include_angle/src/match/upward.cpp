// The same upward reach written with angle brackets: the layer check must refuse it too.
#include <vector>

#include <content/kits.hpp>
