# What `cmake --install` puts where, and the Debian package (`cpack -G DEB`) made of the same files.
include(GNUInstallDirs)

set(QUORIN_APP_ID example.korvela.Quorin)
set(dist ${PROJECT_SOURCE_DIR}/dist)

install(TARGETS quorin-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET quorin)
  install(TARGETS quorin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${dist}/${QUORIN_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${dist}/${QUORIN_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES ${dist}/${QUORIN_APP_ID}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  install(FILES ${dist}/quorin.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
install(FILES ${dist}/quorin-cli.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${dist}/quorin-cli.bash-completion
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME quorin-cli)

# The service names the installed quorin-cli by its full path, as systemd wants. The path is the one
# of the install itself (`--prefix`, or the package's /usr), so the unit is written when installing.
# User units live in lib/systemd/user whatever the architecture's library folder is.
install(CODE "
  set(CMAKE_INSTALL_FULL_BINDIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  configure_file(\"${dist}/quorin-scan.service.in\" \"${PROJECT_BINARY_DIR}/dist/quorin-scan.service\" @ONLY)
")
install(FILES ${PROJECT_BINARY_DIR}/dist/quorin-scan.service ${dist}/quorin-scan.timer
        DESTINATION lib/systemd/user)

set(CPACK_PACKAGE_NAME quorin)
set(CPACK_PACKAGE_VENDOR Korvela)
set(CPACK_PACKAGE_CONTACT "Korvela <support@korvela.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "See which files changed on your drives")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Quorin takes SnapShots of drives (every file's folder, name, size and modified time) and "
    "compares two SnapShots of one drive in a Trace Report. quorin-cli does the same from a shell "
    "or on a daily schedule.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.korvela.example/quorin)
# The libraries the programs link (Qt, SQLite, the C++ runtime) become Depends through dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS bash-completion)
include(CPack)
