#!/usr/bin/env bash
# Runs the real game headless for a few seconds on a saved game and compares its summary line
# with the expected one: the save is read, the truck stands where it was left and the clock
# goes on from the saved time.
set -uo pipefail
game=$1 here=$(dirname "$0")
command -v sqlite3 >/dev/null || { echo "saved_game: needs the sqlite3 command to write the save"; exit 1; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
sqlite3 "$dir/store.db" < "$here/store.sql" || exit 1
"$game" --headless --scene Main --frames 300 --data-dir "$dir" > "$dir/out.txt" || { cat "$dir/out.txt"; exit 1; }
actual=$(grep '^truck=' "$dir/out.txt" | tail -1)
expected=$(cat "$here/expected.txt")
if [[ "$actual" != "$expected" ]]; then
    echo "saved_game: summary differs"
    echo "  expected: $expected"
    echo "  actual:   $actual"
    exit 1
fi
echo "$actual"
