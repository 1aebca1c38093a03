#!/usr/bin/env bash
# Renders contact sheets of the models into build/modelshots/ (all, or the meshes named):
#   tools/modelshots/run.sh [Spieler.mesh ...]
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
cmake --build "$top/build" --target ModelShots media >/dev/null
exec xvfb-run -a -s "-screen 0 1024x768x24" "$top/build/bin/ModelShots" "$top/game" "$top/build/modelshots" "$@"
