#!/usr/bin/env bash
# Builds and runs every benchmark of bench/ (Release build in build-bench/).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
tools/install-deps.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELVANOR_E2E=OFF >/dev/null
cmake --build build-bench --target bench
shopt -s nullglob
for exe in build-bench/bench/bench_*; do
  (cd game && "$top/$exe" "$@")
done
