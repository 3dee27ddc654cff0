#!/usr/bin/env bash
# Writes every screen afresh and keeps a copy: clears build/test/screens, runs
# the GUI test binary in four shards under a virtual display, copies the PNGs
# to DEST. Build build/test first. Compare two copies with compare-screens.py.
# Usage: scripts/take-screens.sh DEST
set -u
cd "$(dirname "$0")/.."
dest=${1:?usage: take-screens.sh DEST}
rm -rf build/test/screens
pids=()
for i in 0 1 2 3; do
    GTEST_TOTAL_SHARDS=4 GTEST_SHARD_INDEX=$i xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
        build/test/tests/zu_gui_tests > "build/test/screens-shard-$i.log" 2>&1 &
    pids+=($!)
done
for p in "${pids[@]}"; do wait "$p"; done
rm -rf "$dest"
mkdir -p "$(dirname "$dest")"
cp -r build/test/screens "$dest"
echo "$(ls "$dest" | wc -l) screens in $dest"
