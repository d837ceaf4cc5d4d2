# shellcheck shell=bash
# Shared checks of an installed Imlovar tree (sourced by the packaging tests).

APP_ID=uz.imlovar.desktop

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The files an installation puts under its prefix, sorted; SOURCE_DIR tells whether the IBus
# component is part of it.
expected_files() {
  local source_dir=$1
  {
    printf '%s\n' \
      bin/imlovar \
      "share/applications/$APP_ID.desktop" \
      "share/icons/hicolor/32x32/apps/$APP_ID.png" \
      "share/icons/hicolor/128x128/apps/$APP_ID.png" \
      "share/icons/hicolor/128x128@2/apps/$APP_ID.png" \
      "share/icons/hicolor/scalable/apps/$APP_ID.svg" \
      "share/metainfo/$APP_ID.metainfo.xml"
    if [ -f "$source_dir/packaging/ibus/imlovar.xml.in" ]; then
      echo share/ibus/component/imlovar.xml
    fi
    local language
    for language in $(languages "$source_dir"); do
      echo "share/locale/$language/LC_MESSAGES/imlovar.mo"
    done
  } | LC_ALL=C sort
}

# The languages the program is translated into (po/LINGUAS).
languages() {
  grep -v '^#' "$1/po/LINGUAS" | grep -v '^$'
}

# A catalog's translation of an English text: msgstr of MSGID in po/LANGUAGE.po.
translation_of() {
  local source_dir=$1 language=$2 msgid=$3
  msgcat --no-wrap --no-location "$source_dir/po/$language.po" |
    awk -v want="msgid \"$msgid\"" '!done && $0 == want { getline; print substr($0, 9, length($0) - 9); done = 1 }'
}

# The value of KEY in the [Desktop Entry] group of FILE.
desktop_value() {
  sed -n '/^\[Desktop Entry\]/,/^\[/{s/^'"$1"'=//p}' "$2"
}

# appstreamcli must find nothing at all to say, pedantic remarks included.
validate_metainfo() {
  local report
  report=$(appstreamcli validate --no-net --pedantic "$1" 2>&1) || fail "appstreamcli validate $1:"$'\n'"$report"
  if grep -qE '^[EWIP]: ' <<<"$report"; then fail "appstreamcli validate $1:"$'\n'"$report"; fi
  echo "appstreamcli validate $(basename "$1"): $report"
}

