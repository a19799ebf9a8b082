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
echo "no display: running the headless demo (600 frames)"
exec build/release/app/longhaul --headless --frames 600 "$@"
