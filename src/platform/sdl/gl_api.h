// The OpenGL the renderer draws with: OpenGL 3.3 core through libepoxy on the desktop, WebGL 2
// (OpenGL ES 3.0) through Emscripten's headers in the browser. The renderer keeps to what both
// have; where they differ it asks kGlesTarget.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace platform::sdl::gl {

#ifdef __EMSCRIPTEN__
inline constexpr bool kGlesTarget = true;
#else
inline constexpr bool kGlesTarget = false;
#endif

}  // namespace platform::sdl::gl
