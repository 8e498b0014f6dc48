#include "editor/ResizeImageItemForm.h"

#include "editor/Mainform.h"
#include "platform/graphics/Resamplers.h"
#include "ui/Application.h"
#include "ui/Windows.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace qv {

TResizeImageItemForm* ResizeImageItemForm = nullptr;

TPictureStretch::TPictureStretch(const TBitmap32& source, int W, int H, TColor32 ground)
    : FSource(source), FResult(std::make_unique<TBitmap32>(source)), FGround(SetAlpha(ground, 255))
{
    W = std::clamp(W, MinSide, MaxSide);
    H = std::clamp(H, MinSide, MaxSide);
    FResult->PrepareForWriting(W, H);  // every pixel is written by the steps
    if (source.Empty() || (W == source.Width() && H == source.Height())) {
        // Nothing to resample: the ground, and the picture drawn as it is.
        FResult->Clear(FGround);
        FResult->Draw(0, 0, FSource);
        return;
    }
    // The caller's bitmap keeps its resampler.
    auto resampler = std::make_unique<TKernelResampler>();
    resampler->SetTableSize(32);
    resampler->SetKernel(std::make_unique<TLanczosKernel>());
    FSource.SetResampler(std::move(resampler));
    FRows = std::make_unique<TStretchRows>(*FResult, FResult->BoundsRect(), FSource, FSource.BoundsRect());
}

TPictureStretch::~TPictureStretch() = default;

int TPictureStretch::Step(int64_t pixels)
{
    if (Done())
        return 0;
    const int W = FResult->Width();
    const int rows = int(std::clamp<int64_t>(pixels / W, 1, FRows->RowsLeft()));
    const int top = FRows->NextRow();
    FResult->FillRectS(0, top, W, top + rows, FGround);
    FRows->Run(rows);
    if (FRows->RowsLeft() == 0)
        FRows.reset();
    return rows;
}

std::unique_ptr<TBitmap32> TPictureStretch::TakeResult() { return Done() ? std::move(FResult) : nullptr; }

std::unique_ptr<TBitmap32> StretchImage(const TBitmap32& source, int W, int H, TColor32 ground)
{
    TPictureStretch stretch(source, W, H, ground);
    stretch.Step(std::numeric_limits<int64_t>::max());
    return stretch.TakeResult();
}

TResizeImageItemForm::TResizeImageItemForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ResizeImageItemForm"));
    setWindowTitle(QStringLiteral("Redimensionner l'image"));

    Dimensions = new QGroupBox(QStringLiteral("Dimensions"), this);
    Dimensions->setObjectName(QStringLiteral("Dimensions"));
    Dimensions->setFocusPolicy(Qt::StrongFocus);
    LargeurLab = new TLabel(Dimensions);
    LargeurLab->setText(QStringLiteral("Largeur :"));
    HauteurLab = new TLabel(Dimensions);
    HauteurLab->setText(QStringLiteral("Hauteur :"));
    PixelsLab = new TLabel(Dimensions);
    PixelsLab->setText(QStringLiteral("(Pixels)"));
    imagewidth = new TRxSpinEdit(Dimensions);
    imagewidth->setObjectName(QStringLiteral("imagewidth"));
    imageheight = new TRxSpinEdit(Dimensions);
    imageheight->setObjectName(QStringLiteral("imageheight"));
    // Picture sides are 1 to 4096 pixels; the bounds are checked when an
    // edit loses the focus, and the live resize holds typed values to them.
    for (TRxSpinEdit* e : {imagewidth, imageheight}) {
        e->SetBounds(MinSide, MaxSide);
        e->SetValue(1);
    }
    QGridLayout* grid = new QGridLayout(Dimensions);
    grid->addWidget(LargeurLab, 0, 0);
    grid->addWidget(imagewidth, 0, 1);
    grid->addWidget(HauteurLab, 1, 0);
    grid->addWidget(imageheight, 1, 1);
    grid->addWidget(PixelsLab, 2, 1);

    const TOkCancelButtons buttons = MakeOkCancelButtons(this, "Button2", "Button1");
    Button2 = buttons.Ok;
    Button1 = buttons.Cancel;
    QVBoxLayout* top = new QVBoxLayout(this);
    top->addWidget(Dimensions);
    top->addLayout(buttons.Row());

    backupImage.Name = QStringLiteral("backupImage");
    backupImage.Visible = false;

    imagewidth->OnChange = [this](QObject* s) { imagewidthChange(s); };
    imageheight->OnChange = [this](QObject* s) { imagewidthChange(s); };

    // One band per turn of the event loop, after the events already waiting.
    FStepTimer = new QTimer(this);
    FStepTimer->setSingleShot(true);
    FStepTimer->setInterval(0);
    connect(FStepTimer, &QTimer::timeout, this, [this] {
        try {
            ResampleStep(BandPixels);
        } catch (...) {
            DropResample();
            HandleException(std::current_exception());
        }
    });
}

void TResizeImageItemForm::FormShow(QObject*) { Dimensions->setFocus(); }

void TResizeImageItemForm::showEvent(QShowEvent* event)
{
    const bool byProgram = ShownByProgram(event);
    // Centred on the main window.
    if (byProgram && Mainform)
        CentreOnWindow(this, Mainform);
    QDialog::showEvent(event);
    if (byProgram)
        FormShow(this);
}

void TResizeImageItemForm::imagewidthChange(QObject*)
{
    if (Tag() == 0 || Mainform == nullptr)
        return;
    // Always from the picture as it was when the dialog opened, so repeated
    // changes do not pile up resampling losses. A size that cannot be
    // allocated raises before the picture is touched; the resample of the
    // sizes before goes in any case.
    FStretch.reset();
    FStretch = std::make_unique<TPictureStretch>(backupImage.Bitmap(), imagewidth->Value(), imageheight->Value(),
                                                 clWhite32);
    FStepTimer->start();
}

void TResizeImageItemForm::ResampleStep(int64_t pixels)
{
    if (!FStretch)
        return;
    ResampledRows += FStretch->Step(pixels);
    if (!FStretch->Done()) {
        FStepTimer->start();
        return;
    }
    FStepTimer->stop();
    std::unique_ptr<TBitmap32> B = FStretch->TakeResult();
    FStretch.reset();
    ++Resamples;
    if (TImage32Holder* picture = Mainform->CurrentImageComponent())
        picture->Bitmap() = std::move(*B);  // B has the picture's properties: no copy of its pixels
    Mainform->RedrawBanner(false);
}

void TResizeImageItemForm::FinishResample() { ResampleStep(std::numeric_limits<int64_t>::max()); }

void TResizeImageItemForm::DropResample()
{
    FStepTimer->stop();
    FStretch.reset();
}

}  // namespace qv
