#!/usr/bin/env bash
# Plays one input script against the real game headless, on a fresh saved game; passes when
# the script does, and prints the end state either way.
set -uo pipefail
game=$1 script=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# The drives start in the driving scene; the game itself opens on the start screen.
"$game" --headless --scene Main --data-dir "$dir" --input-script "$script" --summary-json "$dir/summary.json"
rc=$?
cat "$dir/summary.json" 2>/dev/null
exit $rc
