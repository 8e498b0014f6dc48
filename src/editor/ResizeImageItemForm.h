#pragma once
// The picture resize dialog ("Redimensionner l'image"). Created once at
// start-up and reused. While it is shown, every change of either size
// resamples the picture as it was when the dialog opened (backupImage) into
// the selected picture item and redraws the banner. The resample is put
// down a band of rows at a time from the window's event loop, so the window
// answers between bands; a change that comes before the resample is done
// drops it and starts the one of the new sizes, so that sizes typed faster
// than a picture is resampled are resampled only once typing pauses. The
// caller finishes the resample of the last sizes at once on OK
// (FinishResample) and drops it and restores backupImage on Cancel
// (DropResample). Tag is 0 while the caller loads the sizes (no live
// resize), 1 otherwise.

#include "platform/graphics/Resamplers.h"
#include "ui/Events.h"
#include "ui/Image32.h"
#include "ui/TButton.h"
#include "ui/TLabel.h"
#include "ui/TRxSpinEdit.h"

#include <QDialog>

#include <memory>

class QGroupBox;
class QTimer;

namespace qv {

// A new W x H bitmap (owned by the caller) with the source's drawing
// properties: ground colour everywhere (opaque), then the whole source
// stretched over it through a Lanczos kernel resampler, in the source's
// drawing mode. The aspect ratio is not kept. Sides are held to 1 to 4096.
std::unique_ptr<TBitmap32> StretchImage(const TBitmap32& source, int W, int H, TColor32 ground);

// StretchImage a band of rows at a time. The bitmap is made at once (a size
// that cannot be allocated raises here); each Step puts down the ground and
// the picture over the next rows, and the last leaves the bitmap StretchImage
// gives.
class TPictureStretch {
public:
    TPictureStretch(const TBitmap32& source, int W, int H, TColor32 ground);
    ~TPictureStretch();
    TPictureStretch(const TPictureStretch&) = delete;
    TPictureStretch& operator=(const TPictureStretch&) = delete;

    bool Done() const { return FRows == nullptr; }
    // Puts down the next rows, as many as make about the given count of
    // pixels, and at least one; returns how many.
    int Step(int64_t pixels);
    // The bitmap once done.
    std::unique_ptr<TBitmap32> TakeResult();

private:
    TBitmap32 FSource;  // drawn through a Lanczos resampler of its own
    std::unique_ptr<TBitmap32> FResult;
    TColor32 FGround;
    std::unique_ptr<TStretchRows> FRows;  // null once done
};

class TResizeImageItemForm : public QDialog, public TTagged<TResizeImageItemForm> {
public:
    explicit TResizeImageItemForm(QWidget* parent = nullptr);

    void FormShow(QObject* Sender);
    void imagewidthChange(QObject* Sender);
    // The resample of the sizes last changed, finished at once and put into
    // the picture (nothing when none is under way).
    void FinishResample();
    // The resample under way, dropped: the picture stays as it is.
    void DropResample();
    bool Resampling() const { return FStretch != nullptr; }

    // Target pixels a band of a live resample puts down between two turns
    // of the event loop: well under a tenth of a second of work.
    static constexpr int64_t BandPixels = int64_t(1) << 20;
    // Work done by the live resample, counted: rows put down, and resamples
    // that reached the picture.
    int64_t ResampledRows = 0;
    int Resamples = 0;

    QGroupBox* Dimensions = nullptr;
    TLabel* LargeurLab = nullptr;
    TRxSpinEdit* imagewidth = nullptr;
    TLabel* HauteurLab = nullptr;
    TRxSpinEdit* imageheight = nullptr;
    TLabel* PixelsLab = nullptr;
    TButton* Button2 = nullptr;  // "&OK"
    TButton* Button1 = nullptr;  // "&Annuler"
    TImage32Holder backupImage;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Puts down the next band (or the rest) and, once done, the picture.
    void ResampleStep(int64_t pixels);
    std::unique_ptr<TPictureStretch> FStretch;
    QTimer* FStepTimer = nullptr;
};

// The one instance, alive from start-up to the end of the program.
extern TResizeImageItemForm* ResizeImageItemForm;

}  // namespace qv
