# The Debian package: cpack -G DEB in the build folder makes
# vorn_<version>_amd64.deb of what cmake --install installs, under /usr.
# Its dependencies are read off the binary by dpkg-shlibdeps (package
# dpkg-dev), so they name the libraries the program really links.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vorn)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR VornTeam)
set(CPACK_PACKAGE_CONTACT "VornTeam <vornteam@vorn.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen viewer and editor for binary files")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The long description: cpack puts the summary on the Description line and
# these lines under it, each indented by one blank, so they carry none here.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Vorn shows a file on the terminal as text, as hexadecimal bytes or as x86
disassembly of 16- or 32-bit code, and edits it: bytes in hexadecimal, as
characters or bit by bit, instructions with its built-in 80386 assembler.
It searches for and replaces byte patterns, moves blocks between files,
edits the header of DOS executables and keeps bookmarks and a saved state.
It also dumps a file's hexadecimal or disassembled lines and assembles
instructions from the command line.")

include(CPack)
