# The program's catalogs inside the application bundle: Contents/Resources/locale/<language>/
# LC_MESSAGES/imlovar.mo, where the macOS host binds its text domain. Used by the Mac build
# (packaging/) and by the stand-in build, whose test lays out a bundle the same way.
#   imlovar_bundle_catalogs(<catalogs var> <folders var>)
# gives the built catalogs (po/) and, at the same positions, their folders under Contents.
function(imlovar_bundle_catalogs catalogs_var folders_var)
  set(catalogs)
  set(folders)
  foreach(language IN LISTS IMLOVAR_LANGUAGES)
    list(APPEND catalogs ${IMLOVAR_LOCALE_BUILD_DIR}/${language}/LC_MESSAGES/imlovar.mo)
    list(APPEND folders Resources/locale/${language}/LC_MESSAGES)
  endforeach()
  set(${catalogs_var} ${catalogs} PARENT_SCOPE)
  set(${folders_var} ${folders} PARENT_SCOPE)
endfunction()
