#pragma once
// The OpenGL entry points: libepoxy's loader on the desktop; in the browser,
// Emscripten's GL ES 3.0 headers (WebGL 2). The drawing code uses only what
// both have.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
