#pragma once
// The OpenGL API the renderer draws with: libepoxy's loader on the desktop,
// WebGL 2 through emscripten's GLES 3 headers in the browser.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
