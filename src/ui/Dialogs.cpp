#include "ui/Dialogs.h"

#include "platform/system/Threads.h"
#include "ui/PicturePreview.h"
#include "ui/Windows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QUrl>

#include <utility>

namespace qv {

// ---- Texts ----------------------------------------------------------------

QString MsgDlgTitle(TMsgDlgType type)
{
    switch (type) {
    case TMsgDlgType::mtWarning: return QStringLiteral("Avertissement");
    case TMsgDlgType::mtError: return QStringLiteral("Erreur");
    case TMsgDlgType::mtInformation: return QStringLiteral("Information");
    case TMsgDlgType::mtConfirmation: return QStringLiteral("Confirmation");
    case TMsgDlgType::mtCustom: break;
    }
    return {};
}

QString MsgDlgButtonCaption(TMsgDlgBtn button)
{
    switch (button) {
    case mbYes: return QStringLiteral("&Oui");
    case mbNo: return QStringLiteral("&Non");
    case mbOK: return QStringLiteral("OK");
    case mbCancel: return QStringLiteral("Annuler");
    }
    return {};
}

int MsgDlgButtonResult(TMsgDlgBtn button)
{
    switch (button) {
    case mbYes: return mrYes;
    case mbNo: return mrNo;
    case mbOK: return mrOk;
    case mbCancel: return mrCancel;
    }
    return mrNone;
}

int TMessageBoxRequest::EscapeResult() const
{
    auto has = [this](TMsgDlgBtn b) { return std::find(Buttons.begin(), Buttons.end(), b) != Buttons.end(); };
    if (has(mbCancel))
        return mrCancel;
    if (has(mbNo))
        return mrNo;
    if (has(mbOK))
        return mrOk;
    return Buttons.empty() ? mrCancel : MsgDlgButtonResult(Buttons.front());
}

// ---- Filters ------------------------------------------------------------------

std::vector<std::pair<QString, QStringList>> ParseFilter(const QString& filter)
{
    std::vector<std::pair<QString, QStringList>> result;
    const QStringList parts = filter.split(u'|');
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList masks;
        for (const QString& m : parts[i + 1].split(u';', Qt::SkipEmptyParts))
            masks << m.trimmed();
        result.emplace_back(parts[i], masks);
    }
    return result;
}

QString FilterToQt(const QString& filter)
{
    QStringList entries;
    for (const auto& [description, masks] : ParseFilter(filter)) {
        const QString joined = masks.join(u' ');
        // Qt reads the masks from the last parentheses of an entry.
        if (description.endsWith(QStringLiteral("(") + joined + QStringLiteral(")")))
            entries << description;
        else
            entries << description + QStringLiteral(" (") + joined + QStringLiteral(")");
    }
    return entries.join(QStringLiteral(";;"));
}

QString ApplyDefaultExt(const QString& fileName, const QString& defaultExt)
{
    if (fileName.isEmpty() || defaultExt.isEmpty())
        return fileName;
    if (!QFileInfo(fileName).suffix().isEmpty())
        return fileName;
    if (fileName.endsWith(u'.'))
        return fileName + defaultExt;
    return fileName + u'.' + defaultExt;
}

int CursorShape(TCursor cursor)
{
    switch (cursor) {
    case crDefault:
    case crArrow: return Qt::ArrowCursor;
    case crCross: return Qt::CrossCursor;
    case crSizeNS: return Qt::SizeVerCursor;
    case crSizeWE: return Qt::SizeHorCursor;
    case crHourGlass: return Qt::WaitCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    case crSizeAll: return Qt::SizeAllCursor;
    }
    return Qt::ArrowCursor;
}

// ---- The installed service ------------------------------------------------------

namespace {

std::unique_ptr<TDialogService>& Installed()
{
    static std::unique_ptr<TDialogService> service;
    return service;
}

}  // namespace

TDialogService& DialogService()
{
    auto& service = Installed();
    if (!service)
        service = std::make_unique<TQtDialogService>();
    return *service;
}

