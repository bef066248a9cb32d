#!/usr/bin/env bash
# Whole-process times of `voltrix-cli equiv` beside the `cec` command of berkeley-abc (Debian's
# logic synthesis system, installed apart: it is a peer for measuring, not a dependency) on
# the same pairs: ripple-carry adders of XOR/AND/OR full adders against NAND-only ones, one
# with a gate changed, array multipliers against abc's own resynthesis of them
# (strash; dc2; balance; rewrite; refactor) and against that with one gate changed. Each pair
# runs RUNS times in turn, ours then abc's (which pairs inputs and outputs by order, as equiv
# does); then a random circuit of 10,000 gates likewise. The medians, the ratio of the medians
# and our largest resident size are printed. Builds nothing: run it after
#   cmake --preset release && cmake --build --preset release
# Usage: bench/equiv-vs-abc.sh [RUNS]   (default 5)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BIN="${BIN:-$ROOT/build-release}"
RUNS="${1:-5}"
CLI="$BIN/cli/voltrix-cli"
GEN="$BIN/bench/equivgen"
ABC="$(command -v berkeley-abc || command -v abc)" || {
    echo "error: berkeley-abc is not installed (apt-get install berkeley-abc)" >&2
    exit 1
}
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"

# NAME.vtx and NAME.bench of the same circuit, from a .vtx or from abc's .bench.
bench_of() { "$GEN" tobench "$1.vtx" "$1.bench"; }
vtx_of() { "$GEN" frombench "$1.bench" "$1.vtx"; }
resynthesis() {
    "$ABC" -q "read_bench $1.bench; strash; dc2; balance; rewrite; refactor; write_bench -l $2.bench" \
        >/dev/null
    vtx_of "$2"
}

pairs=()
for bits in 16 32 64; do
    "$GEN" adder "$bits" xor "add$bits.vtx" && bench_of "add$bits"
    "$GEN" adder "$bits" nand "nand$bits.vtx" && bench_of "nand$bits"
    pairs+=("add$bits nand$bits")
done
"$GEN" change add32.vtx 40 add32x.vtx && bench_of add32x
pairs+=("add32 add32x")
for bits in 16 24 32; do
    "$GEN" multiplier "$bits" "mul$bits.vtx" && bench_of "mul$bits"
    resynthesis "mul$bits" "mul${bits}r"
    "$GEN" change "mul${bits}r.vtx" 777 "mul${bits}x.vtx" && bench_of "mul${bits}x"
    pairs+=("mul$bits mul${bits}r" "mul$bits mul${bits}x")
done

gates() { sed -n 's/^Number of Logical Gates : //p' "$1.vtx"; }
# A random circuit of 10,000 gates (about one input each) against abc's resynthesis, and that
# with one gate changed.
"$BIN/bench/vtxgen" 5 10000 random.vtx >/dev/null && bench_of random
resynthesis random randomr
"$GEN" change randomr.vtx 99 randomx.vtx && bench_of randomx
pairs+=("random randomr" "random randomx")

# The median of the numbers on standard input.
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

printf '%-22s %6s %6s %-11s %9s %9s %7s %7s\n' pair gatesA gatesB answer ours_s abc_s ratio rss_MB
for pair in "${pairs[@]}"; do
    read -r a b <<<"$pair"
    ours=()
    theirs=()
    rss=0
    for _ in $(seq "$RUNS"); do
        line="$( { /usr/bin/time -f '%e %M' "$CLI" equiv "$a.vtx" "$b.vtx" >answer.txt || true; } 2>&1 | tail -n 1)"
        ours+=("${line% *}")
        kb="${line#* }"
        [ "$kb" -gt "$rss" ] && rss="$kb"
        line="$( { /usr/bin/time -f '%e' "$ABC" -q "cec -n $a.bench $b.bench" >abc.txt; } 2>&1 | tail -n 1)"
        theirs+=("$line")
    done
    answer="$(head -n 1 answer.txt)"
    grep -q 'are equivalent' abc.txt && abc_answer=equivalent || abc_answer=differ
    [ "$answer" = "$abc_answer" ] || answer="$answer(abc:$abc_answer)"
    mo="$(printf '%s\n' "${ours[@]}" | median)"
    mt="$(printf '%s\n' "${theirs[@]}" | median)"
    printf '%-22s %6s %6s %-11s %9s %9s %7.2f %7d\n' "$a-$b" "$(gates "$a")" "$(gates "$b")" "$answer" "$mo" "$mt" \
        "$(echo "($mo + 0.001) / ($mt + 0.001)" | bc -l)" "$((rss / 1024))"
done
