# Install-time script (install(SCRIPT)): writes the IBus component for the prefix actually installed
# to (`cmake --install --prefix` and CPack choose it after configuring) and copies it into the
# folder ibus-daemon reads, whatever that prefix: the daemon reads only its own data folder (or
# IBUS_COMPONENT_PATH), never <prefix>/share/ibus/component. DESTDIR is honoured, so staged
# installs (the Debian package, tests) stay inside their root. Set by the install(CODE) before:
#   COMPONENT_TEMPLATE  imlovar.xml.in        COMPONENT_WORK  a scratch file in the build tree
#   COMPONENT_DIR       the daemon's folder   BINDIR, DATADIR  relative to the prefix
#   PROJECT_VERSION
# An installation that may not write there (`--prefix ~/.local` as a user) installs everything
# else and says how to finish.
foreach(dir BINDIR DATADIR)
  if(IS_ABSOLUTE "${${dir}}")
    set(CMAKE_INSTALL_FULL_${dir} "${${dir}}")
  else()
    set(CMAKE_INSTALL_FULL_${dir} "${CMAKE_INSTALL_PREFIX}/${${dir}}")
  endif()
endforeach()
configure_file("${COMPONENT_TEMPLATE}" "${COMPONENT_WORK}" @ONLY)

set(target "$ENV{DESTDIR}${COMPONENT_DIR}/imlovar.xml")
execute_process(COMMAND "${CMAKE_COMMAND}" -E make_directory "$ENV{DESTDIR}${COMPONENT_DIR}"
                RESULT_VARIABLE made OUTPUT_QUIET ERROR_QUIET)
set(copied 1)
if(made EQUAL 0)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E copy "${COMPONENT_WORK}" "${target}"
                  RESULT_VARIABLE copied OUTPUT_QUIET ERROR_QUIET)
endif()
if(copied EQUAL 0)
  message(STATUS "Installing: ${target}")
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${target}")
else()
  message(WARNING "The IBus component was not installed: ${COMPONENT_DIR} is not writable. "
                  "ibus-daemon finds Imlovar's input sources only there: as root, copy "
                  "${COMPONENT_WORK} to ${COMPONENT_DIR}/imlovar.xml, then log out and back in.")
endif()
