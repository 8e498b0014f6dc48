// transition-sheets FOLDER: writes, for looking at, every transition between
// two banner pictures as the animation builder makes it: one PNG per kind
// (transition-1.png to transition-4.png), the frames side by side in the
// order they are shown.

#include "TransitionFrames.h"

#include "animation/Transitions.h"
#include "document/BannerTypes.h"

#include <QDir>
#include <QImage>
#include <QString>

#include <cstdio>
#include <exception>

using namespace qv;

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: transition-sheets FOLDER\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(dir);
    try {
        for (int kind : {tnWipe, tnFade, tnVerticalSplit, tnHorizontalSplit}) {
            TGIFImage gif;
            TBitmap32 from(60, 60), to(60, 60);
            from.Clear(Color32(250, 220, 120));
            from.FillRectS(10, 10, 50, 50, Color32(200, 40, 40));
            to.Clear(Color32(120, 180, 250));
            for (int i = 0; i < 60; i += 6)
                to.FillRectS(i, 0, i + 3, 60, Color32(30, 60, 160));
            AppendPicture(gif, from, 105);
            AppendPicture(gif, to, 105);
            ApplyTransition(&gif, kind, 0, 1, false);
            const int n = gif.Frames()->ItemCount();
            TBitmap32 sheet(n * 62, 60);
            sheet.Clear(Color32(0, 0, 0));
            for (int i = 0; i < n; ++i)
                sheet.Draw(i * 62, 0, PictureAt(gif, i));
            const QString file = dir + QString("/transition-%1.png").arg(kind);
            if (!sheet.ToQImage().save(file)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
                return 1;
            }
            std::printf("%s: %d frames\n", qPrintable(file), n);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
