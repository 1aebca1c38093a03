#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a bounded time each.
#   fuzz/run.sh <fuzz build folder> [seconds per target]
# Seeds come from fuzz/corpus/<target>/; what a target finds lands in <build>/fuzz/findings/.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?fuzz build folder}" && pwd)
seconds=${2:-${KELVANOR_FUZZ_SECONDS:-30}}
bin="$build/fuzz/bin"
shopt -s nullglob
targets=("$bin"/fuzz_*)
if [ ${#targets[@]} -eq 0 ]; then
  echo "fuzz: no targets in $bin" >&2
  exit 1
fi
failed=0
for exe in "${targets[@]}"; do
  name=$(basename "$exe"); name=${name#fuzz_}
  work="$build/fuzz/work/$name"; findings="$build/fuzz/findings/$name"
  corpus="$work/corpus"
  rm -rf "$work"; mkdir -p "$corpus" "$findings"
  # Readers log every fault of an input; over thousands of inputs a second the log book would
  # fill the disk, so it goes nowhere.
  ln -s /dev/null "$work/LOGBUCH.log"
  seeds="$here/corpus/$name"
  [ -d "$seeds" ] || seeds=""
  echo "fuzz: $name for ${seconds}s"
  # The target runs in its own folder: readers may write LOGBUCH.log beside them.
  if ! (cd "$work" && "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$findings/" "$corpus" $seeds > "$work/log.txt" 2>&1); then
    echo "fuzz: $name FAILED; see $work/log.txt and $findings/" >&2
    tail -n 40 "$work/log.txt" >&2
    failed=1
  else
    grep -E '^stat::number_of_executed_units' "$work/log.txt" || true
  fi
done
exit $failed
