#!/usr/bin/env bash
# Lists the functions of the project's own libraries (namespace qv, src/)
# that the program never reaches, and those that only the tools reach.
#
# The program and each tool are built with every function in a section of
# its own, then linked again with the project's libraries whole
# (--whole-archive, so that an object file nothing refers to is listed too)
# and with the linker's garbage collection of unused sections, which names
# every section it drops. A function defined in a header (inline, template)
# has its section in a group of the same name; those are listed apart.
#
# Usage: bash scripts/unreached.sh [--no-inline] [BUILD_DIR]
#   BUILD_DIR   default build-gc (RelWithDebInfo, no sanitizer), or
#               build-gc-noinline with --no-inline
#   --no-inline compiles with -fno-inline: a function listed with inlining
#               and not without it is called, but inlined at every call
# QV_JOBS: parallel jobs of the build (default: the processors available).
# The lists are written to BUILD_DIR/unreached/ and printed.
set -euo pipefail
cd "$(dirname "$0")/.."

flags="-ffunction-sections -fdata-sections"
build=build-gc
if [ "${1:-}" = --no-inline ]; then
    flags="$flags -fno-inline"
    build=build-gc-noinline
    shift
fi
build="${1:-$build}"
programs=(quintavore banner-export-window banner-export-core size-limit-session transition-sheets gif-roundtrip
          qv_examplesgen qv_helppictures)

launcher=()
if command -v ccache > /dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_SANITIZE=OFF -DQV_TESTS=ON \
      "-DCMAKE_CXX_FLAGS=$flags" "${launcher[@]}" > /dev/null
cmake --build "$build" -j"${QV_JOBS:-$(nproc)}" --target "${programs[@]}" > /dev/null

out="$(cd "$build" && pwd)/unreached"
rm -rf "$out"
mkdir -p "$out"

# Links a program again as its build links it, the project's libraries
# whole, and writes the functions of namespace qv it drops, one a line:
# "name<TAB>library object<TAB>inline" (the last field only for a section
# in a group).
unreached_of() {
    local program="$1" command libraries
    command=$(ninja -C "$build" -t commands "$program" | tail -n 1 | sed -e 's/^: && //' -e 's/ && :$//')
    libraries=$(grep -oE '(^| )libqv_[a-z_]+\.a' <<< "$command" | tr -d ' ' | tr '\n' ' ')
    tr ' ' '\n' <<< "$libraries" | sed -n 's/\.a$//p' > "$out/$program.libraries"
    # The first library becomes the whole group; the others go.
    command=$(sed -E -e "s#-o [^ ]+#-o $out/$program.linked#" \
                     -e "s# libqv_[a-z_]+\.a# @QV@#" -e "s# libqv_[a-z_]+\.a##g" \
                     -e "s#@QV@#-Wl,--whole-archive $libraries -Wl,--no-whole-archive#" <<< "$command")
    (cd "$build" && eval "$command -Wl,--gc-sections -Wl,--print-gc-sections") 2> "$out/$program.gc" || {
        cat "$out/$program.gc" >&2
        return 1
    }
    rm -f "$out/$program.linked"
    grep -oE "unused section '\.text\.[^']+' in file 'libqv_[a-z_]+\.a\([^)]+\)'" "$out/$program.gc" |
        sed -E "s/^unused section '\.text\.([^'[]+)(\[[^]]*\])?' in file '(libqv_[a-z_]+)\.a\(([^)]+)\)'$/\1\t\3 \4\t\2/" \
        > "$out/$program.sections"
    # Demangled; a function in a group is named once, as "inline". Kept:
    # the functions of namespace qv in src/ (not the standard library's
    # templates made for its types, nor the tests' scripted dialogs).
    paste <(cut -f1 "$out/$program.sections" | c++filt) \
          <(cut -f2,3 "$out/$program.sections" | sed -E 's/\t\[.*\]$/\tinline/') |
        grep -vE '^(void )?(std|__gnu_cxx)::' | grep -E '^[^(]*qv::' | grep -v $'\tlibqv_scripted_dialogs ' |
        sort | awk -F'\t' '!seen[$1]++' \
        > "$out/$program.txt"
    rm -f "$out/$program.gc" "$out/$program.sections"
}

for program in "${programs[@]}"; do
    unreached_of "$program"
done

# Functions the program drops that a tool keeps: the tool links their
# library and does not drop them.
: > "$out/tools-only.txt"
for program in "${programs[@]:1}"; do
    awk -F'\t' -v tool="$program" '
        FILENAME == ARGV[1] { linked[$1]; next }
        FILENAME == ARGV[2] { dropped[$1]; next }
        { split($2, where, " ") }
        where[1] in linked && !($1 in dropped) { print $1 "\t" tool }
    ' "$out/$program.libraries" "$out/$program.txt" "$out/quintavore.txt" >> "$out/tools-only.txt"
done
sort "$out/tools-only.txt" | awk -F'\t' '
    $1 != name { if (name != "") print name "\t" tools; name = $1; tools = $2; next }
    { tools = tools " " $2 }
    END { if (name != "") print name "\t" tools }' > "$out/tools-only.sorted"
mv "$out/tools-only.sorted" "$out/tools-only.txt"
rm -f "$out"/*.libraries

echo "== Functions of the libraries the program never reaches, defined out of line"
awk -F'\t' '$3 == ""' "$out/quintavore.txt"
echo "== The same, defined in headers (inline, templates)"
awk -F'\t' '$3 == "inline"' "$out/quintavore.txt"
echo "== Of those, reached by a tool"
cat "$out/tools-only.txt"
