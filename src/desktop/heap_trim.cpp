#include "desktop/heap_trim.hpp"

#include <cstdlib>  // defines __GLIBC__ where it is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace kb::desktop {

void ReturnFreeHeapPages() {
#if defined(__GLIBC__)
  // Keeps no pad at the top; also releases whole free pages inside every
  // arena, not only at its end (0.1 to 1 ms, measured in a match).
  malloc_trim(0);
#endif
}

}  // namespace kb::desktop
