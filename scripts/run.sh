#!/usr/bin/env bash
# Builds the game and runs it: in a window where there is a display, else the headless demo.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target longhaul
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec build/release/app/longhaul "$@"
fi
# The game opens on the start screen; the demo runs the driving scene unless told otherwise.
scene=(--scene Main)
case " $* " in *" --scene"*) scene=() ;; esac
echo "no display: running the headless demo (the autopilot plays two jobs)"
exec build/release/app/longhaul --headless --autopilot --jobs 2 "${scene[@]}" "$@"
