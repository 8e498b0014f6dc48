#!/bin/sh
# Writes a picture of the main window with a composition-2 banner open
# (test-output/mainform-composition2.png in the build folder), drawn on a
# virtual X display when xvfb-run is there, else on the offscreen platform.
# Usage: scripts/screenshot.sh [build folder]   (the folder must hold bin/test_editor)
set -e
BUILD=${1:-build}
TEST="$BUILD/bin/test_editor"
if [ ! -x "$TEST" ]; then
    echo "no $TEST: build the target test_editor first" >&2
    exit 1
fi
if command -v xvfb-run >/dev/null 2>&1; then
    QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s "-screen 0 1280x900x24" \
        "$TEST" --gtest_filter='MainWindowPicture.*'
else
    QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 "$TEST" --gtest_filter='MainWindowPicture.*'
fi
echo "$BUILD/test-output/mainform-composition2.png"
