#!/usr/bin/env bash
# Builds the fuzz targets (clang, sanitizers) and runs them side by side for the given
# seconds each (default 600), each on its corpus in tests/fuzz/corpus/<target>; what a run
# finds that covers something new is merged back into that corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"${JOBS:-4}"
targets=(fuzz_scene_loader fuzz_game_scene fuzz_nav_record fuzz_store_values)
work=$(mktemp -d)
for t in "${targets[@]}"; do
  mkdir -p "$work/$t"
  dict=()
  case $t in fuzz_scene_loader|fuzz_game_scene) dict=(-dict=tests/fuzz/scene.dict) ;; esac
  build/fuzz/tests/fuzz/$t -max_total_time="$seconds" -max_len=8192 -timeout=30 \
    -rss_limit_mb=4096 "${dict[@]}" -artifact_prefix="$work/$t-" \
    "$work/$t" "tests/fuzz/corpus/$t" >"$work/$t.log" 2>&1 &
done
status=0
for job in $(jobs -p); do wait "$job" || status=1; done
for t in "${targets[@]}"; do
  echo "$t: $(grep -E '^#[0-9]+.*(DONE|pulse)' "$work/$t.log" | tail -1)"
  if grep -qE 'ERROR: (libFuzzer|AddressSanitizer)|runtime error' "$work/$t.log"; then
    echo "$t: FAILED, see $work/$t.log"
    status=1
  else
    # Keep only what adds coverage.
    build/fuzz/tests/fuzz/$t -merge=1 "tests/fuzz/corpus/$t" "$work/$t" >/dev/null 2>&1 || true
  fi
done
[ $status -eq 0 ] && rm -rf "$work"
exit $status
