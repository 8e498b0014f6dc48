#pragma once
// The picture resize dialog ("Redimensionner l'image"). Created once at
// start-up and reused. While it is shown, every change of either size
// resamples the picture as it was when the dialog opened (backupImage) into
// the selected picture item and redraws the banner; the caller restores
// backupImage on Cancel. Tag is 0 while the caller loads the sizes (no live
// resize), 1 otherwise.

#include "ui/Events.h"
#include "ui/Image32.h"
#include "ui/TButton.h"
#include "ui/TLabel.h"
#include "ui/TRxSpinEdit.h"

#include <QDialog>

#include <memory>

class QGroupBox;

namespace qv {

// A new W x H bitmap (owned by the caller) with the source's drawing
// properties: ground colour everywhere (opaque), then the whole source
// stretched over it through a Lanczos kernel resampler, in the source's
// drawing mode. The aspect ratio is not kept. Sides are held to 1 to 4096.
std::unique_ptr<TBitmap32> StretchImage(const TBitmap32& source, int W, int H, TColor32 ground);

class TResizeImageItemForm : public QDialog, public TTagged<TResizeImageItemForm> {
public:
    explicit TResizeImageItemForm(QWidget* parent = nullptr);

    void FormShow(QObject* Sender);
    void imagewidthChange(QObject* Sender);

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
};

// The one instance, alive from start-up to the end of the program.
extern TResizeImageItemForm* ResizeImageItemForm;

}  // namespace qv
