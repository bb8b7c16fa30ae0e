# Sourced by ./test: the --fuzz mode. Builds the libFuzzer targets with clang in
# build-fuzz and runs each for the given time, then prints per target the
# executions and the findings (crashes, sanitizer reports, leaks, timeouts,
# allocations beyond the limits), one line each with the input kept.
#
# Every target runs in libFuzzer's fork mode with one job, which goes on after
# a finding; its corpus grows in build-fuzz/corpus/<target> (seeded from
# fuzz/seeds/<target>), its findings land in build-fuzz/findings/<target>/.
# VARNEL_FUZZ_JOBS targets run at once (1 by default).

# Limits of one input: a single allocation above FUZZ_MALLOC_MB, a process above
# FUZZ_RSS_MB or a run above FUZZ_TIMEOUT seconds is a finding.
FUZZ_RSS_MB=2048
FUZZ_MALLOC_MB=1024
FUZZ_TIMEOUT=25

# varnel_fuzz_run <seconds> <target>: one target's run and its report lines.
varnel_fuzz_run() {
  local seconds="$1" name="$2"
  local bin="$VARNEL_ROOT/build-fuzz/fuzz/$name"
  local corpus="$VARNEL_ROOT/build-fuzz/corpus/$name"
  local findings="$VARNEL_ROOT/build-fuzz/findings/$name"
  local log="$VARNEL_ROOT/build-fuzz/logs/$name.log"
  local seeds="$VARNEL_ROOT/fuzz/seeds/$name"
  mkdir -p "$corpus" "$findings" "$(dirname "$log")"
  local dirs=("$corpus")
  [ -d "$seeds" ] && dirs+=("$seeds")
  # The corpus folder is the first one: new inputs go there, never into the seeds.
  "$bin" -fork=1 -ignore_crashes=1 -ignore_ooms=1 -ignore_timeouts=1 \
    -max_total_time="$seconds" -rss_limit_mb="$FUZZ_RSS_MB" -malloc_limit_mb="$FUZZ_MALLOC_MB" \
    -timeout="$FUZZ_TIMEOUT" -artifact_prefix="$findings/" "${dirs[@]}" >"$log" 2>&1 || true
  # libFuzzer's last progress line: "#RUNS: cov: ... oom/timeout/crash: O/T/C time: ..."
  local last runs oom timeout crash
  last=$(grep -E '^#[0-9]+: cov:' "$log" | tail -n 1)
  runs=$(sed -E 's/^#([0-9]+):.*/\1/' <<<"$last")
  read -r oom timeout crash < <(sed -E 's|.*oom/timeout/crash: ([0-9]+)/([0-9]+)/([0-9]+).*|\1 \2 \3|' <<<"$last")
  local total=$(( ${oom:-0} + ${timeout:-0} + ${crash:-0} ))
  # An input that crashed its process could not remove its file: sweep those
  # of processes that are gone.
  local left pid
  for left in "${FUZZ_TMPDIR:-/dev/shm}"/varnel-fuzz-*; do
    [ -e "$left" ] || continue
    pid=$(sed -E 's/^varnel-fuzz-([0-9]+).*/\1/' <<<"$(basename "$left")")
    [ -n "$pid" ] && ! kill -0 "$pid" 2>/dev/null && rm -rf "$left"
  done
  printf '%s: %s executions, %d findings (crash %s, out of memory %s, timeout %s)\n' \
    "$name" "${runs:-0}" "$total" "${crash:-0}" "${oom:-0}" "${timeout:-0}"
  # Each kept input with what its replay says and the first frame of our code.
  local input report what where
  for input in "$findings"/crash-* "$findings"/leak-* "$findings"/oom-* "$findings"/timeout-*; do
    [ -e "$input" ] || continue
    report=$("$bin" -rss_limit_mb="$FUZZ_RSS_MB" -malloc_limit_mb="$FUZZ_MALLOC_MB" \
      -timeout="$FUZZ_TIMEOUT" "$input" 2>&1 || true)
    what=$(grep -m1 -E '^(SUMMARY:|==[0-9]+== ?ERROR:)' <<<"$report" | sed -E 's/^==[0-9]+== ?//')
    where=$(grep -m1 -E '^ +#[0-9]+ .* in varnel::' <<<"$report" | sed -E 's/^ +#[0-9]+ 0x[0-9a-f]+ in //')
    printf '  %s\n    %s\n    at %s\n' "$input" "${what:-the replay alone ends cleanly}" \
      "${where:-no frame of the project}"
  done
}

# varnel_fuzz <seconds> [target...]: builds and runs the targets (all by default).
varnel_fuzz() {
  local seconds="$1"; shift
  case "$seconds" in ''|*[!0-9]*) echo "usage: ./test --fuzz SECONDS [TARGET...]" >&2; return 2 ;; esac
  if ! command -v clang++ >/dev/null 2>&1; then
    echo "--fuzz needs clang: apt-get install clang" >&2
    return 1
  fi
  CC=clang CXX=clang++ cmake -S "$VARNEL_ROOT" -B "$VARNEL_ROOT/build-fuzz" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNEL_FUZZ=ON -DVARNEL_BUILD_UI=OFF -DVARNEL_BUILD_BENCH=OFF >/dev/null
  cmake --build "$VARNEL_ROOT/build-fuzz" -j "${VARNEL_JOBS:-$(nproc)}" --target fuzz_targets
  local targets=("$@")
  if [ ${#targets[@]} -eq 0 ]; then
    local bin
    for bin in "$VARNEL_ROOT"/build-fuzz/fuzz/Fuzz*; do
      [ -x "$bin" ] && targets+=("$(basename "$bin")")
    done
  fi
  # undefined behaviour stops the run like a crash; leaks are looked for
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
  export ASAN_OPTIONS="detect_leaks=1"
  local jobs="${VARNEL_FUZZ_JOBS:-1}" out="$VARNEL_ROOT/build-fuzz/logs"
  mkdir -p "$out"
  echo "Fuzzing ${#targets[@]} targets for $seconds s each, $jobs at once"
  local name running=0
  for name in "${targets[@]}"; do
    varnel_fuzz_run "$seconds" "$name" >"$out/$name.report" &
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then
      wait -n || true
      running=$((running - 1))
    fi
  done
  wait
  for name in "${targets[@]}"; do cat "$out/$name.report"; done
}
