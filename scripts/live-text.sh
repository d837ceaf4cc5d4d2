#!/usr/bin/env bash
# Reads lines on standard input, types each as live transform would (cut into words at the
# word ends, through the word guard and the engine) followed by a space, and prints what stays
# on screen for each line, without that space. No display needed. Options: --no-guard (the
# engine alone), --no-dictionaries (the guard without the system's dictionaries).
set -euo pipefail
web="$(cd "$(dirname "${BASH_SOURCE[0]}")/../web" && pwd)"
exec "$web/node_modules/.bin/tsx" "$web/tools/liveText.ts" "$@"
