#include "editor/ResizeForm.h"

#include "editor/EditingCanvas.h"
#include "editor/Mainform.h"
#include "platform/system/SysUtils.h"
#include "ui/Dialogs.h"
#include "ui/Windows.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <algorithm>

namespace qv {

Tresizeform* resizeform = nullptr;

Tresizeform::Tresizeform(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("resizeform"));
    setWindowTitle(QStringLiteral("Dimensions de bannière"));
    QFont f(QStringLiteral("Segoe UI"));
    f.setPointSize(9);
    setFont(f);

    GroupBox1 = new QGroupBox(QStringLiteral("Dimensions"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    Label1 = new TLabel(GroupBox1);
    Label1->SetCaption(QStringLiteral("Largeur :"));
    bannerwidth = new TRxSpinEdit(GroupBox1);
    bannerwidth->setObjectName(QStringLiteral("bannerwidth"));
    Label2 = new TLabel(GroupBox1);
    Label2->SetCaption(QStringLiteral("Hauteur :"));
    bannerheight = new TRxSpinEdit(GroupBox1);
    bannerheight->setObjectName(QStringLiteral("bannerheight"));
    Label3 = new TLabel(GroupBox1);
    Label3->SetCaption(QStringLiteral("(Pixels)"));
    prevcheck = new TCheckBox(GroupBox1);
    prevcheck->setObjectName(QStringLiteral("prevcheck"));
    prevcheck->SetCaption(QString::fromUtf8("Aperçu"));
    const TOkCancelButtons buttons = MakeOkCancelButtons(this, "Button2", "Button1");
    Button2 = buttons.Ok;
    Button1 = buttons.Cancel;

    auto* grid = new QGridLayout(GroupBox1);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(bannerwidth, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(bannerheight, 1, 1);
    grid->addWidget(Label3, 1, 2);
    grid->addWidget(prevcheck, 2, 1, 1, 2);
    auto* column = new QVBoxLayout(this);
    column->addWidget(GroupBox1);
    column->addLayout(buttons.Row());
    layout()->setSizeConstraint(QLayout::SetFixedSize);  // fixed dialog border
    // The fields alone make a dialog narrower than its caption: a window
    // manager's title bar, which also holds the window's icon and up to
    // three buttons, would cut it. The dialog is made wide enough for the
    // caption in a bold font up to a quarter larger than its own (title
    // fonts of window managers run that large) beside four title-bar
    // squares.
    QFont titleFont = font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
    const QFontMetrics title(titleFont);
    const QMargins margins = column->contentsMargins();
    GroupBox1->setMinimumWidth(title.horizontalAdvance(windowTitle()) + 4 * (title.height() + 8) - margins.left() -
                               margins.right());

    // The fields take sides within the banner's limits (typing is not held
    // to them; leaving the field is).
    bannerwidth->SetBounds(MinSide, MaxSide);
    bannerwidth->SetIncrement(3);
    bannerheight->SetBounds(MinSide, MaxSide);
    bannerheight->SetIncrement(2);
    prevcheck->setChecked(true);

    bannerwidth->OnChange = [this](QObject* s) { bannerwidthChange(s); };
    bannerheight->OnChange = [this](QObject* s) { bannerwidthChange(s); };
    prevcheck->OnClick = [this](QObject* s) { prevcheckClick(s); };
}

int Tresizeform::FieldSide(const TRxSpinEdit* field)
{
    const QString text = field->Text().trimmed();
    static const QRegularExpression wholeNumber(QStringLiteral("^[+-]?[0-9]+$"));
    if (!wholeNumber.match(text).hasMatch())
        return MinSide;
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    if (!ok)  // more digits than 64 bits hold: far past either limit
        return text.startsWith(QLatin1Char('-')) ? MinSide : MaxSide;
    return int(std::clamp<qlonglong>(value, MinSide, MaxSide));
}

void Tresizeform::bannerwidthChange(QObject*)
{
    if (!FShowing || !Mainform)
        return;
    if (prevcheck->Checked()) {
        Mainform->FBannerWidth = FieldSide(bannerwidth);
        Mainform->FBannerHeight = FieldSide(bannerheight);
    } else {
        Mainform->FBannerWidth = FSavedWidth;
        Mainform->FBannerHeight = FSavedHeight;
    }
    Mainform->RedrawBanner(false);
}

void Tresizeform::prevcheckClick(QObject* Sender) { bannerwidthChange(Sender); }

void Tresizeform::FormShow(QObject*)
{
    if (Mainform)
        Mainform->FocusBackgroundRadio();
}

void Tresizeform::showEvent(QShowEvent* event)
{
    const bool byProgram = ShownByProgram(event);
    // Centred on the main window.
    if (byProgram && Mainform)
        CentreOnWindow(this, Mainform);
    QDialog::showEvent(event);
    if (byProgram)
        FormShow(this);
}

void TMainform::MODIFClick(QObject*)
{
    Tresizeform& form = *resizeform;
    form.FSavedWidth = FBannerWidth;
    form.FSavedHeight = FBannerHeight;
    // While the dialog is hidden the fields' change handler does nothing.
    form.bannerwidth->SetValue(FBannerWidth);
    form.bannerheight->SetValue(FBannerHeight);
    int result = mrCancel;
    form.SetShowing(true);
    try {
        result = ShowModal(&form);
    } catch (...) {
        form.SetShowing(false);
        throw;
    }
    form.SetShowing(false);
    if (result == mrOk) {
        FBannerWidth = Tresizeform::FieldSide(form.bannerwidth);
        FBannerHeight = Tresizeform::FieldSide(form.bannerheight);
    } else {
        FBannerWidth = form.FSavedWidth;
        FBannerHeight = form.FSavedHeight;
    }
    RedrawBanner(false);
}

}  // namespace qv
