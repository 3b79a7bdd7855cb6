// Upward reaches through paths with "..": the compiler finds both files, so
// the layer check must read them as the content folder's.
#include "../content/levels.hpp"
