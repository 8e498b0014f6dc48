#pragma once
// The program's start and end: every window is created once, in a fixed
// order, and lives until the program ends.

#include <QStringList>

namespace qv {

// Everything between the creation of the application object and the event
// loop: the splash, the application title, the main window (shown, with its
// stored state read back), the other windows, the welcome panel, and then
// either the open command for the first argument or the first-run timer.
void StartProgram(const QStringList& arguments);

// Frees the windows made by StartProgram (after the event loop).
void FreeProgramWindows();

}  // namespace qv
