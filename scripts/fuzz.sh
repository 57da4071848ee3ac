#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each of them.
#   scripts/fuzz.sh [seconds per target]    (default 60)
# Prints, per target, the executions done, executions per second, the
# coverage reached (libFuzzer's cov: figure) and whether anything was found.
# New inputs that reach new code go to build-fuzz/corpus/<target>; crashes
# to build-fuzz/findings/<target>. Exit status 1 if any target found one.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds=${1:-60}
build="$root/build-fuzz"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DQUOBBLE_FUZZ=ON -DQUOBBLE_SDL=OFF -DQUOBBLE_TESTS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null || exit 1
cmake --build "$build" -j"$(nproc)" >/dev/null || { cmake --build "$build" 2>&1 | tail -30; exit 1; }

status=0
for exe in "$build"/fuzz/*_fuzz; do
  name=$(basename "$exe" _fuzz)
  corpus="$build/corpus/$name"
  findings="$build/findings/$name"
  mkdir -p "$corpus" "$findings"
  log="$build/$name.log"
  "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$findings/" "$corpus" "$root/fuzz/corpus/$name" >"$log" 2>&1
  rc=$?
  execs=$(grep -m1 'stat::number_of_executed_units' "$log" | awk '{print $2}')
  rate=$(grep -m1 'stat::average_exec_per_sec' "$log" | awk '{print $2}')
  cov=$(grep -E '^#[0-9]+.* cov: ' "$log" | tail -1 | sed -E 's/.* cov: ([0-9]+).*/\1/')
  found=$(ls "$findings" | wc -l)
  printf '%-16s executions: %-10s per second: %-8s cov: %-6s findings: %s\n' \
    "$name" "${execs:-?}" "${rate:-?}" "${cov:-?}" "$found"
  if [ $rc -ne 0 ] || [ "$found" -ne 0 ]; then
    status=1
    grep -m5 -E 'ERROR|SUMMARY|fuzz:' "$log"
  fi
done
exit $status
