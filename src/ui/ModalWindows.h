#pragma once
// Modal windows that the window manager minimises. Openbox draws a minimise
// button on every dialog whatever the window's hints ask for; a minimised
// modal window leaves the windows it blocks ignoring every click, and where
// there is no task bar nothing shows the way back to it. With the watch
// installed, a press of a mouse button on a window that a minimised modal
// window blocks brings the modal window back: shown normal, raised and
// active, as it was.
//
// The press is read from the X server's events: Qt drops a blocked window's
// mouse events before any event of its own. A press on the blocked window's
// frame (its title bar) reaches the window manager only. Turning to the
// blocked window by the keyboard or a pager restores nothing: the window
// manager hands it the focus by itself as soon as the modal window goes,
// which cannot be told apart from the user's choice.
//
// The press is taken: it was for the modal window. (Qt would drop it for
// the blocked window after asking the window manager to activate that
// window, which would take the focus from the modal window on its way
// back.)
//
// A modal window is also made a transient of the whole program rather than
// of the window it was opened over (a message box, a file dialog): a window
// manager minimises the window that a transient belongs to along with it
// (openbox does), and the program would leave the screen with nothing left
// to click.

namespace qv {

// Installs the watch on the application object, once (TApplication does).
void WatchMinimisedModalWindows();

}  // namespace qv
