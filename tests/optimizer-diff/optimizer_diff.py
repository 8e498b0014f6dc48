#!/usr/bin/python3
"""Compares two animated GIFs as a viewer sees them.

Usage: optimizer_diff.py BEFORE.gif AFTER.gif

Each file is decoded by Pillow and by ImageMagick (coalesced frames, so
disposal and transparency are applied by the decoder). Consecutive frames
that show the same screen are one display lasting the sum of their delays.
Both files must give the same displays with the same delays in both
decoders. Exit status 0 when they do, 1 with a description otherwise, 2 when
a decoder is missing.
"""

import shutil
import subprocess
import sys


def pillow_frames(path):
    from PIL import Image, ImageSequence
    frames = []
    with Image.open(path) as im:
        for frame in ImageSequence.Iterator(im):
            frames.append((frame.convert("RGB").tobytes(), frame.info.get("duration", 0) // 10))
    return frames


def magick_frames(path):
    size = subprocess.run(["identify", "-format", "%W %H\n", path], check=True, capture_output=True,
                          text=True).stdout.split("\n")[0].split()
    w, h = int(size[0]), int(size[1])
    delays = [int(d) for d in subprocess.run(["identify", "-format", "%T\n", path], check=True,
                                             capture_output=True, text=True).stdout.split()]
    raw = subprocess.run(["convert", path, "-coalesce", "-depth", "8", "rgb:-"], check=True,
                         capture_output=True).stdout
    n = w * h * 3
    if len(raw) != n * len(delays):
        raise SystemExit(f"{path}: ImageMagick gave {len(raw)} bytes for {len(delays)} frames of {w}x{h}")
    return [(raw[i * n:(i + 1) * n], delays[i]) for i in range(len(delays))]


def timeline(frames):
    merged = []
    for screen, delay in frames:
        if merged and merged[-1][0] == screen:
            merged[-1][1] += delay
        else:
            merged.append([screen, delay])
    return merged


def compare(name, before, after):
    a, b = timeline(before), timeline(after)
    problems = []
    if len(a) != len(b):
        problems.append(f"{name}: {len(a)} displays before, {len(b)} after")
    for i, (x, y) in enumerate(zip(a, b)):
        if x[0] != y[0]:
            problems.append(f"{name}: display {i} shows another screen")
        if x[1] != y[1]:
            problems.append(f"{name}: display {i} lasts {x[1]} before, {y[1]} after")
    return problems


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    try:
        import PIL  # noqa: F401
    except ImportError:
        print("Pillow is missing for /usr/bin/python3")
        return 2
    if shutil.which("convert") is None or shutil.which("identify") is None:
        print("ImageMagick is missing")
        return 2
    before, after = sys.argv[1], sys.argv[2]
    problems = compare("Pillow", pillow_frames(before), pillow_frames(after))
    problems += compare("ImageMagick", magick_frames(before), magick_frames(after))
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
