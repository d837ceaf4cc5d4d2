#!/usr/bin/env bash
# Sets everything up, builds, and starts Imlovar.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build
# The build tree's own catalogs, so that it speaks the desktop's language before it is installed.
IMLOVAR_LOCALE_DIR=${IMLOVAR_LOCALE_DIR:-$PWD/build/locale} exec build/imlovar
