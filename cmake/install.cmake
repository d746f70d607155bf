# Installation and the Debian package: `cmake --install <build>` and `cpack -G DEB` in <build>.
include(GNUInstallDirs)
include(${CMAKE_CURRENT_LIST_DIR}/changelog.cmake)

set(PTS_MAINTAINER "The park-to-station developers <park-to-station@users.noreply.github.com>"
    CACHE STRING "Maintainer of the Debian package and contact of its copyright file: Name <address>")
set(PTS_HOMEPAGE "https://github.com/parktostation/park-to-station"
    CACHE STRING "The project's home page; the AppStream screenshot is served from it")

set(PTS_APP_ID io.github.parktostation.ParkToStation)
set(PTS_SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}/..)
set(PTS_DATA_DIR ${PTS_SOURCE_DIR}/data)
set(PTS_GENERATED_DIR ${PROJECT_BINARY_DIR}/data)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PTS_SOURCE_DIR}/CHANGELOG ${PTS_SOURCE_DIR}/LICENSE)

pts_read_changelog(${PTS_SOURCE_DIR}/CHANGELOG)
if(NOT PTS_CHANGELOG_VERSION STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "CHANGELOG's newest entry is ${PTS_CHANGELOG_VERSION}, the project is ${PROJECT_VERSION}: "
                      "a release needs both")
endif()

# The copyright file carries the licence text of LICENSE, indented as DEP-5 wants it.
file(READ ${PTS_SOURCE_DIR}/LICENSE licence)
string(FIND "${licence}" "Permission is hereby granted" start)
if(start LESS 0)
  message(FATAL_ERROR "LICENSE does not hold the MIT permission notice")
endif()
string(SUBSTRING "${licence}" ${start} -1 PTS_LICENSE_TEXT)
string(STRIP "${PTS_LICENSE_TEXT}" PTS_LICENSE_TEXT)
string(REGEX REPLACE "\n\n" "\n.\n" PTS_LICENSE_TEXT "${PTS_LICENSE_TEXT}")
string(REGEX REPLACE "\n" "\n " PTS_LICENSE_TEXT " ${PTS_LICENSE_TEXT}")

configure_file(${PTS_DATA_DIR}/copyright.in ${PTS_GENERATED_DIR}/copyright @ONLY)
configure_file(${PTS_DATA_DIR}/${PTS_APP_ID}.metainfo.xml.in ${PTS_GENERATED_DIR}/${PTS_APP_ID}.metainfo.xml @ONLY)
configure_file(${PTS_SOURCE_DIR}/docs/man/park-to-station.1.in ${PTS_GENERATED_DIR}/man/park-to-station.1 @ONLY)
configure_file(${PTS_SOURCE_DIR}/docs/man/ja/park-to-station.1.in ${PTS_GENERATED_DIR}/man/ja/park-to-station.1 @ONLY)

# Debian compresses manual pages and changelogs with gzip -9, without a time stamp (-n) so
# that the package is reproducible.
find_program(PTS_GZIP gzip REQUIRED)
set(compressed "")
foreach(pair "CHANGELOG|${PTS_SOURCE_DIR}/CHANGELOG|changelog.gz"
             "man|${PTS_GENERATED_DIR}/man/park-to-station.1|man/park-to-station.1.gz"
             "man-ja|${PTS_GENERATED_DIR}/man/ja/park-to-station.1|man/ja/park-to-station.1.gz")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 1 input)
  list(GET pair 2 output)
  add_custom_command(OUTPUT ${PTS_GENERATED_DIR}/${output}
                     COMMAND sh -c "\"$0\" -9nc \"$1\" > \"$2\"" ${PTS_GZIP} ${input} ${PTS_GENERATED_DIR}/${output}
                     DEPENDS ${input}
                     COMMENT "Compressing ${output}" VERBATIM)
  list(APPEND compressed ${PTS_GENERATED_DIR}/${output})
endforeach()
add_custom_target(compressed_docs ALL DEPENDS ${compressed})

install(TARGETS park-to-station RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PTS_DATA_DIR}/${PTS_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PTS_DATA_DIR}/${PTS_APP_ID}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PTS_GENERATED_DIR}/${PTS_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PTS_GENERATED_DIR}/copyright ${PTS_GENERATED_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PTS_GENERATED_DIR}/man/park-to-station.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PTS_GENERATED_DIR}/man/ja/park-to-station.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/ja/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME park-to-station)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Maths lesson: distance-time graphs from the park to the station")
set(CPACK_PACKAGE_CONTACT "${PTS_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PTS_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PTS_HOMEPAGE}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "A one-window lesson on using linear functions (１次関数の利用).\nIt draws the distance-time graphs of two walkers and a bus, minute by minute,\nby itself or one step at a time forward and back.")
# dpkg-shlibdeps finds the libraries; what the binary loads at run time but does not link
# (the X11 platform plugin) and the Japanese font that the layout is measured for are named here.
# On a Wayland session Qt's Wayland plugin gives a native window instead of one through XWayland.
# Qt's translations make its file dialog and message buttons Japanese under a Japanese locale.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-ipafont-gothic")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-translations-l10n")

include(CPack)
