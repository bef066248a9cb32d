#!/usr/bin/env bash
# Whole-process times of voltrix-cli commands against the yardstick (bench/Yardstick.cpp, a
# minimal evaluator that prints what `run` prints) on generated circuits of both profiles.
# Each run of a command is followed by a run of the yardstick on the same file, and the
# ratio is taken pair by pair, so that a change of the machine's speed during the runs
# moves both. Prints, per command, size and profile: min, median and max of the ratio, the
# median times, the command's largest resident size in bytes per gate, and its median cost
# per gate. `equiv` reads two circuits (the file and a copy), so its yardstick reads both.
# Builds nothing: run it after
#   cmake --preset release && cmake --build --preset release
# Usage: bench/yardstick-ratios.sh [RUNS] [COMMANDS] [GATES...]
#   default: 7 runs; "run check step table equiv"; 100000 1000000
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BIN="${VOLTRIX_BUILD:-$ROOT/build-release}"
RUNS="${1:-7}"
COMMANDS="${2:-run check step table equiv}"
shift 2 || shift $# || true
SIZES=("$@")
[ "${#SIZES[@]}" -gt 0 ] || SIZES=(100000 1000000)
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

# Wall seconds and largest resident kilobytes of one run, standard output thrown away.
# The commands' exit statuses are theirs to give (a table of too many inputs exits 1).
timed() {
    local start end
    start="$(date +%s.%N)"
    /usr/bin/time -o "$WORK/rss" -f '%M' "$@" >/dev/null 2>&1 || true
    end="$(date +%s.%N)"
    echo "$(echo "$end - $start" | bc -l) $(tail -n 1 "$WORK/rss")"
}

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

printf '%-6s %8s %-8s %7s %7s %7s %9s %9s %8s %9s\n' command gates profile min median max \
    cmd_s yard_s B/gate us/gate
for gates in "${SIZES[@]}"; do
    for profile in ordered shuffled; do
        circuit="$WORK/$profile-$gates.vtx"
        "$BIN/bench/vtxgen" 20240611 "$gates" "$circuit" "$profile" >/dev/null
        cp "$circuit" "$WORK/copy.vtx"
        for command in $COMMANDS; do
            args=("$command" "$circuit")
            yard=("$BIN/bench/voltrix_yardstick" "$circuit")
            if [ "$command" = equiv ]; then
                args=(equiv "$circuit" "$WORK/copy.vtx")
                yard=(sh -c '"$0" "$1" && "$0" "$2"' "$BIN/bench/voltrix_yardstick" "$circuit"
                    "$WORK/copy.vtx")
            fi
            : >"$WORK/pairs"
            rss=0
            for _ in $(seq "$RUNS"); do
                read -r a kb < <(timed "$BIN/cli/voltrix-cli" "${args[@]}")
                read -r b _ < <(timed "${yard[@]}")
                [ "$kb" -gt "$rss" ] && rss="$kb"
                echo "$a $b $(echo "$a / $b" | bc -l)" >>"$WORK/pairs"
            done
            ratios="$(awk '{ print $3 }' "$WORK/pairs" | sort -g)"
            a_med="$(awk '{ print $1 }' "$WORK/pairs" | median)"
            b_med="$(awk '{ print $2 }' "$WORK/pairs" | median)"
            printf '%-6s %8s %-8s %7.2f %7.2f %7.2f %9.3f %9.3f %8d %9.2f\n' "$command" "$gates" \
                "$profile" "$(echo "$ratios" | head -n 1)" "$(echo "$ratios" | median)" \
                "$(echo "$ratios" | tail -n 1)" "$a_med" "$b_med" "$((rss * 1024 / gates))" \
                "$(echo "$a_med * 1000000 / $gates" | bc -l)"
        done
    done
done