std::unique_ptr<TDialogService> SetDialogService(std::unique_ptr<TDialogService> service)
{
    auto previous = std::move(Installed());
    Installed() = std::move(service);
    return previous;
}

TDialogServiceScope::TDialogServiceScope(std::unique_ptr<TDialogService> service)
    : FPrevious(SetDialogService(std::move(service)))
{
}

TDialogServiceScope::~TDialogServiceScope()
{
    SetDialogService(std::move(FPrevious));
}

// ---- Qt service ---------------------------------------------------------------

int TQtDialogService::ShowModal(QDialog* form)
{
    if (!form)
        return mrCancel;
    const int result = form->exec();
    // QDialog gives 1 for accept and 0 for reject; results set through
    // done() (TButton.ModalResult) come back as they were set.
    if (result == QDialog::Rejected)
        return mrCancel;
    return result;
}

namespace {

const char* const kButtonResult = "qvButtonResult";

// The widest a word of a message shows unbroken. Qt's box is as wide as the
// widest word of its text, up to the whole screen: a long file name without
// a space or a folder separator would make it as wide as the screen (past
// it, with the window's frame) and be cut off at its edge. A word wider than
// a third of the screen, or than 400 pixels, may break anywhere instead, so
// that the box keeps the width Qt gives a text that wraps (half the screen
// at most) and stays well within three quarters of the screen.
int LongestUnbrokenWord(const QWidget* parent)
{
    return std::min(AvailableScreenWidth(parent) / 3, 400);
}

}  // namespace

std::unique_ptr<QMessageBox> MakeMessageBox(const TMessageBoxRequest& request, QWidget* parent)
{
    auto box = std::make_unique<QMessageBox>(parent);
    box->setWindowTitle(request.Title);
    // The text often holds a file name or the user's own words: shown as it
    // is, never read as markup, cleaned as every name is. The places where
    // an overlong word may break are in the text itself, so that Qt's label
    // wraps it as it wraps any text, with nothing to set again as it lays it
    // out and paints it.
    box->setTextFormat(Qt::PlainText);
    box->setTextInteractionFlags(box->textInteractionFlags() | Qt::TextSelectableByMouse);
    box->setText(BreakableText(ShownText(request.Text, true), box->font(), LongestUnbrokenWord(parent)));
    switch (request.Type) {
    case TMsgDlgType::mtWarning: box->setIcon(QMessageBox::Warning); break;
    case TMsgDlgType::mtError: box->setIcon(QMessageBox::Critical); break;
    case TMsgDlgType::mtInformation: box->setIcon(QMessageBox::Information); break;
    case TMsgDlgType::mtConfirmation: box->setIcon(QMessageBox::Question); break;
    case TMsgDlgType::mtCustom: box->setIcon(QMessageBox::NoIcon); break;
    }
    for (TMsgDlgBtn b : request.Buttons) {
        QMessageBox::ButtonRole role = QMessageBox::AcceptRole;
        if (b == mbNo)
            role = QMessageBox::NoRole;
        else if (b == mbCancel)
            role = QMessageBox::RejectRole;
        else if (b == mbYes)
            role = QMessageBox::YesRole;
        QPushButton* button = box->addButton(MsgDlgButtonCaption(b), role);
        button->setProperty(kButtonResult, MsgDlgButtonResult(b));
        if (box->buttons().size() == 1)
            box->setDefaultButton(button);
    }
    return box;
}

int TQtDialogService::MessageBox(const TMessageBoxRequest& request)
{
    const std::unique_ptr<QMessageBox> box = MakeMessageBox(request, QApplication::activeWindow());
    box->exec();
    if (const QAbstractButton* clicked = box->clickedButton()) {
        const QVariant result = clicked->property(kButtonResult);
        if (result.isValid())
            return result.toInt();
    }
    return request.EscapeResult();
}

