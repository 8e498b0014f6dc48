// The pictures of the example banners that do not come from the shape
// library: small flat drawings on a plain ground (the banner makes that
// ground transparent) and three whole backgrounds.

#include "ExampleBanner.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

namespace qv::examples {

namespace {

constexpr double Pi = std::numbers::pi;

// TColor keeps red in its lowest byte, green in the next and blue in the third, and any higher
// byte is ignored; e.g. 0x00336699 gives red 0x99, green 0x66, blue 0x33.
QColor ToQColor(TColor c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// Round caps and joins soften the ends and corners of every stroke. The width is in the units of
// the 100 x 100 box, so it grows with the scale that DrawPicture sets: a 3-unit outline is 6
// pixels wide in a 200-pixel square.
QPen Outline(const QColor& c, double width = 3) { return QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// ---- Pictures, drawn in a 100 x 100 box ------------------------------------

void Croissant(QPainter& p)
{
    // Each segment's gradient has its centre a third of the radii up and to the left of the
    // ellipse's centre, with a radius of 1.4 times the larger radius. For the middle segment that
    // is (44, 37.3) and 28, so the pale core shades to crust towards the lower right.
    const QColor crust(0xD9, 0x8E, 0x2E), dark(0x9C, 0x5A, 0x14);
    p.setPen(Outline(dark, 2.5));
    // Five segments from the horns to the belly, the middle one largest.
    const struct { double x, y, rx, ry; } parts[] = {
        {16, 62, 12, 9}, {31, 50, 15, 15}, {50, 44, 18, 20}, {69, 50, 15, 15}, {84, 62, 12, 9}};
    // Drawn left to right, so each later ellipse paints over the part of the one before it that it
    // overlaps.
    for (const auto& s : parts) {
        QRadialGradient g(s.x - s.rx / 3, s.y - s.ry / 3, std::max(s.rx, s.ry) * 1.4);
        g.setColorAt(0, QColor(0xF6, 0xC2, 0x6B));
        g.setColorAt(1, crust);
        p.setBrush(g);
        p.drawEllipse(QPointF(s.x, s.y), s.rx, s.ry);
    }
}

void CoffeeCup(QPainter& p)
{
    const QColor cup(0xFF, 0xFF, 0xFF), line(0x5A, 0x3A, 0x22);
    p.setPen(Outline(line, 3));
    p.setBrush(Qt::NoBrush);
    // Steam.
    for (int i = 0; i < 3; ++i) {
        QPainterPath s;
        const double x = 34 + i * 12;
        s.moveTo(x, 30);
        s.cubicTo(x - 6, 22, x + 6, 16, x, 6);
        p.drawPath(s);
    }
    p.setBrush(QColor(0xC8, 0x6B, 0x3C));
    // Drawn before the body, which spans x 18 to 82, so only the part of the handle right of x =
    // 82 stays in sight.
    p.drawEllipse(QRectF(68, 46, 22, 22));  // handle
    p.setBrush(cup);
    QPainterPath body;
    body.moveTo(18, 38);
    body.lineTo(82, 38);
    body.cubicTo(82, 70, 70, 86, 50, 86);
    body.cubicTo(30, 86, 18, 70, 18, 38);
    p.setBrush(QColor(0xC8, 0x6B, 0x3C));
    p.drawPath(body);
    p.setBrush(QColor(0x6B, 0x3E, 0x1F));
    // The coffee's surface goes over the body's top edge at y = 38, and the saucer then goes over
    // the body's bottom at y = 86.
    p.drawEllipse(QRectF(18, 32, 64, 12));
    p.setBrush(QColor(0xE8, 0xE0, 0xD8));
    p.drawEllipse(QRectF(8, 84, 84, 10));
}

void PaperPlane(QPainter& p)
{
    const QColor line(0x1E, 0x4E, 0x8C);
    p.setPen(Outline(line, 2.5));
    // The three polygons share the nose (94, 12) and the corner (40, 62). The fold is drawn last
    // so that it lies on top of both wings.
    QPolygonF wing1{{6, 50}, {94, 12}, {40, 62}};
    QPolygonF wing2{{40, 62}, {94, 12}, {64, 86}};
    QPolygonF fold{{40, 62}, {46, 84}, {52, 70}};
    p.setBrush(QColor(0xFF, 0xFF, 0xFF));
    p.drawPolygon(wing1);
    p.setBrush(QColor(0xCF, 0xE2, 0xF7));
    p.drawPolygon(wing2);
    p.setBrush(QColor(0x9F, 0xC2, 0xEA));
    p.drawPolygon(fold);
}

void House(QPainter& p)
{
    const QColor line(0x6B, 0x2B, 0x1A);
    p.setPen(Outline(line, 2.5));
    p.setBrush(QColor(0xF4, 0xE3, 0xC1));
    p.drawRect(QRectF(20, 44, 60, 48));
    p.setBrush(QColor(0xC4, 0x3D, 0x2A));
    // The roof's base at y = 48 lies below the wall's top at 44, so the roof hides the top of the
    // wall. The chimney is drawn after it and stands over the roof.
    p.drawPolygon(QPolygonF{{10, 48}, {50, 10}, {90, 48}});
    p.setBrush(QColor(0x8A, 0x55, 0x2E));
    p.drawRect(QRectF(42, 62, 16, 30));
    p.setBrush(QColor(0x9F, 0xD3, 0xF0));
    p.drawRect(QRectF(26, 54, 12, 12));
    p.drawRect(QRectF(62, 54, 12, 12));
    p.setBrush(QColor(0x7A, 0x7A, 0x7A));
    p.drawRect(QRectF(66, 18, 9, 18));
}

void GiftBox(QPainter& p)
{
    const QColor line(0x7A, 0x10, 0x2A), ribbon(0xF2, 0xC2, 0x1B);
    p.setPen(Outline(line, 2.5));
    p.setBrush(ribbon);
    QPainterPath bow;
    bow.moveTo(50, 30);
    // Each loop of the bow is a cubic that leaves (50, 30) and comes back to it. The lid is drawn
    // later and covers the lower half of both loops.
    bow.cubicTo(30, 4, 14, 22, 50, 30);
    bow.moveTo(50, 30);
    bow.cubicTo(70, 4, 86, 22, 50, 30);
    p.drawPath(bow);
    p.setBrush(QColor(0xD8, 0x23, 0x4A));
    p.drawRect(QRectF(16, 48, 68, 44));
    p.setBrush(QColor(0xE8, 0x3A, 0x5E));
    p.drawRect(QRectF(10, 30, 80, 18));
    p.setPen(Qt::NoPen);
    p.setBrush(ribbon);
    // Without a pen the band covers no outline: the lid's top stroke reaches y = 31.25 (30 plus
    // half of 2.5) and the body's bottom stroke starts at 90.75, so a band from 31.5 to 90.5 stays
    // between them.
    p.drawRect(QRectF(44, 31.5, 12, 59));
}

void ShoppingBag(QPainter& p)
{
    const QColor line(0x4A, 0x1E, 0x5E);
    p.setPen(Outline(line, 4));
    p.setBrush(Qt::NoBrush);
    // Qt counts the angles in sixteenths of a degree, so 0 to 180 degrees is the upper half of the
    // box. The handle runs from (68, 30) over y = 10 to (32, 30), just above the bag's top at y =
    // 32.
    p.drawArc(QRectF(32, 10, 36, 40), 0, 180 * 16);
    p.setPen(Outline(line, 2.5));
    p.setBrush(QColor(0x9B, 0x4D, 0xC0));
    p.drawPolygon(QPolygonF{{16, 32}, {84, 32}, {90, 92}, {10, 92}});
    p.setBrush(QColor(0xFF, 0xFF, 0xFF));
    p.drawEllipse(QPointF(36, 44), 3.5, 3.5);
    p.drawEllipse(QPointF(64, 44), 3.5, 3.5);
}

void Pizza(QPainter& p)
{
    p.setPen(Outline(QColor(0xA8, 0x5A, 0x12), 2.5));
    p.setBrush(QColor(0xE8, 0xA6, 0x4A));
    p.drawEllipse(QPointF(50, 50), 44, 44);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF8, 0xD2, 0x58));
    p.drawEllipse(QPointF(50, 50), 36, 36);
    p.setBrush(QColor(0xC6, 0x28, 0x28));
    const QPointF pepperoni[] = {{36, 34}, {62, 32}, {70, 56}, {48, 54}, {30, 62}, {56, 74}};
    for (const QPointF& c : pepperoni)
        p.drawEllipse(c, 7, 7);
    p.setBrush(QColor(0x3C, 0x8C, 0x2E));
    const QPointF basil[] = {{50, 38}, {38, 48}, {64, 66}, {42, 74}};
    for (const QPointF& c : basil)
        p.drawEllipse(c, 3.5, 2.2);
    p.setPen(Outline(QColor(0xA8, 0x5A, 0x12), 1.5));
    // The cuts are drawn last and run across the whole crust, over the cheese and the toppings.
    p.drawLine(QPointF(50, 6), QPointF(50, 94));
    p.drawLine(QPointF(6, 50), QPointF(94, 50));
}

void Book(QPainter& p)
{
    const QColor line(0x1F, 0x3A, 0x5C);
    p.setPen(Outline(line, 2.5));
    p.setBrush(QColor(0xFF, 0xFF, 0xFF));
    QPainterPath left, right;
    // The two pages share the spine from (50, 24) to (50, 88); closeSubpath draws that spine as
    // the last edge of each page.
    left.moveTo(50, 24);
    left.cubicTo(38, 16, 20, 16, 8, 20);
    left.lineTo(8, 84);
    left.cubicTo(20, 80, 38, 80, 50, 88);
    left.closeSubpath();
    right.moveTo(50, 24);
    right.cubicTo(62, 16, 80, 16, 92, 20);
    right.lineTo(92, 84);
    right.cubicTo(80, 80, 62, 80, 50, 88);
    right.closeSubpath();
    p.drawPath(left);
    p.drawPath(right);
    p.setPen(Outline(QColor(0x8C, 0xA5, 0xC2), 2));
    for (int i = 0; i < 4; ++i) {
        // Each line slopes by 2 units towards the spine, so that the lines follow the curve of the
        // pages.
        p.drawLine(QPointF(16, 34 + i * 12), QPointF(42, 36 + i * 12));
        p.drawLine(QPointF(58, 36 + i * 12), QPointF(84, 34 + i * 12));
    }
}

void Bicycle(QPainter& p)
{
    const QColor frame(0x0E, 0x8A, 0x6E), tyre(0x26, 0x26, 0x26);
    p.setBrush(Qt::NoBrush);
    p.setPen(Outline(tyre, 5));
    p.drawEllipse(QPointF(24, 66), 18, 18);
    p.drawEllipse(QPointF(76, 66), 18, 18);
    p.setPen(Outline(frame, 4.5));
    QPainterPath f;
    // moveTo starts a new stroke without joining it to the last one. That lets one path hold the
    // frame's three separate runs: the top tube and stays, the chain stay, and the seat and head
    // posts.
    f.moveTo(24, 66);
    f.lineTo(44, 38);
    f.lineTo(70, 38);
    f.lineTo(76, 66);
    f.moveTo(24, 66);
    f.lineTo(50, 66);
    f.lineTo(70, 38);
    f.moveTo(50, 66);
    f.lineTo(40, 28);
    f.moveTo(70, 38);
    f.lineTo(66, 24);
    p.drawPath(f);
    p.setPen(Outline(tyre, 5));
    p.drawLine(QPointF(32, 28), QPointF(46, 28));
    p.drawLine(QPointF(60, 24), QPointF(72, 22));
}

void MusicNote(QPainter& p)
{
    const QColor c(0x2B, 0x2B, 0x6E);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QPointF(28, 78), 14, 10);
    p.drawEllipse(QPointF(74, 68), 14, 10);
    // Each stem runs along the right side of its head, whose centre is 28 or 74 with a horizontal
    // radius of 14. The beam then joins the stem tops, 14 units thick.
    p.drawRect(QRectF(38, 20, 5, 58));
    p.drawRect(QRectF(84, 10, 5, 58));
    p.drawPolygon(QPolygonF{{38, 20}, {89, 10}, {89, 24}, {38, 34}});
}

void Sun(QPainter& p)
{
    p.setPen(Outline(QColor(0xF2, 0x8C, 0x0F), 5));
    // Twelve rays at 30-degree steps run from radius 32 to radius 46. That leaves a gap outside
    // the disc of radius 25 and its 2.5-unit outline.
    for (int i = 0; i < 12; ++i) {
        const double a = i * Pi / 6;
        p.drawLine(QPointF(50 + 32 * std::cos(a), 50 + 32 * std::sin(a)),
                   QPointF(50 + 46 * std::cos(a), 50 + 46 * std::sin(a)));
    }
    QRadialGradient g(44, 44, 30);
    g.setColorAt(0, QColor(0xFF, 0xE8, 0x6A));
    g.setColorAt(1, QColor(0xFB, 0xB0, 0x1C));
    p.setPen(Outline(QColor(0xF2, 0x8C, 0x0F), 2.5));
    p.setBrush(g);
    p.drawEllipse(QPointF(50, 50), 25, 25);
}

void Flower(QPainter& p)
{
    p.setPen(Outline(QColor(0x2F, 0x7D, 0x32), 4));
    p.drawLine(QPointF(50, 54), QPointF(50, 96));
    p.setBrush(QColor(0x66, 0xBB, 0x6A));
    p.setPen(Outline(QColor(0x2F, 0x7D, 0x32), 2));
    p.drawEllipse(QRectF(50, 70, 24, 12));
    p.setPen(Outline(QColor(0xB0, 0x1E, 0x5A), 2));
    p.setBrush(QColor(0xF0, 0x62, 0x92));
    for (int i = 0; i < 6; ++i) {
        // Six petals at 60-degree steps sit 17 units from (50, 34). The yellow centre is drawn
        // after them and covers where they meet.
        const double a = i * Pi / 3;
        p.drawEllipse(QPointF(50 + 17 * std::cos(a), 34 + 17 * std::sin(a)), 12, 12);
    }
    p.setBrush(QColor(0xFF, 0xC1, 0x07));
    p.drawEllipse(QPointF(50, 34), 10, 10);
}

void PriceTag(QPainter& p)
{
    p.setPen(Outline(QColor(0x8E, 0x0E, 0x0E), 2.5));
    p.setBrush(QColor(0xE5, 0x2B, 0x2B));
    p.drawPolygon(QPolygonF{{8, 50}, {34, 18}, {94, 18}, {94, 82}, {34, 82}});
    p.setBrush(QColor(0xFF, 0xFF, 0xFF));
    p.drawEllipse(QPointF(30, 50), 6, 6);
    // The pixel size is in box units, so the sign grows with the picture like the strokes. Qt
    // falls back to another font when Liberation Sans is not installed.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(30);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(0xFF, 0xFF, 0xFF));
    p.drawText(QRectF(38, 18, 56, 64), Qt::AlignCenter, QStringLiteral("%"));
}

void Camera(QPainter& p)
{
    const QColor line(0x22, 0x22, 0x2A);
    p.setPen(Outline(line, 2.5));
    p.setBrush(QColor(0x44, 0x4A, 0x56));
    p.drawRoundedRect(QRectF(8, 30, 84, 56), 8, 8);
    // The top bump is drawn after the body, so its lower edge covers the body's outline between x
    // 34 and 64.
    p.drawRect(QRectF(34, 20, 30, 12));
    p.setBrush(QColor(0xD0, 0xD6, 0xE0));
    p.drawEllipse(QPointF(50, 58), 20, 20);
    QRadialGradient g(45, 53, 14);
    g.setColorAt(0, QColor(0x6F, 0xA8, 0xDC));
    g.setColorAt(1, QColor(0x1A, 0x3A, 0x5E));
    p.setBrush(g);
    p.drawEllipse(QPointF(50, 58), 13, 13);
    p.setBrush(QColor(0xF2, 0xC2, 0x1B));
    p.drawRect(QRectF(74, 38, 10, 6));
}

void Calendar(QPainter& p)
{
    const QColor line(0x33, 0x33, 0x33);
    p.setPen(Outline(line, 2.5));
    p.setBrush(QColor(0xFF, 0xFF, 0xFF));
    p.drawRoundedRect(QRectF(12, 18, 76, 74), 6, 6);
    p.setBrush(QColor(0xE0, 0x3C, 0x31));
    p.drawRect(QRectF(12, 18, 76, 20));
    p.setBrush(QColor(0x55, 0x55, 0x55));
    p.drawRoundedRect(QRectF(28, 8, 8, 18), 3, 3);
    p.drawRoundedRect(QRectF(64, 8, 8, 18), 3, 3);
    p.setPen(Qt::NoPen);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col) {
            // Of the 3 x 4 grid with a 16 x 14 pitch, one day is marked red: the one at row 1,
            // column 2, whose cell starts at (52, 60).
            p.setBrush(row == 1 && col == 2 ? QColor(0xE0, 0x3C, 0x31) : QColor(0xB8, 0xB8, 0xB8));
            p.drawRect(QRectF(20 + col * 16, 46 + row * 14, 10, 9));
        }
}

