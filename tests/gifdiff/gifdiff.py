#!/usr/bin/python3
"""Differential checks of the GIF reader and writer.

1. Images written by our writer (gifdiff_tool write) must decode in Pillow
   and in ImageMagick to the frames described beside them: frame 0's colour
   indices (Pillow) and every frame's colours after composition (both).
2. GIFs made here by ImageMagick and gifsicle (interlaced, comments, global
   tables, several frames) must read with our reader (gifdiff_tool dump) to
   the indices and colours Pillow sees, and survive gif-roundtrip with the
   same frames in Pillow.

A missing independent tool fails the test: CI installs them.
"""

import argparse
import json
import os
import resource
import shutil
import signal
import subprocess
import sys

failures = []


def fail(message):
    failures.append(message)
    print("FAIL:", message)


def require_tools():
    missing = [t for t in ("convert", "gifsicle") if shutil.which(t) is None]
    try:
        import PIL  # noqa: F401
    except ImportError:
        missing.append("python3-pil (PIL for /usr/bin/python3)")
    if missing:
        print("missing independent tools:", ", ".join(missing))
        sys.exit(1)


def run(args, **kw):
    return subprocess.run(args, check=True, capture_output=True, **kw)


def composites(spec):
    """Frames after composition (disposal 'keep'), as bytes RGB per frame."""
    w, h = spec["width"], spec["height"]
    canvas = [(0, 0, 0)] * (w * h)
    out = []
    for f in spec["frames"]:
        pal = f["palette"]
        t = f["transparent"]
        for y in range(f["height"]):
            for x in range(f["width"]):
                i = f["indices"][y * f["width"] + x]
                if i == t:
                    continue
                sx, sy = f["left"] + x, f["top"] + y
                if sx < w and sy < h:
                    canvas[sy * w + sx] = tuple(pal[i])
        out.append(bytes(c for p in canvas for c in p))
    return out


def pillow_frames(path):
    from PIL import Image, ImageSequence
    im = Image.open(path)
    frames = [f.convert("RGB").tobytes() for f in ImageSequence.Iterator(im)]
    im.seek(0)
    first = Image.open(path)
    return first, frames


def magick_frames(path, w, h, count):
    raw = run(["convert", path, "-coalesce", "-depth", "8", "rgb:-"]).stdout
    size = w * h * 3
    if len(raw) != size * count:
        fail(f"{path}: ImageMagick gave {len(raw)} bytes, expected {size * count}")
        return []
    return [raw[i * size:(i + 1) * size] for i in range(count)]


def check_written(tool, work):
    outdir = os.path.join(work, "written")
    os.makedirs(outdir, exist_ok=True)
    run([tool, "write", outdir])
    names = sorted(n[:-5] for n in os.listdir(outdir) if n.endswith(".json"))
    if not names:
        fail("the writer produced no images")
    for name in names:
        gif = os.path.join(outdir, name + ".gif")
        with open(os.path.join(outdir, name + ".json")) as fh:
            spec = json.load(fh)
        expected = composites(spec)
        first, frames = pillow_frames(gif)
        if (first.width, first.height) != (spec["width"], spec["height"]):
            fail(f"{name}: Pillow size {first.size}")
            continue
        if len(frames) != len(expected):
            fail(f"{name}: Pillow sees {len(frames)} frames, expected {len(expected)}")
        for i, (got, want) in enumerate(zip(frames, expected)):
            if got != want:
                fail(f"{name}: frame {i} colours differ in Pillow")
        f0 = spec["frames"][0]
        if f0["left"] == 0 and f0["top"] == 0 and f0["width"] == spec["width"] and f0["height"] == spec["height"]:
            if first.mode != "P":
                fail(f"{name}: Pillow mode {first.mode}")
            elif list(first.getdata()) != f0["indices"]:
                fail(f"{name}: frame 0 indices differ in Pillow")
            pal = first.getpalette()[: 3 * len(f0["palette"])]
            if pal != [c for p in f0["palette"] for c in p]:
                fail(f"{name}: frame 0 palette differs in Pillow")
        if spec["loop"] >= 0 and first.info.get("loop") != spec["loop"]:
            fail(f"{name}: Pillow loop {first.info.get('loop')} expected {spec['loop']}")
        for i, (got, want) in enumerate(zip(magick_frames(gif, spec["width"], spec["height"], len(expected)), expected)):
            if got != want:
                fail(f"{name}: frame {i} colours differ in ImageMagick")
        print("written:", name, "ok" if not failures else "")


