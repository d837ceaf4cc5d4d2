# Renders the AppStream metainfo file from its template.
#   cmake -DOUTPUT=<file> [-DSCREENSHOT_URL=https://...] -P packaging/metainfo.cmake
# packaging/CMakeLists.txt includes it with the same two variables set.
#
# AppStream screenshots are addresses on the web (http or https only), which software centres
# download. The picture is packaging/screenshots/panel.png; it is listed only when the address it
# has been published at is given, so the metadata never points at a file that is not there.
if(NOT OUTPUT)
  message(FATAL_ERROR "metainfo.cmake: set OUTPUT")
endif()
# The screenshot and its caption are in the template, so that the caption is translated with the
# other texts (po/update.sh, msgfmt --xml); without an address the whole block is left out.
if(SCREENSHOT_URL AND NOT SCREENSHOT_URL MATCHES "^https://")
  message(FATAL_ERROR "the screenshot address must be an https:// URL, got '${SCREENSHOT_URL}'")
endif()
set(metainfo_template ${CMAKE_CURRENT_LIST_DIR}/uz.imlovar.desktop.metainfo.xml.in)
if(SCREENSHOT_URL)
  configure_file(${metainfo_template} ${OUTPUT} @ONLY)
else()
  # Rendered beside the output first, which keeps the template a dependency of the configuration.
  configure_file(${metainfo_template} ${OUTPUT}.with-screenshots @ONLY)
  file(READ ${OUTPUT}.with-screenshots rendered)
  string(REGEX REPLACE "  <screenshots>.*</screenshots>\n" "" rendered "${rendered}")
  set(previous "")
  if(EXISTS ${OUTPUT})
    file(READ ${OUTPUT} previous)
  endif()
  # Written only when changed: an unchanged file translates nothing again.
  if(NOT previous STREQUAL rendered)
    file(WRITE ${OUTPUT} "${rendered}")
  endif()
endif()
