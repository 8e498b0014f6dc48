# Makes the small picture fixtures with Pillow (run with /usr/bin/python3)
# and gifsicle: pictures with an alpha channel or a transparent GIF index.
import subprocess
from PIL import Image

# 4 x 2 RGBA: opaque, fully transparent and partly transparent pixels.
alpha = Image.new("RGBA", (4, 2))
alpha.putdata([
    (255, 0, 0, 255), (0, 0, 0, 0), (0, 0, 255, 128), (0, 255, 0, 0),
    (10, 20, 30, 255), (200, 100, 50, 64), (0, 0, 0, 255), (255, 255, 255, 0),
])
alpha.save("alpha.png")

# 4 x 2 with a palette whose index 1 (black) is transparent.
indexed = Image.new("P", (4, 2))
indexed.putpalette([255, 0, 0, 0, 0, 0, 0, 0, 255, 10, 20, 30] + [0, 0, 0] * 252)
indexed.putdata([0, 1, 2, 1, 3, 1, 0, 2])
indexed.save("transparent.gif", transparency=1)

# The same frame at (1, 1) of a 6 x 4 screen: the screen it leaves
# uncovered is transparent too.
subprocess.run(["gifsicle", "--no-warnings", "--logical-screen", "6x4", "--position", "1,1",
                "transparent.gif", "-o", "transparent-offset.gif"], check=True)
