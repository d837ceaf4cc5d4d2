#!/usr/bin/env bash
# Sets everything up, builds, and runs every test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build

echo "== page: type check and Vitest"
(cd web && npx tsc --noEmit && npx vitest run)

echo "== page: the built page in Chromium"
(cd web && npm run --silent test:browser)

echo "== host: ctest"
ctest --test-dir build --output-on-failure
