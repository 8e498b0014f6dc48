// The "Images" page and its dialogs: adding and removing pictures (rows of
// ilv, the add and remove buttons), the position fields and transparency
// written into the selected row only, the load dialog (file, clipboard,
// empty picture, Cancel), the resize dialog (live Lanczos resize from the
// picture as it was, a band at a time and only for the last sizes typed,
// limits, OK and Cancel) and the shape library.

#include "EditingFixture.h"
#include "common/ListItems.h"
#include "LayoutCheck.h"

#include "compositions/CompositionDefaults.h"
#include "document/ProjectFile.h"
#include "editor/BbForm.h"
#include "editor/LoadForm.h"
#include "editor/PictureEditing.h"
#include "editor/ResizeImageItemForm.h"
#include "editor/ShapeLibrary.h"
#include "pictures/PictureFormats.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QPixmap>
#include <QFile>
#include <QImage>
#include <QTest>

using namespace qv;
using namespace qv::test;

namespace {

class PictureEditing : public EditingFixture {
protected:
    // A composition-2 banner with n pictures, the last one selected.
    void BannerWithPictures(int n)
    {
        NewBanner(2, 0);
        for (int i = 1; i < n; ++i)
            F->addimagebtnClick(F->addimagebtn);
        ASSERT_EQ(F->images->Count(), n);
    }
    void Select(int k)
    {
        F->images->SetItemIndex(k);
        F->imagesClick(F->images);
    }
    QStringList Row(int k) const { return F->ilv.Item(k).SubItems.mid(0, 4); }

    // A 4 x 3 PNG of one colour in the test folder.
    QString WritePNG(const QString& name, QRgb colour)
    {
        QImage image(4, 3, QImage::Format_ARGB32);
        image.fill(colour);
        const QString path = FDir.filePath(name);
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }

    // Redrawing keys the transparent colour into the pictures' alpha, so
    // pictures are compared by colour only.
    static bool SameColours(const TBitmap32& a, const TBitmap32& b)
    {
        if (a.Width() != b.Width() || a.Height() != b.Height())
            return false;
        const size_t n = size_t(a.Width()) * size_t(a.Height());
        for (size_t i = 0; i < n; ++i)
            if ((a.Bits()[i] ^ b.Bits()[i]) & 0x00FFFFFFu)
                return false;
        return true;
    }
    // Runs the window's event loop until the live resample is done.
    static void SettleResample()
    {
        for (int turn = 0; turn < 10000 && ResizeImageItemForm->Resampling(); ++turn)
            QCoreApplication::processEvents();
        EXPECT_FALSE(ResizeImageItemForm->Resampling());
    }
    // Keys typed over the whole text of a size field, all before the
    // window's event loop turns again (as keys come that are typed faster
    // than a picture is resampled).
    static void TypeSize(TRxSpinEdit* field, const char* typed)
    {
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, QString::fromLatin1(typed));
        EXPECT_EQ(field->Text(), QString::fromLatin1(typed));
    }
    static TBitmap32 Marker(int w, int h, TColor32 c)
    {
        TBitmap32 b(w, h);
        b.Clear(c);
        b.SetDrawMode(dmBlend);
        return b;
    }
};

}  // namespace

