# The desktop game as a player installs it: the program in games/, its art and sounds
# under share/games/silkward-studio, the menu entry, icons, AppStream metadata, man
# page and the Debian documents, and .debs made with CPack: silkward-studio (the
# program, stripped), silkward-studio-data (the art and sounds, the same on every
# architecture) and silkward-studio-dbgsym (the program's debug symbols). The
# program finds its data from its own folder (games/../share/games/silkward-studio
# when installed, the build folder itself in the tree), so any prefix works and
# nothing in it points back into the build folder. Also here: what the desktop
# services link (the session bus for notifications) and the window icon, made from
# the same art as the others.
#
#   cmake --install build --prefix /some/where      # or: cpack --config build/CPackConfig.cmake
#
# Two cpack runs of one commit give the same bytes: every time stamp in the packages is
# SOURCE_DATE_EPOCH, taken from the last commit when it is not set.
include(GNUInstallDirs)

set(SILKWARD_APP_ID "com.tallowfynch.silkwardstudio")
set(SILKWARD_PACKAGE "silkward-studio")
set(SILKWARD_PACKAGE_RELEASE 2)
set(SILKWARD_BIN_INSTALL_DIR "games")
set(SILKWARD_DATA_INSTALL_DIR "${CMAKE_INSTALL_DATADIR}/games/${SILKWARD_PACKAGE}")
file(RELATIVE_PATH SILKWARD_DATA_FROM_BIN "/prefix/${SILKWARD_BIN_INSTALL_DIR}" "/prefix/${SILKWARD_DATA_INSTALL_DIR}")
target_compile_definitions(runner PRIVATE SILKWARD_VERSION="${PROJECT_VERSION}"
                                          SILKWARD_DATA_FROM_BIN="${SILKWARD_DATA_FROM_BIN}")

# Reminders shown through the desktop's notification service.
find_package(PkgConfig REQUIRED)
pkg_check_modules(DBUS REQUIRED IMPORTED_TARGET dbus-1)
target_link_libraries(desktop PUBLIC PkgConfig::DBUS)
# The share text kept on the X clipboard, and handed to the clipboard manager at the end.
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
target_link_libraries(desktop PUBLIC PkgConfig::X11)

# Playing needs the sounds as much as the art.
if(TARGET sounds)
  add_dependencies(silkward sounds)
endif()