# Checks an installed tree whose prefix is ROOT/usr: its files, the program, the desktop entry,
# the icons it names and the AppStream metadata.   check_tree ROOT SOURCE_DIR VERSION
check_tree() {
  local root=$1 source_dir=$2 version=$3
  local prefix=$root/usr
  local found expected
  found=$(cd "$prefix" && find . \( -type f -o -type l \) -printf '%P\n' | LC_ALL=C sort)
  expected=$(expected_files "$source_dir")
  [ "$found" = "$expected" ] || fail "installed files differ from the expected list:"$'\n'"$(diff <(echo "$expected") <(echo "$found"))"
  local outside
  outside=$(cd "$root" && find . -mindepth 1 -maxdepth 1 ! -name usr -printf '%P\n')
  [ -z "$outside" ] || fail "files outside the prefix: $outside"

  local program
  program=$(file -b "$prefix/bin/imlovar")
  [[ $program == ELF* && $program == *", stripped"* ]] || fail "bin/imlovar: $program"
  [ -x "$prefix/bin/imlovar" ] || fail "bin/imlovar is not executable"

  local desktop=$prefix/share/applications/$APP_ID.desktop report
  report=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $report"
  [ -z "$report" ] || fail "desktop-file-validate: $report"
  echo "desktop-file-validate $(basename "$desktop"): no remarks"
  local pair key want
  for pair in "Type=Application" "Name=Imlovar" "Exec=imlovar" "Icon=$APP_ID" \
    "Categories=Utility;TextTools;" "StartupNotify=false" "Terminal=false"; do
    key=${pair%%=*} want=${pair#*=}
    [ "$(desktop_value "$key" "$desktop")" = "$want" ] ||
      fail "$key in the desktop entry is '$(desktop_value "$key" "$desktop")', not '$want'"
  done
  [ -n "$(desktop_value Comment "$desktop")" ] || fail "the desktop entry has no Comment"
  # Every language of the catalogs, in the entry and the metadata, as the catalogs say it.
  local language key_name text
  for language in $(languages "$source_dir"); do
    for key_name in Name GenericName Comment Keywords; do
      text=$(translation_of "$source_dir" "$language" "$(desktop_value "$key_name" "$desktop")")
      [ -n "$text" ] || fail "po/$language.po does not translate the entry's $key_name"
      [ "$(desktop_value "$key_name\[$language\]" "$desktop")" = "$text" ] ||
        fail "$key_name[$language] in the desktop entry is '$(desktop_value "$key_name\[$language\]" "$desktop")', not '$text'"
    done
    [ -s "$prefix/share/locale/$language/LC_MESSAGES/imlovar.mo" ] || fail "no $language catalog"
    text=$(translation_of "$source_dir" "$language" "Rewrite Uzbek text in the new Latin alphabet as you type")
    grep -qF "<summary xml:lang=\"$language\">$text</summary>" \
      "$prefix/share/metainfo/$APP_ID.metainfo.xml" || fail "the metainfo has no $language summary"
    grep -q "<p xml:lang=\"$language\">" "$prefix/share/metainfo/$APP_ID.metainfo.xml" ||
      fail "the metainfo has no $language description"
  done

  # The icon the entry names exists at every size the project has, at that size.
  local icon
  icon=$(desktop_value Icon "$desktop")
  for pair in "32x32:32 x 32" "128x128:128 x 128" "128x128@2:256 x 256"; do
    local dir=${pair%%:*} size=${pair#*:}
    [[ $(file -b "$prefix/share/icons/hicolor/$dir/apps/$icon.png") == "PNG image data, $size,"* ]] ||
      fail "hicolor/$dir icon: $(file -b "$prefix/share/icons/hicolor/$dir/apps/$icon.png")"
  done
  cmp -s "$prefix/share/icons/hicolor/scalable/apps/$icon.svg" "$source_dir/icons/icon.svg" ||
    fail "the scalable icon is not icons/icon.svg"

  local metainfo=$prefix/share/metainfo/$APP_ID.metainfo.xml
  validate_metainfo "$metainfo"
  report=$(appstreamcli validate-tree --no-net --pedantic "$root" 2>&1) ||
    fail "appstreamcli validate-tree:"$'\n'"$report"
  if grep -qE '^[EWIP]: ' <<<"$report"; then fail "appstreamcli validate-tree:"$'\n'"$report"; fi
  echo "appstreamcli validate-tree: $report"
  [ "$(grep -oP '<id>\K[^<]+' "$metainfo")" = "$APP_ID" ] || fail "metainfo id"
  [ "$(grep -oP '<launchable type="desktop-id">\K[^<]+' "$metainfo")" = "$(basename "$desktop")" ] ||
    fail "the metainfo launchable is not the desktop entry"
  local binary
  binary=$(grep -oP '<binary>\K[^<]+' "$metainfo")
  [ -x "$prefix/bin/$binary" ] || fail "the metainfo provides '$binary', which is not installed"
  [ "$(grep -oP '<release version="\K[^"]+' "$metainfo" | head -1)" = "$version" ] ||
    fail "the newest release in the metainfo is not $version"

  # The IBus component starts the program and shows the icon where this tree puts them (/usr).
  local component=$prefix/share/ibus/component/imlovar.xml
  if [ -f "$source_dir/packaging/ibus/imlovar.xml.in" ]; then
    grep -q '<exec>/usr/bin/imlovar</exec>' "$component" ||
      fail "the IBus component does not start /usr/bin/imlovar: $(grep '<exec>' "$component")"
    grep -q "<icon>/usr/share/icons/hicolor/scalable/apps/$APP_ID.svg</icon>" "$component" ||
      fail "the IBus component's icon is not the installed one: $(grep -m1 '<icon>' "$component")"
  fi
}
