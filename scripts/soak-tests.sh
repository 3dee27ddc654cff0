#!/usr/bin/env bash
# Runs the whole suite again and again on a loaded machine, as CI may find it,
# and tells per test how many runs it failed: a test that fails one run in ten
# makes CI red every few submissions.
#
#   scripts/soak-tests.sh [N] [--cores K] [--load W]
#
# N runs (default 10) of every test, after one build. --cores K pins the runs
# (and the load) to the first K cores and runs K tests at a time; without it
# the runs use every core. Beside the runs, W processes (default: half the
# cores used, at least one) keep the same cores busy (stress-ng); --load 0
# runs without a load. Logs go to build/soak/.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=10
cores=""
load=""
while [ $# -gt 0 ]; do
    case "$1" in
    --cores) cores=$2; shift 2 ;;
    --load) load=$2; shift 2 ;;
    *) runs=$1; shift ;;
    esac
done

scripts/build-tests.sh

pin=()
jobs=$(nproc)
if [ -n "$cores" ]; then
    pin=(taskset -c "0-$((cores - 1))")
    jobs=$cores
fi
if [ -z "$load" ]; then
    load=$(( jobs / 2 ))
    [ "$load" -ge 1 ] || load=1
fi

logs=build/soak
rm -rf "$logs"
mkdir -p "$logs"

loader=""
stop_load() {
    if [ -n "$loader" ]; then
        kill "$loader" 2>/dev/null || true
        wait "$loader" 2>/dev/null || true
    fi
}
trap stop_load EXIT
if [ "$load" -gt 0 ]; then
    "${pin[@]}" stress-ng --cpu "$load" --quiet >/dev/null 2>&1 &
    loader=$!
fi

echo "Soak: $runs runs, $jobs tests at a time${cores:+ on $cores cores}, load $load"
green=0
for i in $(seq "$runs"); do
    start=$(date +%s)
    status=0
    "${pin[@]}" scripts/run-ctest.sh build/test "$jobs" --output-on-failure >"$logs/run-$i.log" 2>&1 || status=$?
    seconds=$(( $(date +%s) - start ))
    if [ $status -eq 0 ]; then
        green=$((green + 1))
        echo "run $i: green in ${seconds} s"
    else
        echo "run $i: RED in ${seconds} s"
    fi
    # "	1155 - Suite.Name (Failed)" after "The following tests FAILED:"
    sed -n '/The following tests FAILED:/,$p' "$logs/run-$i.log" |
        sed -n 's/^[[:space:]]*[0-9]* - \([^ ]*\) (.*)$/\1/p' >>"$logs/failed.txt"
done

echo
echo "$green of $runs runs green"
if [ -s "$logs/failed.txt" ]; then
    echo "failed runs per test:"
    sort "$logs/failed.txt" | uniq -c | sort -rn | awk -v n="$runs" '{ printf "  %s of %s  %s\n", $1, n, $2 }'
fi
[ "$green" -eq "$runs" ]
