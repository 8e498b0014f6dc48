#pragma once
// The frames of a built animation as pictures, for the tools and tests that
// compare them with what independent decoders show. Needs a
// QGuiApplication.

#include "gif/GIFExtensions.h"
#include "gif/GIFImage.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>

#include <stdexcept>
#include <vector>

namespace qv::bannermaker {

// The picture of every frame of a built animation (all frames cover the
// screen and are opaque before the optimisation) with its delay.
struct TBuiltFrame {
    QImage Picture;
    int Delay = 0;
};

inline std::vector<TBuiltFrame> BuiltFrames(TGIFImage& image)
{
    std::vector<TBuiltFrame> frames;
    for (int i = 0; i < image.Frames()->ItemCount(); ++i) {
        TGIFSubImage* frame = image.Frames()->FrameAt(i);
        TBuiltFrame f;
        f.Picture = frame->RenderedBitmap()->ToQImage().convertToFormat(QImage::Format_RGB888);
        f.Delay = frame->FControlExtension ? frame->FControlExtension->FrameDelay() : 0;
        frames.push_back(std::move(f));
    }
    return frames;
}

// Writes frame-000.png ... and delays.txt (one delay per line) into dir.
inline void WriteBuiltFrames(const std::vector<TBuiltFrame>& frames, const QString& dir)
{
    QDir().mkpath(dir);
    QString delays;
    for (size_t i = 0; i < frames.size(); ++i) {
        const QString name = QStringLiteral("%1/frame-%2.png").arg(dir).arg(int(i), 3, 10, QLatin1Char('0'));
        if (!frames[i].Picture.save(name, "PNG"))
            throw std::runtime_error("cannot write " + name.toStdString());
        delays += QString::number(frames[i].Delay) + QLatin1Char('\n');
    }
    QFile file(dir + QStringLiteral("/delays.txt"));
    if (!file.open(QIODevice::WriteOnly) || file.write(delays.toLatin1()) != delays.size())
        throw std::runtime_error("cannot write delays.txt");
}

}  // namespace qv::bannermaker
