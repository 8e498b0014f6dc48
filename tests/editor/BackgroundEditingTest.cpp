// The background, border and animation controls: which controls each
// background kind enables, the exclusive gradient direction, the colour
// dialog behind "Autres couleurs...", the pattern and picture dialogs, and
// the loop count.

#include "EditingFixture.h"
#include "common/SpinEditTyping.h"

#include "editor/EditingCanvas.h"

#include <QDir>
#include <QFile>
#include <QImage>

using namespace qv;
using namespace qv::test;

namespace {

// Adds nothing to the fixture; each test below starts from the state its own NewBanner call sets
// up.
class BackgroundEditing : public EditingFixture {};

}  // namespace

TEST_F(BackgroundEditing, EachKindEnablesItsOwnControls)
{
    NewBanner(3, 0);
    // Enabled: solid colour, pattern button, gradient controls, composed
    // colours, picture button.
    const struct { TRadioButton* radio; bool solid, pattern, gradient, composed, picture; } cases[] = {
        {F->rbTexture, false, true, false, false, false},
        {F->rbImage, false, false, false, false, true},
        {F->rbgrad, false, false, true, false, false},
        {F->rbcomposed, false, false, false, true, false},
        {F->rbColor, true, false, false, false, false},
    };
    // Each case clicks one radio and checks the whole set of background controls, so a control
    // left enabled by an earlier kind shows up as a failure in the next case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.radio->objectName().toStdString());
        // Clears the flag first, so Modified() afterwards reflects only this click and not the
        // banner's creation or the previous case.
        MarkUnmodified();
        c.radio->click();
        EXPECT_TRUE(c.radio->Checked());
        EXPECT_TRUE(F->Modified());
        EXPECT_EQ(F->Cl->isEnabled(), c.solid);
        // The "x" button beside Cl goes with it: disabled, a click starts
        // no pick.
        EXPECT_EQ(F->Button16->isEnabled(), c.solid);
        // A click on a disabled Qt button emits nothing, so PickBackgroundColor must stay false
        // whenever Cl is off.
        if (!c.solid) {
            F->Button16->click();
            EXPECT_FALSE(PickBackgroundColor);
        }
        EXPECT_EQ(F->Button3->isEnabled(), c.pattern);
        for (QWidget* w : std::initializer_list<QWidget*>{F->dxH, F->dxV, F->cg1, F->cg2})
            EXPECT_EQ(w->isEnabled(), c.gradient) << w->objectName().toStdString();
        EXPECT_EQ(F->cc1->isEnabled(), c.composed);
        EXPECT_EQ(F->cc2->isEnabled(), c.composed);
        EXPECT_EQ(F->LoadBgBtn->isEnabled(), c.picture);
    }
}

TEST_F(BackgroundEditing, GradientDirectionBoxesStayExclusive)
{
    NewBanner(3, 0);
    // Black and white ends make the two halves of a gradient differ, so the pixel comparisons
    // below can tell the direction.
    F->cg1->SetSelectionColor(clBlack);
    F->cg2->SetSelectionColor(clWhite);
    F->rbgrad->click();
    ASSERT_TRUE(F->dxH->Checked());
    // A reference, not a copy: each later Pixel call reads the canvas as redrawn after the latest
    // click.
    const TBitmap32& canvas = F->img32->Bitmap();
    const int w = canvas.Width(), h = canvas.Height();
    // Unchecking "Horiz" checks "Vert" and the gradient runs down.
    F->dxH->click();
    EXPECT_FALSE(F->dxH->Checked());
    EXPECT_TRUE(F->dxV->Checked());
    // With a vertical gradient, one row has one colour, so two pixels 100 apart on row 2 match;
    // this needs the canvas to be wider than w / 2 + 100.
    EXPECT_EQ(canvas.Pixel(w / 2, 2), canvas.Pixel(w / 2 + 100, 2));
    EXPECT_NE(canvas.Pixel(w / 2, 2), canvas.Pixel(w / 2, h - 3));
    // Unchecking "Vert" checks "Horiz" again and the gradient runs across.
    F->dxV->click();
    EXPECT_TRUE(F->dxH->Checked());
    EXPECT_FALSE(F->dxV->Checked());
    EXPECT_NE(canvas.Pixel(w / 2, 2), canvas.Pixel(w / 2 + 100, 2));
}

