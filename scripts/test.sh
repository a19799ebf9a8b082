#!/usr/bin/env bash
# Builds everything in release mode with gcc and runs the whole test suite (the real program
# killed a thousand times included); then builds the engine, platform and game with clang and
# runs their tests, so that both compilers keep building the tree.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/check-format.sh
cmake --preset release >/dev/null
cmake --build --preset release
ctest --preset release
cmake --preset clang >/dev/null
cmake --build --preset clang
for layer in engine platform game; do
  build/clang/tests/tests_$layer --gtest_brief=1
done
