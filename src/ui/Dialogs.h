#pragma once
// The replaceable dialog service: modal forms, message boxes, file and colour
// dialogs, the clipboard, the shell "open" verb, the screen's pixels per inch
// and the screen cursor all go through one object, so tests can script the
// answers and read back what was asked. The default service uses Qt.

#include "platform/graphics/Colors.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QDialog;
class QFileDialog;
class QMessageBox;
class QWidget;

namespace qv {

// Results of modal forms and message boxes.
enum TModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
};

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

enum TMsgDlgBtn : unsigned {
    mbYes = 1u << 0,
    mbNo = 1u << 1,
    mbOK = 1u << 2,
    mbCancel = 1u << 3,
};
using TMsgDlgButtons = unsigned;
inline constexpr TMsgDlgButtons mbYesNoCancel = mbYes | mbNo | mbCancel;
inline constexpr TMsgDlgButtons mbOKCancel = mbOK | mbCancel;

// French title of a box of the given type: "Avertissement", "Erreur",
// "Information", "Confirmation" (empty for mtCustom).
QString MsgDlgTitle(TMsgDlgType type);
// French caption of a button: "&Oui", "&Non", "OK", "Annuler".
QString MsgDlgButtonCaption(TMsgDlgBtn button);
// The result a button gives (mbYes -> mrYes ...).
int MsgDlgButtonResult(TMsgDlgBtn button);

struct TMessageBoxRequest {
    QString Text;
    QString Title;
    TMsgDlgType Type = TMsgDlgType::mtInformation;   // selects the icon
    std::vector<TMsgDlgBtn> Buttons;                 // in display order
    // Result when the box is closed without a button (Cancel if offered,
    // else No, else OK).
    int EscapeResult() const;
};

enum class TFileDialogKind { Open, Save };

enum TOpenOption : unsigned {
    ofOverwritePrompt = 1u << 0,
    ofHideReadOnly = 1u << 1,
    ofEnableSizing = 1u << 2,
    ofFileMustExist = 1u << 3,
    ofPathMustExist = 1u << 4,
};

struct TFileDialogRequest {
    TFileDialogKind Kind = TFileDialogKind::Open;
    QString Title;          // empty: the system's own
    QString Filter;         // platform form "Image Gif (*.gif)|*.gif|Tous|*.*"
    int FilterIndex = 1;    // 1-based, as the platform counts
    QString InitialDir;
    QString FileName;
    QString DefaultExt;     // without the dot
    unsigned Options = 0;   // TOpenOption bits
    // An open-picture dialog: the picture of the selected file shows beside
    // the list of files.
    bool PicturePreview = false;
};

// Splits a platform filter into (description, masks) pairs; masks are
// separated by ";" in the filter.
std::vector<std::pair<QString, QStringList>> ParseFilter(const QString& filter);
// The same filter in Qt's form "Description (*.a *.b);;...".
QString FilterToQt(const QString& filter);
// Appends "." + defaultExt to a chosen name that has no extension.
QString ApplyDefaultExt(const QString& fileName, const QString& defaultExt);

enum TCursor : int {
    crDefault = 0,
    crArrow = -2,
    crCross = -3,
    crSizeNS = -7,
    crSizeWE = -9,
    crHourGlass = -11,
    crHandPoint = -21,
    crSizeAll = -22,
};
// The Qt cursor shape for a platform cursor.
int CursorShape(TCursor cursor);   // Qt::CursorShape value

class TDialogService {
public:
    virtual ~TDialogService() = default;

    // Shows the form modally and returns its result (mrOk, mrCancel ...).
    virtual int ShowModal(QDialog* form) = 0;
    // Shows the box and returns the result of the chosen button.
    virtual int MessageBox(const TMessageBoxRequest& request) = 0;
    // Runs the file dialog; on success returns true and the request's
    // FileName (and FilterIndex, InitialDir) hold the choice.
    virtual bool ExecuteFileDialog(TFileDialogRequest& request) = 0;
    // Runs the colour dialog starting on color; true and the chosen colour
    // on OK.
    virtual bool ExecuteColorDialog(TColor& color) = 0;

    virtual bool ClipboardHasBitmap() = 0;
    // The clipboard's bitmap, null when it holds none.
    virtual QImage ClipboardBitmap() = 0;
    virtual void SetClipboardBitmap(const QImage& image) = 0;

    // Hands a file path or an address to the desktop's "open" verb. When
    // the desktop cannot open it (no browser or mail program set up),
    // onFailure runs: at once when nothing could be started, or later, from
    // the event loop, when the desktop's launcher gives up (within
    // LauncherVerdictMs of its start).
    virtual void ShellOpen(const QString& target, const std::function<void()>& onFailure) = 0;
    virtual int PixelsPerInch() = 0;
    virtual void SetScreenCursor(TCursor cursor) = 0;
    virtual TCursor ScreenCursor() = 0;
};