std::unique_ptr<QFileDialog> MakeFileDialog(const TFileDialogRequest& request, QWidget* parent)
{
    auto dialog = std::make_unique<QFileDialog>(parent, request.Title, request.InitialDir);
    // Set first: the dialog's own widgets are the ones the preview joins.
    if (request.PicturePreview)
        dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    const bool save = request.Kind == TFileDialogKind::Save;
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    const QStringList filters = FilterToQt(request.Filter).split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    if (!filters.isEmpty()) {
        dialog->setNameFilters(filters);
        const int index = std::clamp(request.FilterIndex, 1, static_cast<int>(filters.size())) - 1;
        dialog->selectNameFilter(filters[index]);
    }
    if (!request.DefaultExt.isEmpty())
        dialog->setDefaultSuffix(request.DefaultExt);
    if (!(request.Options & ofOverwritePrompt))
        dialog->setOption(QFileDialog::DontConfirmOverwrite, true);
    if (request.PicturePreview) {
        auto* preview = new TPicturePreview(dialog.get());
        // The dialog's grid: the preview takes a column of its own at the
        // right, over all its rows.
        if (auto* grid = qobject_cast<QGridLayout*>(dialog->layout()))
            grid->addWidget(preview, 0, grid->columnCount(), grid->rowCount(), 1);
        QObject::connect(dialog.get(), &QFileDialog::currentChanged, preview, &TPicturePreview::ShowFile);
        if (!request.FileName.isEmpty())
            preview->ShowFile(QFileInfo(request.FileName).isAbsolute()
                                  ? request.FileName
                                  : QDir(request.InitialDir).filePath(request.FileName));
    }
    if (!request.FileName.isEmpty())
        dialog->selectFile(request.FileName);
    return dialog;
}

bool TQtDialogService::ExecuteFileDialog(TFileDialogRequest& request)
{
    const std::unique_ptr<QFileDialog> dialog = MakeFileDialog(request, QApplication::activeWindow());
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return false;
    const QStringList filters = dialog->nameFilters();
    request.FileName = ApplyDefaultExt(dialog->selectedFiles().front(), request.DefaultExt);
    request.FilterIndex = std::max(1, static_cast<int>(filters.indexOf(dialog->selectedNameFilter())) + 1);
    request.InitialDir = QFileInfo(request.FileName).absolutePath();
    return true;
}

bool TQtDialogService::ExecuteColorDialog(TColor& color)
{
    const TColor rgb = ColorToRGB(color);
    const QColor chosen = QColorDialog::getColor(QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb)),
                                                 QApplication::activeWindow());
    if (!chosen.isValid())
        return false;
    color = RGBToColor(static_cast<uint8_t>(chosen.red()), static_cast<uint8_t>(chosen.green()),
                       static_cast<uint8_t>(chosen.blue()));
    return true;
}

bool TQtDialogService::ClipboardHasBitmap()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasImage();
}

QImage TQtDialogService::ClipboardBitmap()
{
    return QGuiApplication::clipboard()->image();
}

void TQtDialogService::SetClipboardBitmap(const QImage& image)
{
    QGuiApplication::clipboard()->setImage(image);
}

namespace {

TLauncherClock& LauncherClock()
{
    static TLauncherClock clock;
    return clock;
}

int64_t LauncherTime()
{
    const TLauncherClock& clock = LauncherClock();
    return clock ? clock() : TimeGetTime();
}

}  // namespace

TLauncherClock SetLauncherClock(TLauncherClock clock)
{
    return std::exchange(LauncherClock(), std::move(clock));
}