TEST_F(PictureEditing, AddingGivesEachNewPictureItsRowUpToSix)
{
    NewBanner(2, 0);
    EXPECT_TRUE(F->addimagebtn->isEnabled());
    EXPECT_FALSE(F->supimagebtn->isEnabled());
    const struct { const char* caption; const char* x; const char* y; } added[] = {
        {"Image #2", "200", "20"}, {"Image #3", "5", "5"}, {"Image #4", "20", "30"},
        {"Image #5", "70", "35"},  {"Image #6", "110", "40"},
    };
    int k = 1;
    for (const auto& a : added) {
        SCOPED_TRACE(a.caption);
        MarkUnmodified();
        F->addimagebtnClick(F->addimagebtn);
        ASSERT_EQ(F->images->Count(), k + 1);
        EXPECT_EQ(test::ItemText(*F->images, k), a.caption);
        EXPECT_EQ(F->images->ItemIndex(), k);
        EXPECT_EQ(F->ilv.Count(), k + 1);
        EXPECT_EQ(F->ilv.Item(k).Caption, QString());
        EXPECT_EQ(F->ilv.Item(k).SubItems, (QStringList{"1", "clWhite", a.x, a.y}));
        // The controls show the new row.
        EXPECT_TRUE(F->Imgtrans->Checked());
        EXPECT_EQ(F->imgx->Value(), QString(a.x).toInt());
        EXPECT_EQ(F->imgy->Value(), QString(a.y).toInt());
        EXPECT_TRUE(F->supimagebtn->isEnabled());
        EXPECT_TRUE(F->Modified());
        EXPECT_EQ(F->addimagebtn->isEnabled(), k < 5);
        ++k;
    }
    // A seventh is never added.
    F->addimagebtnClick(F->addimagebtn);
    EXPECT_EQ(F->images->Count(), 6);
    EXPECT_EQ(F->ilv.Count(), 6);
}

TEST_F(PictureEditing, RemovingTheLastPictureAndAddingItBackKeepsItsPicture)
{
    BannerWithPictures(6);
    F->ExtImage5.Bitmap() = Marker(7, 5, Color32(9, 8, 7));
    Select(5);
    F->imgx->SetValue(333);
    F->supimagebtnClick(F->supimagebtn);
    EXPECT_EQ(F->images->Count(), 5);
    EXPECT_EQ(F->ilv.Count(), 5);
    EXPECT_EQ(F->images->ItemIndex(), 4);
    EXPECT_EQ(F->imgx->Value(), 70);  // the controls show Image #5
    EXPECT_TRUE(F->addimagebtn->isEnabled());

    F->addimagebtnClick(F->addimagebtn);
    EXPECT_EQ(Row(5), (QStringList{"1", "clWhite", "110", "40"}));
    EXPECT_EQ(F->ExtImage5.Bitmap().Width(), 7);
    EXPECT_EQ(F->ExtImage5.Bitmap().Pixel(0, 0), Color32(9, 8, 7));

    // Down to one picture: the remove button goes off.
    for (int k = 5; k >= 1; --k) {
        Select(k);
        F->supimagebtnClick(F->supimagebtn);
    }
    EXPECT_EQ(F->images->Count(), 1);
    EXPECT_EQ(F->ilv.Count(), 1);
    EXPECT_FALSE(F->supimagebtn->isEnabled());
    EXPECT_TRUE(Dialogs->CallsOf(TCallKind::Message).empty());
}

TEST_F(PictureEditing, RemoveRefusesTheFirstAndAnyButTheLast)
{
    BannerWithPictures(5);
    const struct { int k; const char* message; } cases[] = {
        {2, "Veuillez commencer par supprimer la dernière image dans la liste"},
        {0, "La première image ne peut être supprimée"},
        {3, "Veuillez commencer par supprimer la dernière image dans la liste"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.k);
        Dialogs->Calls.clear();
        Select(c.k);
        EXPECT_EQ(F->supimagebtn->isEnabled(), c.k != 0);
        MarkUnmodified();
        F->supimagebtnClick(F->supimagebtn);
        const auto boxes = Dialogs->CallsOf(TCallKind::Message);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].Text, QString::fromUtf8(c.message));
        EXPECT_EQ(boxes[0].Type, TMsgDlgType::mtInformation);
        EXPECT_EQ(boxes[0].Buttons, std::vector<QString>{"OK"});
        EXPECT_EQ(F->images->Count(), 5);
        EXPECT_EQ(F->ilv.Count(), 5);
        EXPECT_FALSE(F->Modified());
    }
}

