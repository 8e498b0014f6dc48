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
// mouse events before any event of its own. Turning to the blocked window
// by the keyboard or a pager restores nothing: the window manager hands it
// the focus by itself as soon as the modal window goes, which cannot be told
// apart from the user's choice.
//
// A modal window is also made a transient of the whole program rather than
// of the window it was opened over: a window manager takes a window down
// with its own transients (openbox does), and the program would leave the
// screen with nothing to click.

namespace qv {

// Installs the watch on the application object, once (TApplication does).
void WatchMinimisedModalWindows();

}  // namespace qv
