# The desktop game as a player installs it: the program, its art and sounds, the menu
# entry, icons, AppStream metadata and man page under the usual places of a prefix,
# and a .deb made with CPack. The installed program finds its data relative to its
# own folder (bin/../share/silkward-studio), so any prefix works and nothing points
# back into the build folder. Also here: what the desktop services link (the session
# bus for notifications) and the window icon, made from the same art as the others.
#
#   cmake --install build --prefix /some/where      # or: cpack --config build/CPackConfig.cmake
include(GNUInstallDirs)

set(SILKWARD_APP_ID "com.tallowfynch.SilkwardStudio")
set(SILKWARD_DATA_INSTALL_DIR "${CMAKE_INSTALL_DATADIR}/silkward-studio")
file(RELATIVE_PATH SILKWARD_DATA_FROM_BIN "/prefix/${CMAKE_INSTALL_BINDIR}" "/prefix/${SILKWARD_DATA_INSTALL_DIR}")
target_compile_definitions(runner PRIVATE SILKWARD_VERSION="${PROJECT_VERSION}"
                                          SILKWARD_DATA_FROM_BIN="${SILKWARD_DATA_FROM_BIN}")

# Reminders shown through the desktop's notification service.
find_package(PkgConfig REQUIRED)
pkg_check_modules(DBUS REQUIRED IMPORTED_TARGET dbus-1)
target_link_libraries(desktop PUBLIC PkgConfig::DBUS)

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
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
set(window_icon_header ${SILKWARD_GENERATED}/silkward/window_icon.h)
add_custom_command(OUTPUT ${window_icon_header}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/packaging/icon_header.py
          ${SILKWARD_ICON_DIR}/64x64/${SILKWARD_APP_ID}.png ${window_icon_header}
  DEPENDS ${SILKWARD_ICON_DIR}/64x64/${SILKWARD_APP_ID}.png ${CMAKE_SOURCE_DIR}/packaging/icon_header.py
  COMMENT "Window icon" VERBATIM)
add_custom_target(icons ALL DEPENDS ${icon_outputs} ${window_icon_header})
add_dependencies(sdl icons)

install(TARGETS silkward RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_BINARY_DIR}/silkward.pak DESTINATION ${SILKWARD_DATA_INSTALL_DIR})
install(DIRECTORY ${CMAKE_BINARY_DIR}/sounds/ DESTINATION ${SILKWARD_DATA_INSTALL_DIR}/sounds
        FILES_MATCHING PATTERN "*.wav")
install(FILES ${SILKWARD_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${SILKWARD_APP_ID}.svg)
install(FILES packaging/${SILKWARD_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/${SILKWARD_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES packaging/silkward.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME silkward-studio)
set(CPACK_PACKAGE_VENDOR "${SILKWARD_MAKER}")
set(CPACK_PACKAGE_CONTACT "${SILKWARD_MAKER} <games@${SILKWARD_MAKER}.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Dress-up game: style a character in modest fashion")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
include(CPack)

# The window's own scaling runs for every new picture on the software path.
set_source_files_properties(src/platform/sdl/scale.cpp PROPERTIES COMPILE_OPTIONS "-O3")
