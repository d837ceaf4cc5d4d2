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
if(SCREENSHOT_URL)
  if(NOT SCREENSHOT_URL MATCHES "^https://")
    message(FATAL_ERROR "the screenshot address must be an https:// URL, got '${SCREENSHOT_URL}'")
  endif()
  set(IMLOVAR_SCREENSHOTS "  <screenshots>
    <screenshot type=\"default\">
      <caption>The panel, with live transform switched on</caption>
      <image type=\"source\">${SCREENSHOT_URL}</image>
    </screenshot>
  </screenshots>")
else()
  set(IMLOVAR_SCREENSHOTS "")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/uz.imlovar.desktop.metainfo.xml.in ${OUTPUT} @ONLY)