void Tooth(QPainter& p)
{
    p.setPen(Outline(QColor(0x3A, 0x7C, 0xA5), 3));
    p.setBrush(QColor(0xFF, 0xFF, 0xFF));
    QPainterPath t;
    // One closed outline starts and ends at the notch (50, 22) and runs round the crown and down
    // both roots. The arc that follows is a shine from 100 to 180 degrees on the upper left.
    t.moveTo(50, 22);
    t.cubicTo(36, 8, 10, 12, 14, 40);
    t.cubicTo(16, 58, 24, 62, 28, 86);
    t.cubicTo(30, 96, 40, 94, 42, 80);
    t.cubicTo(44, 68, 56, 68, 58, 80);
    t.cubicTo(60, 94, 70, 96, 72, 86);
    t.cubicTo(76, 62, 84, 58, 86, 40);
    t.cubicTo(90, 12, 64, 8, 50, 22);
    p.drawPath(t);
    p.setPen(Outline(QColor(0x9F, 0xD3, 0xF0), 3));
    p.drawArc(QRectF(24, 24, 20, 20), 100 * 16, 80 * 16);
}

void Wrench(QPainter& p)
{
    p.setPen(Outline(QColor(0x37, 0x47, 0x4F), 2.5));
    p.setBrush(QColor(0x90, 0xA4, 0xAE));
    // save and restore keep the rotation to this drawing, and they bring back the box transform
    // afterwards.
    p.save();
    p.translate(50, 50);
    p.rotate(-45);
    QPainterPath w;
    w.addRoundedRect(QRectF(-8, -24, 16, 66), 6, 6);
    QPainterPath head;
    head.addEllipse(QPointF(0, -30), 20, 20);
    QPainterPath jaw;
    jaw.addRect(QRectF(-7, -52, 14, 26));
    // The handle and the head's circle merge into one outline, and the rectangle cut from the top
    // of the circle leaves the open jaw.
    p.drawPath(w.united(head).subtracted(jaw));
    p.restore();
}