TEST_F(PictureEditing, ControlsWriteOnlyTheSelectedRow)
{
    BannerWithPictures(3);
    Select(1);
    const QStringList third = Row(2);
    const struct { const char* what; std::function<void()> edit; int sub; QString value; } cases[] = {
        {"x", [&] { F->imgx->SetValue(-40); }, 2, "-40"},
        {"y", [&] { F->imgy->SetValue(17); }, 3, "17"},
        {"transparent", [&] { F->Imgtrans->SetChecked(false); }, 0, "0"},
        {"colour", [&] { F->transclimg->SetSelectionColor(clRed); }, 1, "clRed"},
        {"colour by value", [&] { F->transclimg->SetSelectionColor(TColor(0x00123456)); }, 1, "$00123456"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MarkUnmodified();
        c.edit();
        EXPECT_EQ(F->ilv.SubItem(1, c.sub), c.value);
        EXPECT_TRUE(F->Modified());
    }
    EXPECT_EQ(Row(2), third);

    // Selecting another picture loads its row and writes nothing of the
    // previous one into it; back again, the first row shows as edited.
    Select(2);
    EXPECT_EQ(Row(2), third);
    EXPECT_TRUE(F->Imgtrans->Checked());
    EXPECT_EQ(F->transclimg->SelectionColor(), clWhite);
    EXPECT_EQ(F->imgx->Value(), 5);
    EXPECT_TRUE(ImageControlsInSync);
    Select(1);
    EXPECT_FALSE(F->Imgtrans->Checked());
    EXPECT_EQ(F->imgx->Value(), -40);
    EXPECT_EQ(F->imgy->Value(), 17);
    // Arrows step x by 5 and y by 2.
    F->imgx->stepBy(1);
    F->imgy->stepBy(-1);
    EXPECT_EQ(F->ilv.SubItem(1, 2), "-35");
    EXPECT_EQ(F->ilv.SubItem(1, 3), "15");
}

TEST_F(PictureEditing, LoadDialogTakesAFileAndCancelKeepsEveryPicture)
{
    BannerWithPictures(6);
    const QString red = WritePNG("red.png", qRgb(255, 0, 0));
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        Select(k);
        TImage32Holder* picture = F->CurrentImageComponent();
        ASSERT_EQ(picture, F->ImageComponent(k));
        picture->Bitmap() = Marker(3, 3, Color32(0, 0, uint8_t(k)));
        // Cancel after loading a file: the picture stays.
        Dialogs->AnswerFile(true, red);
        Dialogs->AnswerModal([](QDialog*) {
            Loadform->Button1Click(Loadform->Button1);
            EXPECT_EQ(Loadform->Im->Bitmap().Width(), 4);
            return int(mrCancel);
        });
        F->Button1Click(F->Button1);
        EXPECT_EQ(picture->Bitmap().Width(), 3);
        EXPECT_EQ(picture->Bitmap().Pixel(1, 1), Color32(0, 0, uint8_t(k)));
    }
    // OK: the file's picture, with the item's drawing properties.
    Select(3);
    Dialogs->AnswerFile(true, red);
    Dialogs->AnswerModal([](QDialog*) {
        Loadform->Button1Click(Loadform->Button1);
        return int(mrOk);
    });
    MarkUnmodified();
    F->Button1Click(F->Button1);
    EXPECT_EQ(F->ExtImage3.Bitmap().Width(), 4);
    EXPECT_EQ(F->ExtImage3.Bitmap().Pixel(3, 2), Color32(255, 0, 0));
    EXPECT_EQ(F->ExtImage3.Bitmap().DrawMode(), dmBlend);
    EXPECT_TRUE(F->Modified());
    // The dialog's file filter is the registry's.
    const auto files = Dialogs->CallsOf(TCallKind::FileDialog);
    ASSERT_FALSE(files.empty());
    EXPECT_EQ(files.back().File.Filter, PictureFileFilter());
    EXPECT_TRUE(files.back().File.PicturePreview);
}

