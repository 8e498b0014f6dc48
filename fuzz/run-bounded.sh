#!/usr/bin/env bash
# Builds the fuzz targets with clang in build-fuzz and runs each of them for
# about SECONDS seconds (default 60), QV_FUZZ_JOBS of them at once (default
# 2), from the corpus kept in fuzz/corpus/<target>/ and from seeds made here:
# files written by the program's own GIF and project writers and made by
# hand (fuzz_seed_writer: GIF frames whose codes fill the LZW table, with and
# without clearing it, run-length bitmaps, progressive JPEGs from libjpeg,
# one of them with two hundred empty scans), by ImageMagick, gifsicle and
# Pillow when they are installed, and a few hand-made byte strings. The PNG
# target's own mutator keeps its inputs' CRCs and zlib checksum right.
#
# Prints each target's executions and the coverage it reached (libFuzzer's
# cov: and ft:). Exit status 0 when nothing was found; a crash, a leak or a
# time-out fails the run, and the input that caused it is kept in
# build-fuzz/fuzz/artifacts/<target>/ (the path is printed; the folder holds
# the last run's inputs only). The inputs a run finds go to
# build-fuzz/fuzz/corpus/<target>/, which later runs use again.
#
# The kept corpus lets a short run start where longer ones got to. A run
# only reads it. It holds inputs that reach what the seeds do not, minimised
# with libFuzzer's -merge=1, within a share of size per target (max_kept
# below: those that reach the most per byte are kept). To regrow it and
# minimise it again:
#     QV_FUZZ_JOBS=3 bash fuzz/run-bounded.sh --grow [SECONDS]
# runs each target for SECONDS (default 600) from the seeds, the kept
# corpus and the build folder's corpus, then merges all of them into
# fuzz/corpus/<target>/ afresh; commit the result. Nothing is kept when a
# target found a fault.
set -euo pipefail
cd "$(dirname "$0")/.."
GROW=0
if [ "${1:-}" = "--grow" ]; then
    GROW=1
    shift
fi
SECONDS_PER_TARGET="${1:-$([ "$GROW" = 1 ] && echo 600 || echo 60)}"
JOBS="${QV_FUZZ_JOBS:-2}"
BUILD=build-fuzz
KEPT=fuzz/corpus
TARGETS=(gif_reader_fuzzer bmp_reader_fuzzer jpeg_reader_fuzzer png_reader_fuzzer picture_reader_fuzzer
         project_reader_fuzzer)

mkdir -p "$BUILD"
CC=clang CXX=clang++ cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQV_FUZZ=ON -DQV_SANITIZE=ON -DQV_TESTS=OFF > "$BUILD/configure.log"
cmake --build "$BUILD" --target qv_fuzz -j"${QV_FUZZ_BUILD_JOBS:-2}"

WORK="$BUILD/fuzz"
SEEDS="$WORK/seeds"
rm -rf "$SEEDS" "$WORK/logs" "$WORK/artifacts"
mkdir -p "$SEEDS" "$WORK/logs"
for t in "${TARGETS[@]}"; do
    mkdir -p "$SEEDS/$t" "$WORK/corpus/$t" "$WORK/artifacts/$t"
done

# ---- Seeds ------------------------------------------------------------------

# Short allocation stacks and a small quarantine keep the sanitizer's own
# bookkeeping from dominating each execution.
export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1:malloc_context_size=5:quarantine_size_mb=16"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen

# The program's own writers: GIFs and project files of every version.
"$WORK/fuzz_seed_writer" "$SEEDS"

# Hand-made GIFs: header only, one 1x1 frame, loop, comment and control
# extensions.
G="$SEEDS/gif_reader_fuzzer"
printf 'GIF89a\001\000\001\000\200\000\000\000\000\000\377\377\377;' > "$G/screen.gif"
printf 'GIF89a\001\000\001\000\200\000\000\000\000\000\377\377\377,\000\000\000\000\001\000\001\000\000\002\002D\001\000;' > "$G/pixel.gif"
printf 'GIF89a\001\000\001\000\200\000\000\000\000\000\377\377\377!\377\013NETSCAPE2.0\003\001\003\000\000!\376\003abc\000!\371\004\011\012\000\001\000,\000\000\000\000\001\000\001\000@\002\002D\001\000;' > "$G/extensions.gif"

