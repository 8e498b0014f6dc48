#!/usr/bin/env bash
# Builds the benchmarks (Release, in build-bench/) and runs every one of
# them; each prints its own ratios, measured in that run. With a commit
# (bash scripts/bench.sh c22c7a6), the export of the two builder banners is
# also timed against that commit's program, built in a temporary folder with
# this benchmark's source. Exits with 1 when a benchmark reports a missed
# target or a changed byte.
set -uo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh --tests || exit 1
export QT_QPA_PLATFORM=offscreen
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQV_BENCH=ON > /dev/null &&
  cmake --build build-bench > /dev/null || exit 1
bin=build-bench/bin
reference=()
if [ $# -ge 1 ]; then
  ref=$(mktemp -d)
  git archive "$1" | tar -x -C "$ref" &&
    cp bench/builder_export_bench.cpp bench/BenchCommon.h "$ref/bench/" &&
    cmake -S "$ref" -B "$ref/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQV_BENCH=ON > /dev/null &&
    cmake --build "$ref/build" --target builder_export_bench > /dev/null || exit 1
  reference=(--reference "$ref/build/bin/builder_export_bench")
fi
status=0
# The Google Benchmark tables of the first two add nothing to their ratios.
for b in lzw_bench reduce_bench; do
  echo "== $b"
  "$bin/$b" --benchmark_filter=NONE 2>/dev/null || status=1
done
for b in gradient_bench canvas_bench resize_bench gif_volume_bench preview_bench; do
  echo "== $b"
  "$bin/$b" 2>/dev/null || status=1
done
echo "== builder_export_bench"
"$bin/builder_export_bench" "${reference[@]}" 2>/dev/null || status=1
echo "== export_bench"
"$bin/export_bench" 2>/dev/null || status=1
exit $status
