# The install tree (cmake --install, any prefix) and the Debian package (cpack -G DEB).
# The program directory holds the program, the help viewer and the help file side by side,
# as the build tree does, so that the program finds its help next to itself; bin/rondisk
# is a link to it. The help file itself lives under share/rondisk.
include(GNUInstallDirs)

set(RONDISK_FONT_PACKAGE "fonts-crosextra-carlito" CACHE STRING
    "The Debian package of the font the player's window is drawn with")
set(rondisk_program_dir ${CMAKE_INSTALL_LIBEXECDIR}/rondisk)
set(rondisk_data_dir ${CMAKE_INSTALL_DATADIR}/rondisk)
set(rondisk_desktop_dir ${PROJECT_SOURCE_DIR}/desktop)

if(TARGET rondisk)
  install(TARGETS rondisk RUNTIME DESTINATION ${rondisk_program_dir})
endif()
if(TARGET rondisk-helpviewer)
  install(TARGETS rondisk-helpviewer RUNTIME DESTINATION ${rondisk_program_dir})
endif()
# A stripped install (CPack's) drops the compiler's notes as well, as Debian's packages do.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(program rondisk rondisk-helpviewer)
      set(file \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${rondisk_program_dir}/\${program}\")
      if(EXISTS \"\${file}\")
        execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note \"\${file}\"
                        COMMAND_ERROR_IS_FATAL ANY)
      endif()
    endforeach()
  endif()
")
install(FILES ${PROJECT_SOURCE_DIR}/help/rondisk.hlp DESTINATION ${rondisk_data_dir})
install(FILES ${rondisk_desktop_dir}/com.kelmora.rondisk.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The man page and the changelog go compressed, without a name or time stamp inside, so
# that every build of them is the same.
set(rondisk_plain ${rondisk_desktop_dir}/rondisk.1 ${PROJECT_SOURCE_DIR}/packaging/changelog)
set(rondisk_gzipped ${PROJECT_BINARY_DIR}/packaging/rondisk.1.gz ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/packaging)
foreach(from to IN ZIP_LISTS rondisk_plain rondisk_gzipped)
  add_custom_command(OUTPUT ${to} COMMAND sh -c "gzip -9n <\"$0\" >\"$1\"" ${from} ${to}
                     DEPENDS ${from} VERBATIM)
endforeach()
add_custom_target(rondisk_gzipped ALL DEPENDS ${rondisk_gzipped})
install(FILES ${PROJECT_BINARY_DIR}/packaging/rondisk.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_BINARY_DIR}/packaging/changelog.gz ${PROJECT_SOURCE_DIR}/packaging/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
foreach(size 16 22 24 32 48 64 128 256)
  install(FILES ${rondisk_desktop_dir}/icons/rondisk-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME rondisk.png)
endforeach()
install(FILES ${rondisk_desktop_dir}/icons/rondisk.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The links and the desktop entry name places under the prefix the tree is installed to,
# which is known only at install time (cmake --install --prefix, or the package's /usr).
install(CODE "
  set(RONDISK_LIBEXEC_DIR \"${rondisk_program_dir}\")
  set(RONDISK_DATA_DIR \"${rondisk_data_dir}\")
  set(RONDISK_BIN_DIR \"${CMAKE_INSTALL_BINDIR}\")
  set(RONDISK_APPLICATIONS_DIR \"${CMAKE_INSTALL_DATADIR}/applications\")
  set(RONDISK_DESKTOP_TEMPLATE \"${rondisk_desktop_dir}/rondisk.desktop.in\")
  include(\"${PROJECT_SOURCE_DIR}/cmake/install_places.cmake\")
")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rondisk)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Kelmora)
set(CPACK_PACKAGE_CONTACT "Kelmora <rondisk@kelmora.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small audio CD player")
set(CPACK_PACKAGE_DESCRIPTION "Rondisk is a small audio CD player: one window about the size of a toolbar,\nwith a track list, an LCD-style display, play modes, a disc catalogue\nand a tray icon.")
set(CPACK_STRIP_FILES ON)
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# dpkg-shlibdeps finds the libraries (Qt 6 widgets and D-Bus, libcdio and its paranoia,
# ALSA, zlib); the font is named here, since no library shows it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${RONDISK_FONT_PACKAGE}")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "desktop-file-utils, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "pavucontrol | pwvucontrol")
include(CPack)
