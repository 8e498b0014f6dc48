/*
 * The new-banner dialog's setup and handlers. The constructor sets up the controls, their bounds
 * and the handlers, then FormCreate picks the first choices. Choosing a format copies that
 * preset's size into the width and height fields and enables them only for the custom item. OK, or
 * a double-click on a composition, closes the dialog with mrOk only when a composition is
 * selected.
 */
#include "editor/NewForm.h"

#include "editor/Mainform.h"
#include "ui/Windows.h"

#include <QListWidget>
#include <QStyle>

namespace qv {

TNewForm* NewForm = nullptr;

TNewForm::TNewForm(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    setObjectName(QStringLiteral("NewForm"));
    setWindowTitle(QStringLiteral("Nouvelle bannière"));
    setFixedSize(475, 289);

    const int iconSide = style()->pixelMetric(QStyle::PM_SmallIconSize);
    Label9Icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(iconSide, iconSide));

    bannerwidth->SetBounds(MinSide, MaxSide);
    bannerwidth->SetIncrement(3);
    bannerwidth->SetValue(PresetSizes[spStandard].cx);
    bannerheight->SetBounds(MinSide, MaxSide);
    bannerheight->SetIncrement(2);
    bannerheight->SetValue(PresetSizes[spStandard].cy);

    Cancelbtn->SetModalResult(mrCancel);
    Okbtn->OnClick = [this](QObject* s) { OkbtnClick(s); };
    formatcombo->OnChange = [this](QObject* s) { formatcomboSelect(s); };
    connect(Models, &QListWidget::itemDoubleClicked, this,
            [this] { SafeInvoke(TNotifyEvent([this](QObject* s) { OkbtnClick(s); }), Models); });
    // The main window's timer of the tip on this dialog's format list waits
    // only while the dialog shows.
    if (Mainform)
        Mainform->tim->HoldWhileHidden(this);

    // Runs last, so its choices land on controls whose bounds and handlers are already set.
    FormCreate(this);
}

void TNewForm::FormCreate(QObject*)
{
    Models->SetItemIndex(1);
    formatcombo->SetItemIndex(3);
    // Called directly, so the size fields take item 3's size and enabled state whether or not
    // setting the index runs OnChange.
    formatcomboSelect(formatcombo);
}

void TNewForm::showEvent(QShowEvent* event)
{
    const bool byProgram = ShownByProgram(event);
    // Centred on the main window.
    if (byProgram && Mainform)
        CentreOnWindow(this, Mainform);
    QDialog::showEvent(event);
    // Only shows asked for by the program run FormShow, and only after the base class has handled
    // the show.
    if (byProgram)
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
    // Index 0 copies PresetSizes[0]. The custom item keeps the typed size, and -1 (no item)
    // disables both fields without changing them.
    if (format >= 0 && format < CustomFormatIndex) {
        bannerwidth->SetValue(PresetSizes[format].cx);
        bannerheight->SetValue(PresetSizes[format].cy);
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
