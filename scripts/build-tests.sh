#!/usr/bin/env bash
# Installs what is missing, then builds the plug-in and every test in Release
# (what ships) into build/test.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Release -DZU_BUILD_TESTS=ON
cmake --build build/test
