// The preview panel: builds the animation of the open banner and plays it in
// place of the editor until the user closes the panel.

#include "editor/Mainform.h"
#include "editor/Preview.h"
#include "gif/GIFImage.h"
#include "platform/system/SysUtils.h"
#include "ui/TImage.h"

#include <QScrollBar>

#include <climits>

namespace qv {

namespace {

const QString kCloseTip = QString::fromUtf8("Pour revenir à la conception, cliquez sur le bouton Fermer.");

// Ends the player of the animation shown, if any; the picture stays.
void StopPlaying(TImage& image)
{
    if (auto* gif = dynamic_cast<TGIFImage*>(image.Graphic()))
        gif->StopPainters();
}

}  // namespace

void TMainform::SetUpPreview()
{
    prv->SetAutoSize(true);
    prv->SetColor(TColor(0x00D0D0D0));
    // However the panel goes (closed, or replaced by a banner opened or
    // closed meanwhile), its animation stops playing.
    // (The handler also runs while the window is being destroyed: it only
    // uses the control.)
    prv->OnHide = [](QObject* s) { StopPlaying(*static_cast<TImage*>(s)); };
    prvpan->OnResize = [this](QObject* s) { prvpanResize(s); };
    Previewanimbtn->OnClick = [this](QObject* s) { PreviewanimbtnClick(s); };
    closeprvbtn->OnClick = [this](QObject* s) { closeprvbtnClick(s); };
    BindItem(T2, [this](QObject* s) { PreviewanimbtnClick(s); });
}

void TMainform::PreviewanimbtnClick(QObject* /*Sender*/)
{
    if (Tag() == cnNone || !Previewpanel->isHidden())
        return;
    prv->SetGraphic(nullptr);
    Previewpanel->show();
    welcomepanel->hide();
    try {
        Preview->BuildAnimation();
        Preview->OptimizeAnimation();
        auto copy = std::make_unique<TGIFImage>();
        copy->Assign(Preview->Gif.get());
        prv->SetGraphic(std::move(copy));
        // The area scrolls over an animation larger than itself, from its
        // top left corner.
        prvpan->setMinimumSize(prv->size());
        prvbox->horizontalScrollBar()->setValue(0);
        prvbox->verticalScrollBar()->setValue(0);
    } catch (...) {
        // The builder has put back the cursor, the status text and the
        // progress bar; the user gets the editor back before the error box
        // rather than an empty preview.
        LeavePreview();
        throw;
    }
    prvpanResize(prvpan);

    // The tip is shown at the first two previews a user ever makes. (A
    // stored count at the top of the range stays there.)
    const int shown = TagOf(closeprvbtn);
    if (shown < INT_MAX)
        SetTagOf(closeprvbtn, shown + 1);
    if (TagOf(closeprvbtn) <= 2)
        bh->ActivateHint(closeprvbtn, kCloseTip, 5000);
    mainpanel->hide();
}

void TMainform::LeavePreview()
{
    Previewpanel->hide();
    // Also when the panel was never on screen (no hide event then).
    StopPlaying(*prv);
    mainpanel->show();
}

void TMainform::closeprvbtnClick(QObject* /*Sender*/)
{
    LeavePreview();
    bh->CancelHint();
    Timer1->SetEnabled(true);
    Timer2->SetEnabled(true);
    UpdateStatusBar();
}

void TMainform::prvpanResize(QObject* /*Sender*/)
{
    // Halves round to even. The panel is what the scroll area shows, at
    // least the animation's size: an animation larger than the area lies
    // from its top or left edge, and the scroll bars reach the rest.
    const long double left = (static_cast<long double>(prvpan->width()) - prv->width()) / 2;
    const long double top = (static_cast<long double>(prvpan->height()) - prv->height()) / 2;
    prv->move(static_cast<int>(Round(left)), static_cast<int>(Round(top)));
}

}  // namespace qv
