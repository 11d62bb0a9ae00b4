# The game's libraries, one list for the desktop build and the browser's build alike.
# The walls between the layers are the link lines: `game` sees the engine and the
# platform's core, nothing else, so a header of SDL, D-Bus or the browser in the game
# does not build. Only the platform folder for the build at hand is compiled: `sdl`
# and `desktop` on the desktop, `web` in the browser.
#
#   engine          src/engine: the runtime model
#   platform_core   src/platform, render/, scripted/: the services' interfaces, INI and
#                   file storage, the clock, the software compositor, the test double
#   game            src/game: the rooms and objects of the game itself
#   runner          src/runner: the session that builds a game on a platform, and the
#                   headless script language
#   gpu             src/platform/gpu: the GPU compositor (OpenGL ES 3, WebGL2 on the web);
#                   the frame recorder it replays from is in platform_core
#   sdl             src/platform/sdl: the window, mixer audio and input (desktop only)
#   desktop         src/platform/desktop: the desktop forms of the services
#   web             src/platform/web: the browser's forms of the services
#
# Source files are named one by one, so a file that moves or is added is a change here.

add_library(engine STATIC
  src/engine/assets.cpp
  src/engine/audio.cpp
  src/engine/colour.cpp
  src/engine/draw.cpp
  src/engine/engine.cpp
  src/engine/instance.cpp
  src/engine/path.cpp)
target_include_directories(engine PUBLIC src)

add_library(platform_core STATIC
  src/platform/clock.cpp
  src/platform/file_store.cpp
  src/platform/files.cpp
  src/platform/ini.cpp
  src/platform/labelled_ads.cpp
  src/platform/links.cpp
  src/platform/notifications.cpp
  src/platform/number_text.cpp
  src/platform/question_queue.cpp
  src/platform/sdcard.cpp
  src/platform/gpu/dense_art.cpp
  src/platform/gpu/dense_fonts.cpp
  src/platform/gpu/frame_recorder.cpp
  src/platform/render/draw_command.cpp
  src/platform/render/frame_cache.cpp
  src/platform/render/frame_commands.cpp
  src/platform/render/lz4_block.cpp
  src/platform/render/pack_reader.cpp
  src/platform/render/png.cpp
  src/platform/render/raster.cpp
  src/platform/render/soft_renderer.cpp
  src/platform/render/text_cache.cpp
  src/platform/render/variant_cache.cpp
  src/platform/scripted/scripted.cpp)
target_include_directories(platform_core PUBLIC src ${SILKWARD_GENERATED})
target_link_libraries(platform_core PUBLIC engine)

add_library(gpu STATIC
  src/platform/gpu/gl_api.cpp
  src/platform/gpu/gl_compositor.cpp)
target_link_libraries(gpu PUBLIC platform_core)

add_library(game STATIC
  src/game/game.cpp
  src/game/rooms.cpp
  src/game/ads/ads.cpp
  src/game/character/compositor.cpp
  src/game/dressup/colour_rooms.cpp
  src/game/dressup/design_picture.cpp
  src/game/dressup/finish.cpp
  src/game/dressup/hub.cpp
  src/game/dressup/item_buttons.cpp
  src/game/dressup/item_room.cpp
  src/game/dressup/item_rooms.cpp
  src/game/dressup/purchase.cpp
  src/game/dressup/rooms.cpp
  src/game/dressup/skin_room.cpp
  src/game/dressup/subroom.cpp
  src/game/dressup/subroom_confirm.cpp
  src/game/frontend/logo.cpp
  src/game/frontend/menus.cpp
  src/game/frontend/paths.cpp
  src/game/frontend/promotion.cpp
  src/game/frontend/title.cpp
  src/game/minigames/card.cpp
  src/game/minigames/finish_game.cpp
  src/game/minigames/letter_match.cpp
  src/game/minigames/minigame_rooms.cpp
  src/game/minigames/pause_game.cpp
  src/game/minigames/puzzle.cpp
  src/game/minigames/puzzle_tile.cpp
  src/game/minigames/room_game.cpp
  src/game/minigames/start_game.cpp
  src/game/rewards/gift.cpp
  src/game/rewards/prompts.cpp
  src/game/state/categories.cpp
  src/game/state/control.cpp
  src/game/state/state.cpp
  src/game/ui/dialog.cpp)
target_link_libraries(game PUBLIC engine platform_core)

add_library(runner STATIC
  src/runner/headless.cpp
  src/runner/session.cpp)
target_link_libraries(runner PUBLIC game platform_core engine)

if(EMSCRIPTEN)
  add_library(web STATIC
    src/platform/web/web_ads.cpp
    src/platform/web/web_art.cpp
    src/platform/web/web_audio.cpp
    src/platform/web/web_pictures.cpp
    src/platform/web/web_platform.cpp
    src/platform/web/web_services.cpp)
  target_link_libraries(web PUBLIC platform_core)
else()
  add_library(sdl STATIC
    src/platform/sdl/mixer_audio.cpp
    src/platform/sdl/scale.cpp
    src/platform/sdl/gl_window.cpp
    src/platform/sdl/window.cpp)
  target_link_libraries(sdl PUBLIC platform_core gpu SDL2::SDL2 SDL2_mixer::SDL2_mixer)

  add_library(desktop STATIC
    src/platform/desktop/ads.cpp
    src/platform/desktop/analytics.cpp
    src/platform/desktop/debug_log.cpp
    src/platform/desktop/desktop.cpp
    src/platform/desktop/network.cpp
    src/platform/desktop/notices.cpp
    src/platform/desktop/notify_service.cpp
    src/platform/desktop/overlay_kit.cpp
    src/platform/desktop/questions.cpp
    src/platform/desktop/share.cpp
    src/platform/desktop/x11_clipboard.cpp)
  target_link_libraries(desktop PUBLIC sdl platform_core SDL2::SDL2 SDL2_ttf::SDL2_ttf)

  # The desktop program's command line, its lock on the data folder and its views of
  # the character.
  target_sources(runner PRIVATE src/runner/cli.cpp src/runner/session_lock.cpp src/runner/views.cpp)

  # SDL's headers also sit under the system's include folder (as <SDL2/...>), which
  # every target reaches. The layers beneath the desktop find, under the same names,
  # headers that stop the build.
  set(sdl_walls ${CMAKE_BINARY_DIR}/walls)
  file(GLOB sdl_headers RELATIVE ${SDL2_INCLUDE_DIR} ${SDL2_INCLUDE_DIR}/*.h)
  foreach(header ${sdl_headers})
    file(CONFIGURE OUTPUT ${sdl_walls}/SDL2/${header} CONTENT
      "#error \"SDL belongs to src/platform/sdl and src/platform/desktop; this layer works through the platform's interfaces\"\n")
  endforeach()
  foreach(layer engine platform_core gpu game runner)
    target_include_directories(${layer} BEFORE PRIVATE ${sdl_walls})
  endforeach()
endif()

# The compositor's blending loops are the game's hot path; let the compiler unroll and vectorise them.
set_source_files_properties(src/platform/render/raster.cpp src/platform/render/soft_renderer.cpp
  src/platform/render/variant_cache.cpp src/platform/render/text_cache.cpp src/platform/render/png.cpp
  src/platform/render/lz4_block.cpp PROPERTIES COMPILE_OPTIONS "-O3")
