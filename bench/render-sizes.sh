#!/usr/bin/env bash
# `voltrix-cli render` to PNG and to SVG on two generated circuits, with each file's size, the
# wall time and the largest resident size, side by side for every voltrix-cli given (an older
# build first, say, to compare):
#   packed  vtxgen's 1,000,000 gates, their places divided by 75 across and 48 down, so that
#           the elements pile up on a picture of about 2200 x 2200 pixels
#   grid    vtxgen's 10,000 gates, their places halved: about 8100 x 5200 pixels
# Link ends are laid out again when the file is read. Builds nothing: run it after
#   cmake --preset release && cmake --build --preset release
# Usage: bench/render-sizes.sh [VOLTRIX_CLI...]   (default: build-release/cli/voltrix-cli)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BIN="$ROOT/build-release"
CLIS=("$@")
[ "${#CLIS[@]}" -gt 0 ] || CLIS=("$BIN/cli/voltrix-cli")
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

# Divides the elements' places by SX and SY, keeping them 32 pixels from the edges.
scale() {
    awk -v sx="$1" -v sy="$2" '
        /^Number of Input Values/ { section = "inputs" }
        /^Number of Logical Gates/ { section = "gates" }
        /^Number of Input Links/ { section = "links" }
        section == "inputs" && NF == 5 && $1 ~ /^[0-9]+$/ { $3 = int($3 / sx) + 32; $4 = int($4 / sy) + 32 }
        section == "gates" && NF == 6 && $1 ~ /^[0-9]+$/ { $4 = int($4 / sx) + 32; $5 = int($5 / sy) + 32 }
        { print }'
}
"$BIN/bench/vtxgen" 1 1000000 "$WORK/large.vtx" >/dev/null
scale 75 48 <"$WORK/large.vtx" >"$WORK/packed.vtx"
rm "$WORK/large.vtx"
"$BIN/bench/vtxgen" 1 10000 "$WORK/small.vtx" >/dev/null
scale 2 2 <"$WORK/small.vtx" >"$WORK/grid.vtx"

printf '%-8s %-4s %12s %9s %10s  %s\n' circuit kind bytes wall_s max_rss_MB voltrix-cli
for circuit in packed grid; do
    for cli in "${CLIS[@]}"; do
        for kind in png svg; do
            out="$WORK/$circuit.$kind"
            line="$( { /usr/bin/time -f '%e %M' "$cli" render "$WORK/$circuit.vtx" -o "$out"; } 2>&1 | tail -n 1)"
            printf '%-8s %-4s %12d %9s %10d  %s\n' "$circuit" "$kind" "$(stat -c %s "$out")" \
                "${line% *}" "$((${line#* } / 1024))" "$cli"
            rm -f "$out"
        done
    done
done
