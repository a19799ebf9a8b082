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
# A seed whose two jobs the autopilot plays through, unless told another.
seed=(--seed 6)
case " $* " in *" --seed"*) seed=() ;; esac
echo "no display: running the headless demo (the autopilot plays two jobs)"
code=0
build/release/app/longhaul --headless --autopilot --jobs 2 "${scene[@]}" "${seed[@]}" "$@" || code=$?
# The autopilot giving up is no fault of the player's game: it was saved, the demo ends well.
if [ "$code" -eq 4 ]; then
  echo "the demo ends early: the autopilot gave up (its "gave up" line above says why); the game was saved"
  exit 0
fi
exit "$code"
