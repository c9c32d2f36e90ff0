# The browser build (emscripten): the same layers as the desktop build, linked against the
# libraries that tools/web/deps.sh builds for WebAssembly (TOVARA_WEB_DEPS, its prefix). The
# platform's browser back end (platform/web/) takes the place of the desktop's downloads (libcurl
# on worker threads); app/web/ runs the frame loop the way a browser wants it, one frame per
# animation frame. The output (page, script, wasm, data package) goes to TOVARA_WEB_OUT.
if(NOT TOVARA_WEB_DEPS)
  message(FATAL_ERROR "TOVARA_WEB_DEPS must name the folder tools/web/deps.sh built (use tools/web.sh)")
endif()
set(TOVARA_WEB_OUT "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH "Where the page, wasm and data go")
list(PREPEND CMAKE_FIND_ROOT_PATH "${TOVARA_WEB_DEPS}")
list(PREPEND CMAKE_PREFIX_PATH "${TOVARA_WEB_DEPS}")

find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(SDL2_image REQUIRED CONFIG)
find_package(box2d REQUIRED CONFIG)
set(OPENSSL_ROOT_DIR "${TOVARA_WEB_DEPS}")
set(OPENSSL_USE_STATIC_LIBS TRUE)
find_package(OpenSSL 3 REQUIRED)

# Standard headers the browser toolchain's C++ library lacks (see the files).
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/cmake/web-include)
# Exceptions are part of the game's error handling (the JSON reader, the file system).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Coroutines hand over to each other by tail calls (every current browser has them). Only
# those: the compiler's own tail calls of ordinary functions release the caller's stack frame
# while an argument passed by value still lives in it (the cut's end points came out as zeros).
add_compile_options(-mtail-call -fno-optimize-sibling-calls)
add_link_options(-mtail-call)

# The desktop's downloads (libcurl) are replaced by the browser's fetch.
set(TOVARA_LAYER_SKIP "/platform/io/Web\\.cpp$")

add_library(web_json INTERFACE)
target_include_directories(web_json INTERFACE ${TOVARA_WEB_DEPS}/include)
tovara_layer(platform DIRS platform DEPS web_json)
target_link_libraries(platform PRIVATE SDL2::SDL2-static SDL2_ttf::SDL2_ttf-static SDL2_image::SDL2_image-static
  box2d::box2d OpenSSL::Crypto)
# The assets are at /assets of the page's file system (the data package).
target_compile_definitions(platform PUBLIC TOVARA_SOURCE_DIR="/")
tovara_layer(framework DIRS framework DEPS platform)
tovara_layer(progress DIRS progress DEPS framework)
tovara_layer(gameplay DIRS gameplay DEPS progress)
tovara_layer(services DIRS services DEPS progress)
tovara_layer(screens DIRS screens DEPS gameplay services)
tovara_layer(content DIRS content DEPS screens)

file(GLOB app_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/*.cpp)
list(REMOVE_ITEM app_srcs ${CMAKE_SOURCE_DIR}/app/main.cpp)
add_library(app STATIC ${app_srcs})
target_link_libraries(app PUBLIC content)
target_compile_definitions(app PRIVATE TOVARA_VERSION="${PROJECT_VERSION}")

add_executable(tovara app/web/WebMain.cpp)
target_link_libraries(tovara PRIVATE app SDL2::SDL2-static)
set_target_properties(tovara PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${TOVARA_WEB_OUT})
# The data package: every asset in one file, fetched beside the wasm while it compiles and
# unpacked into memory before main() (the game reads its files as it needs them, synchronously).
target_link_options(tovara PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sTOTAL_STACK=1048576
  -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2
  -sFETCH=1 -lidbfs.js -lopenal -sENVIRONMENT=web
  -sEXPORTED_FUNCTIONS=_main,_web_state,_web_run,_web_storage_ready,_web_safe_area,_web_back,_web_world_to_page,_web_open_endless_for_testing,_web_frame_times,_web_hidden
  -sEXPORTED_RUNTIME_METHODS=ccall,cwrap,UTF8ToString
  "--preload-file=${CMAKE_SOURCE_DIR}/assets@/assets"
  "--js-library=${CMAKE_SOURCE_DIR}/platform/web/web-library.js")
