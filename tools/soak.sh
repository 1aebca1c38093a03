#!/usr/bin/env bash
# The game under seeded random input, built with AddressSanitizer and UndefinedBehaviorSanitizer
# (build-asan/, the folder of the sanitized unit tests): tools/soak.sh [seconds] [seed]
# (default 600 seconds, a random seed; the seed is printed). See tests/e2e/soak.py.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
seconds=${1:-600}
seed=${2:-}
tools/install-deps.sh
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKELVANOR_SANITIZE=ON -DKELVANOR_E2E=OFF >/dev/null
# The program, and the media it needs in its game directory (KELVANOR_JOBS: parallel build jobs).
cmake --build build-asan -j "${KELVANOR_JOBS:-$(nproc)}" --target Kelvanor media
export KELVANOR_GAME_DIR=$(sed -n 's/^KELVANOR_GAME_DIR:PATH=//p' build-asan/CMakeCache.txt)
exec python3 tests/e2e/soak.py --seconds "$seconds" ${seed:+--seed "$seed"}
