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
# in build-fuzz/fuzz/artifacts/<target>/. Each target's executions are shown;
# the tests run either way.
fuzz_status=0
bash fuzz/run-bounded.sh "${QV_FUZZ_SECONDS:-60}" > build-test/fuzz.log 2>&1 || fuzz_status=1
if grep -q ' executions, ' build-test/fuzz.log; then
    sed -n '/ executions, /,$p' build-test/fuzz.log  # each target's executions, then any fault
else
    tail -n 40 build-test/fuzz.log  # the fuzz build failed
fi
ctest --test-dir build-test --output-on-failure -j2
exit "$fuzz_status"
