#include "editor/NewForm.h"

#include "editor/Mainform.h"
#include "platform/ui/Windows.h"

#include "ui_NewForm.h"

#include <QListWidget>
#include <QStyle>

namespace qv {

TNewForm* NewForm = nullptr;

namespace {

// Sides of a banner in pixels.
constexpr int kMinSide = 1;
constexpr int kMaxSide = 4096;

struct TFormatSize {
    int Width;
    int Height;
};
constexpr TFormatSize kFormatSizes[] = {{468, 60}, {234, 60}, {300, 250}, {728, 90}};

}  // namespace

TNewForm::TNewForm(QWidget* parent) : QDialog(parent), FUi(std::make_unique<Ui::NewForm>())
{
    FUi->setupUi(this);
    setObjectName(QStringLiteral("NewForm"));
    setWindowTitle(QStringLiteral("Nouvelle bannière"));
    setFixedSize(475, 289);
    Label1 = FUi->Label1;
    Bnedit = FUi->Bnedit;
    Label6 = FUi->Label6;
    formatcombo = FUi->formatcombo;
    bannerwidth = FUi->bannerwidth;
    bannerheight = FUi->bannerheight;
    Label9 = FUi->Label9;
    Label2 = FUi->Label2;
    Label8 = FUi->Label8;
    Models = FUi->Models;
    Okbtn = FUi->Okbtn;
    Cancelbtn = FUi->Cancelbtn;

    const int iconSide = style()->pixelMetric(QStyle::PM_SmallIconSize);
    FUi->Label9Icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(iconSide, iconSide));

    bannerwidth->SetBounds(kMinSide, kMaxSide);
    bannerwidth->SetIncrement(3);
    bannerwidth->SetValue(468);
    bannerheight->SetBounds(kMinSide, kMaxSide);
    bannerheight->SetIncrement(2);
    bannerheight->SetValue(60);

    Cancelbtn->SetModalResult(mrCancel);
    Okbtn->OnClick = [this](QObject* s) { OkbtnClick(s); };
    formatcombo->OnChange = [this](QObject* s) { formatcomboSelect(s); };
    connect(Models, &QListWidget::itemDoubleClicked, this,
            [this] { SafeInvoke(TNotifyEvent([this](QObject* s) { OkbtnClick(s); }), Models); });

    FormCreate(this);
}

TNewForm::~TNewForm() = default;

void TNewForm::FormCreate(QObject*)
{
    Models->SetItemIndex(1);
    formatcombo->SetItemIndex(3);
    formatcomboSelect(formatcombo);
}

void TNewForm::showEvent(QShowEvent* event)
{
    // Centred on the main window.
    if (Mainform)
        CentreOnWindow(this, Mainform);
    QDialog::showEvent(event);
    SafeInvoke(TNotifyEvent([this](QObject* s) { FormShow(s); }), this);
}

void TNewForm::FormShow(QObject*)
{
    if (!Mainform)
        return;
    Mainform->FocusBackgroundRadio();
    Mainform->bh->CancelHint();
    Mainform->tim->SetEnabled(true);
}

void TNewForm::formatcomboSelect(QObject*)
{
    const int format = formatcombo->ItemIndex();
    const bool custom = format == CustomFormatIndex;
    bannerwidth->setEnabled(custom);
    bannerheight->setEnabled(custom);
    if (format >= 0 && format < CustomFormatIndex) {
        bannerwidth->SetValue(kFormatSizes[format].Width);
        bannerheight->SetValue(kFormatSizes[format].Height);
    }
}

void TNewForm::OkbtnClick(QObject*)
{
    // A banner needs a composition: without one chosen the dialog stays.
    if (Models->ItemIndex() < 0)
        return;
    done(mrOk);
}

}  // namespace qv
