#!/usr/bin/env bash
# Whole-process times of `voltrix-cli run` on generated circuits of the shuffled profile (one
# input element per gate, links in random order): min, median and max wall time of RUNS runs,
# the largest resident size, and the cost per gate. Builds nothing: run it after
#   cmake --preset release && cmake --build --preset release
# Usage: bench/cli-run-times.sh [RUNS] [GATES...]   (default: 7 runs; 10000 100000 400000 1000000)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BIN="$ROOT/build-release"
RUNS="${1:-7}"
shift || true
SIZES=("$@")
[ "${#SIZES[@]}" -gt 0 ] || SIZES=(10000 100000 400000 1000000)
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

printf '%10s %9s %9s %9s %10s %12s\n' gates min_s median_s max_s max_rss_MB median_us/gate
for gates in "${SIZES[@]}"; do
    circuit="$WORK/c$gates.vtx"
    "$BIN/bench/vtxgen" 20240611 "$gates" "$circuit" shuffled >/dev/null
    times=()
    rss=0
    for _ in $(seq "$RUNS"); do
        line="$( { /usr/bin/time -f '%e %M' "$BIN/cli/voltrix-cli" run "$circuit" >/dev/null; } 2>&1 | tail -n 1)"
        times+=("${line% *}")
        kb="${line#* }"
        [ "$kb" -gt "$rss" ] && rss="$kb"
    done
    mapfile -t sorted < <(printf '%s\n' "${times[@]}" | sort -g)
    median="${sorted[$((RUNS / 2))]}"
    printf '%10s %9s %9s %9s %10d %12.2f\n' "$gates" "${sorted[0]}" "$median" "${sorted[-1]}" \
        "$((rss / 1024))" "$(echo "$median * 1000000 / $gates" | bc -l)"
done
