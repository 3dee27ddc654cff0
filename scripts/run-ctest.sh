#!/usr/bin/env bash
# Runs CTest on a build folder, JOBS tests at a time, each test that shows
# windows on a virtual X display of its own: JOBS bare displays ("display")
# and JOBS displays with a window manager ("wmdisplay", openbox as on a
# desktop), handed out by CTest as resources. Tests never share a server, so
# the focus, modal windows and X errors of one cannot reach another.
#
#   scripts/run-ctest.sh BUILD_DIR JOBS [more ctest arguments]
set -euo pipefail

build=$1
jobs=$2
shift 2

work=$(mktemp -d /tmp/zu-displays-XXXXXX)
pids=()
cleanup() {
    if [ ${#pids[@]} -gt 0 ]; then
        kill "${pids[@]}" 2>/dev/null || true
        wait "${pids[@]}" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# Waits up to 30 s for a condition (a command); a loaded machine starts
# servers slowly, and a display that never comes up ends the run.
wait_for() {
    local what=$1
    shift
    for _ in $(seq 300); do
        if "$@" >/dev/null 2>&1; then
            return 0
        fi
        sleep 0.1
    done
    echo "run-ctest: $what did not start" >&2
    return 1
}

# Starts a server on a free display number (Xvfb picks it and writes it to
# fd 3 once it accepts connections) and sets display_number to it. Called in
# this shell, not in a command substitution, so that the server's process
# joins pids and the clean-up stops it.
start_display() {
    local name=$1
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/$name.number" \
        >"$work/$name.log" 2>&1 &
    pids+=($!)
    wait_for "Xvfb ($name)" grep -q '^[0-9]' "$work/$name.number"
    display_number=$(head -n 1 "$work/$name.number" | tr -d '[:space:]')
}

has_window_manager() {
    DISPLAY=":$1" xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'
}

bare=()
managed=()
for i in $(seq "$jobs"); do
    start_display "bare$i"
    bare+=("$display_number")
    start_display "wm$i"
    number=$display_number
    DISPLAY=":$number" openbox --sm-disable >"$work/openbox$i.log" 2>&1 &
    pids+=($!)
    wait_for "openbox on :$number" has_window_manager "$number"
    managed+=("$number")
done

slots() {
    local first=1
    for number in "$@"; do
        [ $first -eq 1 ] || printf ','
        first=0
        printf '{"id": "%s", "slots": 1}' "$number"
    done
}
cat >"$work/resources.json" <<EOF
{
  "version": {"major": 1, "minor": 0},
  "local": [{"display": [$(slots "${bare[@]}")], "wmdisplay": [$(slots "${managed[@]}")]}]
}
EOF

# A test that asked for no display gets none, rather than sharing one.
status=0
env -u DISPLAY ctest --test-dir "$build" -j "$jobs" --resource-spec-file "$work/resources.json" "$@" || status=$?
exit $status
