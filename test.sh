#!/usr/bin/env bash
# Builds the plug-in and every test, then runs them all through CTest; tests
# that show windows get virtual X displays of their own.
set -euo pipefail
cd "$(dirname "$0")"

scripts/build-tests.sh

jobs=$(nproc 2>/dev/null || echo 2)
scripts/run-ctest.sh build/test "$jobs" --output-on-failure
