#!/bin/bash
# The multithreaded ChAID's speed-up at T threads (default 8) on N examples
# beside what the machine itself gives such work: T one-thread learnings run
# side by side, each in its own process on its own N / T examples (together
# as much data and memory as the threaded learning), against one of them
# alone. If each of those takes x times as long side by side as alone, T
# processors do T / x times the work of one: the speed-up the machine allows
# work that needs no coordination at all. A threaded learning at or near that
# ceiling loses next to nothing to its own coordination.
#   bench/scripts/speedup_ceiling.sh [BUILD_DIR] [ROUNDS] [N] [T]
# Each round runs, in turn: N at 1 thread, N at T threads, N / T at 1
# thread, then T of those side by side; it prints the times, the ceiling and
# the speed-up; the medians over the rounds follow. Not part of CI: the
# figures swing with the machine's load, so only those of one round compare.
set -euo pipefail

BUILD=${1:-build}
ROUNDS=${2:-5}
N=${3:-1000000}
T=${4:-8}
BENCH=$BUILD/bench/varnel-bench
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
WORK=$(mktemp -d /tmp/varnel-ceiling.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
[ -x "$BENCH" ] || { echo "no $BENCH: build the target varnel-bench first" >&2; exit 1; }
$PY -c "import numpy" 2>/dev/null || { echo "the data set is written by numpy: /usr/bin/python3 has none" >&2; exit 1; }

PART=$((N / T))
echo "data: $N x 32 and $PART x 32 (make_peer_set.py --wide); $T threads; work folder $WORK"
$PY "$HERE/make_peer_set.py" "$WORK/wide.arff" "$N" --wide
$PY "$HERE/make_peer_set.py" "$WORK/part.arff" "$PART" --wide
"$BENCH" convert "$WORK/wide.arff" "$WORK/wide.fvm" >/dev/null
"$BENCH" convert "$WORK/part.arff" "$WORK/part.fvm" >/dev/null
# One file per side-by-side learning: no two processes share the page cache's
# copy of the data.
for i in $(seq "$T"); do cp "$WORK/part.fvm" "$WORK/copy$i.fvm"; done

learn() { "$BENCH" learn "$1" --class class --method TArbreDecisionMultithreadChAID --threads "$2" | sed -n 's/^learn_ms //p'; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

ceilings=() speedups=()
for r in $(seq "$ROUNDS"); do
  one=$(learn "$WORK/wide.fvm" 1)
  threaded=$(learn "$WORK/wide.fvm" "$T")
  alone=$(learn "$WORK/part.fvm" 1)
  for i in $(seq "$T"); do learn "$WORK/copy$i.fvm" 1 >"$WORK/side$i" & done
  wait
  side=$(cat "$WORK"/side* | awk '{ s += $1 } END { print s / NR }')
  read -r ceiling speedup < <(awk -v a="$alone" -v s="$side" -v o="$one" -v t="$threaded" -v n="$T" \
    'BEGIN { printf "%.2f %.2f\n", n * a / s, o / t }')
  ceilings+=("$ceiling") speedups+=("$speedup")
  printf "round %d: %d examples at 1 thread %.1f ms, at %d %.1f ms | %d examples alone %.1f ms, %d side by side %.1f ms each | ceiling %.2fx, speed-up %.2fx\n" \
    "$r" "$N" "$one" "$T" "$threaded" "$PART" "$alone" "$T" "$side" "$ceiling" "$speedup"
done
c=$(printf '%s\n' "${ceilings[@]}" | median)
s=$(printf '%s\n' "${speedups[@]}" | median)
awk -v c="$c" -v s="$s" 'BEGIN { printf "medians: ceiling %.2fx, speed-up %.2fx (%.0f %% of the ceiling)\n", c, s, 100 * s / c }'
