# The installed game beyond its program and data: the desktop entry and its icons, the
# licences, and a Debian package of it all from CPack
# (cmake --build build --target package, then apt install ./basketball_*.deb).
install(FILES ${CMAKE_SOURCE_DIR}/packaging/basketball.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 48 256 512)
  install(FILES ${BB_ASSET_OUT}/icons/icon-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME basketball.png)
endforeach()
# Debian wants the licences as share/doc/<package>/copyright; the font's travels with the
# font too.
file(READ ${CMAKE_SOURCE_DIR}/LICENSE bb_code_licence)
file(READ ${CMAKE_SOURCE_DIR}/LICENSES/DejaVu-fonts.txt bb_font_licence)
file(WRITE ${CMAKE_BINARY_DIR}/copyright "${bb_code_licence}\n\n${bb_font_licence}")
install(FILES ${CMAKE_BINARY_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_SOURCE_DIR}/CHANGELOG.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_SOURCE_DIR}/LICENSES/DejaVu-fonts.txt DESTINATION ${BB_INSTALL_DATADIR}/built/fonts
  RENAME LICENSE)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME basketball)
set(CPACK_PACKAGE_VENDOR "The Basketball developers")
set(CPACK_PACKAGE_CONTACT "The Basketball developers <basketball@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D basketball shooting game for touch screens and the mouse")
set(CPACK_PACKAGE_DESCRIPTION "Swipe to make the shooter aim, keep your finger down to build power, lift to throw.\n\
Timed matches and a practice mode with a limited number of balls; best scores are kept.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # basketball_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries the program links, found by dpkg-shlibdeps (dpkg-dev) from the binary.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# SDL opens GL (and EGL for GLES) while it runs, so no link names them; a driver is needed
# too, Mesa's on most machines.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
include(CPack)
