#!/usr/bin/env bash
# The catalogs are complete: po/imlovar.pot holds exactly the texts marked in the sources, and
# every language of po/LINGUAS translates every one of them (nothing untranslated or fuzzy), with
# the same {placeholders}. Uzbek is written in the new Latin alphabet.
#   catalogs_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
cd "$source_dir"
status=0
fail() {
  echo "FAIL: $*" >&2
  status=1
}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
po/update.sh --pot "$tmp/fresh.pot"

# The committed template names the same texts as the sources (po/update.sh brings it up to date).
msgcmp --use-untranslated po/imlovar.pot "$tmp/fresh.pot" 2>"$tmp/missing" ||
  fail "po/imlovar.pot lacks texts of the sources (run po/update.sh):"$'\n'"$(cat "$tmp/missing")"
msgcmp --use-untranslated "$tmp/fresh.pot" po/imlovar.pot 2>"$tmp/stale" ||
  fail "po/imlovar.pot holds texts the sources no longer have (run po/update.sh):"$'\n'"$(cat "$tmp/stale")"

# msgid and msgstr pairs, one text a line ("id<TAB>str"), from a catalog without line wrapping.
pairs() {
  msgcat --no-wrap --no-location "$1" | awk '
    /^msgid "/ { id = substr($0, 8, length($0) - 8) }
    /^msgstr "/ { if (id != "") print id "\t" substr($0, 9, length($0) - 9) }'
}

mapfile -t languages < <(grep -v '^#' po/LINGUAS | grep -v '^$')
[ ${#languages[@]} -gt 0 ] || fail "po/LINGUAS names no language"
for language in "${languages[@]}"; do
  po=po/$language.po
  [ -f "$po" ] || { fail "$po is missing"; continue; }
  msgfmt --check -o /dev/null "$po" 2>"$tmp/check" || fail "$po: $(cat "$tmp/check")"
  # Untranslated and fuzzy texts count as missing.
  msgcmp "$po" "$tmp/fresh.pot" 2>"$tmp/untranslated" ||
    fail "$po does not translate every text:"$'\n'"$(cat "$tmp/untranslated")"
  while IFS=$'\t' read -r id str; do
    want=$(grep -o '{[a-z_]*}' <<<"$id" | sort | tr '\n' ' ' || true)
    got=$(grep -o '{[a-z_]*}' <<<"$str" | sort | tr '\n' ' ' || true)
    [ "$want" = "$got" ] || fail "$po: the placeholders of \"$id\" are [$want] but its translation has [$got]"
  done < <(pairs "$po")
done

# Uzbek: ş ç ğ ö, not the old sh/ch with gʻ oʻ (quotations of old spelling in «» aside).
if [ -f po/uz.po ]; then
  while IFS=$'\t' read -r id str; do
    outside_quotes=$(sed 's/«[^»]*»//g' <<<"$str")
    if grep -qE "[OoGg][ʻʼ'‘’\`]" <<<"$outside_quotes"; then
      fail "po/uz.po: \"$str\" is in the old Latin spelling"
    fi
  done < <(pairs po/uz.po)
fi

[ $status -eq 0 ] && echo "catalogs complete: ${languages[*]}"
exit $status
