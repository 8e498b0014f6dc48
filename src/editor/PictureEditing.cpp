/*
 * Handles the picture list on the main window's images page. The `images` list box runs in
 * parallel with the rows of `ilv`, and each row holds the transparency flag, the transparent
 * colour, x and y as text. Each index also picks one of the window's picture components through
 * `PictureComponents`. Selecting a picture loads its row into the controls, and editing a control
 * writes the row back and redraws the banner. `ImageControlsInSync` keeps a load in progress from
 * being written back. Pictures are added and removed only at the end of the list, the first one is
 * never removed, and three buttons replace the selected picture's bitmap from other dialogs.
 */
#include "editor/PictureEditing.h"

#include "document/ColorText.h"
#include "document/ItemStrings.h"
#include "editor/BbForm.h"
#include "editor/LoadForm.h"
#include "editor/Mainform.h"
#include "editor/ResizeImageItemForm.h"

namespace qv {

bool ImageControlsInSync = true;

namespace {

// The row that the add command gives each new picture: transparent, its
// colour, x, y (indexed by the number of pictures before the command).
struct TNewImageRow {
    const char* X;
    const char* Y;
};
// Indexed by the count n of pictures already listed, which `addimagebtnClick` only accepts from 1
// to `MaxPictureItems` - 1; for example, with one picture present the new row gets x 200 and y 20.
constexpr TNewImageRow kNewImageRows[MaxPictureItems] = {
    {"", ""}, {"200", "20"}, {"5", "5"}, {"20", "30"}, {"70", "35"}, {"110", "40"},
};

}  // namespace

// Returns nullptr for any index outside the list, including the -1 of no selection.
TImage32Holder* TMainform::ImageComponent(int k)
{
    if (k < 0 || k >= MaxPictureItems)
        return nullptr;
    // Applies the member pointer stored for slot k to this window.
    return &(this->*PictureComponents[size_t(k)]);
}

// Unlike `ImageComponent`, fills every slot whether or not the list shows that many pictures.
std::array<TBitmap32*, MaxPictureItems> TMainform::PictureBitmaps()
{
    std::array<TBitmap32*, MaxPictureItems> bitmaps{};
    for (size_t k = 0; k < bitmaps.size(); ++k)
        bitmaps[k] = &(this->*PictureComponents[k]).Bitmap();
    return bitmaps;
}

TImage32Holder* TMainform::CurrentImageComponent() { return ImageComponent(images->ItemIndex()); }

void TMainform::StoreImageParams()
{
    const int k = images->ItemIndex();
    // Skipped while `imagesClick` is loading the controls, so its own control changes do not
    // overwrite the row with a mix of old and new values.
    if (k < 0 || !ImageControlsInSync || k >= ilv.Count())
        return;
    ilv.SetSubItem(k, icTransparent, Imgtrans->Checked() ? QStringLiteral("1") : QStringLiteral("0"));
    ilv.SetSubItem(k, icTransColor, ColorToText(transclimg->SelectionColor()));
    ilv.SetSubItem(k, icPosX, QString::number(imgx->Value()));
    ilv.SetSubItem(k, icPosY, QString::number(imgy->Value()));
}

void TMainform::imagesClick(QObject*)
{
    const int k = images->ItemIndex();
    supimagebtn->setEnabled(true);
    // Only the first picture blocks deletion; with no selection the button stays enabled and
    // `supimagebtnClick` does nothing.
    if (k == 0)
        supimagebtn->setEnabled(false);
    if (k < 0 || k >= ilv.Count())
        return;
    ImageControlsInSync = false;
    // The flag goes back up however the loading ends (a row whose colour or
    // number is not valid text raises the conversion error).
    struct TRestore {
        ~TRestore() { ImageControlsInSync = true; }
    } restore;
    Imgtrans->SetChecked(ilv.SubItem(k, icTransparent) == QStringLiteral("1"));
    transclimg->SetSelectionColor(TextToColor(ilv.SubItem(k, icTransColor)));
    imgx->SetValue(ItemInt(ilv.SubItem(k, icPosX)));
    imgy->SetValue(ItemInt(ilv.SubItem(k, icPosY)));
}

void TMainform::addimagebtnClick(QObject*)
{
    // A new picture needs at least one picture before it, and the caption numbers from 1, so with
    // two pictures the new one is "Image #3".
    const int n = images->Count();
    if (n >= 1 && n < MaxPictureItems) {
        images->Add(QStringLiteral("Image #%1").arg(n + 1));
        TListItem& row = ilv.Add();
        row.SubItems = QStringList{QStringLiteral("1"), QStringLiteral("clWhite"),
                                   QString::fromLatin1(kNewImageRows[n].X), QString::fromLatin1(kNewImageRows[n].Y)};
        // Selects the new picture and loads its default row into the controls.
        images->SetItemIndex(n);
        imagesClick(images);
    }
    RedrawBanner(false);
    if (images->Count() == MaxPictureItems)
        addimagebtn->setEnabled(false);
}

void TMainform::supimagebtnClick(QObject*)
{
    const int k = images->ItemIndex();
    if (k == 0) {
        MessageDlg(QString::fromUtf8("La première image ne peut être supprimée"), TMsgDlgType::mtInformation, mbOK);
        return;
    }
    // Rejects any picture but the last: with four pictures and k = 2, 2 + 2 <= 4, so the message
    // shows; k = 3 passes on.
    if (k >= 1 && k + 2 <= images->Count()) {
        MessageDlg(QString::fromUtf8("Veuillez commencer par supprimer la dernière image dans la liste"),
                   TMsgDlgType::mtInformation, mbOK);
        return;
    }
    if (k >= 1) {
        images->Delete(k);
        if (k < ilv.Count())
            ilv.Delete(k);
        // The previous picture becomes the selection, and its row is loaded into the controls.
        images->SetItemIndex(k - 1);
        imagesClick(images);
    }
    RedrawBanner(false);
    if (images->Count() < MaxPictureItems)
        addimagebtn->setEnabled(true);
    if (images->Count() == 1)
        supimagebtn->setEnabled(false);
}

void TMainform::Button1Click(QObject*)
{
    if (TImage32Holder* picture = CurrentImageComponent()) {
        const TBitmap32& result = Loadform->LoadImage(picture->Bitmap(), images->ItemIndex());
        // If the loader handed back the picture's own bitmap, it already holds the result and is
        // not copied onto itself.
        if (&result != &picture->Bitmap())
            picture->Bitmap().Assign(result);
    }
    RedrawBanner(false);
}

void TMainform::dxButton1Click(QObject*)
{
    if (ShowModal(bbform) != mrOk)
        return;
    if (TImage32Holder* picture = CurrentImageComponent())
        picture->Bitmap().Assign(bbform->img32->Bitmap());
    RedrawBanner(false);
}

void TMainform::Button6Click(QObject*)
{
    TImage32Holder* picture = CurrentImageComponent();
    if (picture == nullptr)
        return;
    TResizeImageItemForm* form = ResizeImageItemForm;
    form->backupImage.Bitmap().Assign(picture->Bitmap());
    // Tag 0 makes the dialog's change handler ignore the two size values set next, so opening the
    // dialog starts no resample.
    form->SetTag(0);
    form->imagewidth->SetValue(picture->Bitmap().Width());
    form->imageheight->SetValue(picture->Bitmap().Height());
    form->SetTag(1);
    if (ShowModal(form) == mrOk) {
        // Completes any pending resample in one step, which also redraws the banner.
        form->FinishResample();  // the picture of the last sizes
        return;
    }
    form->DropResample();
    // On cancel, the picture taken before the dialog opened comes back, undoing every live resize.
    picture->Bitmap().Assign(form->backupImage.Bitmap());
    RedrawBanner(false);
}

void TMainform::ImgtransClick(QObject*)
{
    // The store is skipped while a selection loads, but the redraw still runs.
    StoreImageParams();
    RedrawBanner(false);
}

void TMainform::transclimgChange(QObject*)
{
    StoreImageParams();
    RedrawBanner(false);
}

void TMainform::imgxChange(QObject*)
{
    StoreImageParams();
    RedrawBanner(false);
}

void TMainform::imgyChange(QObject*)
{
    StoreImageParams();
    RedrawBanner(false);
}

void TMainform::SetUpPictureEditing()
{
    images->OnClick = [this](QObject* s) { imagesClick(s); };
    addimagebtn->OnClick = [this](QObject* s) { addimagebtnClick(s); };
    supimagebtn->OnClick = [this](QObject* s) { supimagebtnClick(s); };
    Button1->OnClick = [this](QObject* s) { Button1Click(s); };
    dxButton1->OnClick = [this](QObject* s) { dxButton1Click(s); };
    Button6->OnClick = [this](QObject* s) { Button6Click(s); };
    Imgtrans->OnClick = [this](QObject* s) { ImgtransClick(s); };
    transclimg->OnChange = [this](QObject* s) { transclimgChange(s); };
    imgx->OnChange = [this](QObject* s) { imgxChange(s); };
    imgy->OnChange = [this](QObject* s) { imgyChange(s); };
}

}  // namespace qv
