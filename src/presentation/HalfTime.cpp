/*
 * Fills the inherited score panel once, when the component starts.
 */
#include "presentation/HalfTime.hpp"

namespace kb {

void HalfTime::Start() { FillScore(); }

}  // namespace kb