TEST_F(PictureEditing, TransparentPicturesReachTheBannerAsTheDialogShowsThem)
{
    // Pictures with an alpha channel or a transparent GIF index (made by
    // Pillow): their transparent and partly transparent pixels are composed
    // onto white when read, for a picture item as for the external
    // background; their files stay as they were.
    const TColor32 white = Color32(255, 255, 255);
    const struct { const char* file; std::vector<TColor32> composed; } pictures[] = {
        {"alpha.png", {Color32(255, 0, 0), white, Color32(127, 127, 255), white, Color32(10, 20, 30),
                       Color32(241, 216, 204), Color32(0, 0, 0), white}},
        {"transparent.gif", {Color32(255, 0, 0), white, Color32(0, 0, 255), white, Color32(10, 20, 30), white,
                             Color32(255, 0, 0), Color32(0, 0, 255)}},
    };
    BannerWithPictures(1);
    Select(0);
    // The banner's own ground and border stay out of the corner.
    F->Cl->SetSelectionColor(TColor(0x00406080));
    for (const auto& p : pictures) {
        SCOPED_TRACE(p.file);
        const QString path = QStringLiteral(QV_TEST_DATA_DIR "/pictures/") + p.file;
        const std::vector<uint8_t> fileBefore = ReadWholeFile(path);
        const auto bannerCorner = [this] {
            std::vector<TColor32> pixels;
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 4; ++x)
                    pixels.push_back(F->img32->Bitmap().Pixel(x, y));
            return pixels;
        };

        // A picture item at the banner's corner, without a transparent colour.
        F->rbColor->SetChecked(true);
        F->Imgtrans->SetChecked(false);
        F->imgx->SetValue(0);
        F->imgy->SetValue(0);
        std::vector<TColor32> shown;
        Dialogs->AnswerFile(true, path);
        Dialogs->AnswerModal([&](QDialog*) {
            Loadform->Button1Click(Loadform->Button1);
            const TBitmap32& im = Loadform->Im->Bitmap();
            shown.assign(im.Bits(), im.Bits() + size_t(im.Width()) * size_t(im.Height()));
            return int(mrOk);
        });
        F->Button1Click(F->Button1);
        EXPECT_EQ(shown, p.composed) << "the dialog";
        EXPECT_EQ(bannerCorner(), p.composed) << "the picture item";
        // With white as its transparent colour, the banner's ground shows
        // through where the picture was transparent.
        F->transclimg->SetSelectionColor(clWhite);
        F->Imgtrans->SetChecked(true);
        const std::vector<TColor32> keyed = bannerCorner();
        for (size_t i = 0; i < keyed.size(); ++i)
            EXPECT_EQ(keyed[i], p.composed[i] == white ? Color32(0x80, 0x60, 0x40) : p.composed[i]) << i;

        // The external background, the picture item moved away.
        F->imgx->SetValue(300);
        Dialogs->AnswerFile(true, path);
        F->LoadBgBtnClick(F->LoadBgBtn);
        F->rbImage->SetChecked(true);
        EXPECT_EQ(bannerCorner(), p.composed) << "the background";

        EXPECT_EQ(ReadWholeFile(path), fileBefore);
    }

    // A clipboard picture with an alpha channel, pasted in the dialog.
    QImage pasted(2, 1, QImage::Format_ARGB32);
    pasted.setPixel(0, 0, qRgba(0, 0, 255, 128));
    pasted.setPixel(1, 0, qRgba(0, 0, 0, 0));
    Dialogs->Clipboard = pasted;
    Dialogs->AnswerModal([](QDialog*) {
        Loadform->Button3Click(Loadform->Button3);
        return int(mrOk);
    });
    F->Button1Click(F->Button1);
    ASSERT_EQ(F->Image1.Bitmap().Width(), 2);
    EXPECT_EQ(F->Image1.Bitmap().Pixel(0, 0) & 0x00FFFFFFu, Color32(127, 127, 255) & 0x00FFFFFFu);
    EXPECT_EQ(F->Image1.Bitmap().Pixel(1, 0) & 0x00FFFFFFu, 0x00FFFFFFu);
}

