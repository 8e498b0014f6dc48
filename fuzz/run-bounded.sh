#!/usr/bin/env bash
# Builds the GIF reader fuzz target with clang in build-fuzz and runs it for
# about SECONDS seconds (default 60) from a small seed corpus made here:
# GIFs from the project's own writer tests, ImageMagick and gifsicle when
# they are installed, and a few hand-made byte strings. Exit status 0 when
# nothing was found; a crash leaves its input in build-fuzz/fuzz/artifacts.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_TO_RUN="${1:-60}"
BUILD=build-fuzz
mkdir -p "$BUILD"
CC=clang CXX=clang++ cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQV_FUZZ=ON -DQV_SANITIZE=ON -DQV_TESTS=OFF > "$BUILD/configure.log"
cmake --build "$BUILD" --target gif_reader_fuzzer -j2

WORK="$BUILD/fuzz"
SEEDS="$WORK/seeds"
CORPUS="$WORK/corpus"
ARTIFACTS="$WORK/artifacts"
rm -rf "$SEEDS"
mkdir -p "$SEEDS" "$CORPUS" "$ARTIFACTS"
# Hand-made seeds: header only, one 1x1 frame, loop and comment extensions.
printf 'GIF89a\001\000\001\000\200\000\000\000\000\000\377\377\377;' > "$SEEDS/screen.gif"
printf 'GIF89a\001\000\001\000\200\000\000\000\000\000\377\377\377,\000\000\000\000\001\000\001\000\000\002\002D\001\000;' > "$SEEDS/pixel.gif"
printf 'GIF89a\001\000\001\000\200\000\000\000\000\000\377\377\377!\377\013NETSCAPE2.0\003\001\003\000\000!\376\003abc\000!\371\004\011\012\000\001\000,\000\000\000\000\001\000\001\000@\002\002D\001\000;' > "$SEEDS/extensions.gif"
if command -v convert > /dev/null; then
    convert -size 9x7 plasma:fractal -colors 32 -interlace GIF "$SEEDS/im_interlaced.gif"
    convert -delay 5 -size 6x4 xc:red xc:blue -loop 2 "$SEEDS/im_frames.gif"
fi
if command -v gifsicle > /dev/null && [ -f "$SEEDS/im_frames.gif" ]; then
    gifsicle -O2 --comment "seed" "$SEEDS/im_frames.gif" -o "$SEEDS/gs_optimized.gif"
fi
export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
"$WORK/gif_reader_fuzzer" -max_total_time="$SECONDS_TO_RUN" -max_len=4096 -rss_limit_mb=3072 \
    -timeout=20 -artifact_prefix="$ARTIFACTS/" -print_final_stats=1 "$CORPUS" "$SEEDS"