TEST_F(BackgroundEditing, OtherColoursOpensTheColourDialogOnBlack)
{
    NewBanner(2, 0);
    const TColor chosen = 0x00102030;
    // Each of the eight pickers is opened twice: once cancelled, which must keep the yellow, and
    // once confirmed with 0x00102030.
    for (TColorPickerButton* picker : {F->Cl, F->cg1, F->cg2, F->cc1, F->cc2, F->clbord, F->ct, F->transclimg}) {
        SCOPED_TRACE(picker->objectName().toStdString());
        picker->SetSelectionColor(clYellow);
        // Clearing the log makes CallsOf below count only this picker's two dialogs.
        Dialogs->Calls.clear();
        Dialogs->AnswerColor(false);
        Fire(picker->OnDefaultSelect, picker);
        EXPECT_EQ(picker->SelectionColor(), clYellow);  // cancelled
        Dialogs->AnswerColor(true, chosen);
        Fire(picker->OnDefaultSelect, picker);
        EXPECT_EQ(picker->SelectionColor(), chosen);
        const auto calls = Dialogs->CallsOf(TCallKind::ColorDialog);
        ASSERT_EQ(calls.size(), 2u);
        // Both dialogs must open on black, whatever colour the picker held.
        for (const auto& call : calls)
            EXPECT_EQ(call.Color, clBlack);
    }
    // The text colour was stored as the text's colour line.
    EXPECT_EQ(GetTextLine(Member(0, mColor), 0), "$00102030");
}

TEST_F(BackgroundEditing, BordersAndAnimationControlsRedraw)
{
    NewBanner(1, 0);
    const TBitmap32& canvas = F->img32->Bitmap();
    // Expected border colour as an opaque 32-bit pixel; pixel (0, 1) is on the left edge just
    // below the corner.
    const TColor32 border = 0xFF969696;
    MarkUnmodified();
    F->BrLeft->click();
    EXPECT_TRUE(F->Modified());
    EXPECT_EQ(canvas.Pixel(0, 1), border);
    EXPECT_NE(canvas.Pixel(0, 0), border);  // the top-left corner belongs to the top side
    F->clbord->SetSelectionColor(clRed);
    // Choosing red for the border redraws it at once as opaque red, with no other action needed.
    EXPECT_EQ(canvas.Pixel(0, 1), 0xFFFF0000u);

    // Each entry is one separate edit; the loop clears the flag before each, so every edit must
    // set Modified on its own.
    const struct { const char* name; std::function<void()> edit; } edits[] = {
        {"noforever", [&] { F->noforever->click(); }},
        {"forever", [&] { F->forever->click(); }},
        {"effectcombo", [&] { F->effectcombo->SetItemIndex(tnFade); Fire(F->effectcombo->OnChange, F->effectcombo); }},
        {"Slider", [&] { F->Slider->SetPosition(3); }},
        {"BrBottom", [&] { F->BrBottom->click(); }},
    };
    for (const auto& e : edits) {
        MarkUnmodified();
        e.edit();
        EXPECT_TRUE(F->Modified()) << e.name;
    }
}

TEST_F(BackgroundEditing, TypingALoopCountChoosesTheCount)
{
    NewBanner(1, 0);
    ASSERT_TRUE(F->forever->Checked());
    MarkUnmodified();
    // Typing a count switches the repeat choice from forever to a number of loops.
    test::TypeText(*F->loops, "5");
    EXPECT_TRUE(F->noforever->Checked());
    EXPECT_FALSE(F->forever->Checked());
    EXPECT_TRUE(F->Modified());
    // The count is held to 1 .. 65535.
    F->loops->SetValue(70000);
    EXPECT_EQ(F->loops->Value(), 65535);
    F->loops->SetValue(0);
    EXPECT_EQ(F->loops->Value(), 1);
}