void Laptop(QPainter& p)
{
    const QColor line(0x26, 0x32, 0x38);
    p.setPen(Outline(line, 2.5));
    p.setBrush(QColor(0x45, 0x5A, 0x64));
    p.drawRoundedRect(QRectF(16, 16, 68, 48), 4, 4);
    QLinearGradient g(20, 20, 80, 60);
    g.setColorAt(0, QColor(0x4F, 0xC3, 0xF7));
    g.setColorAt(1, QColor(0x01, 0x57, 0x9B));
    p.setBrush(g);
    p.drawRect(QRectF(22, 22, 56, 36));
    p.setBrush(QColor(0xB0, 0xBE, 0xC5));
    // The base is a trapezoid that is wider at the bottom (4 to 96) than the lid (16 to 84).
    p.drawPolygon(QPolygonF{{16, 64}, {84, 64}, {96, 80}, {4, 80}});
}

void Leaf(QPainter& p)
{
    QPainterPath leaf;
    leaf.moveTo(12, 88);
    leaf.cubicTo(6, 40, 40, 10, 90, 10);
    leaf.cubicTo(90, 58, 58, 92, 12, 88);
    // The gradient runs along the same diagonal as the leaf, from the stem end (12, 88) to the tip
    // (90, 10), so it is dark at the stem and light at the tip.
    QLinearGradient g(12, 88, 90, 10);
    g.setColorAt(0, QColor(0x2E, 0x7D, 0x32));
    g.setColorAt(1, QColor(0x9C, 0xCC, 0x65));
    p.setPen(Outline(QColor(0x1B, 0x5E, 0x20), 2.5));
    p.setBrush(g);
    p.drawPath(leaf);
    p.setPen(Outline(QColor(0xE8, 0xF5, 0xE9), 2.5));
    p.drawLine(QPointF(16, 84), QPointF(74, 26));
}

