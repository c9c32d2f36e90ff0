# Installing the game and making its Debian package (cpack -G DEB in the build folder).
#
#   /usr/games/tovara                          the executable
#   /usr/share/games/tovara/                   its data (found from the executable's folder)
#   /usr/share/applications/<id>.desktop       the menu entry
#   /usr/share/metainfo/<id>.metainfo.xml      the software-centre description
#   /usr/share/icons/hicolor/NxN/apps/tovara.png
#   /usr/share/doc/tovara/                     copyright, licences and attribution

set(TOVARA_APP_ID "org.tovara.Tovara")
set(TOVARA_HOMEPAGE "https://tovara.org" CACHE STRING "The game's home page, named in the package")
set(TOVARA_SCREENSHOT_URL "${TOVARA_HOMEPAGE}/screenshots/perfect-cut.png"
  CACHE STRING "Where the software centre fetches the README's screenshot (docs/screenshot.png)")
set(TOVARA_RELEASE_DATE "2026-12-23")

# The executable looks for its data in ../share/games/tovara beside its own folder, so these two
# stay in step with that lookup (platform/io/FileSystem.cpp).
set(TOVARA_BIN_DIR "games")
set(TOVARA_DATA_DIR "share/games/tovara")
set(TOVARA_INSTALLED_EXE "${CMAKE_INSTALL_PREFIX}/${TOVARA_BIN_DIR}/tovara")

set(pkg ${CMAKE_BINARY_DIR}/packaging)
configure_file(${CMAKE_SOURCE_DIR}/packaging/tovara.desktop.in ${pkg}/${TOVARA_APP_ID}.desktop @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/metainfo.xml.in ${pkg}/${TOVARA_APP_ID}.metainfo.xml @ONLY)

install(TARGETS tovara RUNTIME DESTINATION ${TOVARA_BIN_DIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${TOVARA_DATA_DIR})
install(FILES ${pkg}/${TOVARA_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${pkg}/${TOVARA_APP_ID}.metainfo.xml DESTINATION share/metainfo)
file(GLOB icon_sizes RELATIVE ${CMAKE_SOURCE_DIR}/packaging/icons ${CMAKE_SOURCE_DIR}/packaging/icons/*)
foreach(size ${icon_sizes})
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/icons/${size}/tovara.png DESTINATION share/icons/hicolor/${size}/apps)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${CMAKE_SOURCE_DIR}/assets/ATTRIBUTION.md
  DESTINATION share/doc/tovara)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/LICENSES/ DESTINATION share/doc/tovara/licenses)

set(CPACK_PACKAGE_NAME "tovara")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "The Tovara developers")
set(CPACK_PACKAGE_CONTACT "The Tovara developers <developers@tovara.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "casual puzzle game: cut each object into two equal halves")
set(CPACK_PACKAGE_DESCRIPTION
  "Each level shows one object. Draw one straight line across it: the object is cut in two, the pieces glide apart and the game counts up each piece's share of the area. Two equal halves is the aim.")
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TOVARA_HOMEPAGE}")
# The libraries the executable really links, as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# SDL opens the GL libraries at run time (GLX for a window, EGL off-screen), so the linked
# libraries above do not name them; without them the game falls back to drawing in software.
# Mesa's drivers draw on any machine, with a GPU or without one.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1, libgles2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri, libegl-mesa0")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
set(CPACK_DEBIAN_COMPRESSION_TYPE "xz")
set(CPACK_GENERATOR "DEB")
set(CPACK_SOURCE_GENERATOR "")
include(CPack)
