/*
 * Builds the start-up splash window. MakeSplashPicture paints a 392 x 257 picture: a dark vertical
 * gradient, three translucent frames fanned out, a row of dots, the gradient-filled title and two
 * lines of text. TSplashForm is a fixed 394 x 259 frameless, always-on-top window. A TShape covers
 * the whole window and draws a one-pixel frame around a white inside, and a label holding the
 * picture sits one pixel inside it, so only the frame shows around the picture. The window is
 * centred on the primary screen when there is one.
 */
#include "editor/SplashForm.h"

#include "platform/graphics/Colors.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScreen>

namespace qv {

TSplashForm* SplashForm = nullptr;

namespace {

constexpr TColor kFrameColor = 0x0077D4EE;

// A plain rectangle with a one-pixel pen and a white inside.
class TShape : public QWidget {
public:
    TShape(QWidget* parent, TColor pen) : QWidget(parent), FPen(pen) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        // The pen colour is built from the red, green and blue channels of FPen, read through
        // GetRValue, GetGValue and GetBValue.
        p.setPen(QColor(GetRValue(FPen), GetGValue(FPen), GetBValue(FPen)));
        // The rectangle is shrunk by one on the right and bottom so the one-pixel line lands on
        // the last column and row: for 394 x 259 it runs from 0 to 393 and 0 to 258.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    TColor FPen;
};

}  // namespace

QImage MakeSplashPicture()
{
    QImage image(392, 257, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient sky(0, 0, 0, 257);
    sky.setColorAt(0.0, QColor(24, 58, 96));
    sky.setColorAt(1.0, QColor(12, 28, 48));
    p.fillRect(image.rect(), sky);

    // Three banner frames of the standard sizes, drawn small and fanned out,
    // with a few light strokes that stand for the frames of an animation.
    const struct { QRectF r; QColor c; } frames[] = {
        {QRectF(30, 150, 234, 30), QColor(238, 212, 119, 70)},
        {QRectF(60, 170, 234, 30), QColor(238, 212, 119, 120)},
        {QRectF(90, 190, 234, 30), QColor(238, 212, 119, 200)},
    };
    for (const auto& f : frames) {
        p.setPen(QPen(f.c, 1.5));
        // Each fill is the frame colour at a fifth of its line's alpha: 70, 120 and 200 give 14,
        // 24 and 40.
        p.setBrush(QColor(f.c.red(), f.c.green(), f.c.blue(), f.c.alpha() / 5));
        p.drawRoundedRect(f.r, 3, 3);
    }
    p.setPen(Qt::NoPen);
    // Seven dots from x = 110 to 278, 28 px apart, each brighter (alpha 40 to 190) and larger
    // (radius 3 to 6.6) than the one before.
    for (int i = 0; i < 7; ++i) {
        p.setBrush(QColor(255, 255, 255, 40 + i * 25));
        p.drawEllipse(QPointF(110 + i * 28, 205), 3 + i * 0.6, 3 + i * 0.6);
    }

    QFont title(QStringLiteral("DejaVu Sans"));
    title.setPixelSize(44);
    title.setBold(true);
    p.setFont(title);
    QPainterPath path;
    // 86 is the text baseline; the gold gradient running from y = 40 to 90 covers the 44-pixel
    // glyphs from top to bottom.
    path.addText(28, 86, title, QStringLiteral("Quintavore"));
    QLinearGradient gold(0, 40, 0, 90);
    gold.setColorAt(0.0, QColor(255, 236, 170));
    gold.setColorAt(1.0, QColor(238, 212, 119));
    p.fillPath(path, gold);

    QFont sub(QStringLiteral("DejaVu Sans"));
    sub.setPixelSize(15);
    p.setFont(sub);
    p.setPen(QColor(210, 225, 240));
    p.drawText(QRectF(30, 98, 340, 24), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromUtf8("Bannières animées pour le web"));
    p.setPen(QColor(140, 165, 190));
    sub.setPixelSize(11);
    p.setFont(sub);
    p.drawText(QRectF(30, 232, 340, 16), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromUtf8("Chargement…"));
    // Painting is ended here, before the image is returned.
    p.end();
    return image;
}

TSplashForm::TSplashForm(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("SplashForm"));
    setFixedSize(394, 259);
    Shape1 = new TShape(this, kFrameColor);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setGeometry(0, 0, 394, 259);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(1, 1, 392, 257);
    Image1->setPixmap(QPixmap::fromImage(MakeSplashPicture()));
    // Moves the window's centre onto the screen's centre; with no primary screen the window stays
    // where Qt placed it.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

}  // namespace qv