void Heart(QPainter& p)
{
    QPainterPath h;
    // Four cubics, mirror images about x = 50, run from the bottom point to the dip at (50, 30)
    // and back.
    h.moveTo(50, 90);
    h.cubicTo(10, 60, 4, 36, 16, 22);
    h.cubicTo(28, 8, 46, 14, 50, 30);
    h.cubicTo(54, 14, 72, 8, 84, 22);
    h.cubicTo(96, 36, 90, 60, 50, 90);
    QRadialGradient g(38, 34, 56);
    g.setColorAt(0, QColor(0xFF, 0x6F, 0x86));
    g.setColorAt(1, QColor(0xC2, 0x18, 0x3C));
    p.setPen(Outline(QColor(0x8C, 0x0C, 0x28), 2.5));
    p.setBrush(g);
    p.drawPath(h);
}

void Dumbbell(QPainter& p)
{
    p.setPen(Outline(QColor(0x21, 0x21, 0x21), 2.5));
    p.setBrush(QColor(0x9E, 0x9E, 0x9E));
    // The bar is drawn first so that the plates cover its ends. Each inner plate (20 to 29, 71 to
    // 80) overlaps its outer plate and the bar's end at x 28 or 72.
    p.drawRect(QRectF(28, 45, 44, 10));
    p.setBrush(QColor(0xE6, 0x51, 0x00));
    p.drawRoundedRect(QRectF(10, 26, 12, 48), 3, 3);
    p.drawRoundedRect(QRectF(78, 26, 12, 48), 3, 3);
    p.drawRoundedRect(QRectF(20, 32, 9, 36), 3, 3);
    p.drawRoundedRect(QRectF(71, 32, 9, 36), 3, 3);
}

