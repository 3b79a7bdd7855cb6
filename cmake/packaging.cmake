# Installation and the Debian package.
#   cmake --install build --prefix /usr      the files a distribution ships
#   cmake --build build --target package     build/kickabout_<version>_<arch>.deb (CPack)
# Paths follow GNUInstallDirs so a distribution can move them.

install(TARGETS kickabout RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)
install(FILES packaging/io.github.kickabout.kickabout.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual page, written from the program's --help at build time (section 6:
# games), compressed as Debian keeps manual pages.
set(KICK_MAN ${CMAKE_BINARY_DIR}/kickabout.6)
add_custom_command(OUTPUT ${KICK_MAN}.gz
  COMMAND ${CMAKE_COMMAND} -DBINARY=$<TARGET_FILE:kickabout> -DVERSION=${PROJECT_VERSION} -DOUT=${KICK_MAN}
          -P ${CMAKE_SOURCE_DIR}/cmake/man_page.cmake
  COMMAND gzip -9nf ${KICK_MAN}
  DEPENDS kickabout ${CMAKE_SOURCE_DIR}/cmake/man_page.cmake
  COMMENT "Writing the manual page from kickabout --help")
add_custom_target(kickabout_man ALL DEPENDS ${KICK_MAN}.gz)
install(FILES ${KICK_MAN}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# Debian wants a changelog beside the copyright, compressed without a timestamp.
set(KICK_CHANGELOG ${CMAKE_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${KICK_CHANGELOG}
  COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/packaging/changelog > ${KICK_CHANGELOG}
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog)
add_custom_target(kickabout_changelog ALL DEPENDS ${KICK_CHANGELOG})
install(FILES ${KICK_CHANGELOG} DESTINATION ${CMAKE_INSTALL_DOCDIR})

if(KICK_HAVE_DESKTOP)
  install(FILES src/desktop/kickabout.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES src/desktop/kickabout.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  # The privacy policy page the game opens: in the install's data folder, and
  # beside the binary in a build tree. The game finds the data folder from its
  # own binary's folder, so it is told the one path relative to the other.
  install(FILES src/desktop/privacy.html DESTINATION ${CMAKE_INSTALL_DATADIR}/kickabout)
  configure_file(src/desktop/privacy.html ${CMAKE_BINARY_DIR}/privacy.html COPYONLY)
  file(RELATIVE_PATH KICK_DATA_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/kickabout)
  target_compile_definitions(kickabout_desktop PRIVATE KICKABOUT_DATA_FROM_BIN="${KICK_DATA_FROM_BIN}")
endif()

# The .deb: one package with the game; its library dependencies are read off
# the binary (dpkg-shlibdeps), so they match what it was linked against.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kickabout)
set(CPACK_PACKAGE_VENDOR "The Kickabout developers")
set(CPACK_PACKAGE_CONTACT "Kickabout developers <kickabout@users.noreply.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arcade 3D football game")
set(CPACK_PACKAGE_DESCRIPTION
    "A single-player 3D arcade football game: pick a national team and play a\nquick match or a four-stage tournament, steering one footballer with the\nstick, pass and shoot, or climb a ladder of short football challenges.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
