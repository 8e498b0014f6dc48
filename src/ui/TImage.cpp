#include "ui/TImage.h"

#include "gif/GIFImage.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Graphic.h"

#include <QHideEvent>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QShowEvent>

#include <cstring>

namespace qv {

TImage::TImage(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TImage::~TImage()
{
    // The picture goes while the control is still whole: an animation that
    // is ending may still report a change.
    ReleaseGraphic();
}

void TImage::ReleaseGraphic()
{
    std::unique_ptr<TGraphic> old = std::move(FGraphic);
    if (!old)
        return;
    old->OnChange = nullptr;
    old.reset();
}

void TImage::SetGraphic(std::unique_ptr<TGraphic> graphic)
{
    ReleaseGraphic();
    FGraphic = std::move(graphic);
    if (FGraphic)
        FGraphic->OnChange = [this](TPersistent*) {
            // What the picture draws during a paint is shown by that paint.
            if (!FPainting)
                update();
        };
    FitToGraphic();
    update();
}

void TImage::FitToGraphic()
{
    if (!FAutoSize || !FGraphic || FGraphic->GetEmpty())
        return;
    const QSize s(FGraphic->GetWidth(), FGraphic->GetHeight());
    if (s != size())
        resize(s);
    updateGeometry();
}

void TImage::SetAutoSize(bool on)
{
    FAutoSize = on;
    FitToGraphic();
}

void TImage::SetColor(TColor color)
{
    FColor = color;
    update();
}

QSize TImage::sizeHint() const
{
    if (FAutoSize && FGraphic && !FGraphic->GetEmpty())
        return QSize(FGraphic->GetWidth(), FGraphic->GetHeight());
    return QWidget::sizeHint();
}

void TImage::paintEvent(QPaintEvent* event)
{
    // A control hidden with its minimised window stays visible to the
    // program, and a change its animation signalled just before may still
    // ask for a paint: drawing it would start the animation again.
    if (width() <= 0 || height() <= 0 || FHiddenAway)
        return;
    // Only the part of the control on screen is drawn and converted (with
    // what this paint asks for): a paint costs what it shows, not the size
    // of a picture that may be far larger than the window. The picture
    // learns that part from the canvas's clip; an animation keeps only that
    // part of its frames up to date until more of it shows.
    const QRect area = (event->rect() | visibleRegion().boundingRect()) & rect();
    if (area.isEmpty())
        return;
    const TColor rgb = ColorToRGB(FColor);
    if (!FBuffer || FBuffer->Width() != width() || FBuffer->Height() != height() || FBufferColor != rgb) {
        // Between paints the whole buffer shows the background colour (rows
        // of blue, green, red, unused): a picture that reads what lies under
        // it (an animation starting to play) finds it everywhere.
        if (!FBuffer) {
            FBuffer = std::make_unique<TBitmap>(width(), height(), pf32bit);
            FCanvas = std::make_unique<TCanvas>(*FBuffer);
        } else {
            FBuffer->SetSize(width(), height());
        }
        FBufferColor = rgb;
        FillBuffer(rect());
    }

    const TRect clip{area.left(), area.top(), area.right() + 1, area.bottom() + 1};
    FCanvas->SetClipRect(clip);
    if (FGraphic && !FGraphic->GetEmpty()) {
        FPainting = true;
        try {
            FGraphic->Draw(*FCanvas, TRect{0, 0, FGraphic->GetWidth(), FGraphic->GetHeight()});
        } catch (...) {
            FPainting = false;
            HandleException(std::current_exception());
        }
        FPainting = false;
    }
    const QImage image = FBuffer->ToQImage(clip);
    FillBuffer(area);
    QPainter painter(this);
    painter.drawImage(area.topLeft(), image);
}

void TImage::FillBuffer(const QRect& area)
{
    const uint8_t pixel[4] = {uint8_t((FBufferColor >> 16) & 0xFF), uint8_t((FBufferColor >> 8) & 0xFF),
                              uint8_t(FBufferColor & 0xFF), 0};
    for (int y = area.top(); y <= area.bottom(); ++y) {
        uint8_t* row = FBuffer->ScanLine(y);
        for (int x = area.left(); x <= area.right(); ++x)
            std::memcpy(row + 4 * x, pixel, 4);
    }
}

void TImage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FHiddenAway = false;
    // A window brought back from its minimised state is put on the screen
    // as it was, without a paint: an animation that stopped meanwhile would
    // stand still.
    if (dynamic_cast<TGIFImage*>(FGraphic.get()))
        update();
}

void TImage::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    FHiddenAway = true;
    // An animation nobody sees would keep its player waking up for every
    // frame for as long as the program runs.
    if (auto* animation = dynamic_cast<TGIFImage*>(FGraphic.get()))
        animation->StopPainters();
    // A minimised window hides its controls only for the time being.
    if (!event->spontaneous())
        SafeInvoke(OnHide, static_cast<QObject*>(this));
}

}  // namespace qv