# Independent tools, on tiny pictures (a fixed seed keeps plasma the same).
B="$SEEDS/bmp_reader_fuzzer" J="$SEEDS/jpeg_reader_fuzzer" P="$SEEDS/png_reader_fuzzer"
if command -v convert > /dev/null; then
    convert -seed 1 -size 9x7 plasma:fractal -colors 32 -interlace GIF "$G/im_interlaced.gif"
    convert -delay 5 -size 6x4 xc:red xc:blue -loop 2 "$G/im_frames.gif"
    BASE="$WORK/logs/base.ppm"
    convert -seed 2 -size 7x5 plasma:fractal "$BASE"
    convert "$BASE" BMP3:"$B/im_24.bmp"
    convert "$BASE" BMP2:"$B/im_os2.bmp"
    convert "$BASE" -colors 16 -type Palette BMP3:"$B/im_palette.bmp"
    convert "$BASE" -colors 8 -type Palette -compress RLE BMP3:"$B/im_rle.bmp"
    convert "$BASE" -alpha set -channel A -evaluate set 50% +channel -type TrueColorAlpha BMP:"$B/im_alpha.bmp"
    convert "$BASE" -quality 80 "$J/im_baseline.jpg"
    convert "$BASE" -interlace JPEG "$J/im_progressive.jpg"
    convert "$BASE" -colorspace Gray "$J/im_gray.jpg"
    convert "$BASE" -colorspace CMYK "$J/im_cmyk.jpg"
    convert "$BASE" -sampling-factor 4:4:4 "$J/im_444.jpg"
    convert "$BASE" -colors 8 PNG8:"$P/im_palette.png"
    convert "$BASE" -depth 16 PNG48:"$P/im_16bit.png"
    convert "$BASE" -interlace PNG "$P/im_interlaced.png"
    convert "$BASE" -type bilevel "$P/im_bilevel.png"
    convert "$BASE" -alpha set -channel A -evaluate set 40% +channel PNG32:"$P/im_alpha.png"
    convert "$BASE" "$WORK/logs/im.ppm"
    convert "$BASE" "$WORK/logs/im.tga"
    rm -f "$BASE"
fi
if command -v gifsicle > /dev/null && [ -f "$G/im_frames.gif" ]; then
    gifsicle -O2 --comment "seed" "$G/im_frames.gif" -o "$G/gs_optimized.gif"
    gifsicle --disposal previous --delay 3 --loopcount=forever --transparent 0 "$G/im_frames.gif" -o "$G/gs_disposal.gif"
fi
if /usr/bin/python3 -c "import PIL" 2> /dev/null; then
    /usr/bin/python3 - "$SEEDS" "$WORK/logs" << 'EOF'
import sys
from PIL import Image
seeds, logs = sys.argv[1], sys.argv[2]
def picture(mode, size=(6, 5)):
    im = Image.new("RGB", size)
    im.putdata([((x * 40) % 256, (y * 50) % 256, (x * y * 30) % 256) for y in range(size[1]) for x in range(size[0])])
    return im.convert(mode) if mode != "RGB" else im
g = seeds + "/gif_reader_fuzzer/"
frames = [picture("P"), picture("P").rotate(90, expand=False)]
frames[0].save(g + "pil_animation.gif", save_all=True, append_images=frames[1:], duration=[30, 70], loop=0,
               disposal=2, transparency=0)
picture("L").save(g + "pil_gray.gif")
b = seeds + "/bmp_reader_fuzzer/"
for mode in ("1", "L", "P", "RGB", "RGBA"):
    picture(mode).save(b + "pil_%s.bmp" % mode.lower())
j = seeds + "/jpeg_reader_fuzzer/"
picture("RGB").save(j + "pil_optimized.jpg", optimize=True, progressive=True, subsampling=2)
picture("L").save(j + "pil_gray.jpg", quality=50)
p = seeds + "/png_reader_fuzzer/"
picture("P").save(p + "pil_palette.png", transparency=1)
picture("LA").save(p + "pil_gray_alpha.png")
picture("L").convert("I").save(p + "pil_gray16.png")
picture("RGBA").save(p + "pil_rgba.png")
# The registry target's PPM and TGA seeds, prefixed below.
picture("RGB").save(logs + "/pil.ppm")
picture("RGB").save(logs + "/pil.tga")
EOF
fi

