// The hidden window that builds the animation of the open banner: the
// builder runs on the banner value the main window reads from its controls,
// with an hourglass, a status text and a progress bar while it runs.

#include "editor/Preview.h"

#include "animation/AnimationBuilder.h"
#include "editor/Mainform.h"
#include "gif/GIFImage.h"
#include "ui/Dialogs.h"

#include <QProgressBar>

namespace qv {

TPreview* Preview = nullptr;

TPreview::TPreview(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Preview"));
    setWindowTitle(QString::fromUtf8("Aperçu"));
    prog = new QProgressBar(this);
    prog->setObjectName(QStringLiteral("prog"));
    prog->setRange(0, 60);
    prog->setTextVisible(false);
    prog->setFixedSize(100, 17);
    prog->hide();
}

TPreview::~TPreview()
{
    // The bar lives in the status bar only during a build.
    if (prog && prog->parent() != this)
        delete prog;
}

void TPreview::SetProgress(int position)
{
    prog->setValue(position);
    prog->repaint();
}

void TPreview::ShowProgressBar()
{
    if (!Mainform || !Mainform->Statusbar)
        return;
    prog->setParent(Mainform->Statusbar);
    prog->move(395, 3);
    prog->show();
    prog->raise();
}

void TPreview::HideProgressBar()
{
    prog->hide();
    if (prog->parent() != this)
        prog->setParent(this);
}

void TPreview::BuildAnimation()
{
    TMainform& form = *Mainform;
    const TCursor previousCursor = ScreenCursor();
    const QString previousStatus = form.Statusbar->PanelText(0);

    SetScreenCursor(crHourGlass);
    form.Statusbar->SetPanelText(0, QString::fromUtf8("Préparation..."));
    // No event is processed until the build ends: what the user should see
    // is painted at once.
    form.Statusbar->repaint();
    try {
        ShowProgressBar();
        SetProgress(0);
        Gif.reset();
        // The preview keeps the builder's document itself: a copy would show
        // the same animation, and at the largest sizes the two together
        // would hold twice the memory the document needs.
        Gif = BuildBannerAnimation(form.BannerForFrames(), [this](int position) { SetProgress(position); });
    } catch (...) {
        // The user gets the editor back as it was before the error box.
        HideProgressBar();
        form.Statusbar->SetPanelText(0, previousStatus);
        SetScreenCursor(previousCursor);
        throw;
    }

    HideProgressBar();
    form.Statusbar->repaint();
    form.Statusbar->SetPanelText(0, QStringLiteral("Pour obtenir de l'aide, Appuyez sur F1"));
    SetScreenCursor(crDefault);
}

void TPreview::OptimizeAnimation()
{
    if (!Gif)
        throw EInvalidCast("Transtypage de classe incorrect");
    OptimizeBannerAnimation(*Gif);
}

}  // namespace qv
