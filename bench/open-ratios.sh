#!/usr/bin/env bash
# The desktop program opening a generated circuit, to the end of the first paint of its window,
# against the yardstick (bench/Yardstick.cpp, a minimal evaluator) on the same file, in turn:
# each open is followed by a run of the yardstick, and the ratio is taken pair by pair, so that
# a change of the machine's speed during the runs moves both. The open is timed as the program
# reports it with VOLTRIX_STARTUP_PROBE set (from its start to the end of the first paint; it
# then quits), the yardstick as the whole process. Prints, per size and profile: min, median and
# max of the ratio, the median times, and the median of the whole run of the program (start,
# open, first paint and quit, as the shell sees it). With FILES given, opens those instead of
# generated circuits. Uses the display of the environment; without one, Qt's offscreen platform.
# Builds nothing: run it after
#   cmake --preset release && cmake --build --preset release
# Usage: bench/open-ratios.sh [RUNS] [GATES...]   default: 7 runs; 100000 1000000
#        VOLTRIX_OPEN_FILES="a.vtx b.vtx" bench/open-ratios.sh [RUNS]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BIN="${VOLTRIX_BUILD:-$ROOT/build-release}"
RUNS="${1:-7}"
shift || true
SIZES=("$@")
[ "${#SIZES[@]}" -gt 0 ] || SIZES=(100000 1000000)
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
if [ -z "${DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    export QT_QPA_PLATFORM=offscreen
fi
# Settings of its own, so the user's recent files stay as they are.
export XDG_CONFIG_HOME="$WORK/config"
mkdir -p "$XDG_CONFIG_HOME"

now() { date +%s.%N; }
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Seconds to the end of the first paint, then seconds of the whole run.
open_once() {
    local start end line
    start="$(now)"
    line="$(VOLTRIX_STARTUP_PROBE=1 "$BIN/ui/voltrix" "$1" 2>/dev/null | grep '^startup:' || true)"
    end="$(now)"
    [ -n "$line" ] || { echo "no first paint reported for $1" >&2; exit 1; }
    line="${line#*after }"
    echo "$(echo "${line% ms}" / 1000 | bc -l) $(echo "$end - $start" | bc -l)"
}

yard_once() {
    local start end
    start="$(now)"
    "$BIN/bench/voltrix_yardstick" "$1" >/dev/null 2>&1 || true
    end="$(now)"
    echo "$end - $start" | bc -l
}

measure() {
    local label="$1" file="$2"
    : >"$WORK/pairs"
    # One open and one yardstick run first, not counted, so that both find the file cached.
    open_once "$file" >/dev/null
    yard_once "$file" >/dev/null
    for _ in $(seq "$RUNS"); do
        read -r a whole < <(open_once "$file")
        b="$(yard_once "$file")"
        echo "$a $b $(echo "$a / $b" | bc -l) $whole" >>"$WORK/pairs"
    done
    ratios="$(awk '{ print $3 }' "$WORK/pairs" | sort -g)"
    printf '%-28s %7.2f %7.2f %7.2f %9.3f %9.3f %9.3f\n' "$label" \
        "$(echo "$ratios" | head -n 1)" "$(echo "$ratios" | median)" \
        "$(echo "$ratios" | tail -n 1)" "$(awk '{ print $1 }' "$WORK/pairs" | median)" \
        "$(awk '{ print $2 }' "$WORK/pairs" | median)" "$(awk '{ print $4 }' "$WORK/pairs" | median)"
}

printf '%-28s %7s %7s %7s %9s %9s %9s\n' circuit min median max open_s yard_s whole_s
if [ -n "${VOLTRIX_OPEN_FILES:-}" ]; then
    for file in $VOLTRIX_OPEN_FILES; do
        measure "$(basename "$file")" "$file"
    done
    exit 0
fi
for gates in "${SIZES[@]}"; do
    for profile in ordered shuffled; do
        circuit="$WORK/$profile-$gates.vtx"
        "$BIN/bench/vtxgen" 20240611 "$gates" "$circuit" "$profile" >/dev/null
        measure "$profile/$gates" "$circuit"
    done
done
