#!/usr/bin/env bash
# Builds and runs the whole test suite twice, headless: under
# AddressSanitizer and UndefinedBehaviorSanitizer (build-test, Debug), and
# optimised without any sanitizer, as users run the program (build-rel,
# RelWithDebInfo); then runs a bounded fuzzing of the readers. Every step
# runs even when an earlier one failed; the status says whether all passed.
#
# The tests run with HOME and the XDG folders pointed at an empty folder,
# which must still be empty afterwards: each test program keeps its
# settings and caches in a folder of its own, and one that writes into the
# user's folders fails the run.
#
# QV_JOBS: parallel jobs of the builds and the tests (default: the
# processors this script may use). QV_FUZZ_SECONDS: fuzzing time per
# target (default 30).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh --tests
export QT_QPA_PLATFORM=offscreen
JOBS="${QV_JOBS:-$(nproc)}"
status=0

# A heading with the time since the start.
phase() { printf '== %s (%d min %02d s)\n' "$1" $((SECONDS / 60)) $((SECONDS % 60)); }

# Runs the tests of a build folder in the empty home folder.
run_tests() {
    local build="$1" home
    home=$(mktemp -d)
    phase "Tests of $build"
    HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache" \
        XDG_DATA_HOME="$home/.local/share" XDG_STATE_HOME="$home/.local/state" \
        ctest --test-dir "$build" --output-on-failure -j"$JOBS" || status=1
    if [ -n "$(ls -A "$home")" ]; then
        echo "The tests of $build wrote into the user's folders:"
        find "$home" -mindepth 1 | sed "s|^$home|~|"
        status=1
    fi
    rm -rf "$home"
}

for build in build-test build-rel; do
    if [ "$build" = build-test ]; then
        options=(-DCMAKE_BUILD_TYPE=Debug -DQV_SANITIZE=ON)
    else
        options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_SANITIZE=OFF)
    fi
    phase "Build of $build"
    cmake -S . -B "$build" -G Ninja "${options[@]}" -DQV_TESTS=ON
    if cmake --build "$build" -j"$JOBS"; then
        run_tests "$build"
    else
        status=1
    fi
done

# Coverage-guided fuzzing of every reader of outside data, from the corpus
# kept in fuzz/corpus/ and the seeds, two targets at a
# time; a crash or a leak fails the run and keeps its input in
# build-fuzz/fuzz/artifacts/<target>/. Each target's executions are shown;
# the whole output is kept in build-fuzz/run.log.
mkdir -p build-fuzz
phase "Fuzzing"
QV_FUZZ_BUILD_JOBS="$JOBS" bash fuzz/run-bounded.sh "${QV_FUZZ_SECONDS:-30}" > build-fuzz/run.log 2>&1 || status=1
if grep -q ' executions, ' build-fuzz/run.log; then
    sed -n '/ executions, /,$p' build-fuzz/run.log  # each target's executions, then any fault
else
    tail -n 40 build-fuzz/run.log  # the fuzz build failed
fi
phase "End"
exit "$status"
