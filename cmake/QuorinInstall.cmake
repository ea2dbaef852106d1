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
endif()

# Manual pages and the changelog are installed compressed, as Debian's policy asks; -n keeps the
# name and time out of the archive so the package is the same whenever it is built.
find_program(GZIP gzip REQUIRED)
set(QUORIN_PACKAGE_RELEASE 1)
configure_file(${dist}/changelog.Debian.in ${PROJECT_BINARY_DIR}/dist/changelog.Debian @ONLY)
set(pages quorin-cli.1)
if(TARGET quorin)
  list(APPEND pages quorin.1)
endif()
set(compressed)
foreach(source IN LISTS pages ITEMS changelog.Debian)
  # The pages take the version from the project, as the programs do.
  if(NOT source STREQUAL changelog.Debian)
    configure_file(${dist}/${source} ${PROJECT_BINARY_DIR}/dist/${source} @ONLY)
  endif()
  set(from ${PROJECT_BINARY_DIR}/dist/${source})
  set(to ${PROJECT_BINARY_DIR}/dist/${source}.gz)
  add_custom_command(OUTPUT ${to} COMMAND ${GZIP} -9nc ${from} > ${to} DEPENDS ${from} VERBATIM)
  list(APPEND compressed ${to})
endforeach()
add_custom_target(quorin_compressed_docs ALL DEPENDS ${compressed})
list(TRANSFORM pages PREPEND ${PROJECT_BINARY_DIR}/dist/)
list(TRANSFORM pages APPEND .gz)
install(FILES ${pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${dist}/copyright ${PROJECT_BINARY_DIR}/dist/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quorin)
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
# Lines short enough for the 80 columns: the package's long description is shown as it stands.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Quorin takes SnapShots of drives (every file's folder, name, size and\n"
    "modified time) and compares two SnapShots of one drive in a Trace Report.\n"
    "quorin-cli does the same from a shell or on a daily schedule.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${QUORIN_PACKAGE_RELEASE})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.korvela.example/quorin)
# The libraries the programs link (Qt, SQLite, the C++ runtime) become Depends through dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# quorin-cli loads libnotify only to show a notice, so dpkg-shlibdeps can't see it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS libnotify4)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS bash-completion)
include(CPack)
