/*
 * Draws the shape library's pictures at run time with QPainter. MakeShapePicture checks n, picks a
 * 60 x 40 canvas for shapes 8 to 10 and 48 x 48 for the rest, and fills it white. It then paints
 * shape n through DrawShape with antialiasing and copies the result into a TBitmap32 in blend
 * mode. Star, WavyStar and Spiral build outlines around a given centre, and DrawShape fills or
 * strokes them with each shape's own pen and brush. Shape 5 is copied from MakePlaceholderPicture
 * instead of being drawn, and numbers outside 1 to ShapeCount give an empty bitmap.
 * ShapeComponentName maps the same numbers to component names.
 */
#include "editor/ShapeLibrary.h"

#include "compositions/CompositionDefaults.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>
#include <numbers>

namespace qv {

namespace {

constexpr double Pi = std::numbers::pi;

// A star of n points between two radii, the first point straight up.
QPolygonF Star(QPointF c, int points, double outer, double inner)
{
    QPolygonF poly;
    for (int i = 0; i < 2 * points; ++i) {
        // Angles step by Pi / points from -Pi / 2, and screen y grows downward, so vertex 0 sits
        // straight above the centre; with 5 points the 10 vertices lie 36 degrees apart.
        const double a = -Pi / 2 + i * Pi / points;
        // Even vertices are tips and odd ones are the notches between them, so the polygon
        // alternates outer, inner, outer.
        const double r = (i % 2 == 0) ? outer : inner;
        poly << QPointF(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
    }
    return poly;
}

// A star whose points are drawn as waves: the radius swings smoothly.
QPainterPath WavyStar(QPointF c, int points, double outer, double inner)
{
    QPainterPath path;
    // The loop takes 241 samples, and the last one (a = 2 Pi) repeats the first; closeSubpath then
    // joins the ends without a seam.
    const int steps = 240;
    for (int i = 0; i <= steps; ++i) {
        const double a = 2 * Pi * i / steps;
        // The cosine swings the radius from outer (cos = 1) to inner (cos = -1) once per point.
        // With 6 points, 22 and 11: at a = 0 r = 22, and at a = Pi / 6 r = 11. The 3 * points sine
        // adds a ripple of up to 1.5 pixels either way, so the edge may pass outer or inner
        // slightly.
        const double r = inner + (outer - inner) * (0.5 + 0.5 * std::cos(points * a)) +
                         1.5 * std::sin(3 * points * a);
        // The angle is shifted by -Pi / 2 so that a = 0, the first peak, lies straight up, as with
        // Star.
        const QPointF p(c.x() + r * std::cos(a - Pi / 2), c.y() + r * std::sin(a - Pi / 2));
        if (i == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
    path.closeSubpath();
    return path;
}

// A spiral from radius r0 to r1 over the given turns.
QPainterPath Spiral(QPointF c, double r0, double r1, double turns)
{
    QPainterPath path;
    const int steps = 200;
    for (int i = 0; i <= steps; ++i) {
        const double t = double(i) / steps;
        const double a = 2 * Pi * turns * t;
        // The radius grows linearly with t while the angle makes the given number of turns.
        // Spiral(c, 8, 19, 1.8) starts 8 px right of the centre (angle 0, not up) and ends 19 px
        // out after 648 degrees. The path is left open, so callers stroke it with a pen and no
        // brush.
        const double r = r0 + (r1 - r0) * t;
        const QPointF p(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        if (i == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
    return path;
}

// Paints shape n in the coordinates of the canvas MakeShapePicture makes for it; any number
// without a case, 5 among them, leaves the white canvas as it is.
void DrawShape(QPainter& p, int n)
{
    const QColor black(0, 0, 0);
    switch (n) {
    case 1:  // yellow five-pointed star
        p.setPen(QPen(QColor(0xC8, 0x96, 0x00), 1.5));
        p.setBrush(QColor(0xFF, 0xE0, 0x20));
        p.drawPolygon(Star({24, 25}, 5, 22, 9));
        break;
    case 2:  // orange open ring drawn as a swirl
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0xF0, 0x80, 0x10), 5, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(Spiral({24, 24}, 8, 19, 1.8));
        break;
    case 3: {  // green clover outline with stem
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0x20, 0x90, 0x30), 2.5));
        for (int i = 0; i < 3; ++i) {
            // The three leaves sit at -90, 30 and 150 degrees, 10 px from (24, 21); each is a
            // circle of radius 8.5, so neighbouring leaves overlap.
            const double a = -Pi / 2 + i * 2 * Pi / 3;
            p.drawEllipse(QPointF(24 + 10 * std::cos(a), 21 + 10 * std::sin(a)), 8.5, 8.5);
        }
        QPainterPath stem;
        stem.moveTo(24, 26);
        stem.quadTo(26, 38, 34, 45);
        p.drawPath(stem);
        break;
    }
    case 4:  // orange six-pointed star with wavy points
        p.setPen(QPen(QColor(0xB0, 0x50, 0x00), 1.2));
        p.setBrush(QColor(0xFF, 0x90, 0x20));
        p.drawPath(WavyStar({24, 24}, 6, 22, 11));
        break;
    case 6: {  // blue arrow pointing right
        QPolygonF arrow;
        arrow << QPointF(4, 17) << QPointF(26, 17) << QPointF(26, 6) << QPointF(45, 24) << QPointF(26, 42)
              << QPointF(26, 31) << QPointF(4, 31);
        p.setPen(QPen(QColor(0x10, 0x30, 0x90), 1.5));
        p.setBrush(QColor(0x30, 0x60, 0xE0));
        p.drawPolygon(arrow);
        break;
    }
    case 7:  // brown six-pointed star outline with a swirl inside
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0x80, 0x4A, 0x1A), 2));
        p.drawPolygon(Star({24, 24}, 6, 22, 12));
        p.drawPath(Spiral({24, 24}, 1, 9, 2.2));
        break;
    case 8: {  // yellow swoosh with a black outline
        QPainterPath s;
        s.moveTo(3, 30);
        s.cubicTo(15, 38, 40, 30, 57, 6);
        s.cubicTo(44, 24, 22, 30, 8, 24);
        s.closeSubpath();
        p.setPen(QPen(black, 1.5));
        p.setBrush(QColor(0xFF, 0xD8, 0x10));
        p.drawPath(s);
        break;
    }
    case 9: {  // blue wavy ribbon with a black outline
        QPainterPath r;
        r.moveTo(3, 14);
        r.cubicTo(18, 2, 30, 26, 57, 10);
        r.lineTo(57, 24);
        r.cubicTo(30, 40, 18, 16, 3, 28);
        r.closeSubpath();
        p.setPen(QPen(black, 1.5));
        p.setBrush(QColor(0x30, 0x70, 0xD8));
        p.drawPath(r);
        break;
    }
    case 10: {  // orange double chevron pointing left
        p.setPen(QPen(QColor(0xA0, 0x48, 0x00), 1));
        p.setBrush(QColor(0xFF, 0x80, 0x10));
        // The second chevron is the first one moved 22 px to the right.
        for (int dx : {0, 22}) {
            QPolygonF chevron;
            chevron << QPointF(6 + dx, 20) << QPointF(22 + dx, 4) << QPointF(32 + dx, 4) << QPointF(16 + dx, 20)
                    << QPointF(32 + dx, 36) << QPointF(22 + dx, 36);
            p.drawPolygon(chevron);
        }
        break;
    }
    case 11: {  // light green leaf
        QPainterPath leaf;
        leaf.moveTo(6, 42);
        leaf.cubicTo(4, 18, 22, 6, 44, 5);
        leaf.cubicTo(44, 28, 30, 44, 6, 42);
        p.setPen(QPen(QColor(0x50, 0xA0, 0x40), 1.5));
        p.setBrush(QColor(0x9C, 0xE0, 0x80));
        p.drawPath(leaf);
        p.drawLine(QPointF(8, 40), QPointF(38, 11));
        break;
    }
    case 12: {  // yellow bow-tie shape
        QPolygonF tie;
        tie << QPointF(4, 10) << QPointF(20, 20) << QPointF(28, 20) << QPointF(44, 10) << QPointF(44, 38)
            << QPointF(28, 28) << QPointF(20, 28) << QPointF(4, 38);
        p.setPen(QPen(QColor(0xB0, 0x90, 0x00), 1.5));
        p.setBrush(QColor(0xFF, 0xE8, 0x30));
        p.drawPolygon(tie);
        p.drawRect(QRectF(20, 19, 8, 10));
        break;
    }
    case 13: {  // orange crescent moon with a face
        QPainterPath outer;
        outer.addEllipse(QPointF(22, 24), 20, 20);
        QPainterPath bite;
        bite.addEllipse(QPointF(32, 20), 16, 16);
        p.setPen(QPen(QColor(0xB0, 0x50, 0x00), 1.2));
        p.setBrush(QColor(0xFF, 0x98, 0x20));
        // The crescent is the disc at (22, 24) with the disc at (32, 20) cut out of it, which
        // leaves the left-hand rim where the eye and mouth go.
        p.drawPath(outer.subtracted(bite));
        p.setBrush(black);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(10, 21), 1.8, 1.8);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(black, 1.2));
        // Qt arc angles are in sixteenths of a degree, so this draws a 140 degree arc starting at
        // 200 degrees, counter-clockwise: the lower curve of the mouth.
        p.drawArc(QRectF(6, 26, 10, 8), 200 * 16, 140 * 16);
        break;
    }
    case 14: {  // blue triangle
        QPolygonF tri;
        tri << QPointF(24, 4) << QPointF(45, 43) << QPointF(3, 43);
        p.setPen(QPen(QColor(0x10, 0x30, 0x90), 1.5));
        p.setBrush(QColor(0x40, 0x70, 0xE8));
        p.drawPolygon(tri);
        break;
    }
    default:
        break;
    }
}

}  // namespace

