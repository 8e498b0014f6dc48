#!/usr/bin/env bash
# Builds everything under AddressSanitizer and UndefinedBehaviorSanitizer,
# runs a bounded fuzzing of the readers, then runs the tests headless.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh --tests
export QT_QPA_PLATFORM=offscreen
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQV_SANITIZE=ON -DQV_TESTS=ON
cmake --build build-test
# Coverage-guided fuzzing of every reader of outside data, about a minute per
# target, two at a time; a crash or a leak fails the run and keeps its input
# in build-fuzz/fuzz/artifacts/<target>/. Each target's executions are shown.
bash fuzz/run-bounded.sh "${QV_FUZZ_SECONDS:-60}" > build-test/fuzz.log 2>&1 || { tail -n 60 build-test/fuzz.log; exit 1; }
tail -n 6 build-test/fuzz.log
ctest --test-dir build-test --output-on-failure -j2
