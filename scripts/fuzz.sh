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
# under tests/fuzz/regressions/KIND/ once mended (gzipped, as NAME.gz, when
# it takes megabytes), where the normal suite replays it. Logs: build/fuzz/logs/KIND.log. Each run has HOME, TMPDIR and
# an X display (Xvfb) of its own. ZU_FUZZ_WORKERS=N shares a kind's runs
# among N processes (logs in build/fuzz/logs/KIND-workers/): the state and
# whole-preset documents are large and slow to parse under the sanitizers.
# ZU_JOBS limits the build's parallel jobs (default: 6).

set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

# Memory bounds of one fuzz process, AddressSanitizer's shadow and quarantine
# included. A good document peaks at about 290 MB resident (state), 380 MB
# (unit presets) and 550 MB (whole presets), and allocates no block above
# 2 MB; libFuzzer also holds its corpus, up to 1 MB an input (18 MB for the
# few that hold a stretched value). A load that
# takes more than 512 MB in one block (the plug-in reads no file or archive
# entry above 33 MB) or drives the process past 3 GB is reported.
rss_limit_mb=3072
malloc_limit_mb=512
# The longest input: libFuzzer's own mutations keep to 1 MB, but the drivers'
# mutator stretches a value to as much as 16 MB, within 18 MB in all
# (zufuzz::Mutator::maxStretchedSize).
max_len=$((18 << 20))

build() {
    ZU_FUZZ_BUILD=1 scripts/setup.sh
    cmake --preset fuzz >/dev/null
    cmake --build build/fuzz --target zu_fuzz --parallel "${ZU_JOBS:-6}"
}

kinds() {
    ZU_FUZZ_KIND=list build/fuzz/tests/fuzz/libfuzzer/zu_fuzz | awk '{print $1}'
}

