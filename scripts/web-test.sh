#!/usr/bin/env bash
# The browser test: build/web played in the system's headless Chromium
# (web/test, puppeteer-core from npm without a browser of its own).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -d web/test/node_modules/puppeteer-core ]; then
  (cd web/test && npm ci --no-audit --no-fund --loglevel=error)
fi
exec node --test --test-concurrency=1 web/test/web.test.mjs
