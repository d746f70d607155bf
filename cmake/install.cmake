# Installation and the Debian package: `cmake --install <build>` and `cpack -G DEB` in <build>.
include(GNUInstallDirs)

set(PTS_APP_ID io.github.parktostation.ParkToStation)
set(PTS_DATA_DIR ${CMAKE_CURRENT_LIST_DIR}/../data)

install(TARGETS park-to-station RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PTS_DATA_DIR}/${PTS_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PTS_DATA_DIR}/${PTS_APP_ID}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PTS_DATA_DIR}/${PTS_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME park-to-station)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Maths lesson: distance-time graphs from the park to the station")
set(CPACK_PACKAGE_CONTACT "The park-to-station developers <park-to-station@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "A one-window lesson on using linear functions (１次関数の利用).\nIt draws the distance-time graphs of two walkers and a bus, minute by minute,\nby itself or one step at a time forward and back.")
# dpkg-shlibdeps finds the libraries; what the binary loads at run time but does not link
# (the X11 platform plugin) and the Japanese font that the layout is measured for are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-ipafont-gothic")

include(CPack)
