# The game for phones, in the browser: built with emscripten from the same engine,
# game and runner session as the desktop. Only the platform differs: the browser's
# services (src/platform/web) stand where SDL and the desktop services stand, so
# nothing here includes SDL. The art pack and the sounds are baked by a native
# build (their bakers are native tools) and copied into the site.
#
#   emcmake cmake -S . -B build-web -DSILKWARD_NATIVE_BUILD=build && cmake --build build-web
#
# builds build-web/site/, one folder of static files.

set(SILKWARD_NATIVE_BUILD "${CMAKE_SOURCE_DIR}/build" CACHE PATH
    "A native build folder holding the baked art (silkward.pak, art/) and sounds (sounds/*.wav)")
find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(OPUSENC opusenc REQUIRED)
# The page's bundler, from tools/web's pinned npm packages (scripts/web.sh installs them).
find_program(ESBUILD esbuild PATHS ${CMAKE_SOURCE_DIR}/tools/web/node_modules/.bin NO_DEFAULT_PATH REQUIRED)

# The same optimisation whatever the build type, and no debug sections in the download.
set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O2")
set(CMAKE_CXX_FLAGS_RELEASE "-O2")
# WebAssembly's 128-bit vectors let the compositor's loops vectorise as they do natively
# (about twice as fast; phones' browsers have them since 2021-2023). Integer and
# strict floating-point arithmetic, so the pixels stay exactly the native ones.
add_compile_options(-msimd128)

include(cmake/targets.cmake)

# Header-only libraries from the host, each through a folder of its own: the host's
# include folder as a whole would bring its C library along.
set(WEB_HOST_INCLUDE ${CMAKE_BINARY_DIR}/host-include)
file(MAKE_DIRECTORY ${WEB_HOST_INCLUDE})
foreach(lib nlohmann fast_float)
  if(EXISTS /usr/include/${lib} AND NOT EXISTS ${WEB_HOST_INCLUDE}/${lib})
    file(CREATE_LINK /usr/include/${lib} ${WEB_HOST_INCLUDE}/${lib} SYMBOLIC)
  endif()
endforeach()

# The game's number text reads with fast_float.
target_include_directories(platform_core SYSTEM PRIVATE ${WEB_HOST_INCLUDE})

# The runner, for the replay mode: its script language reads JSON, and the game finds
# its art and sounds in the site's own folder.
target_include_directories(runner SYSTEM PRIVATE ${WEB_HOST_INCLUDE})
target_compile_definitions(runner PRIVATE SILKWARD_DEFAULT_PACK="/game/silkward.pak"
                                          SILKWARD_DEFAULT_SOUNDS="/game/sounds")

set(WEB_LIBRARY ${CMAKE_SOURCE_DIR}/src/platform/web/library_silkward.js)
add_executable(silkward_web src/web_main.cpp)
target_link_libraries(silkward_web PRIVATE runner web gpu)
set_target_properties(silkward_web PROPERTIES OUTPUT_NAME silkward SUFFIX ".js" LINK_DEPENDS ${WEB_LIBRARY})
target_link_options(silkward_web PRIVATE
  -O2 -msimd128
  "SHELL:-s MODULARIZE=1" "SHELL:-s EXPORT_NAME=createSilkward" "SHELL:-s ENVIRONMENT=web,worker"
  "SHELL:-s ALLOW_MEMORY_GROWTH=1" "SHELL:-s INITIAL_MEMORY=67108864" "SHELL:-s FORCE_FILESYSTEM=1"
  "SHELL:-s EXPORTED_FUNCTIONS=['_malloc','_free']"
  "SHELL:-s EXPORTED_RUNTIME_METHODS=['FS','UTF8ToString','ccall']"
  "SHELL:-s MIN_WEBGL_VERSION=2" "SHELL:-s MAX_WEBGL_VERSION=2" -lGL
  -lidbfs.js --js-library ${WEB_LIBRARY})

# The site: the page, its scripts, the service worker and manifest, the icons, the
# art pack and the sounds in Opus, and a version that changes with any of them.
file(GLOB_RECURSE WEB_PAGE_FILES CONFIGURE_DEPENDS web/*)
add_custom_target(site ALL
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/web/make_site.py
          --page ${CMAKE_SOURCE_DIR}/web --game $<TARGET_FILE_DIR:silkward_web>
          --native ${SILKWARD_NATIVE_BUILD} --assets ${CMAKE_SOURCE_DIR}/assets --walks ${CMAKE_SOURCE_DIR}/bench/walks
          --out ${CMAKE_BINARY_DIR}/site --rsvg ${RSVG_CONVERT} --opusenc ${OPUSENC}
          --esbuild ${ESBUILD}
  DEPENDS silkward_web ${WEB_PAGE_FILES} ${CMAKE_SOURCE_DIR}/tools/web/make_site.py
  COMMENT "Putting the site together"
  VERBATIM)
