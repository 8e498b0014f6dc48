// gif_from_frames: the export work of the program on frames already drawn,
// as a process of its own, for timing against other tools on the same
// input. Reads FRAMES_DIR/frame-NNN.png (the built frames, through the
// program's own picture reader) and FRAMES_DIR/delays.txt, then does what
// the animation builder does with its drawn frames: each frame reduced to
// its own optimised palette straight from its 32-bit rows and appended (the
// frame keeping its pixels only) with a control extension carrying its
// delay, a loop extension (forever) on the first frame, every frame
// interlaced; then the optimiser of the export, and the file written.
//
//   gif_from_frames FRAMES_DIR OUT.gif

#include "gif/GIFColorReduction.h"
#include "gif/GIFExtensions.h"
#include "gif/GIFImage.h"
#include "pictures/PNGReader.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Bitmap32.h"
#include "platform/system/Classes.h"

#include <QFile>
#include <QString>

#include <cstdio>
#include <exception>
#include <memory>
#include <vector>

using namespace qv;

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: gif_from_frames FRAMES_DIR OUT.gif\n");
        return 2;
    }
    try {
        const QString dir = QString::fromLocal8Bit(argv[1]);
        QFile delaysFile(dir + QStringLiteral("/delays.txt"));
        if (!delaysFile.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read delays.txt");
        std::vector<int> delays;
        for (const QByteArray& line : delaysFile.readAll().split('\n'))
            if (!line.trimmed().isEmpty())
                delays.push_back(line.trimmed().toInt());

        TGIFImage image;
        image.FColorReductionMode = crmOptimized;
        // One bitmap takes every frame in turn.
        TBitmap32 picture;
        for (size_t i = 0; i < delays.size(); ++i) {
            const QString name = QStringLiteral("%1/frame-%2.png").arg(dir).arg(int(i), 3, 10, QLatin1Char('0'));
            QFile file(name);
            if (!file.open(QIODevice::ReadOnly))
                throw std::runtime_error("cannot read " + name.toStdString());
            const QByteArray bytes = file.readAll();
            ReadPNGPicture(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()), picture);
            const int index =
                image.AppendBitmap(ReduceBitmap32Colors(picture, crmOptimized, dtmNearest, 8, nullptr));
            image.Frames()->FrameAt(index)->DropRenderedBitmap();
        }
        if (image.Frames()->ItemCount() == 0)
            throw std::runtime_error("no frames");
        // In the builder's order: the loop extension first, then each
        // frame's control extension.
        TGIFSubImage* first = image.Frames()->FrameAt(0);
        auto* loop = new TGIFAppExtNSLoop(first);
        first->FFrameExtensions->AppendItem(loop);
        loop->FLoopCount = 0;
        for (int i = 0; i < image.Frames()->ItemCount(); ++i) {
            TGIFSubImage* frame = image.Frames()->FrameAt(i);
            frame->FFrameExtensions->AppendItem(new TGIFGraphicControlExtension(frame));
            frame->FControlExtension->SetFrameDelay(static_cast<uint16_t>(delays[size_t(i)]));
            frame->SetInterlaceFlag(true);
        }

        image.OptimizeFrames(optCrop | optMerge | optCleanup | optColorMaps, crmNone, dtmNearest, 8);

        TMemoryStream stream;
        image.SaveToStream(stream);
        QFile out(QString::fromLocal8Bit(argv[2]));
        const std::vector<uint8_t>& bytes = stream.Bytes();
        if (!out.open(QIODevice::WriteOnly) ||
            out.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) != qint64(bytes.size()))
            throw std::runtime_error("cannot write " + std::string(argv[2]));
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gif_from_frames: %s\n", e.what());
        return 1;
    }
}
