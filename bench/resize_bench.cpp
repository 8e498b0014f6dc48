// The picture resize dialog while the user types a size: process CPU and the
// longest turn of the window's event loop (the longest the window does not
// answer), for
//   - "4096" typed into the width and then into the height of the banner's
//     60 x 40 picture, one turn of the event loop after each key (each key
//     comes while the resample of the one before is under way);
//   - one change to 4096 x 4096 (the height's last digit), resample and
//     redraw together, until the picture has it.
// Keys go to the size fields as key events, as a user's do.
//
//   resize_bench [changes to 4096 x 4096 measured, default 5]

#include "WindowBench.h"

#include "editor/Mainform.h"
#include "editor/ResizeImageItemForm.h"

#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace qv;
using namespace qv::bannermaker;

namespace {

struct TMeasure {
    double Seconds = 0;  // process CPU
    double LongestTurn = 0;
};

// One turn of the event loop, measured.
void Turn(TMeasure& m)
{
    const double t0 = ProcessSeconds();
    QApplication::processEvents();
    m.LongestTurn = std::max(m.LongestTurn, ProcessSeconds() - t0);
}

void Digit(QWidget* field, char digit) { Key(field, Qt::Key_0 + (digit - '0'), QString(QChar(digit))); }

// Turns until the live resample is done.
void Settle(TMeasure& m)
{
    while (ResizeImageItemForm->Resampling())
        Turn(m);
    for (int i = 0; i < 3; ++i)
        Turn(m);
}

// "4096" over the whole text of the field, a turn after each key.
void TypeSize(QWidget* field, TMeasure& m)
{
    Key(field, Qt::Key_A, QStringLiteral("\x01"), Qt::ControlModifier);
    for (const char c : {'4', '0', '9', '6'}) {
        Digit(field, c);
        Turn(m);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    OffscreenUnlessNamed();
    QApplication app(argc, argv);
    const int changes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    TBannerSession session;
    TMainform& form = ShowMainWindow(session);
    session.NewBanner(TBannerOptions{});
    form.images->SetItemIndex(0);
    form.imagesClick(form.images);
    const TBitmap32& picture = form.CurrentImageComponent()->Bitmap();
    const int sourceW = picture.Width();
    const int sourceH = picture.Height();
    TResizeImageItemForm* dialog = ResizeImageItemForm;

    TMeasure typing;
    int typingResamples = 0;
    int64_t typingRows = 0;
    std::vector<TMeasure> change;
    bool ok = true;
    session.Dialogs->AnswerModal([&](QDialog* d) {
        d->show();
        QApplication::processEvents();
        const int resamples = dialog->Resamples;
        const int64_t rows = dialog->ResampledRows;
        const double t0 = ProcessSeconds();
        TypeSize(dialog->imagewidth, typing);
        TypeSize(dialog->imageheight, typing);
        Settle(typing);
        typing.Seconds = ProcessSeconds() - t0;
        typingResamples = dialog->Resamples - resamples;
        typingRows = dialog->ResampledRows - rows;
        ok = ok && picture.Width() == 4096 && picture.Height() == 4096;

        // 4096 x 409 and back to 4096 x 4096, the second change measured.
        for (int i = 0; i < changes; ++i) {
            TMeasure m;
            Key(dialog->imageheight, Qt::Key_Backspace, QString());
            Settle(m);
            ok = ok && picture.Height() == 409;
            m = TMeasure{};
            const double t = ProcessSeconds();
            Digit(dialog->imageheight, '6');
            Settle(m);
            m.Seconds = ProcessSeconds() - t;
            ok = ok && picture.Height() == 4096;
            change.push_back(m);
        }
        d->hide();
        return int(mrOk);
    });
    form.Button6Click(form.Button6);

    std::printf("picture %d x %d, bands of %lld pixels\n", sourceW, sourceH,
                static_cast<long long>(TResizeImageItemForm::BandPixels));
    std::printf("\"4096\" typed into the width, then the height: %.3f s CPU, longest turn %.3f s, "
                "%d resamples reached the picture, %lld rows resampled\n",
                typing.Seconds, typing.LongestTurn, typingResamples, static_cast<long long>(typingRows));
    std::vector<double> seconds, turns;
    for (const TMeasure& m : change) {
        seconds.push_back(m.Seconds);
        turns.push_back(m.LongestTurn);
    }
    std::sort(seconds.begin(), seconds.end());
    std::sort(turns.begin(), turns.end());
    std::printf("one change to 4096 x 4096, resample and redraw: median %.3f s CPU (best %.3f), "
                "longest turn median %.3f s (worst %.3f)\n",
                seconds[seconds.size() / 2], seconds.front(), turns[turns.size() / 2], turns.back());
    if (seconds[seconds.size() / 2] >= 0.5)
        std::printf("  target missed: one change costs half a second or more\n");
    if (std::max(typing.LongestTurn, turns.back()) >= 0.5)
        std::printf("  target missed: the window did not answer for half a second or more\n");
    form.hide();
    if (!ok)
        std::printf("the picture did not take the sizes typed: the figures measure nothing\n");
    return ok ? 0 : 1;
}
