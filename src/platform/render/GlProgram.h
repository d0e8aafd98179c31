#pragma once
// Shader programs for the renderer and the interface, built the same way on a
// desktop 3.3 core context and on an OpenGL ES 3.0 / WebGL2 one.
#include <string>

namespace eng {

// The version line the running context wants, then `defines`: GLSL ES 3.00
// with default float precision `esPrecision` ("highp", "mediump") on an ES
// context, GLSL 3.30 core otherwise. Needs a current context.
std::string glslHeader(const char* esPrecision, const std::string& defines = {});

// Compiles both stages (each preceded by `header`) and links them. Returns the
// program, or 0 with what the driver said in `error`; nothing is left behind
// on failure.
unsigned linkProgram(const std::string& header, const std::string& vertex, const std::string& fragment, std::string& error);

}  // namespace eng
