# The bundle's Info.plist: identity and version of the build, a menu-bar application without a
# Dock icon (LSUIElement), the bundle icon, and the oldest macOS it runs on. Used by the Mac build
# (packaging/) and, in the stand-in build, by the test that checks the file against the program's
# configuration.
#   imlovar_info_plist(<output file>)
set(IMLOVAR_APP_ID uz.imlovar.desktop)
set(IMLOVAR_PRODUCT_NAME Imlovar)
# macOS 11 brought WKScriptMessageHandlerWithReply and callAsyncJavaScript, which the panel's
# bridge is made of; the login item falls back to a launch agent before macOS 13.
set(IMLOVAR_MACOS_MINIMUM 11.0)

function(imlovar_info_plist output)
  set(IMLOVAR_VERSION ${PROJECT_VERSION})
  set(IMLOVAR_BUNDLE_EXECUTABLE ${IMLOVAR_PRODUCT_NAME})
  configure_file(${CMAKE_SOURCE_DIR}/packaging/macos/Info.plist.in ${output} @ONLY)
endfunction()
