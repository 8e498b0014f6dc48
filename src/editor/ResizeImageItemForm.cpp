#include "editor/ResizeImageItemForm.h"

#include "editor/Mainform.h"
#include "platform/graphics/Resamplers.h"
#include "ui/Windows.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace qv {

TResizeImageItemForm* ResizeImageItemForm = nullptr;

std::unique_ptr<TBitmap32> StretchImage(const TBitmap32& source, int W, int H, TColor32 ground)
{
    W = std::clamp(W, MinSide, MaxSide);
    H = std::clamp(H, MinSide, MaxSide);
    auto B = std::make_unique<TBitmap32>(source);
    B->SetSize(W, H);
    B->Clear(SetAlpha(ground, 255));
    if (source.Empty())
        return B;
    // The source is drawn through a Lanczos resampler of its own; the
    // caller's bitmap keeps its resampler.
    TBitmap32 src(source);
    auto resampler = std::make_unique<TKernelResampler>();
    resampler->SetTableSize(32);
    resampler->SetKernel(std::make_unique<TLanczosKernel>());
    src.SetResampler(std::move(resampler));
    B->Draw(TRect{0, 0, W, H}, TRect{0, 0, src.Width(), src.Height()}, src);
    return B;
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
    // allocated raises before the picture is touched.
    std::unique_ptr<TBitmap32> B =
        StretchImage(backupImage.Bitmap(), imagewidth->Value(), imageheight->Value(), clWhite32);
    if (TImage32Holder* picture = Mainform->CurrentImageComponent())
        picture->Bitmap().Assign(*B);
    Mainform->RedrawBanner(false);
}

}  // namespace qv