# The registry target reads its first byte as the format: 0 BMP, 1 JPEG,
# 2 PNG, 3 GIF, 4 PPM, 5 TGA; the rest is the file.
R="$SEEDS/picture_reader_fuzzer"
prefixed() {
    local code="$1" file="$2"
    [ -f "$file" ] || return 0
    { printf "\\$(printf '%03o' "$code")"; cat "$file"; } > "$R/$code-$(basename "$file")"
}
for f in "$B"/*; do prefixed 0 "$f"; done
for f in "$J"/*; do prefixed 1 "$f"; done
for f in "$P"/*; do prefixed 2 "$f"; done
for f in "$G"/*; do prefixed 3 "$f"; done
for f in "$WORK"/logs/*.ppm; do prefixed 4 "$f"; done
for f in "$WORK"/logs/*.tga; do prefixed 5 "$f"; done
rm -f "$WORK"/logs/*.ppm "$WORK"/logs/*.tga

# ---- Fuzzing ----------------------------------------------------------------

max_len() {
    case "$1" in
        project_reader_fuzzer) echo 24000 ;;  # a current record is 14 KB
        gif_reader_fuzzer) echo 32768 ;;      # frames whose codes fill the table of 4096 entries
        *) echo 4096 ;;
    esac
}

run() {
    local t="$1" kept=()
    [ -d "$KEPT/$t" ] && kept=("$KEPT/$t")
    "$WORK/$t" -max_total_time="$SECONDS_PER_TARGET" -max_len="$(max_len "$t")" -rss_limit_mb=2048 \
        -timeout=10 -artifact_prefix="$WORK/artifacts/$t/" -print_final_stats=1 \
        "$WORK/corpus/$t" "$SEEDS/$t" "${kept[@]}" > "$WORK/logs/$t.log" 2>&1
}

# The kept corpus's share of size: project files are large (a current
# record is 14 KB) and reach little when cut short.
max_kept() {
    case "$1" in
        project_reader_fuzzer) echo 131072 ;;
        *) echo 65536 ;;
    esac
}

# Minimises the seeds, the kept corpus and the build folder's corpus into
# $WORK/kept/<target>/. libFuzzer's -merge=1 credits each feature to the
# smallest input that reaches it, the seeds before all others; of the other
# inputs credited with any, those with the most features per byte are kept
# first, up to the target's share.
minimise() {
    local t="$1" merged="$WORK/merged/$t" control="$WORK/logs/$t.merge.control" kept_dir=()
    rm -rf "$merged" "$WORK/kept/$t"
    mkdir -p "$merged" "$WORK/kept/$t"
    cp "$SEEDS/$t"/* "$merged/"
    [ -d "$KEPT/$t" ] && kept_dir=("$KEPT/$t")
    "$WORK/$t" -merge=1 -merge_control_file="$control" -max_len="$(max_len "$t")" -rss_limit_mb=2048 \
        -timeout=10 "$merged" "${kept_dir[@]}" "$WORK/corpus/$t" > "$WORK/logs/$t.merge.log" 2>&1
    # The control file: the number of inputs, the number of seeds, the
    # inputs' paths, then "STARTED <input> <size>" and "FT <input> <the
    # features credited to it>" lines.
    local total=0 budget size path
    budget=$(max_kept "$t")
    awk 'NR == 1 { inputs = $1 } NR == 2 { seeds = $1 } NR > 2 && NR <= inputs + 2 { path[NR - 3] = $0 }
         $1 == "STARTED" { size[$2] = $3 }
         $1 == "FT" && $2 >= seeds && NF > 2 && size[$2] > 0 { printf "%.9f %s\n", (NF - 2) / size[$2], path[$2] }' \
        "$control" | sort -k1,1gr -k2 | while read -r _ path; do
        size=$(stat -c %s "$path")
        [ $((total + size)) -gt "$budget" ] && continue
        total=$((total + size))
        cp "$path" "$WORK/kept/$t/"
    done
}

# Runs a step (run or minimise) for every target, JOBS at a time.
pids=() names=() failed=()
wait_one() {
    local pid="${pids[0]}" name="${names[0]}"
    pids=("${pids[@]:1}") names=("${names[@]:1}")
    if ! wait "$pid"; then failed+=("$name"); fi
}
each_target() {
    local step="$1" t
    for t in "${TARGETS[@]}"; do
        [ "${#pids[@]}" -ge "$JOBS" ] && wait_one
        "$step" "$t" &
        pids+=("$!") names+=("$t")
    done
    while [ "${#pids[@]}" -gt 0 ]; do wait_one; done
}
each_target run

status=0
for t in "${TARGETS[@]}"; do
    log="$WORK/logs/$t.log"
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)
    # The coverage of the last status line: edges (cov) and features (ft).
    coverage=$(sed -n 's/^#[0-9]*[[:space:]].* cov: \([0-9]*\) ft: \([0-9]*\) .*/\1 \2/p' "$log" | tail -n 1)
    seeds=$(find "$SEEDS/$t" -type f | wc -l)
    kept_inputs=0
    [ -d "$KEPT/$t" ] && kept_inputs=$(find "$KEPT/$t" -type f | wc -l)
    printf '%-24s %10s executions, %6s per second, cov %5s ft %6s (%s seeds, %s kept)\n' "$t" "${execs:-?}" \
        "${rate:-?}" "${coverage% *}" "${coverage#* }" "$seeds" "$kept_inputs"
done
for t in "${failed[@]}"; do
    status=1
    echo
    echo "== $t found a fault (log: $WORK/logs/$t.log)"
    grep -v -E '^#[0-9]+[[:space:]]|^INFO:|^[[:space:]]*$' "$WORK/logs/$t.log" | tail -n 40
    for a in "$WORK/artifacts/$t"/*; do
        [ -f "$a" ] && echo "input kept in $a"
    done
done
if [ "$GROW" = 1 ] && [ "$status" = 0 ]; then
    each_target minimise
    if [ "${#failed[@]}" -gt 0 ]; then
        echo "The merge of ${failed[*]} failed (logs: $WORK/logs/<target>.merge.log); the kept corpus is unchanged."
        exit 1
    fi
    for t in "${TARGETS[@]}"; do
        rm -rf "${KEPT:?}/$t"
        mkdir -p "$KEPT/$t"
        cp "$WORK/kept/$t"/* "$KEPT/$t/" 2> /dev/null || true
        printf '%-24s kept %4d inputs, %7d bytes\n' "$t" "$(find "$KEPT/$t" -type f | wc -l)" \
            "$(find "$KEPT/$t" -type f -printf '%s\n' | awk '{ s += $1 } END { print s + 0 }')"
    done
fi
exit "$status"
