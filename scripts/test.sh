#!/usr/bin/env bash
# Builds everything under AddressSanitizer and UndefinedBehaviorSanitizer and
# runs the tests headless.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh --tests
export QT_QPA_PLATFORM=offscreen
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQV_SANITIZE=ON -DQV_TESTS=ON
cmake --build build-test
ctest --test-dir build-test --output-on-failure -j2