void Paw(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x79, 0x55, 0x48));
    QPainterPath pad;
    pad.moveTo(50, 50);
    pad.cubicTo(74, 50, 86, 82, 70, 88);
    pad.cubicTo(60, 92, 56, 84, 50, 84);
    pad.cubicTo(44, 84, 40, 92, 30, 88);
    pad.cubicTo(14, 82, 26, 50, 50, 50);
    p.drawPath(pad);
    p.drawEllipse(QPointF(20, 44), 9, 12);
    p.drawEllipse(QPointF(38, 24), 9, 13);
    p.drawEllipse(QPointF(62, 24), 9, 13);
    p.drawEllipse(QPointF(80, 44), 9, 12);
}

void Snowflake(QPainter& p)
{
    p.setPen(Outline(QColor(0x29, 0x79, 0xC9), 4.5));
    for (int i = 0; i < 6; ++i) {
        // Starting at -90 degrees puts the first arm straight up, since y grows downwards: i = 0
        // gives the tip (50, 8).
        const double a = i * Pi / 3 - Pi / 2;
        const QPointF tip(50 + 42 * std::cos(a), 50 + 42 * std::sin(a));
        p.drawLine(QPointF(50, 50), tip);
        // At 20 and 32 units along each arm, two twigs 10 units long branch at 45 degrees on
        // either side.
        for (double d : {20.0, 32.0}) {
            const QPointF c(50 + d * std::cos(a), 50 + d * std::sin(a));
            for (double s : {-1.0, 1.0}) {
                const double b = a + s * Pi / 4;
                p.drawLine(c, QPointF(c.x() + 10 * std::cos(b), c.y() + 10 * std::sin(b)));
            }
        }
    }
}

