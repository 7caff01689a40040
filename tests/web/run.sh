#!/usr/bin/env bash
# Runs one browser test against build-web/ (skipped, exit 77, when there is no web build).
# Usage: tests/web/run.sh <test script> [build-web dir] [output dir]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
web=${2:-$here/../../build-web}
out=${3:-$web/test-output}
if [ ! -f "$web/index.html" ]; then
    echo "no web build in $web (scripts/web.sh makes it): skipped"
    exit 77
fi
# puppeteer-core at the version pinned in package-lock.json; it downloads no browser.
if [ ! -d "$here/node_modules/puppeteer-core" ]; then
    (cd "$here" && npm ci --no-audit --no-fund --loglevel=error)
fi
exec node "$here/$1" "$web" "$out"
