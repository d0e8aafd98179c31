#pragma once
// The browser build's stand-in for the generated OpenGL loader: WebGL2 is
// OpenGL ES 3.0, whose functions emscripten links by name, so there is
// nothing to load. The renderer keeps to what ES 3.0 offers.
#include <GLES3/gl3.h>

typedef void (*GLADapiproc)(void);
typedef GLADapiproc (*GLADloadfunc)(const char* name);
static inline int gladLoadGL(GLADloadfunc) { return 1; }
// What callers test to learn whether the functions are loaded: always.
static const int glad_glCreateShader = 1;