void Key(QPainter& p)
{
    p.setPen(Outline(QColor(0x8D, 0x6E, 0x00), 2.5));
    p.setBrush(QColor(0xFF, 0xCA, 0x28));
    QPainterPath k;
    k.addEllipse(QPointF(28, 50), 20, 20);
    k.addRect(QRectF(44, 45, 48, 10));
    k.addRect(QRectF(72, 55, 8, 14));
    k.addRect(QRectF(84, 55, 8, 10));
    // Shapes added to one path fill with the odd-even rule by default, so the places where the bow
    // and the shaft overlap would come out as holes. With the winding rule, simplified() merges
    // them into one outline before the hole is cut out.
    k.setFillRule(Qt::WindingFill);
    QPainterPath hole;
    hole.addEllipse(QPointF(24, 50), 7, 7);
    p.drawPath(k.simplified().subtracted(hole));
}

// ---- Backgrounds, drawn at the banner's size -----------------------------

void SeaSunset(QPainter& p, int w, int h)
{
    // The horizon is at 62% of the height: 124 for h = 200.
    const double horizon = h * 0.62;
    QLinearGradient sky(0, 0, 0, horizon);
    sky.setColorAt(0, QColor(0x2A, 0x1E, 0x5C));
    sky.setColorAt(0.55, QColor(0xC8, 0x3E, 0x6A));
    sky.setColorAt(1, QColor(0xFF, 0xA9, 0x4D));
    p.fillRect(QRectF(0, 0, w, horizon), sky);
    QRadialGradient sun(w * 0.14, horizon, h * 0.22);
    sun.setColorAt(0, QColor(0xFF, 0xF1, 0xB0));
    sun.setColorAt(1, QColor(0xFF, 0xC8, 0x5A));
    p.setPen(Qt::NoPen);
    p.setBrush(sun);
    // The sun is centred on the horizon, and the sea is filled after it, so only its upper half
    // shows. The gradient's radius of 0.22 h is a little larger than the disc of 0.2 h.
    p.drawEllipse(QPointF(w * 0.14, horizon), h * 0.2, h * 0.2);
    QLinearGradient sea(0, horizon, 0, h);
    sea.setColorAt(0, QColor(0x3A, 0x2A, 0x6E));
    sea.setColorAt(1, QColor(0x12, 0x16, 0x38));
    p.fillRect(QRectF(0, horizon, w, h - horizon), sea);
    p.setPen(QPen(QColor(0xFF, 0xC8, 0x7A), 2));
    for (int i = 0; i < 6; ++i) {
        // Six reflection lines sit at 15%, 29%, up to 85% of the sea's depth, and their
        // half-widths shrink from 0.16 h to 0.06 h. For h = 200 the first is at y = 135.4 with a
        // half-width of 32, and the last is at y = 188.6 with a half-width of 12.
        const double y = horizon + (h - horizon) * (0.15 + 0.14 * i);
        const double half = h * (0.16 - 0.02 * i);
        p.drawLine(QPointF(w * 0.14 - half, y), QPointF(w * 0.14 + half, y));
    }
}

