#pragma once
// Captions and places of top-level windows.

#include <QString>

class QWidget;

namespace qv {

// Sets the caption of a window, shown as it is: Qt reads "[*]" in a title
// as the place of the modified mark and drops it, so a file name holding
// it is handed over in the form that comes out unchanged.
void SetWindowCaption(QWidget* window, const QString& caption);

// Places a window so that its client area is centred on the client area of
// owner. Called by a dialog's show event, it puts the dialog at the same
// place at every showing.
void CentreOnWindow(QWidget* window, const QWidget* owner);

}  // namespace qv
