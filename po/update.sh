#!/usr/bin/env bash
# Makes po/imlovar.pot from the sources and merges it into every po/<language>.po.
#   po/update.sh            update the template and the catalogs
#   po/update.sh --pot FILE only write the template to FILE (the catalog check compares it)
set -euo pipefail
cd "$(dirname "$0")/.."

pot=po/imlovar.pot
[ "${1:-}" = --pot ] && pot=$2

# Host texts are marked i18n::tr("...") where they are shown and i18n::tr_later("...") where they
# are only named; page texts t("...") and tf("...").
mapfile -t host_sources < <(git ls-files 'src/*.cpp' 'src/*.hpp' 'src/*.mm' | LC_ALL=C sort)
mapfile -t page_sources < <(git ls-files 'web/panel/*.ts' 'web/panel/*.tsx' |
  grep -vE '\.test\.tsx?$|\.d\.ts$|/testing/' | LC_ALL=C sort)
common=(--from-code=UTF-8 --add-comments=TRANSLATORS: --sort-by-file --package-name=imlovar
  --msgid-bugs-address=maintainers@imlovar.invalid --no-wrap --force-po)

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
all=$tmp/all.pot
# One template, joined run by run, so that a text used by both host and page keeps both places.
xgettext "${common[@]}" --language=C++ --keyword= --keyword=tr --keyword=tr_later \
  -o "$all" "${host_sources[@]}"
xgettext "${common[@]}" --join-existing --language=JavaScript --keyword= --keyword=t --keyword=tf \
  -o "$all" "${page_sources[@]}"
xgettext "${common[@]}" --join-existing --language=Desktop -o "$all" packaging/uz.imlovar.desktop.desktop.in
xgettext "${common[@]}" --join-existing --its=/usr/share/gettext/its/metainfo.its \
  -o "$all" packaging/uz.imlovar.desktop.metainfo.xml.in
xgettext "${common[@]}" --join-existing --its=/usr/share/gettext/its/ibus.its \
  -o "$all" packaging/ibus/imlovar.xml.in
# The creation date alone would make every run a change.
sed '/^"POT-Creation-Date:/d' "$all" >"$pot"

[ "${1:-}" = --pot ] && exit 0
while read -r language; do
  [ -z "$language" ] || [[ $language == \#* ]] && continue
  if [ -f "po/$language.po" ]; then
    msgmerge --quiet --update --backup=none --no-wrap --sort-by-file "po/$language.po" "$pot"
  else
    msginit --no-translator --no-wrap --locale="$language" -i "$pot" -o "po/$language.po"
  fi
done <po/LINGUAS