void Mountains(QPainter& p, int w, int h)
{
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(0x8E, 0xC5, 0xEB));
    sky.setColorAt(1, QColor(0xE3, 0xF2, 0xFD));
    p.fillRect(QRectF(0, 0, w, h), sky);
    p.setPen(Qt::NoPen);
    // The factor on height lies between 0 and 1, so a ridge's peaks rise at most height above
    // base. The profile is sampled every 2 pixels, and the path closes along the bottom edge, so
    // the fill reaches down to it. For h = 200 the first ridge has a base of 196 and a height of
    // 68, so no peak rises above y = 128.
    const auto ridge = [&](double base, double height, double period, double phase, const QColor& c) {
        QPainterPath path;
        path.moveTo(0, h);
        for (int x = 0; x <= w; x += 2) {
            const double t = x / period + phase;
            const double y = base - height * (0.6 * std::abs(std::sin(t)) + 0.4 * std::abs(std::sin(2.3 * t + 1)));
            path.lineTo(x, y);
        }
        path.lineTo(w, h);
        path.closeSubpath();
        p.setBrush(c);
        p.drawPath(path);
    };
    // Low ridges: the middle of the picture stays sky, for the text.
    ridge(h * 0.98, h * 0.34, w * 0.28, 0.4, QColor(0x90, 0xA4, 0xC0));
    // The nearer ridges are drawn later and over the farther ones. Their bases lie below the
    // bottom edge, so their troughs may drop out of the picture.
    ridge(h * 1.02, h * 0.26, w * 0.2, 1.7, QColor(0x4F, 0x6D, 0x8F));
    ridge(h * 1.06, h * 0.18, w * 0.13, 0.9, QColor(0x2E, 0x5A, 0x3C));
}

