#!/bin/bash
# The association miners side by side on the supermarket baskets:
#  1. each miner (ZS, A PRIORI, MS.1, MS.2) at support 0.1 and confidence 0.9
#     with a depth that covers every frequent itemset, so that all four find
#     the same rules: the median of RUNS mining times, and each one's ratio
#     to the ZS miner (none may be above 3);
#  2. MS.1's peak memory (/usr/bin/time -v) at supports 0.1, 0.05 and 0.02
#     (depth 10, the dialog's largest, confidence 0.9), its rules written to
#     a file and only counted, beside the peak of loading the data alone
#     (the ratio may not pass 1.5).
# Usage: bench/scripts/assoc_miners.sh [BUILD_DIR] [DATA_FILE] [RUNS]
set -euo pipefail
build=${1:-build}
data=${2:-${VARNEL_DATA:-/work/shared/data}/supermarket.arff}
runs=${3:-7}
bench=$build/bench/varnel-bench
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

echo "== mining time, support 0.1, confidence 0.9 ($runs runs, median) =="
declare -A ms
for miner in zs apriori ms1 ms2; do
  for ((r = 0; r < runs; ++r)); do
    "$bench" assoc "$data" --miner "$miner" --support 0.1 --confidence 0.9 --length 20 --consequent 19 \
      >"$work/$miner.out"
    sed -n 's/^mine_ms //p' "$work/$miner.out"
  done | median >"$work/$miner.ms"
  ms[$miner]=$(cat "$work/$miner.ms")
  rules=$(sed -n 's/^rules //p' "$work/$miner.out")
  if [[ $miner != zs ]] && ! cmp -s <(tail -n +3 "$work/zs.out") <(tail -n +3 "$work/$miner.out"); then
    echo "$miner: not the ZS miner's rules"
    status=1
  fi
  ratio=$(awk -v a="${ms[$miner]}" -v b="${ms[zs]}" 'BEGIN { printf "%.2f", a / b }')
  printf '%-8s rules %6d  %9.3f ms  x%s\n' "$miner" "$rules" "${ms[$miner]}" "$ratio"
  if awk -v r="$ratio" 'BEGIN { exit !(r > 3) }'; then
    echo "$miner: more than 3 times slower than ZS"
    status=1
  fi
done

echo "== MS.1 peak memory, depth 10, confidence 0.9 =="
# The peak of a command (its output in $work/out).
peak() { /usr/bin/time -v "$@" 2>&1 >"$work/out" | sed -n 's/.*Maximum resident set size (kbytes): //p'; }
load=$(peak "$bench" load "$data")
printf '%-14s %8d kB\n' "load alone" "$load"
for support in 0.1 0.05 0.02; do
  kb=$(peak "$bench" assoc "$data" --miner ms1 --support "$support" --confidence 0.9 --length 10 --quiet \
    --rules "$work/ms1.rules")
  rules=$(sed -n 's/^rules //p' "$work/out")
  size=$(stat -c %s "$work/ms1.rules")
  ratio=$(awk -v a="$kb" -v b="$load" 'BEGIN { printf "%.2f", a / b }')
  printf 'support %-6s %8d kB  x%s  rules %8d  file %10d bytes\n' "$support" "$kb" "$ratio" "$rules" "$size"
  if awk -v r="$ratio" 'BEGIN { exit !(r > 1.5) }'; then
    echo "MS.1 at support $support: more than 1.5 times the load's memory"
    status=1
  fi
done
exit $status