TEST_F(BackgroundEditing, PatternDialogOkAppliesItsPatternAndCancelPutsTheDialogBack)
{
    NewBanner(3, 0);
    // Needs more than ten patterns because the steps pick items 3 and 7.
    ASSERT_GT(Texform->list->Count(), 10);
    // OK: the dialog's pattern becomes the banner's and the kind follows.
    Dialogs->AnswerModal([](QDialog*) {
        Texform->list->SetItemIndex(3);
        Texform->listClick(Texform->list);
        return int(mrOk);
    });
    F->Button3Click(F->Button3);
    EXPECT_TRUE(F->rbTexture->Checked());
    EXPECT_TRUE(F->Button3->isEnabled());
    EXPECT_EQ(F->Tex.Bitmap().Width(), Texform->tx->Bitmap().Width());
    // Compares the banner's pattern pixels with the dialog's over the banner bitmap's Width *
    // Height, after the widths were checked equal.
    EXPECT_TRUE(std::equal(F->Tex.Bitmap().Bits(),
                           F->Tex.Bitmap().Bits() + F->Tex.Bitmap().Width() * F->Tex.Bitmap().Height(),
                           Texform->tx->Bitmap().Bits()));
    // Copies taken now, so the cancelled run below can be compared against the state before it.
    const TBitmap32 applied = F->Tex.Bitmap();
    const TBitmap32 dialogPattern = Texform->tx->Bitmap();
    const TColor backColor = Texform->cp1->SelectionColor();

    // Cancel after choosing another pattern and recolouring it: the dialog
    // shows the earlier pattern and colour again; the banner keeps its own.
    MarkUnmodified();
    Dialogs->AnswerModal([](QDialog*) {
        Texform->list->SetItemIndex(7);
        Texform->listClick(Texform->list);
        Texform->cp1->SetSelectionColor(0x00332211);
        return int(mrCancel);
    });
    F->Button3Click(F->Button3);
    // A cancelled pattern dialog must leave the banner unchanged and unmodified.
    EXPECT_FALSE(F->Modified());
    // The dialog itself is put back to pattern 3 and its earlier colour, undoing the choices made
    // before Cancel.
    EXPECT_EQ(Texform->list->ItemIndex(), 3);
    EXPECT_EQ(Texform->cp1->SelectionColor(), backColor);
    const TBitmap32& tx = Texform->tx->Bitmap();
    ASSERT_EQ(tx.Width(), dialogPattern.Width());
    EXPECT_TRUE(std::equal(tx.Bits(), tx.Bits() + tx.Width() * tx.Height(), dialogPattern.Bits()));
    EXPECT_TRUE(std::equal(F->Tex.Bitmap().Bits(), F->Tex.Bitmap().Bits() + applied.Width() * applied.Height(),
                           applied.Bits()));
}

