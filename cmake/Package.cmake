# What `make install` and the Debian package hold: zu, its man page and, in
# Debian's layout, the copyright file and the changelog. The version is the
# project's, here as in the binary and the man page.
include(GNUInstallDirs)
# The install (and so cpack) takes what is built, and builds nothing: make
# builds zu first, and the package test must not rebuild the tests under
# the tests that run beside it.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)

# The man page with the version filled in, gzipped as Debian keeps them.
configure_file(${PROJECT_SOURCE_DIR}/doc/zu.1 ${PROJECT_BINARY_DIR}/zu.1 @ONLY)
find_program(GZIP gzip REQUIRED)
add_custom_command(OUTPUT zu.1.gz changelog.gz
  COMMAND ${GZIP} -9nc zu.1 > zu.1.gz
  COMMAND ${GZIP} -9nc ${PROJECT_SOURCE_DIR}/packaging/changelog > changelog.gz
  DEPENDS ${PROJECT_BINARY_DIR}/zu.1 ${PROJECT_SOURCE_DIR}/packaging/changelog
  WORKING_DIRECTORY ${PROJECT_BINARY_DIR} VERBATIM)
add_custom_target(zu_documents ALL DEPENDS zu.1.gz changelog.gz)

# The folders the install makes, in its manifest with a "/" at the end, so
# that uninstall takes them away again: looked for before anything is
# installed. (The manifest holds the paths without DESTDIR.)
install(CODE "set(zu_folders \"${CMAKE_INSTALL_BINDIR};${CMAKE_INSTALL_MANDIR}/man1;${CMAKE_INSTALL_DATADIR}/doc/zu\")")
install(CODE [[
  foreach(folder IN LISTS zu_folders)
    set(path "${CMAKE_INSTALL_PREFIX}/${folder}")
    while(NOT IS_DIRECTORY "$ENV{DESTDIR}${path}" AND NOT path STREQUAL "/")
      list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${path}/")
      get_filename_component(path "${path}" DIRECTORY)
    endwhile()
  endforeach()
]])
install(TARGETS zu RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_BINARY_DIR}/zu.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${PROJECT_BINARY_DIR}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zu)

set(ZU_MAINTAINER "zu developers <zu@example.org>" CACHE STRING "The Debian package's maintainer")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zu)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${ZU_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "line editor and learning spelling corrector in front of a shell or DOS")
set(CPACK_PACKAGE_DESCRIPTION "zu serves every command line a shell (bash, zsh, dash, mksh) reads with
its own line editor, history and macros, and corrects mistyped command
words, learning from the answers until it corrects them silently. It also
runs a small virtual PC with DOS and a command interpreter in the terminal,
where it does the same for DOS command lines.")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # zu_VERSION_ARCH.deb
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries zu is linked with, found by dpkg-shlibdeps in the binary:
# the build's tools and the tests' programs are no dependency.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
