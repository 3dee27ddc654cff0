#!/usr/bin/env bash
# Long fuzz runs by hand: builds the "fuzz" preset (clang 14, libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer; build/fuzz) and runs
# libFuzzer on one kind of document the plug-in reads.
#
#   scripts/fuzz.sh list                 the kinds
#   scripts/fuzz.sh KIND [RUNS] [-- LIBFUZZER_OPTIONS...]
#                                        RUNS inputs (default 100000)
#   scripts/fuzz.sh all [RUNS]           every kind, ZU_FUZZ_JOBS at a time
#                                        (default: the number of cores)
#
# The corpus grows in build/fuzz/corpus/KIND, seeded with the documents the
# plug-in itself writes; tests/fuzz/regressions/KIND is read as well. An
# input that fails is written as build/fuzz/findings/KIND/crash-...; keep it
# under tests/fuzz/regressions/KIND/ once mended, where the normal suite
# replays it. Logs: build/fuzz/logs/KIND.log. Each run has HOME and TMPDIR
# of its own. ZU_JOBS limits the build's parallel jobs (default: 6).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

build() {
    ZU_FUZZ_BUILD=1 scripts/setup.sh
    cmake --preset fuzz >/dev/null
    cmake --build build/fuzz --target zu_fuzz --parallel "${ZU_JOBS:-6}"
}

kinds() {
    ZU_FUZZ_KIND=list build/fuzz/tests/fuzz/libfuzzer/zu_fuzz | awk '{print $1}'
}

run_kind() {
    local kind=$1 runs=$2
    shift 2
    local corpus="$root/build/fuzz/corpus/$kind"
    local findings="$root/build/fuzz/findings/$kind"
    local logs="$root/build/fuzz/logs"
    local regressions="$root/tests/fuzz/regressions/$kind"
    mkdir -p "$corpus" "$findings" "$logs"
    local scratch
    scratch=$(mktemp -d "${TMPDIR:-/tmp}/zu-fuzz-$kind-XXXXXX")

    if [ -z "$(ls -A "$corpus")" ]; then
        TMPDIR="$scratch" ZU_FUZZ_KIND="$kind" ZU_FUZZ_WRITE_SEEDS="$corpus" build/fuzz/tests/fuzz/libfuzzer/zu_fuzz
    fi
    local dirs=("$corpus")
    [ -d "$regressions" ] && dirs+=("$regressions")

    local status=0
    # JUCE's own undefined behaviour reports are suppressed (the file says
    # which); ours stop the run.
    TMPDIR="$scratch" ZU_FUZZ_KIND="$kind" \
        ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:allocator_may_return_null=1" \
        UBSAN_OPTIONS="halt_on_error=1:abort_on_error=1:print_stacktrace=1:suppressions=$root/tests/fuzz/ubsan.supp" \
        build/fuzz/tests/fuzz/libfuzzer/zu_fuzz -runs="$runs" -timeout=10 -rss_limit_mb=4096 -max_len=1048576 \
        -print_final_stats=1 -artifact_prefix="$findings/" "$@" "${dirs[@]}" >"$logs/$kind.log" 2>&1 || status=$?
    rm -rf "$scratch"
    if [ $status -eq 0 ]; then
        echo "$kind: $(grep -E '^(Done|stat::number_of_executed_units)' "$logs/$kind.log" | tr '\n' ' ')"
    else
        echo "$kind: FAILED (exit $status), see $logs/$kind.log and $findings/"
    fi
    return $status
}

what=${1:-}
if [ -z "$what" ]; then
    sed -n '2,18p' "$0" | sed 's/^# \{0,1\}//'
    exit 2
fi
shift
runs=100000
if [ $# -gt 0 ] && [ "$1" != "--" ]; then
    runs=$1
    shift
fi
[ "${1:-}" = "--" ] && shift

build >&2
case "$what" in
list)
    ZU_FUZZ_KIND=list build/fuzz/tests/fuzz/libfuzzer/zu_fuzz
    ;;
all)
    jobs=${ZU_FUZZ_JOBS:-$(nproc 2>/dev/null || echo 2)}
    status=0
    pids=()
    for kind in $(kinds); do
        while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
            sleep 1
        done
        run_kind "$kind" "$runs" "$@" &
        pids+=($!)
    done
    for pid in "${pids[@]}"; do
        wait "$pid" || status=1
    done
    exit $status
    ;;
*)
    run_kind "$what" "$runs" "$@"
    ;;
esac
