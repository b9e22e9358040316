# Run by `cmake --install` (and by CPack): the link bin/rondisk to the program, the help
# file's link in the program directory, and the desktop entry with the prefix's places.
set(prefix "${CMAKE_INSTALL_PREFIX}")
set(staged "$ENV{DESTDIR}${prefix}")

file(MAKE_DIRECTORY "${staged}/${RONDISK_BIN_DIR}")
file(RELATIVE_PATH to_program "${prefix}/${RONDISK_BIN_DIR}" "${prefix}/${RONDISK_LIBEXEC_DIR}/rondisk")
file(REMOVE "${staged}/${RONDISK_BIN_DIR}/rondisk")
file(CREATE_LINK "${to_program}" "${staged}/${RONDISK_BIN_DIR}/rondisk" SYMBOLIC)
message(STATUS "Installing: ${staged}/${RONDISK_BIN_DIR}/rondisk -> ${to_program}")

file(RELATIVE_PATH to_help "${prefix}/${RONDISK_LIBEXEC_DIR}" "${prefix}/${RONDISK_DATA_DIR}/rondisk.hlp")
file(REMOVE "${staged}/${RONDISK_LIBEXEC_DIR}/rondisk.hlp")
file(CREATE_LINK "${to_help}" "${staged}/${RONDISK_LIBEXEC_DIR}/rondisk.hlp" SYMBOLIC)
message(STATUS "Installing: ${staged}/${RONDISK_LIBEXEC_DIR}/rondisk.hlp -> ${to_help}")

set(RONDISK_BINARY "${prefix}/${RONDISK_BIN_DIR}/rondisk")
set(RONDISK_PROGRAM_DIR "${prefix}/${RONDISK_LIBEXEC_DIR}")
configure_file("${RONDISK_DESKTOP_TEMPLATE}" "${staged}/${RONDISK_APPLICATIONS_DIR}/rondisk.desktop" @ONLY)
message(STATUS "Installing: ${staged}/${RONDISK_APPLICATIONS_DIR}/rondisk.desktop")