# Runs in a subshell of its own, so that its clean-up (the display, the
# scratch folder) also runs when it fails half-way or is interrupted.
run_kind() (
    local kind=$1 runs=$2
    shift 2
    local corpus="$root/build/fuzz/corpus/$kind"
    local findings="$root/build/fuzz/findings/$kind"
    local logs="$root/build/fuzz/logs"
    local regressions="$root/tests/fuzz/regressions/$kind"
    local workers=${ZU_FUZZ_WORKERS:-1}
    mkdir -p "$corpus" "$findings" "$logs"
    # Not local: the clean-up runs as the subshell exits.
    xvfb=""
    fuzzer=""
    scratch=$(mktemp -d "${TMPDIR:-/tmp}/zu-fuzz-$kind-XXXXXX")
    clean_up() {
        # The fuzzer runs in a process group of its own (its workers with it):
        # ended as a group, and nothing else.
        if [ -n "$fuzzer" ]; then
            kill -TERM -- "-$fuzzer" 2>/dev/null || true
            wait "$fuzzer" 2>/dev/null || true
        fi
        if [ -n "$xvfb" ]; then
            kill "$xvfb" 2>/dev/null || true
            wait "$xvfb" 2>/dev/null || true
        fi
        rm -rf "$scratch"
    }
    trap clean_up EXIT
    trap 'exit 130' INT TERM
    # A display of the run's own: with DISPLAY unset JUCE connects to ":0",
    # and a server that goes away ends every process connected to it.
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$scratch/display" 2>/dev/null &
    xvfb=$!
    for _ in $(seq 300); do
        [ -s "$scratch/display" ] && break
        sleep 0.1
    done
    if [ ! -s "$scratch/display" ]; then
        echo "$kind: no X display (Xvfb did not start)" >&2
        exit 1
    fi
    local display
    display=":$(head -n 1 "$scratch/display")"

    if [ -z "$(ls -A "$corpus")" ]; then
        DISPLAY="$display" TMPDIR="$scratch" ZU_FUZZ_KIND="$kind" ZU_FUZZ_WRITE_SEEDS="$corpus" \
            build/fuzz/tests/fuzz/libfuzzer/zu_fuzz
    fi
    # The kept inputs as they are, and those kept gzipped (NAME.gz: an input
    # of megabytes) as they inflate.
    local dirs=("$corpus")
    if [ -d "$regressions" ]; then
        mkdir -p "$scratch/regressions"
        local kept
        for kept in "$regressions"/*; do
            case "$kept" in
            *.gz) gzip -dc "$kept" >"$scratch/regressions/$(basename "$kept" .gz)" ;;
            *) if [ -f "$kept" ]; then cp "$kept" "$scratch/regressions/"; fi ;;
            esac
        done
        dirs+=("$scratch/regressions")
    fi

    # Several workers share the runs; each writes its own log beside the main
    # one. The documents are large from the start: libFuzzer's growing length
    # bound would cut every mutation that adds to one, and a document cut
    # short is refused before it reaches anything the mutation built.
    local options=(-runs="$runs" -len_control=0)
    if [ "$workers" -gt 1 ]; then
        options=(-runs=$(((runs + workers - 1) / workers)) -len_control=0 -jobs="$workers" -workers="$workers")
        rm -rf "$logs/$kind-workers"
        mkdir -p "$logs/$kind-workers"
    fi

    local status=0
    # Any undefined behaviour report stops the run; ubsan.supp is where a
    # report from JUCE's own code would be suppressed, were one found. The
    # fuzzer starts a session (so a process group) of its own, which the
    # clean-up ends.
    (
        [ "$workers" -gt 1 ] && cd "$logs/$kind-workers"
        DISPLAY="$display" TMPDIR="$scratch" ZU_FUZZ_KIND="$kind" \
            ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:allocator_may_return_null=1" \
            UBSAN_OPTIONS="halt_on_error=1:abort_on_error=1:print_stacktrace=1:suppressions=$root/tests/fuzz/ubsan.supp" \
            exec setsid "$root/build/fuzz/tests/fuzz/libfuzzer/zu_fuzz" "${options[@]}" -timeout=10 \
            -rss_limit_mb="$rss_limit_mb" -malloc_limit_mb="$malloc_limit_mb" -max_len="$max_len" \
            -print_final_stats=1 -artifact_prefix="$findings/" "$@" "${dirs[@]}"
    ) >"$logs/$kind.log" 2>&1 &
    fuzzer=$!
    wait "$fuzzer" || status=$?
    fuzzer=""
    if [ $status -eq 0 ]; then
        local done
        if [ "$workers" -gt 1 ]; then
            done=$(cat "$logs/$kind-workers"/fuzz-*.log | awk '/^stat::number_of_executed_units/ {n += $2} END {print n + 0}')
            echo "$kind: $done runs in $workers workers"
        else
            echo "$kind: $(grep -E '^(Done|stat::number_of_executed_units)' "$logs/$kind.log" | tr '\n' ' ')"
        fi
    else
        echo "$kind: FAILED (exit $status), see $logs/$kind.log and $findings/"
    fi
    exit $status
)

what=${1:-}
if [ -z "$what" ]; then
    sed -n '2,/^$/p' "$0" | sed -e '/^$/d' -e 's/^# \{0,1\}//'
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
if [ "$what" != list ] && [ "$what" != all ] && ! kinds | grep -qx -- "$what"; then
    echo "unknown kind: $what (scripts/fuzz.sh list)" >&2
    exit 2
fi
# The runs go in the background, where an interrupt does not reach them, and
# a TERM sent to this script alone would not either: either is passed on to
# them and to nothing else (not the caller's process group, which may be a
# terminal's or a CI job's), and each cleans up before this ends.
pids=()
trap 'trap - INT TERM; kill -TERM "${pids[@]}" 2>/dev/null || true; wait; exit 130' INT TERM
status=0
case "$what" in
list)
    ZU_FUZZ_KIND=list build/fuzz/tests/fuzz/libfuzzer/zu_fuzz
    ;;
all)
    jobs=${ZU_FUZZ_JOBS:-$(nproc 2>/dev/null || echo 2)}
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
    ;;
*)
    run_kind "$what" "$runs" "$@" &
    pids+=($!)
    wait "$!" || status=$?
    ;;
esac
exit $status
