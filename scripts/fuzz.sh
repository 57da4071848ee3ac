#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each of them.
#   scripts/fuzz.sh [seconds per target] [target...]    (default 60, every target)
# A target is named as its seed folder is (sprite_session, board_reader...).
#
# Each target first runs its seed corpus, fuzz/corpus/<target>, once, named
# from the top of the tree by a relative path as a developer would name it:
# every seed must run clean (the regression inputs are among them) and the
# fuzzer must report reading them all, with coverage. Then it fuzzes.
# Prints, per target, the seeds read and their coverage, how long the run
# took, the executions done, executions per second, the coverage reached
# (libFuzzer's cov: figure) and whether anything was found.
# New inputs that reach new code go to build-fuzz/corpus/<target>; crashes
# to build-fuzz/findings/<target>. Exit status 1 if a seed check failed or
# any target found something.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds=${1:-60}
shift $(($# > 0 ? 1 : 0))
build="$root/build-fuzz"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DQUOBBLE_FUZZ=ON -DQUOBBLE_SDL=OFF -DQUOBBLE_TESTS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null || exit 1
cmake --build "$build" -j"$(nproc)" >/dev/null || { cmake --build "$build" 2>&1 | tail -30; exit 1; }

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for exe in "$build"/fuzz/*_fuzz; do targets+=("$(basename "$exe" _fuzz)"); done
fi

status=0
for name in "${targets[@]}"; do
  exe="$build/fuzz/${name}_fuzz"
  if [ ! -x "$exe" ]; then
    echo "$name: no such fuzz target (build-fuzz/fuzz/${name}_fuzz)"
    status=1
    continue
  fi
  corpus="$build/corpus/$name"
  findings="$build/findings/$name"
  mkdir -p "$corpus" "$findings"

  # The seeds, by relative paths from the top of the tree. (libFuzzer leaves
  # an empty file out of its count: it runs the empty input first anyway.)
  seeds=$(find "$root/fuzz/corpus/$name" -maxdepth 1 -type f -size +0 2>/dev/null | wc -l)
  seedlog="$build/$name.seeds.log"
  (cd "$root" && "build-fuzz/fuzz/${name}_fuzz" -runs=0 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="build-fuzz/findings/$name/" "fuzz/corpus/$name") >"$seedlog" 2>&1
  seedrc=$?
  read_files=$(grep -m1 -E '^INFO: seed corpus: files: ' "$seedlog" | sed -E 's/.*files: ([0-9]+).*/\1/')
  seedcov=$(grep -m1 -E '^#[0-9]+.*INITED cov: ' "$seedlog" | sed -E 's/.* cov: ([0-9]+).*/\1/')
  seedinfo="${read_files:-0}/$seeds cov ${seedcov:-0}"
  if [ "$seeds" -eq 0 ]; then
    echo "$name: no seeds in fuzz/corpus/$name"
    status=1
    continue
  fi
  if [ $seedrc -ne 0 ] || [ "${read_files:-0}" -ne "$seeds" ] || [ "${seedcov:-0}" -le 0 ]; then
    printf '%-16s seeds: %-16s FAILED: the seed corpus, named by a relative path, did not run clean or was not read\n' \
      "$name" "$seedinfo"
    grep -m8 -E 'ERROR|SUMMARY|fuzz:|INFO: .*files|INITED|no interesting' "$seedlog"
    status=1
    continue
  fi

  log="$build/$name.log"
  SECONDS=0
  "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$findings/" "$corpus" "$root/fuzz/corpus/$name" >"$log" 2>&1
  rc=$?
  took=$SECONDS
  execs=$(grep -m1 'stat::number_of_executed_units' "$log" | awk '{print $2}')
  rate=$(grep -m1 'stat::average_exec_per_sec' "$log" | awk '{print $2}')
  cov=$(grep -E '^#[0-9]+.* cov: ' "$log" | tail -1 | sed -E 's/.* cov: ([0-9]+).*/\1/')
  found=$(ls "$findings" | wc -l)
  printf '%-16s seeds: %-16s ran: %-6s executions: %-10s per second: %-8s cov: %-6s findings: %s\n' \
    "$name" "$seedinfo" "${took}s" "${execs:-?}" "${rate:-?}" "${cov:-?}" "$found"
  if [ $rc -ne 0 ] || [ "$found" -ne 0 ]; then
    status=1
    grep -m5 -E 'ERROR|SUMMARY|fuzz:' "$log"
  fi
done
exit $status
