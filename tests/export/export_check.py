#!/usr/bin/python3
"""Checks a GIF written by banner-export against the frames it was built from.

Usage: export_check.py FILE.gif FRAMES_DIR LOOPS [--any-disposal]

FRAMES_DIR holds frame-NNN.png and delays.txt, the built animation before
optimisation. LOOPS is the loop count the file must carry (0 = forever).

Checks, each reported on its own line:
- the file's blocks: "GIF89a", no global colour table, one NETSCAPE2.0
  loop extension before the first image and nowhere else, every image
  interlaced with a local colour table, every graphic control extension
  with disposal 0 (unless --any-disposal);
- Pillow's decoding: consecutive frames showing the same screen are one
  display lasting the sum of their delays; the file and the built frames
  give the same displays, screens and delays;
- ImageMagick's coalesced frames show the same screens in the same order
  (its delays are not compared: it lends an image without a control
  extension the delay of an earlier one);
- gifsicle --info and ImageMagick's identify accept the file and count the
  same images.
Exit status 0 when everything holds, 1 otherwise, 2 when a tool is missing.
"""

import os
import shutil
import subprocess
import sys


def read_sub_blocks(data, pos):
    chunks = []
    while True:
        n = data[pos]
        pos += 1
        if n == 0:
            return b"".join(chunks), pos
        chunks.append(data[pos:pos + n])
        pos += n


def structure(data, loops, any_disposal):
    problems = []
    if data[:6] != b"GIF89a":
        problems.append(f"signature {data[:6]!r}")
    packed = data[10]
    pos = 13
    if packed & 0x80:
        problems.append("global colour table present")
        pos += 3 * (2 << (packed & 7))
    images = 0
    loop_exts = []
    while True:
        if pos >= len(data):
            problems.append("no trailer")
            break
        b = data[pos]
        pos += 1
        if b == 0x3B:
            break
        if b == 0x21:
            label = data[pos]
            pos += 1
            if label == 0xF9:
                size = data[pos]
                flags = data[pos + 1]
                if size != 4:
                    problems.append(f"control extension of size {size}")
                disposal = (flags >> 2) & 7
                if disposal != 0 and not any_disposal:
                    problems.append(f"image {images}: disposal {disposal}")
                _, pos = read_sub_blocks(data, pos)
            elif label == 0xFF:
                size = data[pos]
                ident = data[pos + 1:pos + 1 + size]
                body, pos = read_sub_blocks(data, pos + 1 + size)
                if ident == b"NETSCAPE2.0":
                    count = body[1] | (body[2] << 8) if len(body) >= 3 and body[0] == 1 else None
                    loop_exts.append((images, count))
            else:
                _, pos = read_sub_blocks(data, pos)
        elif b == 0x2C:
            flags = data[pos + 8]
            if not flags & 0x80:
                problems.append(f"image {images}: no local colour table")
            if not flags & 0x40:
                problems.append(f"image {images}: not interlaced")
            pos += 9
            if flags & 0x80:
                pos += 3 * (2 << (flags & 7))
            pos += 1  # LZW minimum code size
            _, pos = read_sub_blocks(data, pos)
            images += 1
        else:
            problems.append(f"unknown block 0x{b:02x} at {pos - 1}")
            break
    if loop_exts != [(0, loops)]:
        problems.append(f"loop extensions (before image, count): {loop_exts}, expected [(0, {loops})]")
    return images, problems


def timeline(frames):
    merged = []
    for screen, delay in frames:
        if merged and merged[-1][0] == screen:
            merged[-1][1] += delay
        else:
            merged.append([screen, delay])
    return merged


def pillow_frames(path):
    from PIL import Image, ImageSequence
    with Image.open(path) as im:
        return [(f.convert("RGB").tobytes(), f.info.get("duration", 0) // 10) for f in ImageSequence.Iterator(im)]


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
        return None
    return [(raw[i * n:(i + 1) * n], delays[i]) for i in range(len(delays))]


def compare(decoder, built, shown, problems, delays=True):
    if not delays:
        # Screens only: consecutive equal screens are one display.
        built = timeline([(b, 0) for b, _ in built])
        shown = timeline([(s, 0) for s, _ in shown])
    if len(built) != len(shown):
        problems.append(f"{decoder}: {len(shown)} displays, built {len(built)}")
    for i, (b, s) in enumerate(zip(built, shown)):
        if b[0] != s[0]:
            problems.append(f"{decoder}: display {i} shows another screen than the built frames")
        if b[1] != s[1]:
            problems.append(f"{decoder}: display {i} lasts {s[1]}, built {b[1]}")
    if sum(d for _, d in built) != sum(d for _, d in shown):
        problems.append(f"{decoder}: total delay differs")


def built_frames(folder):
    from PIL import Image
    with open(os.path.join(folder, "delays.txt")) as f:
        delays = [int(x) for x in f.read().split()]
    frames = []
    for i, d in enumerate(delays):
        with Image.open(os.path.join(folder, f"frame-{i:03d}.png")) as im:
            frames.append((im.convert("RGB").tobytes(), d))
    return frames


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    any_disposal = "--any-disposal" in sys.argv
    if len(args) != 3:
        print(__doc__)
        return 2
    try:
        import PIL  # noqa: F401
    except ImportError:
        print("Pillow is missing for /usr/bin/python3")
        return 2
    for tool in ("gifsicle", "identify", "convert"):
        if shutil.which(tool) is None:
            print(f"{tool} is missing")
            return 2
    path, folder, loops = args[0], args[1], int(args[2])
    with open(path, "rb") as f:
        data = f.read()
    images, problems = structure(data, loops, any_disposal)

    built_screens = built_frames(folder)
    built = timeline(built_screens)
    compare("Pillow", built, timeline(pillow_frames(path)), problems)
    magick = magick_frames(path)
    if magick is None:
        problems.append("ImageMagick: coalesced frames of an unexpected size")
    else:
        # ImageMagick gives an image without a control extension the delay of
        # the last one it read (GIF89a limits an extension to the image after
        # it): its delays are not compared, Pillow's are.
        compare("ImageMagick", built_screens, magick, problems, delays=False)

    info = subprocess.run(["gifsicle", "--info", path], capture_output=True, text=True)
    if info.returncode != 0:
        problems.append(f"gifsicle: {info.stderr.strip()}")
    elif f"{images} image" not in info.stdout:
        problems.append(f"gifsicle does not count {images} images")
    ident = subprocess.run(["identify", path], capture_output=True, text=True)
    if ident.returncode != 0:
        problems.append(f"identify: {ident.stderr.strip()}")
    elif len(ident.stdout.strip().splitlines()) != images:
        problems.append(f"identify counts {len(ident.stdout.strip().splitlines())} images, file has {images}")
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
