#!/usr/bin/env bash
# Builds everything under AddressSanitizer and UndefinedBehaviorSanitizer,
# runs a bounded fuzzing of the GIF reader, then runs the tests headless.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh --tests
export QT_QPA_PLATFORM=offscreen
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQV_SANITIZE=ON -DQV_TESTS=ON
cmake --build build-test
# About a minute of coverage-guided fuzzing of the reader; a crash fails the run
# and leaves its input in build-fuzz/fuzz/artifacts.
bash fuzz/run-bounded.sh "${QV_FUZZ_SECONDS:-60}" > build-test/fuzz.log 2>&1 || { tail -n 40 build-test/fuzz.log; exit 1; }
tail -n 3 build-test/fuzz.log
ctest --test-dir build-test --output-on-failure -j2
