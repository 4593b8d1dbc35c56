#!/usr/bin/env bash
# Fuzzes every target of a clang build for a while, all at once, each seeded with the project's files and
# the kept crashes. A crash is written to tests/fuzz/corpus/<target>/ (mend it, then commit the file: it is
# replayed from then on) and fails the run.
# Usage: [FUZZ_TARGETS="content svg"] tests/fuzz/run.sh [build dir] [seconds per target] [workers per target]
set -uo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/clang}
seconds=${2:-10}
workers=${3:-1}
read -ra targets <<< "${FUZZ_TARGETS:-content questions settings replay atlas svg config}"
log=$build/tests/fuzz/logs
mkdir -p "$log"
pids=()
for t in "${targets[@]}"; do
  work=$build/tests/fuzz/work/$t
  mkdir -p "$work"
  mapfile -t seeds < "$build/tests/fuzz/$t.seeds"
  # Room for the very long attribute values that once overflowed the stack; JSON needs less.
  maxlen=32768
  [ "$t" = svg ] && maxlen=131072
  opts=(-max_total_time="$seconds" -timeout=20 -rss_limit_mb=3072 -max_len="$maxlen" -print_final_stats=1
        -artifact_prefix="tests/fuzz/corpus/$t/")
  [ "$workers" -gt 1 ] && opts+=(-fork="$workers" -ignore_crashes=0)
  # The first folder takes what the run learns; the kept crashes and the seeds are only read.
  "$build/tests/fuzz/${t}_fuzz" "${opts[@]}" "$work" "tests/fuzz/corpus/$t" "${seeds[@]}" >"$log/$t.log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then
    # The last progress line holds the count, with one worker or several.
    runs=$(grep -oE '^#[0-9]+' "$log/$t.log" | tr -d '#' | sort -n | tail -1)
    echo "fuzz $t: $runs runs, nothing found"
  else
    failed=1
    echo "fuzz $t: FAILED (tests/fuzz/corpus/$t/, log $log/$t.log)"
    grep -m5 -E 'ERROR|fuzz check failed|SUMMARY|runtime error' "$log/$t.log" | sed 's/^/  /'
  fi
done
exit $failed
