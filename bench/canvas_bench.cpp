// CPU per editing event of the main window's canvas, at 728 x 90 and at
// 4096 x 4096: a keystroke in the text field (the banner is drawn again and
// repainted) and a wheel step over the canvas (the canvas scrolls). Each
// event is measured twice in the same run, interleaved: with the canvas's
// own paint (only the exposed part) and with a whole-banner paint kept here
// as the yardstick (a buffer of the whole control made, cleared, drawn and
// converted on every paint), so the ratio compares like with like.
//
//   canvas_bench [events per measurement, default 20]

#include "WindowBench.h"

#include "editor/Mainform.h"
#include "ui/Image32.h"

#include <QApplication>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace qv;
using namespace qv::bannermaker;

namespace {

// Counts the canvas's paints and, when asked, paints it the whole-banner
// way instead of letting the canvas paint itself.
class TPaintWatch : public QObject {
public:
    bool WholeBanner = false;
    int Paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        ++Paints;
        if (!WholeBanner)
            return false;
        auto* img = static_cast<TImage32*>(watched);
        // The whole control in a 32-bit buffer: background colour, then the
        // bitmap (unscaled, not tiled, as the canvas is), then converted.
        TBitmap32 buffer(img->width(), img->height());
        buffer.Clear(Color32(img->Color()));
        const QPoint o = img->BitmapOffset();
        buffer.Draw(o.x(), o.y(), img->Bitmap());
        const QImage image = buffer.ToQImage();
        QPainter painter(img);
        painter.drawImage(0, 0, image);
        return true;
    }
};

void Settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

void Wheel(QWidget* target, int delta)
{
    const QPointF p(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent e(p, target->mapToGlobal(p), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &e);
}

struct TMeasure {
    double Seconds = 0;
    int Events = 0;
    int Paints = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    OffscreenUnlessNamed();
    QApplication app(argc, argv);
    const int events = argc > 1 ? std::max(2, std::atoi(argv[1])) : 20;

    TBannerSession session;
    TMainform& form = ShowMainWindow(session);
    TPaintWatch watch;
    form.img32->installEventFilter(&watch);

    struct TSize2 {
        int W, H;
    };
    bool ok = true;
    std::printf("%-11s %-9s %14s %14s %8s\n", "banner", "event", "whole ms/ev", "exposed ms/ev", "ratio");
    for (const TSize2 size : {TSize2{728, 90}, TSize2{4096, 4096}}) {
        TBannerOptions options;
        options.Format = 4;
        options.Width = size.W;
        options.Height = size.H;
        session.NewBanner(options);
        form.Texts->SetItemIndex(0);
        form.TextsClick(form.Texts);
        form.Txt->setFocus();
        form.Txt->end(false);
        Settle();

        // Each event kind with both paints, interleaved in rounds so that a
        // change in the machine's load falls on both.
        for (const std::string kind : {"keystroke", "wheel"}) {
            TMeasure m[2];
            int step = 0;
            const int rounds = 4;
            for (int round = 0; round < rounds; ++round) {
                for (int whole = 0; whole < 2; ++whole) {
                    watch.WholeBanner = whole == 1;
                    const int paints = watch.Paints;
                    const double t0 = ProcessSeconds();
                    for (int i = 0; i < events / rounds + 1; ++i, ++step) {
                        if (kind == "keystroke") {
                            // A letter, then a backspace: the text stays short.
                            if (step % 2 == 0)
                                Key(form.Txt, Qt::Key_A, QStringLiteral("a"));
                            else
                                Key(form.Txt, Qt::Key_Backspace, QString());
                        } else {
                            Wheel(form.box->viewport(), step % 8 < 4 ? -120 : 120);
                        }
                        Settle();
                        ++m[whole].Events;
                    }
                    m[whole].Seconds += ProcessSeconds() - t0;
                    m[whole].Paints += watch.Paints - paints;
                }
            }
            const double wholeMs = 1e3 * m[1].Seconds / m[1].Events;
            const double exposedMs = 1e3 * m[0].Seconds / m[0].Events;
            std::printf("%4dx%-6d %-9s %14.3f %14.3f %8.2f   (%d and %d paints)\n", size.W, size.H, kind.c_str(),
                        wholeMs, exposedMs, exposedMs / wholeMs, m[1].Paints, m[0].Paints);
            // A banner that fits the window does not scroll: nothing to paint.
            const bool scrolls = form.box->verticalScrollBar()->maximum() > 0;
            if (kind == "wheel" && !scrolls)
                std::printf("  the banner fits the window: a wheel step scrolls nothing\n");
            else if (m[0].Paints == 0 || m[1].Paints == 0)
                ok = false;
            if (size.W == 4096 && exposedMs > wholeMs / 5)
                std::printf("  target missed: more than 1/5 of the whole-banner paint's CPU per event\n");
        }
    }
    std::fflush(stdout);
    // The windows go with the session: the text field lets go of the focus
    // first, so that nothing asks the half-freed main window about it.
    form.Txt->clearFocus();
    form.hide();
    Settle();
    if (!ok)
        std::printf("some measurement saw no paint of the canvas: the figures do not measure painting\n");
    return ok ? 0 : 1;
}
