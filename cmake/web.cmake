# The browser build (Emscripten): the same engine, game and renderer, with src/platform/web in
# place of SDL2, and a page of our own. Included from the top CMakeLists.txt when the toolchain
# is Emscripten's; nothing here touches the desktop build.
#
# Third-party headers come from their own folders through a folder of symlinks in the build
# tree, never -I/usr/include (it would shadow Emscripten's own C and C++ headers).

set(TB_WEB_INCLUDE "${CMAKE_BINARY_DIR}/web_include")
file(MAKE_DIRECTORY "${TB_WEB_INCLUDE}")
foreach(lib nlohmann fmt glm stb)
  if(NOT EXISTS "/usr/include/${lib}")
    message(FATAL_ERROR "web: /usr/include/${lib} is missing (run scripts/setup.sh)")
  endif()
  file(CREATE_LINK "/usr/include/${lib}" "${TB_WEB_INCLUDE}/${lib}" SYMBOLIC)
endforeach()

set(TB_WEB_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")
set(TB_WEB_BOLD_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")

add_library(tb_warnings INTERFACE)
target_compile_options(tb_warnings INTERFACE -Wall -Wextra -Werror
  # This Emscripten's C++ library has coroutines under std::experimental only; the shim in
  # src/platform/web/include maps them into std, which clang reports as deprecated.
  -Wno-deprecated-experimental-coroutine
  -fexceptions)
target_include_directories(tb_warnings SYSTEM INTERFACE
  "${CMAKE_SOURCE_DIR}/src/platform/web/include" "${TB_WEB_INCLUDE}")
target_compile_definitions(tb_warnings INTERFACE FMT_HEADER_ONLY=1)

function(tb_web_library name)
  add_library(${name} STATIC ${ARGN} "${CMAKE_SOURCE_DIR}/src/platform/platform_anchor.cpp")
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC tb_warnings)
endfunction()

file(GLOB_RECURSE tb_engine_srcs CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/engine/*.cpp")
tb_web_library(tb_engine ${tb_engine_srcs})
target_compile_definitions(tb_engine PUBLIC
  TB_VERSION="${PROJECT_VERSION}"
  TB_RESOURCE_DIR="/data"
  TB_FONT_FILE="/fonts/DejaVuSans.ttf")

file(GLOB_RECURSE tb_platform_srcs CONFIGURE_DEPENDS
  "${CMAKE_SOURCE_DIR}/src/platform/headless/*.cpp" "${CMAKE_SOURCE_DIR}/src/platform/ads/*.cpp"
  "${CMAKE_SOURCE_DIR}/src/platform/store/*.cpp" "${CMAKE_SOURCE_DIR}/src/platform/analytics/*.cpp"
  "${CMAKE_SOURCE_DIR}/src/platform/haptics/*.cpp")
tb_web_library(tb_platform ${tb_platform_srcs})
target_link_libraries(tb_platform PUBLIC tb_engine)

file(GLOB_RECURSE tb_game_srcs CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/game/*.cpp")
tb_web_library(tb_game ${tb_game_srcs})
target_link_libraries(tb_game PUBLIC tb_engine tb_platform)

# The OpenGL renderer, its text and sound and the service screens serve both targets; the SDL
# window and its events are the desktop's alone.
file(GLOB tb_render_srcs CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/platform/sdl/*.cpp")
list(FILTER tb_render_srcs EXCLUDE REGEX "/(window|input_events|frontend)\\.cpp$")
file(GLOB tb_web_srcs CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/platform/web/*.cpp")
tb_web_library(tb_web ${tb_render_srcs} ${tb_web_srcs})
target_link_libraries(tb_web PUBLIC tb_engine tb_platform)

file(GLOB tb_app_srcs CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/app/*.cpp")
list(FILTER tb_app_srcs EXCLUDE REGEX "/(main|app_main|window_run|window_session)\\.cpp$")
tb_web_library(tb_app ${tb_app_srcs})
target_link_libraries(tb_app PUBLIC tb_game tb_platform tb_web)

add_executable(tallowbeacon "${CMAKE_SOURCE_DIR}/src/app/web/web_main.cpp")
target_link_libraries(tallowbeacon PRIVATE tb_app)
set(tb_web_page_dir "${CMAKE_SOURCE_DIR}/src/platform/web/page")
target_link_options(tallowbeacon PRIVATE
  -fexceptions
  -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  -lidbfs.js -lopenal
  "--preload-file=${CMAKE_SOURCE_DIR}/data@/data"
  "--preload-file=${TB_WEB_FONT}@/fonts/DejaVuSans.ttf"
  "--preload-file=${TB_WEB_BOLD_FONT}@/fonts/DejaVuSans-Bold.ttf"
  "--exclude-file=*.md")
set_target_properties(tallowbeacon PROPERTIES SUFFIX ".js")
# The page is ours (the packager's own page needs an HTML minifier this machine lacks).
add_custom_command(TARGET tallowbeacon POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different "${tb_web_page_dir}/index.html"
          "${CMAKE_BINARY_DIR}/index.html")
