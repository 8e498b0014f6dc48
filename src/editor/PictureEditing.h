#pragma once
// Picture item editing on the "Images" page of the main window (the
// handlers themselves are TMainform members).

namespace qv {

// False while imagesClick loads the controls, so that their change handlers
// do not write half-loaded values into the selected row of ilv.
extern bool ImageControlsInSync;

}  // namespace qv
