# What the build needs from the system, found once for the whole tree. A missing piece
# stops the configure step and names the Debian package that brings it; the options
# RONDISK_QT, RONDISK_CDIO and RONDISK_BENCH leave out what needs them, on purpose.

function(rd_missing what package option)
  set(hint "")
  if(option)
    set(hint ", or configure with -D${option}=OFF to build without it")
  endif()
  message(FATAL_ERROR "${what} not found: install the Debian package ${package}${hint}")
endfunction()

find_package(Threads REQUIRED)
find_package(GTest QUIET)
if(NOT GTest_FOUND)
  rd_missing("GoogleTest" "libgtest-dev" "")
endif()
find_package(ZLIB QUIET)
if(NOT ZLIB_FOUND)
  rd_missing("zlib" "zlib1g-dev" "")
endif()
find_program(PYTHON3 python3)
if(NOT PYTHON3)
  rd_missing("python3" "python3" "")
endif()
find_package(PkgConfig QUIET)
if(NOT PkgConfig_FOUND)
  rd_missing("pkg-config" "pkg-config" "")
endif()

# rd_pkg(PREFIX MODULE PACKAGE OPTION): PkgConfig::PREFIX for every directory.
function(rd_pkg prefix module package option)
  pkg_check_modules(${prefix} QUIET IMPORTED_TARGET GLOBAL ${module})
  if(NOT ${prefix}_FOUND)
    rd_missing("${module} (pkg-config)" ${package} ${option})
  endif()
endfunction()

if(RONDISK_QT)
  foreach(component Widgets DBus Test)
    find_package(Qt6 QUIET COMPONENTS ${component} GLOBAL)
    if(NOT Qt6${component}_FOUND)
      rd_missing("Qt 6 ${component}" "qt6-base-dev" RONDISK_QT)
    endif()
  endforeach()
  # The X connection: the display is checked with it before Qt opens it, and it carries
  # the hints Qt has no word for.
  rd_pkg(XCB xcb libxcb1-dev RONDISK_QT)
endif()

if(RONDISK_CDIO)
  rd_pkg(CDIO libcdio libcdio-dev RONDISK_CDIO)
  rd_pkg(CDIO_CDDA libcdio_cdda libcdio-cdda-dev RONDISK_CDIO)
  rd_pkg(CDIO_PARANOIA libcdio_paranoia libcdio-paranoia-dev RONDISK_CDIO)
  # The ALSA sink comes with the real drive.
  rd_pkg(ALSA alsa libasound2-dev RONDISK_CDIO)
endif()

if(RONDISK_BENCH)
  find_package(benchmark QUIET)
  if(NOT benchmark_FOUND)
    rd_missing("Google Benchmark" "libbenchmark-dev" RONDISK_BENCH)
  endif()
endif()