TEST_F(PictureEditing, LoadDialogKeepsItsPictureOnADamagedFile)
{
    BannerWithPictures(2);
    Select(1);
    F->Extimage1.Bitmap() = Marker(3, 3, Color32(1, 1, 1));
    QFile bad(FDir.filePath("bad.png"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    bad.close();
    const struct { QString file; const char* message; } cases[] = {
        {FDir.filePath("bad.png"), "Le fichier image est endommagé ou incomplet"},
        {FDir.filePath("x.qqq"), "Extension de fichier image inconnue (.qqq)"},
    };
    for (const auto& c : cases) {
        Dialogs->AnswerFile(true, c.file);
        Dialogs->AnswerModal([&](QDialog*) {
            try {
                Loadform->Button1Click(Loadform->Button1);
                ADD_FAILURE() << "no error";
            } catch (const EInvalidGraphic& e) {
                EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromUtf8(c.message));
            }
            EXPECT_EQ(Loadform->Im->Bitmap().Width(), 3);
            return int(mrOk);
        });
        F->Button1Click(F->Button1);
        EXPECT_EQ(F->Extimage1.Bitmap().Width(), 3);
        EXPECT_EQ(F->Extimage1.Bitmap().Pixel(0, 0), Color32(1, 1, 1));
    }
}

TEST_F(PictureEditing, LoadDialogClipboardAndEmptyPicture)
{
    BannerWithPictures(2);
    Select(1);
    F->Extimage1.Bitmap() = Marker(2, 2, Color32(5, 6, 7));
    // Copy puts the picture on the clipboard; paste with an empty clipboard
    // does nothing; paste takes the clipboard's bitmap.
    QImage pasted(6, 2, QImage::Format_RGB32);
    pasted.fill(QColor(40, 50, 60));
    Dialogs->AnswerModal([&](QDialog*) {
        Loadform->Button3Click(Loadform->Button3);
        EXPECT_EQ(Loadform->Im->Bitmap().Width(), 2);
        Loadform->Button4Click(Loadform->Button4);
        EXPECT_EQ(Dialogs->Clipboard.size(), QSize(2, 2));
        EXPECT_EQ(Dialogs->Clipboard.pixel(1, 1), Color32(5, 6, 7));
        Dialogs->Clipboard = pasted;
        Loadform->Button3Click(Loadform->Button3);
        return int(mrOk);
    });
    F->Button1Click(F->Button1);
    EXPECT_EQ(F->Extimage1.Bitmap().Width(), 6);
    EXPECT_EQ(F->Extimage1.Bitmap().Pixel(5, 1), Color32(40, 50, 60));

    // An oversized clipboard picture is refused and Im keeps its picture.
    Dialogs->Clipboard = QImage(MaxPictureSide + 1, 2, QImage::Format_RGB32);
    Dialogs->AnswerModal([](QDialog*) {
        EXPECT_THROW(Loadform->Button3Click(Loadform->Button3), EInvalidGraphic);
        EXPECT_EQ(Loadform->Im->Bitmap().Width(), 6);
        return int(mrOk);
    });
    F->Button1Click(F->Button1);
    EXPECT_EQ(F->Extimage1.Bitmap().Width(), 6);

    // "&Effacer" then OK: an empty picture.
    Dialogs->AnswerModal([](QDialog*) {
        Loadform->Button2Click(Loadform->Button2);
        return int(mrOk);
    });
    F->Button1Click(F->Button1);
    EXPECT_TRUE(F->Extimage1.Bitmap().Empty());
    EXPECT_EQ(F->Extimage1.Bitmap().Width(), 0);
}

TEST_F(PictureEditing, ResizeIsLiveFromThePictureAsItWasAndCancelRestores)
{
    BannerWithPictures(2);
    Select(1);
    TBitmap32 original = MakeShapePicture(1);
    F->Extimage1.Bitmap() = original;
    Dialogs->AnswerModal([&](QDialog*) {
        TResizeImageItemForm* r = ResizeImageItemForm;
        EXPECT_EQ(r->imagewidth->Value(), 48);
        EXPECT_EQ(r->imageheight->Value(), 48);
        EXPECT_EQ(r->Tag(), 1);
        r->imagewidth->SetValue(100);
        SettleResample();
        EXPECT_EQ(F->Extimage1.Bitmap().Width(), 100);
        r->imagewidth->SetValue(50);
        SettleResample();
        const auto expected = StretchImage(original, 50, 48, clWhite32);
        EXPECT_EQ(F->Extimage1.Bitmap().Width(), 50);
        EXPECT_TRUE(SameColours(*expected, F->Extimage1.Bitmap()))
            << "computed from the picture as it was, not from the 100-pixel one";
        // Sides are held to 1 .. 4096.
        r->imageheight->SetValue(999999);
        SettleResample();
        EXPECT_EQ(F->Extimage1.Bitmap().Height(), MaxPictureSide);
        r->imageheight->SetValue(0);
        SettleResample();
        EXPECT_EQ(F->Extimage1.Bitmap().Height(), 1);
        return int(mrCancel);
    });
    F->Button6Click(F->Button6);
    EXPECT_EQ(F->Extimage1.Bitmap().Width(), 48);
    EXPECT_TRUE(SameColours(original, F->Extimage1.Bitmap()));

    // OK keeps the last live result: 96 x 30, exactly, white ground white.
    Dialogs->AnswerModal([](QDialog*) {
        ResizeImageItemForm->imagewidth->SetValue(96);
        ResizeImageItemForm->imageheight->SetValue(30);
        return int(mrOk);
    });
    F->Button6Click(F->Button6);
    const TBitmap32& b = F->Extimage1.Bitmap();
    ASSERT_EQ(b.Width(), 96);
    ASSERT_EQ(b.Height(), 30);
    EXPECT_EQ(b.Pixel(0, 0) & 0x00FFFFFFu, 0x00FFFFFFu);
    EXPECT_EQ(b.Pixel(95, 29) & 0x00FFFFFFu, 0x00FFFFFFu);
    EXPECT_EQ(b.DrawMode(), dmBlend);

    // No picture selected: no dialog.
    F->images->SetItemIndex(-1);
    const size_t modals = Dialogs->CallsOf(TCallKind::Modal).size();
    F->Button6Click(F->Button6);
    EXPECT_EQ(Dialogs->CallsOf(TCallKind::Modal).size(), modals);
}

TEST_F(PictureEditing, ResizeTypedFasterThanAResampleIsResampledOnceForTheLastSizes)
{
    BannerWithPictures(1);
    Select(0);
    const TBitmap32 original = MakeShapePicture(1);  // 48 x 48
    F->Image1.Bitmap() = original;
    TResizeImageItemForm* r = ResizeImageItemForm;
    const int64_t rows = r->ResampledRows;
    const int resamples = r->Resamples;
    Dialogs->AnswerModal([&](QDialog*) {
        // Each key changes the size at once; none is resampled before the
        // window's event loop turns, and then only the last size is.
        TypeSize(r->imagewidth, "2048");
        EXPECT_TRUE(r->Resampling());
        EXPECT_EQ(F->Image1.Bitmap().Width(), 48) << "nothing resampled while the keys come";
        SettleResample();
        EXPECT_EQ(r->Resamples - resamples, 1);
        EXPECT_EQ(r->ResampledRows - rows, 48);
        EXPECT_EQ(F->Image1.Bitmap().Width(), 2048);

        // A resample of more than a band: the window's events run between
        // the bands, and a key typed meanwhile drops the resample under way.
        TypeSize(r->imageheight, "1024");
        const int64_t before = r->ResampledRows;
        QCoreApplication::processEvents();
        const int64_t band = r->ResampledRows - before;
        EXPECT_EQ(band, TResizeImageItemForm::BandPixels / 2048);
        EXPECT_TRUE(r->Resampling()) << "one band per turn of the event loop";
        QTest::keyClick(r->imageheight, Qt::Key_Backspace);  // "102"
        EXPECT_EQ(r->imageheight->Value(), 102);
        QCoreApplication::processEvents();
        EXPECT_FALSE(r->Resampling()) << "102 rows: one band";
        EXPECT_EQ(r->ResampledRows - before, band + 102);
        EXPECT_EQ(r->Resamples - resamples, 2) << "the dropped resample never reached the picture";
        EXPECT_EQ(F->Image1.Bitmap().Height(), 102);
        return int(mrOk);
    });
    F->Button6Click(F->Button6);
    const auto expected = StretchImage(original, 2048, 102, clWhite32);
    EXPECT_TRUE(SameColours(*expected, F->Image1.Bitmap()));
    EXPECT_EQ(r->ResampledRows - rows, 48 + TResizeImageItemForm::BandPixels / 2048 + 102);
}

TEST_F(PictureEditing, ResizeOkBeforeTheResampleIsDoneLeavesThePictureOfTheLastSizes)
{
    BannerWithPictures(1);
    Select(0);
    const TBitmap32 original = MakeShapePicture(2);
    F->Image1.Bitmap() = original;
    TResizeImageItemForm* r = ResizeImageItemForm;

    // OK with the resample under way, or not yet begun: the picture of the
    // last sizes, in the colours a resample at once gives it.
    for (const int turns : {0, 1}) {
        SCOPED_TRACE(turns);
        F->Image1.Bitmap() = original;
        Dialogs->AnswerModal([&](QDialog*) {
            TypeSize(r->imagewidth, "1100");
            TypeSize(r->imageheight, "1300");
            for (int i = 0; i < turns; ++i)
                QCoreApplication::processEvents();
            EXPECT_TRUE(r->Resampling());
            return int(mrOk);
        });
        F->Button6Click(F->Button6);
        EXPECT_FALSE(r->Resampling());
        const auto expected = StretchImage(original, 1100, 1300, clWhite32);
        EXPECT_TRUE(SameColours(*expected, F->Image1.Bitmap()));
    }

    // Cancel with the resample under way: the picture as it was, and the
    // resample never lands afterwards.
    F->Image1.Bitmap() = original;
    Dialogs->AnswerModal([&](QDialog*) {
        TypeSize(r->imagewidth, "1100");
        TypeSize(r->imageheight, "1300");
        QCoreApplication::processEvents();
        EXPECT_TRUE(r->Resampling());
        return int(mrCancel);
    });
    const int resamples = r->Resamples;
    F->Button6Click(F->Button6);
    EXPECT_FALSE(r->Resampling());
    SettleResample();
    EXPECT_EQ(r->Resamples, resamples);
    EXPECT_TRUE(SameColours(original, F->Image1.Bitmap()));
}

TEST_F(PictureEditing, ShapeLibraryGivesTheChosenShape)
{
    BannerWithPictures(2);
    // Each list position shows the component "B" p + 1 at its size.
    for (int p = 0; p < ShapeCount; ++p) {
        SCOPED_TRACE(p);
        bbform->list->SetItemIndex(p);
        bbform->listClick(bbform->list);
        const bool wide = p == 4 || p == 7 || p == 8 || p == 9;
        EXPECT_EQ(bbform->img32->Bitmap().Width(), wide ? 60 : 48);
        EXPECT_EQ(bbform->img32->Bitmap().Height(), wide ? 40 : 48);
        EXPECT_EQ(bbform->img32->Bitmap().Pixel(0, 0), clWhite32) << "opaque on white";
        EXPECT_EQ(test::ItemText(*bbform->list, p), QString::fromUtf8("Elément %1").arg(p + 1, 2, 10, QLatin1Char('0')));
    }
    // Shape 5 is the pictures' placeholder.
    const TBitmap32 placeholder = MakePlaceholderPicture();
    bbform->list->SetItemIndex(4);
    bbform->listClick(bbform->list);
    EXPECT_TRUE(std::equal(placeholder.Bits(), placeholder.Bits() + 60 * 40, bbform->img32->Bitmap().Bits()));
    EXPECT_EQ(bbform->FindShape("B7"), bbform->FindShape("b7"));

    Select(1);
    Dialogs->AnswerModal([](QDialog*) {
        bbform->list->SetItemIndex(6);  // "Elément 07"
        bbform->listClick(bbform->list);
        return int(mrOk);
    });
    MarkUnmodified();
    F->dxButton1Click(F->dxButton1);
    const TBitmap32& b7 = bbform->FindShape("b7")->Bitmap();
    ASSERT_EQ(F->Extimage1.Bitmap().Width(), 48);
    EXPECT_TRUE(SameColours(b7, F->Extimage1.Bitmap()));
    EXPECT_EQ(F->Extimage1.Bitmap().DrawMode(), dmBlend);
    EXPECT_TRUE(F->Modified());

    // Cancel changes nothing.
    Dialogs->AnswerModal([](QDialog*) {
        bbform->list->SetItemIndex(0);
        bbform->listClick(bbform->list);
        return int(mrCancel);
    });
    MarkUnmodified();
    F->dxButton1Click(F->dxButton1);
    EXPECT_TRUE(SameColours(b7, F->Extimage1.Bitmap()));
    EXPECT_FALSE(F->Modified());
}

TEST_F(PictureEditing, ShapeLibraryBeforeAnyChoiceGivesAnEmptyPicture)
{
    BannerWithPictures(1);
    Select(0);
    Dialogs->AnswerModal(mrOk);
    F->dxButton1Click(F->dxButton1);
    EXPECT_TRUE(F->Image1.Bitmap().Empty());
}

TEST_F(PictureEditing, DialogPicturesForViewing)
{
    // The dialogs as laid out, and their pictures written for a look.
    QDir().mkpath(QV_TEST_OUTPUT_DIR);
    bbform->list->SetItemIndex(1);
    bbform->listClick(bbform->list);
    Loadform->Im->SetBitmap(MakeShapePicture(8));
    ResizeImageItemForm->imagewidth->SetValue(48);
    ResizeImageItemForm->imageheight->SetValue(48);
    const struct { QWidget* form; const char* file; } forms[] = {
        {bbform, "/bbform.png"}, {Loadform, "/loadform.png"}, {ResizeImageItemForm, "/resizeimageitemform.png"}};
    for (const auto& f : forms) {
        f.form->adjustSize();
        f.form->show();
        QApplication::processEvents();
        ExpectControlsLaidOut(f.form);
        const QPixmap picture = f.form->grab();
        f.form->hide();
        EXPECT_GT(picture.width(), 100);
        EXPECT_TRUE(picture.save(QString::fromUtf8(QV_TEST_OUTPUT_DIR) + QString::fromLatin1(f.file)));
    }
    // The shape sheet: all fourteen on one picture.
    QImage sheet(14 * 64, 56, QImage::Format_ARGB32);
    sheet.fill(QColor(0xD0, 0xD0, 0xD0));
    for (int n = 1; n <= ShapeCount; ++n) {
        const QImage shape = MakeShapePicture(n).ToQImage();
        for (int y = 0; y < shape.height(); ++y)
            for (int x = 0; x < shape.width(); ++x)
                sheet.setPixel((n - 1) * 64 + 2 + x, 4 + y, shape.pixel(x, y));
    }
    EXPECT_TRUE(sheet.save(QStringLiteral(QV_TEST_OUTPUT_DIR "/shapes.png")));
}
