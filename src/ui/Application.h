#pragma once
// The program's application object and the application-wide error handling:
// an exception that escapes an event handler shows the error box (through
// the dialog service) and the program goes on.

#include "platform/system/Threads.h"   // ProcessMessages, Synchronize
#include "ui/Events.h"

#include <QApplication>

#include <exception>

namespace qv {

class TApplication : public QApplication {
public:
    // Also sets the process up for files: a write past the system's file-size
    // limit fails with an error instead of ending the program (SIGXFSZ is
    // ignored), and watches the modal windows that the window manager
    // minimises (ModalWindows.h).
    TApplication(int& argc, char** argv);
    // Catches what an event handler lets escape and hands it to
    // HandleException.
    bool notify(QObject* receiver, QEvent* event) override;
};

// The title of the application ("Quintavore"), the title of the error box.
QString ApplicationTitle();
void SetApplicationTitle(const QString& title);

// The text of the error box for an exception: its message, with a full stop
// added when its last character comes after "." in character order (a
// letter, a digit, "?", ")" ...), as the platform's error box does.
QString ExceptionText(std::exception_ptr error);
// Shows the error box: the message, the application title, the error icon
// and an OK button. Never throws.
void ShowException(std::exception_ptr error) noexcept;

// HandleException ignores EAbort, the silent cancellation. On another thread
// than the main one it hands the error to the main thread's event loop and
// returns.
//
// Replaces what HandleException does (tests record the errors instead of
// showing boxes); an empty function restores ShowException. Returns the
// previous handler.
using TExceptionHandler = std::function<void(std::exception_ptr)>;
TExceptionHandler SetExceptionHandler(TExceptionHandler handler);

}  // namespace qv
