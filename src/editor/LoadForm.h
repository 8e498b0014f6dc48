#pragma once
// The picture loading dialog ("Charger image"). Created once at start-up and
// reused. It works on its own copy of a picture item's bitmap (Im), which
// the user may replace from a file or the clipboard, copy to the clipboard or
// empty; the caller copies the result into the picture item.

#include "ui/Dialogs.h"
#include "ui/Image32.h"
#include "ui/TButton.h"

#include <QDialog>

class QGroupBox;
class QScrollArea;

namespace qv {

class TLoadform : public QDialog {
public:
    explicit TLoadform(QWidget* parent = nullptr);

    // Shows picture (the bitmap of the picture item in slot 0 to 5) and runs
    // the dialog. OK gives Im's bitmap, Cancel the picture itself, so that
    // the caller's copy changes nothing.
    const TBitmap32& LoadImage(const TBitmap32& picture, int slot);

    void FormCreate(QObject* Sender);
    void FormShow(QObject* Sender);
    void Button1Click(QObject* Sender);  // "&Charger": a file through the picture registry
    void Button2Click(QObject* Sender);  // "&Effacer": empty picture
    void Button4Click(QObject* Sender);  // "C&opier": to the clipboard
    void Button3Click(QObject* Sender);  // "Co&ller": from the clipboard, when it holds a bitmap

    QScrollArea* Box = nullptr;
    TImage32* Im = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    TButton* Button1 = nullptr;
    TButton* Button2 = nullptr;
    TButton* Button4 = nullptr;
    TButton* Button3 = nullptr;
    TButton* Button5 = nullptr;  // "&OK"
    TButton* Button6 = nullptr;  // "&Annuler"
    TOpenPictureDialog opd;

protected:
    void showEvent(QShowEvent* event) override;
};

// The one instance, alive from start-up to the end of the program.
extern TLoadform* Loadform;

}  // namespace qv
