#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it in game/.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
cd "$top"
tools/install-deps.sh
# The player's build fills game/ itself (a test build fills a game directory in its build tree).
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVANOR_E2E=OFF \
  -DKELVANOR_GAME_DIR="$top/game" >/dev/null
cmake --build build

if [ ! -x build/bin/Kelvanor ]; then
  echo "The Kelvanor program is not built yet: this checkout has its libraries and tests only." >&2
  exit 1
fi
cd game
exec ../build/bin/Kelvanor "$@"