TEST_F(BackgroundEditing, ExternalPictureIsReadOnlyFromAReadableFile)
{
    NewBanner(3, 0);
    // A 20 x 10 opaque red picture, so pixels inside and outside it are easy to tell apart.
    QImage red(20, 10, QImage::Format_ARGB32);
    red.fill(QColor(255, 0, 0));
    const QString png = FDir.filePath("fond.png");
    ASSERT_TRUE(red.save(png));

    F->rbImage->click();
    Dialogs->AnswerFile(true, png);
    F->LoadBgBtnClick(F->LoadBgBtn);
    ASSERT_EQ(F->extimage.Bitmap().Width(), 20);
    EXPECT_EQ(F->img32->Bitmap().Pixel(5, 5), 0xFFFF0000u);
    EXPECT_EQ(F->img32->Bitmap().Pixel(30, 5), 0xFFFFFFFFu);  // beyond the picture: white
    const auto dialogs = Dialogs->CallsOf(TCallKind::FileDialog);
    ASSERT_EQ(dialogs.size(), 1u);
    // Checks how the file dialog was opened: its title, a filter beginning with "Tous (" that
    // lists *.png, and a picture preview.
    EXPECT_EQ(dialogs[0].File.Title, "Charger une image");
    EXPECT_TRUE(dialogs[0].File.Filter.startsWith("Tous ("));
    EXPECT_TRUE(dialogs[0].File.Filter.contains("*.png"));
    EXPECT_TRUE(dialogs[0].File.PicturePreview);

    // A confirmed name of a missing file, or a cancelled dialog: nothing.
    MarkUnmodified();
    // A missing file that was confirmed and a cancelled dialog both must leave the flag and the
    // loaded picture as they were.
    Dialogs->AnswerFile(true, FDir.filePath("absent.png"));
    F->LoadBgBtnClick(F->LoadBgBtn);
    Dialogs->AnswerFile(false);
    F->LoadBgBtnClick(F->LoadBgBtn);
    EXPECT_FALSE(F->Modified());
    EXPECT_EQ(F->extimage.Bitmap().Width(), 20);

    // An unknown extension and a damaged file raise and keep the picture.
    const QString unknown = FDir.filePath("fond.qqq");
    const QString damaged = FDir.filePath("abime.png");
    // Both files get the same bytes: a PNG signature followed by junk. One is refused because of
    // its extension, the other because of its content.
    for (const QString& name : {unknown, damaged}) {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\x89PNG\r\n\x1a\n-not-a-picture");
    }
    Dialogs->AnswerFile(true, unknown);
    // try/catch rather than EXPECT_THROW, so that the exception's message can also be checked.
    try {
        F->LoadBgBtnClick(F->LoadBgBtn);
        ADD_FAILURE() << "no error";
    } catch (const EInvalidGraphic& e) {
        EXPECT_STREQ(e.what(), "Extension de fichier image inconnue (.qqq)");
    }
    Dialogs->AnswerFile(true, damaged);
    EXPECT_THROW(F->LoadBgBtnClick(F->LoadBgBtn), Exception);
    // After both failures, the earlier 20-pixel red picture is still in place.
    EXPECT_EQ(F->extimage.Bitmap().Width(), 20);
    EXPECT_EQ(F->extimage.Bitmap().Pixel(0, 0), 0xFFFF0000u);
}

TEST_F(BackgroundEditing, ApplyBackgroundKindRunsTheHandlerOfTheCheckedRadio)
{
    NewBanner(3, 0);
    // The radio is checked without its handler, as a project read back
    // leaves it; ApplyBackgroundKind then sets the controls and redraws.
    const struct { TRadioButton* radio; QWidget* enabled; } cases[] = {
        {F->rbTexture, F->Button3}, {F->rbgrad, F->cg1}, {F->rbcomposed, F->cc2},
        {F->rbImage, F->LoadBgBtn}, {F->rbColor, F->Cl},
    };
    // Each case checks only one radio, directly and without clicking it, then expects
    // ApplyBackgroundKind to enable that kind's control and disable the rest.
    for (const auto& c : cases) {
        for (TRadioButton* r : {F->rbColor, F->rbTexture, F->rbgrad, F->rbcomposed, F->rbImage})
            r->setChecked(r == c.radio);
        MarkUnmodified();
        F->ApplyBackgroundKind();
        EXPECT_TRUE(c.enabled->isEnabled()) << c.radio->objectName().toStdString();
        // The "x" button must be enabled only in the solid-colour case.
        EXPECT_EQ(F->Button16->isEnabled(), c.enabled == F->Cl) << c.radio->objectName().toStdString();
        EXPECT_TRUE(F->Modified()) << c.radio->objectName().toStdString();
        // The other four kinds' controls must all be off, so controls from an earlier case cannot
        // stay enabled.
        for (QWidget* other : {static_cast<QWidget*>(F->Button3), static_cast<QWidget*>(F->cg1),
                               static_cast<QWidget*>(F->cc2), static_cast<QWidget*>(F->LoadBgBtn),
                               static_cast<QWidget*>(F->Cl)}) {
            if (other != c.enabled) {
                EXPECT_FALSE(other->isEnabled()) << other->objectName().toStdString();
            }
        }
    }
}