void Bokeh(QPainter& p, int w, int h)
{
    QLinearGradient night(0, 0, w, h);
    night.setColorAt(0, QColor(0x1A, 0x0B, 0x2E));
    night.setColorAt(1, QColor(0x0B, 0x1F, 0x3A));
    p.fillRect(QRectF(0, 0, w, h), night);
    p.setPen(Qt::NoPen);
    // Lights at fixed places: a small linear congruence, the same at every run.
    uint32_t seed = 12345;
    const auto next = [&seed] {
        // Unsigned arithmetic wraps modulo 2^32. The value returned is taken from bits 8 to 23 of
        // the seed.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) & 0xFFFF;
    };
    const QColor tones[] = {{0xFF, 0xC1, 0x4D}, {0xFF, 0x6F, 0x91}, {0x6F, 0xC8, 0xFF}, {0xB3, 0x88, 0xFF}};
    for (int i = 0; i < 28; ++i) {
        // Each light takes four numbers in this fixed order. Adding a light or reordering these
        // calls moves every later light.
        const double x = next() % 1000 / 1000.0 * w;
        const double y = next() % 1000 / 1000.0 * h;
        // The radius runs from 0.05 h up to 0.05 + 0.99 * 0.12 = 0.1688 h.
        const double r = h * (0.05 + next() % 100 / 100.0 * 0.12);
        QColor c = tones[next() % 4];
        QRadialGradient g(x, y, r);
        // The alpha falls from 150 at the centre to 40 at 80% of the radius and to 0 at the edge,
        // which gives each light a soft rim.
        c.setAlpha(150);
        g.setColorAt(0, c);
        c.setAlpha(40);
        g.setColorAt(0.8, c);
        c.setAlpha(0);
        g.setColorAt(1, c);
        p.setBrush(g);
        p.drawEllipse(QPointF(x, y), r, r);
    }
}

}  // namespace

QImage DrawPicture(TDrawing drawing, int width, int height, TColor ground)
{
    QImage image(width, height, QImage::Format_RGB32);
    // The ground is painted first. A background covers all of it, while a picture leaves it
    // showing around its shapes; RGB32 has no alpha, so this ground is opaque.
    image.fill(ToQColor(ground));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    // The backgrounds use the image's own pixel size and return before the box transform below is
    // set.
    switch (drawing) {
    case TDrawing::SeaSunset:
        SeaSunset(p, width, height);
        return image;
    case TDrawing::Mountains:
        Mountains(p, width, height);
        return image;
    case TDrawing::Bokeh:
        Bokeh(p, width, height);
        return image;
    default:
        break;
    }
    // A picture fills the middle square of its box.
    const double side = std::min(width, height);
    // For a 300 x 200 image, side is 200, the offset is (50, 0) and the scale is 2. Because side
    // is a double, an odd difference gives a half-pixel offset, e.g. 50.5 for a width of 301.
    p.translate((width - side) / 2, (height - side) / 2);
    p.scale(side / 100, side / 100);
    switch (drawing) {
    case TDrawing::Croissant: Croissant(p); break;
    case TDrawing::CoffeeCup: CoffeeCup(p); break;
    case TDrawing::PaperPlane: PaperPlane(p); break;
    case TDrawing::House: House(p); break;
    case TDrawing::GiftBox: GiftBox(p); break;
    case TDrawing::ShoppingBag: ShoppingBag(p); break;
    case TDrawing::Pizza: Pizza(p); break;
    case TDrawing::Book: Book(p); break;
    case TDrawing::Bicycle: Bicycle(p); break;
    case TDrawing::MusicNote: MusicNote(p); break;
    case TDrawing::Sun: Sun(p); break;
    case TDrawing::Flower: Flower(p); break;
    case TDrawing::PriceTag: PriceTag(p); break;
    case TDrawing::Camera: Camera(p); break;
    case TDrawing::Calendar: Calendar(p); break;
    case TDrawing::Tooth: Tooth(p); break;
    case TDrawing::Wrench: Wrench(p); break;
    case TDrawing::Laptop: Laptop(p); break;
    case TDrawing::Leaf: Leaf(p); break;
    case TDrawing::Heart: Heart(p); break;
    case TDrawing::Dumbbell: Dumbbell(p); break;
    case TDrawing::Paw: Paw(p); break;
    case TDrawing::Snowflake: Snowflake(p); break;
    case TDrawing::Key: Key(p); break;
    // A value that names no drawing leaves the image as plain ground.
    default: break;
    }
    return image;
}

}  // namespace qv::examples
