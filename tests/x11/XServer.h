#pragma once
// The X server that the window tests run on and the test's own connection
// to it: the pointer and the keys go through XTest, so the server decides
// which window gets them, as it does for a user; the stacking, the
// properties and the places of the windows are read back from the server.

#include "common/PumpUntil.h"

#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

class QWidget;
typedef struct _XDisplay Display;

namespace qv::test::x11 {

// The size of the X server's screen unless the test program is told
// another one (--screen=WIDTHxHEIGHT).
inline constexpr const char* DefaultScreenSize = "1280x1024";

// Starts Xvfb with a screen of the given size ("1024x768") on a display it
// finds free (it writes the display's number when it is ready) and points
// DISPLAY at it. False with a message on standard error when it does not
// start.
bool StartXServer(const std::string& screenSize = DefaultScreenSize);
void StopXServer();

// The tests' own connection to the server.
Display* XDisplay();

// Runs the program's events until done() holds, for at most timeoutMs (a
// bound for a stuck run, not a time anything takes). Returns done().
bool WaitUntil(const std::function<bool()>& done, int timeoutMs = HangGuardMs);
// Lets the program hand its pending requests to the server and read what
// the server has for it.
void SyncWithServer();

// The pointer and the keyboard, through the X server.
void MovePointer(QPoint global);
void ClickAt(QPoint global);
// Types digits and letters as key presses.
void TypeKeys(const QString& text);
// Presses and releases the key of a key symbol ("Escape"), with the key of
// a modifier ("Control_L") held down when one is given.
void PressKey(const char* keysym, const char* modifier = nullptr);

// Asks the window manager to minimise the window, as a pager or a task bar
// does (the ICCCM's change to the iconic state).
void AskToMinimise(const QWidget* w);

// The native window of a top-level widget, 0 while it has none.
unsigned long NativeWindow(const QWidget* w);
// Whether the window is mapped and viewable.
bool Viewable(const QWidget* w);
// Whether the server's input focus (where the keys go) is the window.
bool HasInputFocus(const QWidget* w);
// The client area of the window on the screen, as the server has it.
QRect ServerGeometry(const QWidget* w);
// Position from the bottom of the window's top-level (its frame when a
// window manager has framed it) among the screen's top-level windows.
int StackingIndex(const QWidget* w);
// A property of the window: a list of atom names, or a list of numbers.
std::vector<std::string> AtomNames(const QWidget* w, const char* property);
std::vector<long> Numbers(const QWidget* w, const char* property);

// A window manager (openbox) for the lifetime of the object.
class TWindowManager {
public:
    TWindowManager();
    ~TWindowManager();
    TWindowManager(const TWindowManager&) = delete;
    TWindowManager& operator=(const TWindowManager&) = delete;
    bool Running() const;

private:
    pid_t FPid = -1;
};

}  // namespace qv::test::x11
