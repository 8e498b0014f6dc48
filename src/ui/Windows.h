#pragma once
// Captions, places and widths of top-level windows, and file names in one
// line of a menu item or a label.

#include <QShowEvent>
#include <QString>

class QFont;
class QWidget;

namespace qv {

// Sets the caption of a window, shown as it is but for what ShownText
// cleans: Qt reads "[*]" in a title as the place of the modified mark and
// drops it, so a file name holding it is handed over in the form that comes
// out unchanged.
void SetWindowCaption(QWidget* window, const QString& caption);

// Places a window so that its client area is centred on the client area of
// owner. Called by a dialog's show event, it puts the dialog at the same
// place at every showing.
void CentreOnWindow(QWidget* window, const QWidget* owner);

// Whether a form's show event is the program's showing of it, not the window
// system's showing it again (a form brought back from minimised). A form is
// centred and runs its first steps on the first only: one that comes back
// keeps its place and what the user did in it.
inline bool ShownByProgram(const QShowEvent* event) { return !event->spontaneous(); }

// The width of the available area (without task bars) of the screen that
// shows widget, of the primary screen when widget is null; with no screen
// at all, no limit (the largest int).
int AvailableScreenWidth(const QWidget* widget);

// A text as the windows show it: a control character (a tab, a line break)
// and a character that sets the direction of the text around it (the
// embeddings and overrides U+202A to U+202E, the isolates U+2066 to U+2069)
// show as spaces, so that a crafted file name can neither break its line nor
// show its letters in reverse order. A message keeps its line breaks (line
// feeds and carriage returns) where keepLineBreaks is set.
QString ShownText(const QString& text, bool keepLineBreaks = false);

// A file name as one line of a menu item or a label: cleaned as ShownText
// cleans it, and a name wider than width pixels in font loses its middle to
// "…", keeping its start and its end.
QString OneLineName(const QString& name, const QFont& font, int width);

// A file path as the text of a tool tip: all of it, cleaned as ShownText
// cleans it, never read as markup, free to wrap anywhere, so that a long
// name wraps within the screen.
QString PathTip(const QString& path);

// A text for a label that wraps it within a width of at least width pixels
// in font: a word (what lies between two places where a line may break)
// wider than that may break anywhere; the others break as usual. The places
// are zero-width spaces put into the text.
QString BreakableText(const QString& text, const QFont& font, int width);

}  // namespace qv