const char* ShapeComponentName(int n)
{
    // Indexed by n - 1. The names stand exactly as written, including the lower-case b7.
    static const char* const names[ShapeCount] = {"B1", "B2", "B3", "B4",  "B5",  "B6",  "b7",
                                                  "B8", "B9", "B10", "B11", "B12", "B13", "B14"};
    // Any n outside 1 to ShapeCount gives an empty string rather than an out-of-range read.
    return (n >= 1 && n <= ShapeCount) ? names[n - 1] : "";
}

TBitmap32 MakeShapePicture(int n)
{
    TBitmap32 result;
    if (n < 1 || n > ShapeCount)
        return result;
    // Shape 5 is not drawn; it is the placeholder picture itself.
    if (n == 5) {
        result = MakePlaceholderPicture();
    } else {
        // Shapes 8, 9 and 10 are wider than they are tall, so they get a 60 x 40 canvas; every
        // other shape is drawn on 48 x 48.
        const bool wide = n == 8 || n == 9 || n == 10;
        QImage image(wide ? 60 : 48, wide ? 40 : 48, QImage::Format_ARGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing, true);
            DrawShape(painter, n);
        }
        result.Assign(image);
    }
    // Blend mode is set on the placeholder copy as well as on the drawn shapes.
    result.SetDrawMode(dmBlend);
    return result;
}

}  // namespace qv