def make_foreign(work):
    d = os.path.join(work, "foreign")
    os.makedirs(d, exist_ok=True)
    p = lambda n: os.path.join(d, n)  # noqa: E731
    cmds = [
        ["convert", "-size", "23x17", "plasma:fractal", "-colors", "200", "-interlace", "GIF",
         "-set", "comment", "made by ImageMagick", p("im_interlaced.gif")],
        ["convert", "-delay", "7", "-size", "16x12", "xc:red", "xc:lime", "gradient:blue-yellow", "-loop", "4",
         p("im_frames.gif")],
        ["convert", "-size", "31x9", "gradient:white-navy", "-colors", "64", p("im_gradient.gif")],
        ["convert", "-size", "5x3", "xc:white", "-fill", "black", "-draw", "point 2,1", p("im_two.gif")],
        ["gifsicle", "--colors", "16", "--interlace", p("im_interlaced.gif"), "-o", p("gs_interlaced.gif")],
        ["gifsicle", "--comment", "a gifsicle comment", p("im_frames.gif"), "-o", p("gs_comment.gif")],
        ["gifsicle", "--use-colormap", "web", p("im_gradient.gif"), "-o", p("gs_web.gif")],
        ["gifsicle", "--merge", p("im_two.gif"), p("im_two.gif"), "--loopcount=2", "-o", p("gs_merged.gif")],
        ["gifsicle", "--change-color", "#000000", "#ff00ff", "--no-interlace", "--no-extensions",
         p("im_two.gif"), "-o", p("gs_bare.gif")],
    ]
    for c in cmds:
        run(c)
    return sorted(p(n) for n in os.listdir(d) if n.endswith(".gif") and ".out" not in n)


def check_foreign(tool, roundtrip, work):
    from PIL import Image
    for gif in make_foreign(work):
        name = os.path.basename(gif)
        ours = json.loads(run([tool, "dump", gif]).stdout)
        first, frames = pillow_frames(gif)
        if (ours["width"], ours["height"]) != first.size:
            fail(f"{name}: our screen {ours['width']}x{ours['height']}, Pillow {first.size}")
        if len(ours["frames"]) != len(frames):
            fail(f"{name}: we read {len(ours['frames'])} frames, Pillow {len(frames)}")
        mine = composites(ours)
        for i, (got, want) in enumerate(zip(mine, frames)):
            if got != want:
                fail(f"{name}: frame {i} colours differ from Pillow")
        f0 = ours["frames"][0]
        if first.mode == "P" and f0["width"] == first.width and f0["height"] == first.height:
            if list(first.getdata()) != f0["indices"]:
                fail(f"{name}: frame 0 indices differ from Pillow")
        out = gif[:-4] + ".out.gif"
        if os.path.exists(out):
            os.remove(out)
        run([roundtrip, gif, out])
        _, back = pillow_frames(out)
        if back != frames:
            fail(f"{name}: gif-roundtrip changed the frames Pillow sees")
        if Image.open(out).info.get("loop") != first.info.get("loop"):
            fail(f"{name}: loop count changed in gif-roundtrip")
        print("foreign:", name, "checked")
    # A damaged file: one line on stderr, exit 1, nothing written.
    bad = os.path.join(work, "foreign", "damaged.gif")
    with open(gif, "rb") as fh:
        data = fh.read()
    with open(bad, "wb") as fh:
        fh.write(data[:20])
    out = os.path.join(work, "foreign", "damaged.out.gif")
    if os.path.exists(out):
        os.remove(out)
    before = sorted(os.listdir(os.path.dirname(out)))
    r = subprocess.run([roundtrip, bad, out], capture_output=True, text=True)
    if r.returncode != 1 or os.path.exists(out) or len(r.stderr.strip().splitlines()) != 1:
        fail(f"damaged file: rc {r.returncode}, output exists {os.path.exists(out)}, stderr {r.stderr!r}")
    if sorted(os.listdir(os.path.dirname(out))) != before:
        fail(f"damaged file: files left: {sorted(set(os.listdir(os.path.dirname(out))) - set(before))}")
    # A write that fails half-way (a file-size limit of 16 bytes, below any
    # GIF's size) keeps the earlier file byte for byte and leaves nothing
    # beside it.
    earlier = os.path.join(work, "foreign", "earlier.gif")
    with open(earlier, "wb") as fh:
        fh.write(b"earlier content")
    before = sorted(os.listdir(os.path.dirname(earlier)))

    def small_files():
        resource.setrlimit(resource.RLIMIT_FSIZE, (16, 16))
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)

    r = subprocess.run([roundtrip, gif, earlier], capture_output=True, text=True, preexec_fn=small_files)
    with open(earlier, "rb") as fh:
        kept = fh.read()
    if r.returncode != 1 or kept != b"earlier content" or len(r.stderr.strip().splitlines()) != 1:
        fail(f"failed write: rc {r.returncode}, earlier file {kept[:20]!r}, stderr {r.stderr!r}")
    if sorted(os.listdir(os.path.dirname(earlier))) != before:
        fail(f"failed write: files left: {sorted(set(os.listdir(os.path.dirname(earlier))) - set(before))}")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--tool", required=True)
    ap.add_argument("--roundtrip", required=True)
    ap.add_argument("--work", required=True)
    a = ap.parse_args()
    require_tools()
    if os.path.isdir(a.work):
        shutil.rmtree(a.work)
    os.makedirs(a.work)
    check_written(a.tool, a.work)
    check_foreign(a.tool, a.roundtrip, a.work)
    if failures:
        print(len(failures), "failure(s)")
        return 1
    print("all differential checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
