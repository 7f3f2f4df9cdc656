# The install (cmake --install build --prefix DIR) and the Debian package (cpack -G DEB).
#
# The programs a user starts go to bin/, the ones the suite starts itself (and the window module)
# to lib/quilldex/, the data files to share/quilldex/: the launcher finds the other two from its
# own directory (dos::FindSuiteLayout), so no path of the build tree or of the prefix is
# compiled in. Beside them the manual pages, the desktop entry and its icon where the desktop
# looks for them.
include(GNUInstallDirs)

set(QUILLDEX_USER_PROGRAMS quilldex qdini qdtrim qdreset qdrestor ynquery qdquery)
set(QUILLDEX_SUITE_PROGRAMS qdmain command pkzip pkunzip qdsort qdview)
foreach(_program ${QUILLDEX_USER_PROGRAMS})
  if(TARGET ${_program})
    install(TARGETS ${_program} RUNTIME DESTINATION bin)
  endif()
endforeach()
foreach(_program ${QUILLDEX_SUITE_PROGRAMS})
  if(TARGET ${_program})
    install(TARGETS ${_program} RUNTIME DESTINATION lib/quilldex)
  endif()
endforeach()
# The window module, loaded by qdmain and qdini from the suite's lib directory.
install(TARGETS quilldex-sdl LIBRARY DESTINATION lib/quilldex)

set(_built ${CMAKE_BINARY_DIR}/data)
install(FILES ${_built}/QUILLDEX.HLP ${_built}/QUILLDEX.DOC ${_built}/QDZIPBAK.BAT
        DESTINATION share/quilldex)
# The build tools write under DOS names; installed, the pages and icons take the names man
# and the desktop look for.
foreach(_page ${QUILLDEX_MAN_PAGES})
  string(TOUPPER ${_page} _upper)
  install(FILES ${_built}/man/${_upper}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
          RENAME ${_page}.1.gz)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/data/quilldex.desktop DESTINATION share/applications)
foreach(_size 32 64)
  install(FILES ${_built}/icon/${_size}/QUILLDEX.PNG
          DESTINATION share/icons/hicolor/${_size}x${_size}/apps RENAME quilldex.png)
endforeach()

# --- the Debian package ---------------------------------------------------------------------
# Only what is installed above goes in it; a user's Databases and ~/.local/share/quilldex are
# made by the programs as they run, never by the package, so removing it leaves them alone.
set(CPACK_PACKAGE_NAME quilldex)
set(CPACK_PACKAGE_VERSION 1.02)
set(CPACK_PACKAGE_VENDOR "QuillDex")
set(CPACK_PACKAGE_CONTACT "QuillDex maintainers <quilldex@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "QuillDex, a personal database for the terminal and the desktop")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://localhost/quilldex")
# The runtime libraries the programs link, found by dpkg-shlibdeps (package dpkg-dev).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# lp, the default print command of PRN:.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups-client")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
include(CPack)
