#!/usr/bin/env bash
# The autopilot's long run: jobs in a row (100 unless told) headless on a fresh saved game,
# stopping at a station whenever the tank runs low. No crash, no error line, resident memory
# within 1 % of what it was after the first job, and the game's money and company statistics
# equal to what the printed lines add up to.
set -uo pipefail
game=$1 jobs=${2:-100} seed=${3:-11}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$game" --autopilot --headless --seed "$seed" --jobs "$jobs" --data-dir "$dir/save" > "$dir/out.txt" 2>&1
code=$?
fail() { echo "autopilot marathon: $*"; tail -5 "$dir/out.txt"; exit 1; }
[[ $code -eq 0 ]] || fail "exit code $code"
! grep -q '^error' "$dir/out.txt" || fail "error lines: $(grep -c '^error' "$dir/out.txt")"
done=$(grep -c '^job ' "$dir/out.txt")
[[ $done -eq $jobs ]] || fail "$done of $jobs jobs"
pay=$(grep '^job ' "$dir/out.txt" | sed -E 's/.*, pay ([0-9-]+),.*/\1/' | paste -sd+ | bc)
km=$(grep '^job ' "$dir/out.txt" | sed -E 's/.*, ([0-9]+) km,.*/\1/' | paste -sd+ | bc)
summary=$(grep '^autopilot: [0-9]* jobs' "$dir/out.txt")
read -r services delta company distance < <(echo "$summary" |
    sed -E 's/.*services ([0-9.]+); money [0-9.-]+ \(([+-][0-9.]+)\).*company jobs ([0-9]+), distance ([0-9]+) km.*/\1 \2 \3 \4/')
# Money is kept to the cent, the panel shows whole units: half a unit a job either way.
# bc takes no unary plus.
within=$(echo "d = ${delta#+} - ($pay - $services); if (d < 0) d = -d; d <= $jobs * 0.5" | bc)
[[ $within -eq 1 ]] || fail "money moved by $delta, the lines add up to $pay - $services"
[[ $company -eq $jobs ]] || fail "the company counts $company jobs"
[[ $distance -eq $km ]] || fail "the company drove $distance km, the lines $km"
growth=$(grep '^autopilot: resident' "$dir/out.txt" | sed -E 's/.*\(([+-][0-9.]+) %\).*/\1/')
within=$(echo "${growth#+} < 1" | bc)
[[ $within -eq 1 ]] || fail "resident memory grew by $growth %"
echo "$summary"
