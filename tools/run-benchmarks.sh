#!/usr/bin/env bash
# Builds and runs every benchmark of bench/ (Release build in build-bench/, with the demo world's
# media they measure). Each program prints its figures, then a table of its goals and ratios to
# a reference of the same run; at the end the tables of all programs come as one, with the
# machine's load. A benchmark whose data is missing fails with a line that says so; the script
# then ends with 1 and names the programs that failed.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
tools/install-deps.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELVANOR_E2E=OFF >/dev/null
cmake --build build-bench -j "${KELVANOR_JOBS:-$(nproc)}" --target bench  # the media with them
export KELVANOR_BENCH_TABLE="$top/build-bench/bench-table.md"
: > "$KELVANOR_BENCH_TABLE"
game=$(sed -n 's/^KELVANOR_GAME_DIR:PATH=//p' build-bench/CMakeCache.txt)
load_before=$(uptime)
shopt -s nullglob
failed=()
for exe in build-bench/bench/bench_*; do
  # A program that fails does not keep the others from running.
  (cd "$game" && "$top/$exe" "$@") || failed+=("$(basename "$exe")")
done
printf '\nAll benchmarks (wall-clock time per iteration)\n\n'
printf '| benchmark | figure | goal | reference | ratio |\n|---|---|---|---|---|\n'
cat "$KELVANOR_BENCH_TABLE"
printf '\nload before: %s\nload after:  %s\n' "$load_before" "$(uptime)"
if [ ${#failed[@]} -gt 0 ]; then
  printf 'failed: %s\n' "${failed[*]}" >&2
  exit 1
fi
