#!/usr/bin/env bash
# The autopilot's golden run: a fixed seed plays one job on a fresh saved game, and its job
# line, its summary (without the machine's frames per second) and the hash of the end state
# must be the expected ones, in every build.
set -uo pipefail
game=$1 here=$(dirname "$0")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$game" --autopilot --headless --seed 6 --jobs 1 --data-dir "$dir/save" > "$dir/out.txt" 2>&1
code=$?
actual=$(grep -E '^(job |autopilot: [0-9]+ jobs|autopilot: state )' "$dir/out.txt" |
         sed -E 's/, [0-9]+ frames per second//')
expected=$(cat "$here/autopilot_golden.txt")
if [[ $code -ne 0 || "$actual" != "$expected" ]]; then
    echo "autopilot golden run: exit $code, lines differ"
    echo "--- expected"; echo "$expected"
    echo "--- actual"; echo "$actual"
    grep -E '^(error|autopilot: gave up)' "$dir/out.txt"
    exit 1
fi
echo "$actual"
