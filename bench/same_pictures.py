#!/usr/bin/python3
"""Tells whether a GIF shows the pictures of built frames for the same times.

Usage: same_pictures.py FILE.gif FRAMES_DIR

FRAMES_DIR holds frame-NNN.png and delays.txt. Both sides are decoded with
Pillow; consecutive frames showing the same screen are one display lasting
the sum of their delays (an optimiser may merge or drop such frames). Prints
the first difference; exit status 0 when the displays, screens and delays
agree, 1 otherwise, 2 when Pillow is missing.
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "export"))


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    try:
        import PIL  # noqa: F401
    except ImportError:
        print("Pillow is missing for /usr/bin/python3")
        return 2
    from export_check import built_frames, compare, pillow_frames, timeline

    problems = []
    compare("Pillow", timeline(built_frames(sys.argv[2])), timeline(pillow_frames(sys.argv[1])), problems)
    for p in problems[:5]:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
