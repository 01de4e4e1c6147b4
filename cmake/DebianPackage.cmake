# make package: a Debian package for a system-wide install. The program lives
# in its own folder under /usr/lib with a link on the PATH (its title comes
# from its file name); its menu entry, icon, AppStream metadata, manual
# pages and GNOME Shell extension go where the desktop looks for them.
# Installed there, the program keeps its files in each user's data folder.
# The per-user install is scripts/install.sh.
set(package_source ${CMAKE_SOURCE_DIR}/resources/package)
set(package_files ${CMAKE_BINARY_DIR}/package)
file(MAKE_DIRECTORY ${package_files})

install(TARGETS Lantrove RUNTIME DESTINATION lib/lantrove)
file(CREATE_LINK ../lib/lantrove/Lantrove ${package_files}/lantrove SYMBOLIC)
install(FILES ${package_files}/lantrove DESTINATION bin)

set(LAUNCHER lantrove)
configure_file(${CMAKE_SOURCE_DIR}/resources/lantrove.desktop.in ${package_files}/lantrove.desktop @ONLY)
install(FILES ${package_files}/lantrove.desktop DESTINATION share/applications)
install(FILES ${package_source}/example.lantrove.LantrovePlus.metainfo.xml DESTINATION share/metainfo)
# GNOME Shell shows its windows to no program but its extensions: the
# program's own one, found there by every user's shell.
set(gnome_extension lantrove-windows@lantrove)
install(FILES ${CMAKE_SOURCE_DIR}/resources/gnome-shell/${gnome_extension}/metadata.json
              ${CMAKE_SOURCE_DIR}/resources/gnome-shell/${gnome_extension}/extension.js
        DESTINATION share/gnome-shell/extensions/${gnome_extension})

# The icon: the picture itself, and drawn at the usual sizes for the desktops
# that take pictures only.
set(icon ${CMAKE_SOURCE_DIR}/resources/pictures/app-icon.svg)
install(FILES ${icon} DESTINATION share/icons/hicolor/scalable/apps RENAME lantrove.svg)
set(package_outputs)
find_program(RSVG_CONVERT rsvg-convert)
if(RSVG_CONVERT)
  foreach(size 16 24 32 48 64 128 256)
    set(png ${package_files}/icons/${size}/lantrove.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${package_files}/icons/${size}
      COMMAND ${RSVG_CONVERT} --width=${size} --height=${size} --output=${png} ${icon}
      DEPENDS ${icon} VERBATIM)
    list(APPEND package_outputs ${png})
    install(FILES ${png} DESTINATION share/icons/hicolor/${size}x${size}/apps)
  endforeach()
else()
  message(STATUS "rsvg-convert not found: the package's icon is the scalable one only")
endif()

# Manual pages and the changelog, compressed without a time stamp.
foreach(entry "lantrove.1|share/man/man1" "fr/lantrove.1|share/man/fr/man1" "changelog|share/doc/lantrove")
  string(REPLACE "|" ";" entry ${entry})
  list(GET entry 0 source)
  list(GET entry 1 destination)
  string(REPLACE "/" "_" packed ${source})
  set(packed ${package_files}/${packed}.gz)
  add_custom_command(OUTPUT ${packed}
    COMMAND sh -c "gzip -9nc \"$1\" > \"$2\"" sh ${package_source}/${source} ${packed}
    DEPENDS ${package_source}/${source} VERBATIM)
  list(APPEND package_outputs ${packed})
  get_filename_component(name ${source} NAME)
  install(FILES ${packed} DESTINATION ${destination} RENAME ${name}.gz)
endforeach()
install(FILES ${package_source}/copyright DESTINATION share/doc/lantrove)

add_custom_target(package_contents ALL DEPENDS ${package_outputs})
add_dependencies(package_contents Lantrove)
# cpack installs what is built; building it is make package's job, not a
# rebuild of the whole test suite.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lantrove)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "Équipe Lantrove <equipe@lantrove.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "capture web addresses and file them as favourites")
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "A small desktop program, in French, for collecting web addresses and"
  "filing them as favourites in ten categories. It captures the address"
  "shown by a running web browser into a capture list, shows pages in a"
  "built-in browser and can capture all their links, moves addresses"
  "between lists by drag and drop, and exports the capture list or all"
  "categories as an HTML page.")
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.lantrove.example)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The libraries it links, found by dpkg-shlibdeps, and what it loads at run
# time: the SVG picture plugin, the SQLite driver (a browser's history) and
# Qt's French texts.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6, libqt6sql6-sqlite, qt6-translations-l10n")
# The fonts with the metrics of the window's design; Qt's Wayland platform,
# for a native window on a Wayland desktop.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation, qt6-wayland")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