void TQtDialogService::ShellOpen(const QString& target, const std::function<void()>& onFailure)
{
    const bool isAddress = target.contains(QStringLiteral("://")) || target.startsWith(QStringLiteral("mailto:"));
    const QUrl url = isAddress ? QUrl(target) : QUrl::fromLocalFile(target);
    const auto fail = [onFailure] {
        if (onFailure)
            onFailure();
    };
    // Qt hands the address to the desktop's launcher, xdg-open, and reports
    // only whether the launcher started; whether anything could open the
    // address is xdg-open's exit status, so the launcher is started and
    // watched here. It may run as long as the browser it started (with no
    // desktop environment it waits for it), so nothing waits for it, and
    // only a failure within LauncherVerdictMs of its start is one.
    const QString launcher = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (launcher.isEmpty()) {
        if (!QDesktopServices::openUrl(url))
            fail();
        return;
    }
    auto* process = new QProcess(qApp);
    // A launcher still running when the program ends is left to run (as a
    // detached one would be): the program lets go of it, instead of
    // killing it with a warning as it frees its children.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, process, [process] { process->setParent(nullptr); });
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    const int64_t started = LauncherTime();
    QObject::connect(process, &QProcess::finished, process,
                     [process, fail, started](int code, QProcess::ExitStatus status) {
                         process->deleteLater();
                         if ((status != QProcess::NormalExit || code != 0) &&
                             LauncherTime() - started < LauncherVerdictMs)
                             fail();
                     });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, fail](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        process->deleteLater();
        fail();
    });
    process->start(launcher, {QString::fromLatin1(url.toEncoded())});
}

int TQtDialogService::PixelsPerInch()
{
    if (QScreen* screen = QGuiApplication::primaryScreen())
        return qRound(screen->logicalDotsPerInch());
    return 96;
}

void TQtDialogService::SetScreenCursor(TCursor cursor)
{
    if (cursor == FCursor)
        return;
    if (FCursor != crDefault)
        QApplication::restoreOverrideCursor();
    FCursor = cursor;
    if (cursor != crDefault)
        QApplication::setOverrideCursor(QCursor(static_cast<Qt::CursorShape>(CursorShape(cursor))));
}

TCursor TQtDialogService::ScreenCursor()
{
    return FCursor;
}

// ---- Helpers --------------------------------------------------------------------

namespace {

std::vector<TMsgDlgBtn> ButtonsInOrder(TMsgDlgButtons buttons)
{
    std::vector<TMsgDlgBtn> result;
    for (TMsgDlgBtn b : {mbYes, mbNo, mbOK, mbCancel})
        if (buttons & b)
            result.push_back(b);
    return result;
}

}  // namespace

int MessageBox(const QString& text, const QString& title, TMsgDlgType type, TMsgDlgButtons buttons)
{
    TMessageBoxRequest request;
    request.Text = text;
    request.Title = title;
    request.Type = type;
    request.Buttons = ButtonsInOrder(buttons);
    return DialogService().MessageBox(request);
}

int MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons)
{
    return MessageBox(text, MsgDlgTitle(type), type, buttons);
}

int ShowModal(QDialog* form)
{
    return DialogService().ShowModal(form);
}

void ShellOpen(const QString& target, const std::function<void()>& onFailure)
{
    DialogService().ShellOpen(target, onFailure);
}

int ScreenPixelsPerInch()
{
    return DialogService().PixelsPerInch();
}

void SetScreenCursor(TCursor cursor)
{
    DialogService().SetScreenCursor(cursor);
}

TCursor ScreenCursor()
{
    return DialogService().ScreenCursor();
}

bool TOpenDialog::Execute()
{
    if (OnShow)
        OnShow(this);
    FRequest.Title = Title;
    FRequest.Filter = Filter;
    FRequest.FilterIndex = FilterIndex;
    FRequest.InitialDir = InitialDir;
    FRequest.FileName = FileName;
    FRequest.DefaultExt = DefaultExt;
    FRequest.Options = Options;
    FRequest.PicturePreview = PicturePreview;
    if (!DialogService().ExecuteFileDialog(FRequest))
        return false;
    FileName = FRequest.FileName;
    FilterIndex = FRequest.FilterIndex;
    return true;
}

bool TColorDialog::Execute()
{
    TColor color = Color;
    if (!DialogService().ExecuteColorDialog(color))
        return false;
    Color = color;
    return true;
}

}  // namespace qv
