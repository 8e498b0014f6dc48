#pragma once
// The arithmetic of the text effects per step: font sizes, alphas and the
// scroll and sweep geometry. Fractions are rounded to nearest with ties to
// even, in extended precision.

namespace qv {

// Font size in points of a zoom step (6 down to 1) for a line of size c:
// zoom in grows from near 2 points to c, zoom out shrinks from near 56.
int ZoomInSize(int c, int step);
int ZoomOutSize(int c, int step);
// Fade and zoom, steps 0 to 7: from near 56 points down to c.
int FadeZoomSize(int c, int step);

// Alpha of the text (and its shadow) per step: fade in and fade and zoom
// 0 to 7 (0 ... 255), fade out the reverse, double fade 0 to 8 (up to 255 at
// step 4 and back to 0).
unsigned FadeInAlpha(int step);
unsigned FadeOutAlpha(int step);
unsigned DoubleFadeAlpha(int step);

// Top of the scrolled line at a step (1 to 7) for a line of height th whose
// still position has top y: -th at step 1, y at step 7.
int ScrollTop(int step, int y, int th);

// First patch row that the sweep still hides at a step, for a patch of h
// rows uncovered in `divisor` parts (h at the last step when divisor is the
// step count). A divisor of 0 or less uncovers everything.
int SweepHiddenFrom(int h, int divisor, int step);

}  // namespace qv
