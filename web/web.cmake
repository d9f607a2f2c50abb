# The game for a web page (scripts/web): the same game library with the web entry in place of the
# desktop one, linked against the SDL libraries scripts/web-libs compiles for the web.
set(ORVANTA_WEB_LIBS "" CACHE PATH "Folder of the SDL libraries built by scripts/web-libs")
set(ORVANTA_WEB_FONT "/font/ipag.ttf" CACHE STRING "Where the page puts the font")
if(NOT EXISTS ${ORVANTA_WEB_LIBS}/libSDL2.a)
  message(FATAL_ERROR "ORVANTA_WEB_LIBS must name the folder scripts/web-libs wrote")
endif()

set(ORVANTA_WARNINGS -Wall -Wextra)

add_library(web_sdl INTERFACE)
target_include_directories(web_sdl INTERFACE ${ORVANTA_WEB_LIBS}/include/SDL2)
target_link_libraries(web_sdl INTERFACE
  ${ORVANTA_WEB_LIBS}/libSDL2_ttf.a ${ORVANTA_WEB_LIBS}/libfreetype.a
  ${ORVANTA_WEB_LIBS}/libSDL2_mixer.a ${ORVANTA_WEB_LIBS}/libSDL2_image.a
  ${ORVANTA_WEB_LIBS}/libSDL2.a)

file(GLOB_RECURSE ORVANTA_GAME_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp)
# The page's clock (kit_clock_web.cpp) stands in for the desktop one.
list(FILTER ORVANTA_GAME_SOURCES EXCLUDE REGEX ".*/src/core/main(_web)?\\.cpp$|.*/kit_clock\\.cpp$")
add_library(orvanta_game STATIC ${ORVANTA_GAME_SOURCES})
target_include_directories(orvanta_game PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_compile_options(orvanta_game PRIVATE ${ORVANTA_WARNINGS})
target_link_libraries(orvanta_game PUBLIC web_sdl)
target_compile_definitions(orvanta_game PRIVATE ORVANTA_FONT_PATH="${ORVANTA_WEB_FONT}")

# The page loads orvanta.js and orvanta.wasm; web/ holds the page itself.
add_executable(orvanta src/core/main_web.cpp src/core/frame_clock_web.cpp)
target_compile_options(orvanta PRIVATE ${ORVANTA_WARNINGS})
target_link_libraries(orvanta PRIVATE orvanta_game)
# SDL built outside Emscripten's own recipe needs these two JS helpers, or the page stays black
# (named in a file: a "$" does not pass through the build tool's command lines).
file(WRITE ${CMAKE_BINARY_DIR}/web_library_funcs.txt "$autoResumeAudioContext\n$dynCall\n")
target_link_options(orvanta PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=134217728
  -sFORCE_FILESYSTEM=1
  -lidbfs.js
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/web_library_funcs.txt
  "-sEXPORTED_RUNTIME_METHODS=[FS,ccall,UTF8ToString]"
  --pre-js ${CMAKE_SOURCE_DIR}/web/pre.js)
set_property(TARGET orvanta APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/pre.js)