// The installed service (the Qt one until another is set).
TDialogService& DialogService();
// Installs a service and returns the previous one; null installs the Qt one.
std::unique_ptr<TDialogService> SetDialogService(std::unique_ptr<TDialogService> service);

// Installs a service for the lifetime of the object (tests).
class TDialogServiceScope {
public:
    explicit TDialogServiceScope(std::unique_ptr<TDialogService> service);
    ~TDialogServiceScope();
    TDialogServiceScope(const TDialogServiceScope&) = delete;
    TDialogServiceScope& operator=(const TDialogServiceScope&) = delete;

private:
    std::unique_ptr<TDialogService> FPrevious;
};

// The Qt file dialog that the Qt service runs for a request, made and set
// up but not shown; an open-picture request gets Qt's own dialog (a native
// one cannot hold the preview) with a TPicturePreview beside the files,
// following the selection.
std::unique_ptr<QFileDialog> MakeFileDialog(const TFileDialogRequest& request, QWidget* parent);

// The Qt message box that the Qt service runs for a request, made and set
// up but not shown: the text shown as it is (never read as markup), a word
// too long for a line free to break anywhere, the buttons in the request's
// order, the first one the default.
std::unique_ptr<QMessageBox> MakeMessageBox(const TMessageBoxRequest& request, QWidget* parent);

// The desktop's launcher (xdg-open) tells within a moment of its start
// whether anything can open a target: it looks for the desktop's own opener
// or a browser or mail program it knows, and ends with a failure status when
// there is none. When it finds one, with no desktop environment it runs that
// program in the foreground and ends with its status, which says nothing
// about the page: a browser closed or killed an hour later is no failure to
// open. A launcher that ends with a failure within this time of its start
// could not open the target; once it has run longer, the page was shown and
// its status is not reported. Five seconds leave a launcher slowed down by a
// busy machine time to give up, and are shorter than anyone reads a page
// before closing the browser.
inline constexpr int64_t LauncherVerdictMs = 5000;

// The clock that the launcher is timed by, read when it starts and when it
// ends: milliseconds of a monotonic clock (TimeGetTime). Tests set their own;
// an empty function sets the real one back. Returns the previous clock.
using TLauncherClock = std::function<int64_t()>;
TLauncherClock SetLauncherClock(TLauncherClock clock);

// The service over Qt widgets.
class TQtDialogService : public TDialogService {
public:
    int ShowModal(QDialog* form) override;
    int MessageBox(const TMessageBoxRequest& request) override;
    bool ExecuteFileDialog(TFileDialogRequest& request) override;
    bool ExecuteColorDialog(TColor& color) override;
    bool ClipboardHasBitmap() override;
    QImage ClipboardBitmap() override;
    void SetClipboardBitmap(const QImage& image) override;
    void ShellOpen(const QString& target, const std::function<void()>& onFailure) override;
    int PixelsPerInch() override;
    void SetScreenCursor(TCursor cursor) override;
    TCursor ScreenCursor() override;

private:
    TCursor FCursor = crDefault;
};

// ---- Platform-style helpers over the installed service -----------------

// A message box of the given type: title from the type, buttons in the
// platform's order Yes, No, OK, Cancel; returns mrYes, mrNo, mrOk, mrCancel.
int MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons);
// A message box with an explicit title.
int MessageBox(const QString& text, const QString& title, TMsgDlgType type, TMsgDlgButtons buttons);

int ShowModal(QDialog* form);
// onFailure: see TDialogService::ShellOpen.
void ShellOpen(const QString& target, const std::function<void()>& onFailure = {});
int ScreenPixelsPerInch();
void SetScreenCursor(TCursor cursor);
TCursor ScreenCursor();

// File dialog objects with the platform's properties; Execute goes through
// the service. OnShow runs just before the dialog shows.
class TOpenDialog {
public:
    explicit TOpenDialog(TFileDialogKind kind = TFileDialogKind::Open) { FRequest.Kind = kind; }
    virtual ~TOpenDialog() = default;

    QString Title;
    QString Filter;
    int FilterIndex = 1;
    QString InitialDir;
    QString FileName;
    QString DefaultExt;
    unsigned Options = ofHideReadOnly | ofEnableSizing;
    // Shows the picture of the selected file beside the list (the
    // platform's open-picture dialog).
    bool PicturePreview = false;
    std::function<void(TOpenDialog* Sender)> OnShow;

    // True and FileName set when the user chose a file.
    bool Execute();

private:
    TFileDialogRequest FRequest;
};

class TSaveDialog : public TOpenDialog {
public:
    TSaveDialog() : TOpenDialog(TFileDialogKind::Save) {}
};

// The open dialog of pictures: it previews the selected picture.
class TOpenPictureDialog : public TOpenDialog {
public:
    TOpenPictureDialog() { PicturePreview = true; }
};

class TColorDialog {
public:
    TColor Color = clBlack;
    // True and Color set when the user chose a colour.
    bool Execute();
};

}  // namespace qv