# Icons: PNGs at the usual sizes and the window's own pixels, rendered from our SVG.
set(SILKWARD_ICON_SVG ${CMAKE_SOURCE_DIR}/packaging/silkward-studio.svg)
set(SILKWARD_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(SILKWARD_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(icon_outputs)
foreach(size ${SILKWARD_ICON_SIZES})
  set(png ${SILKWARD_ICON_DIR}/${size}x${size}/${SILKWARD_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${SILKWARD_ICON_DIR}/${size}x${size}
    COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} ${SILKWARD_ICON_SVG} -o ${png}
    DEPENDS ${SILKWARD_ICON_SVG} VERBATIM)
  list(APPEND icon_outputs ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps COMPONENT game)
endforeach()
set(window_icon_header ${SILKWARD_GENERATED}/silkward/window_icon.h)
add_custom_command(OUTPUT ${window_icon_header}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/packaging/icon_header.py
          ${SILKWARD_ICON_DIR}/64x64/${SILKWARD_APP_ID}.png ${window_icon_header}
  DEPENDS ${SILKWARD_ICON_DIR}/64x64/${SILKWARD_APP_ID}.png ${CMAKE_SOURCE_DIR}/packaging/icon_header.py
  COMMENT "Window icon" VERBATIM)
add_custom_target(icons ALL DEPENDS ${icon_outputs} ${window_icon_header})
add_dependencies(sdl icons)

# The man page and the Debian change log go in compressed, with no name or time in the
# gzip header so that the bytes depend on the text alone.
set(SILKWARD_DOCS_DIR ${CMAKE_BINARY_DIR}/packaging)
set(doc_outputs)
foreach(doc silkward.6 changelog.Debian)
  add_custom_command(OUTPUT ${SILKWARD_DOCS_DIR}/${doc}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${SILKWARD_DOCS_DIR}
    COMMAND gzip -9 -n -c ${CMAKE_SOURCE_DIR}/packaging/${doc} > ${SILKWARD_DOCS_DIR}/${doc}.gz
    DEPENDS ${CMAKE_SOURCE_DIR}/packaging/${doc} VERBATIM)
  list(APPEND doc_outputs ${SILKWARD_DOCS_DIR}/${doc}.gz)
endforeach()
add_custom_target(package_docs ALL DEPENDS ${doc_outputs})

# The package's program is stripped as a distribution strips it; its debug symbols go
# to silkward-studio-dbgsym under /usr/lib/debug/.build-id, where debuggers look them up
# by the program's build id. The build's own program keeps them.
set(SILKWARD_DEBUG_FILE ${CMAKE_BINARY_DIR}/silkward.debug)
add_custom_command(TARGET silkward POST_BUILD
  COMMAND ${CMAKE_OBJCOPY} --only-keep-debug --compress-debug-sections $<TARGET_FILE:silkward> ${SILKWARD_DEBUG_FILE}
  VERBATIM)
install(TARGETS silkward RUNTIME DESTINATION ${SILKWARD_BIN_INSTALL_DIR} COMPONENT game)
install(CODE "execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded --remove-section=.comment --remove-section=.note
                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${SILKWARD_BIN_INSTALL_DIR}/silkward\" COMMAND_ERROR_IS_FATAL ANY)"
        COMPONENT game)
install(CODE "execute_process(COMMAND \"${CMAKE_READELF}\" -n \"${SILKWARD_DEBUG_FILE}\" OUTPUT_VARIABLE notes COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCH \"Build ID: ([0-9a-f][0-9a-f])([0-9a-f]+)\" id \"\${notes}\")
  if(NOT id)
    message(FATAL_ERROR \"${SILKWARD_DEBUG_FILE} has no build id\")
  endif()
  file(INSTALL \"${SILKWARD_DEBUG_FILE}\" DESTINATION \"\${CMAKE_INSTALL_PREFIX}/lib/debug/.build-id/\${CMAKE_MATCH_1}\"
       RENAME \"\${CMAKE_MATCH_2}.debug\" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)"
        COMPONENT dbgsym EXCLUDE_FROM_ALL)
install(FILES ${CMAKE_BINARY_DIR}/silkward.pak DESTINATION ${SILKWARD_DATA_INSTALL_DIR} COMPONENT data)
install(DIRECTORY ${CMAKE_BINARY_DIR}/sounds/ DESTINATION ${SILKWARD_DATA_INSTALL_DIR}/sounds COMPONENT data
        FILES_MATCHING PATTERN "*.wav" PATTERN "*.opus")
install(FILES ${SILKWARD_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${SILKWARD_APP_ID}.svg COMPONENT game)
install(FILES packaging/${SILKWARD_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT game)
install(FILES packaging/${SILKWARD_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT game)
install(FILES ${SILKWARD_DOCS_DIR}/silkward.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT game)
foreach(component game data dbgsym)
  set(package ${SILKWARD_PACKAGE}-${component})
  if(component STREQUAL "game")
    set(package ${SILKWARD_PACKAGE})
  endif()
  set(exclude)
  if(component STREQUAL "dbgsym")
    set(exclude EXCLUDE_FROM_ALL)
  endif()
  install(FILES packaging/copyright ${SILKWARD_DOCS_DIR}/changelog.Debian.gz
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component} ${exclude})
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game data dbgsym)
set(CPACK_PACKAGE_NAME ${SILKWARD_PACKAGE})
set(CPACK_PACKAGE_VENDOR "${SILKWARD_MAKER}")
set(CPACK_PACKAGE_CONTACT "${SILKWARD_MAKER} <games@${SILKWARD_MAKER}.com>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${SILKWARD_PACKAGE_RELEASE})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${SILKWARD_SHORT_LINK}")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(silkward_deb_version "${PROJECT_VERSION}-${SILKWARD_PACKAGE_RELEASE}")

set(CPACK_DEBIAN_GAME_PACKAGE_NAME ${SILKWARD_PACKAGE})
set(CPACK_DEBIAN_GAME_PACKAGE_SHLIBDEPS ON)
# The question and notice overlays draw their text in DejaVu Sans.
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "${SILKWARD_PACKAGE}-data (= ${silkward_deb_version}), fonts-dejavu-core")
# Links and the maker's other games open in the desktop's browser through xdg-open.
set(CPACK_DEBIAN_GAME_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_GAME_DESCRIPTION "dress-up game: style a character in modest fashion
Silkward Studio is a dress-up game for one player. Choose a skin tone, a hijab,
an abaya, glasses, a bag and shoes, tint each of them in two colours, and set
the finished look on one of eight backdrops.

Many items are free; the others are bought with diamonds from a daily gift and
from two mini-games, a memory card game and a sliding-tile puzzle. Finished
designs are saved as pictures in the pictures folder, or shared through the
clipboard.")

set(CPACK_DEBIAN_DATA_PACKAGE_NAME ${SILKWARD_PACKAGE}-data)
set(CPACK_DEBIAN_DATA_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_DATA_DESCRIPTION "dress-up game: style a character in modest fashion (data)
Silkward Studio is a dress-up game for one player: a character styled in
modest fashion, items bought with diamonds from a daily gift and two
mini-games, and finished designs saved as pictures.

This package holds the game's art and sounds, which are the same on every
architecture.")

set(CPACK_DEBIAN_DBGSYM_PACKAGE_NAME ${SILKWARD_PACKAGE}-dbgsym)
set(CPACK_DEBIAN_DBGSYM_PACKAGE_SECTION debug)
set(CPACK_DEBIAN_DBGSYM_PACKAGE_DEPENDS "${SILKWARD_PACKAGE} (= ${silkward_deb_version})")
set(CPACK_DEBIAN_DBGSYM_DESCRIPTION "debug symbols for silkward-studio
The debug symbols of the Silkward Studio dress-up game, for debuggers and
crash reports.")

set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/CPackProjectConfig.cmake)
file(WRITE ${CPACK_PROJECT_CONFIG_FILE} "\
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(COMMAND git -C \"${CMAKE_SOURCE_DIR}\" log -1 --format=%ct
                  OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status ERROR_QUIET)
  if(status EQUAL 0 AND epoch MATCHES \"^[0-9]+$\")
    set(ENV{SOURCE_DATE_EPOCH} \"\${epoch}\")
  endif()
endif()
")
include(CPack)

# The window's own scaling runs for every new picture on the software path.
set_source_files_properties(src/platform/sdl/scale.cpp PROPERTIES COMPILE_OPTIONS "-O3")
