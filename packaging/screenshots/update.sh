#!/usr/bin/env bash
# Regenerates panel.png, the screenshot for the AppStream metadata, from the page's browser test
# web/tests/screenshot.browser.test.ts (the built panel page in Chromium, light appearance, live
# transform on, 840 × 400), and panel-uz.png, the README's Uzbek panel (420 × 200), from
# web/tests/languages.browser.test.ts. Needs what scripts/setup.sh installs.
set -euo pipefail
cd "$(dirname "$0")/../.."
(cd web && npm run --silent build &&
  npx vitest run --config vitest.browser.config.ts tests/screenshot.browser.test.ts tests/languages.browser.test.ts)
cp web/test-results/panel-appstream.png packaging/screenshots/panel.png
cp web/test-results/panel-uz-readme.png packaging/screenshots/panel-uz.png
echo "packaging/screenshots/panel.png and panel-uz.png updated"
