#!/usr/bin/env bash
# Sets everything up, builds, and runs every test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build

echo "== page: Vitest"
(cd web && npx vitest run)

echo "== host: ctest"
ctest --test-dir build --output-on-failure
