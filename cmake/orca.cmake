# Whether real Orca can be run by the screen-reader tests: speech-dispatcher, a private session
# and accessibility bus, and Debian's python3 with Orca's modules. Sets PTS_ORCA_FOUND.
find_program(PTS_DBUS_DAEMON NAMES dbus-daemon)
find_program(PTS_SPEECHD NAMES speech-dispatcher)
find_program(PTS_ATSPI_LAUNCHER at-spi-bus-launcher PATHS /usr/libexec /usr/lib/at-spi2-core NO_DEFAULT_PATH)
find_program(PTS_DEBIAN_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
set(PTS_ORCA_FOUND FALSE)
if(PTS_DBUS_DAEMON AND PTS_SPEECHD AND PTS_ATSPI_LAUNCHER AND PTS_DEBIAN_PYTHON)
  execute_process(COMMAND ${PTS_DEBIAN_PYTHON} -c "import orca.orca_platform" RESULT_VARIABLE pts_no_orca
                  OUTPUT_QUIET ERROR_QUIET)
  if(pts_no_orca EQUAL 0)
    set(PTS_ORCA_FOUND TRUE)
  endif()
endif()
