#!/usr/bin/env bash
# Renders contact sheets of the models into build/modelshots/ (all, or the meshes named):
#   tools/modelshots/run.sh [Spieler.mesh ...]
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
cmake --build "$top/build" --target ModelShots media >/dev/null
game=$(sed -n 's/^KELVANOR_GAME_DIR:PATH=//p' "$top/build/CMakeCache.txt")
exec xvfb-run -a -s "-screen 0 1024x768x24" "$top/build/bin/ModelShots" "$game" "$top/build/modelshots" "$@"
