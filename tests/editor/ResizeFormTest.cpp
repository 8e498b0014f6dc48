// The banner size dialog and its command: live preview, OK and Cancel, the
// sides' limits.

#include "EditingFixture.h"
#include "common/SpinEditTyping.h"

#include "editor/ResizeForm.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QLineEdit>

#include <functional>

using namespace qv;
using namespace qv::test;

namespace {

// Each test drives the banner size command through the scripted dialogs, checking the banner
// fields, the image's bitmap and the modified flag.
class BannerSizeDialog : public EditingFixture {
protected:
    // Runs the size command; while the dialog is "open" the given steps act
    // on it, then it closes with the result.
    void RunSizeCommand(std::function<void()> whileOpen, int result)
    {
        // The scripted service calls this instead of running the dialog modally, so the steps act
        // on the dialog as if it were open and the returned value stands for the button pressed.
        Dialogs->AnswerModal([=](QDialog* form) {
            EXPECT_EQ(form, resizeform);
            if (whileOpen)
                whileOpen();
            return result;
        });
        // The command opens resizeform, so the answer must be queued before this call.
        F->MODIFClick(F->MODIF);
    }
    QSize BannerSize() const { return {F->FBannerWidth, F->FBannerHeight}; }
    // The canvas is the image's bitmap, which the preview resizes along with the banner fields.
    QSize CanvasSize() const { return {F->img32->Bitmap().Width(), F->img32->Bitmap().Height()}; }
    // Typing replaces a field's text as the user does (no clamping).
    static void Type(TRxSpinEdit* field, const QString& text) { test::TypeText(*field, text); }
};

TEST_F(BannerSizeDialog, Layout)
{
    EXPECT_EQ(resizeform->windowTitle(), QString::fromUtf8("Dimensions de bannière"));
    // Wide enough for its caption in a title bar's bold and larger font,
    // beside the bar's icon and three buttons.
    QFont bold = resizeform->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.25);
    const QFontMetrics title(bold);
    resizeform->adjustSize();
    // Four squares, each the title height plus 8 pixels, stand for the icon and the three buttons
    // beside the caption.
    EXPECT_GE(resizeform->width(), title.horizontalAdvance(resizeform->windowTitle()) + 4 * (title.height() + 8));
    EXPECT_EQ(resizeform->GroupBox1->title(), "Dimensions");
    EXPECT_EQ(resizeform->Label1->Caption(), "Largeur :");
    EXPECT_EQ(resizeform->Label2->Caption(), "Hauteur :");
    EXPECT_EQ(resizeform->Label3->Caption(), "(Pixels)");
    EXPECT_EQ(resizeform->prevcheck->Caption(), QString::fromUtf8("Aperçu"));
    EXPECT_TRUE(resizeform->prevcheck->Checked());
    EXPECT_EQ(resizeform->Button2->Caption(), "&OK");
    EXPECT_TRUE(resizeform->Button2->isDefault());
    EXPECT_EQ(resizeform->Button2->ModalResult(), mrOk);
    EXPECT_EQ(resizeform->Button1->Caption(), "&Annuler");
    EXPECT_EQ(resizeform->Button1->ModalResult(), mrCancel);
}

TEST_F(BannerSizeDialog, FieldsShowTheLargestSideWhole)
{
    NewBanner(1, 0);
    RunSizeCommand(
        [] {
            // Showing the dialog and processing events gives the line edits their real geometry
            // before it is measured.
            resizeform->show();
            QCoreApplication::processEvents();
            for (TRxSpinEdit* field : {resizeform->bannerwidth, resizeform->bannerheight}) {
                // 4096 is the largest side the fields accept, so its four digits must fit in the
                // edit's text area.
                field->SetValue(4096);
                const auto* edit = field->findChild<QLineEdit*>();
                ASSERT_NE(edit, nullptr);
                const QRect text = edit->contentsRect();
                EXPECT_GE(text.width(), edit->fontMetrics().horizontalAdvance(QStringLiteral("4096")))
                    << field->objectName().toStdString();
            }
            resizeform->hide();
        },
        mrCancel);
}

TEST_F(BannerSizeDialog, TypedWidthPreviewsAtOnceAndCancelGivesTheSizeBack)
{
    NewBanner(1, 0);
    // The flag starts clear, so the check after Cancel shows that the command set it.
    ASSERT_FALSE(F->Modified());
    RunSizeCommand(
        [&] {
            // The fields open with the new banner's size, 468 by 60.
            EXPECT_EQ(resizeform->bannerwidth->Value(), 468);
            EXPECT_EQ(resizeform->bannerheight->Value(), 60);
            Type(resizeform->bannerwidth, "300");
            EXPECT_EQ(BannerSize(), QSize(300, 60));
            EXPECT_EQ(CanvasSize(), QSize(300, 60));
            // Status bar panel 1 follows the preview too.
            EXPECT_EQ(F->Statusbar->PanelText(1), "( 300 x 60 )");
        },
        mrCancel);
    EXPECT_EQ(BannerSize(), QSize(468, 60));
    EXPECT_EQ(CanvasSize(), QSize(468, 60));
    EXPECT_TRUE(F->Modified()) << "Cancel redraws too";
}

TEST_F(BannerSizeDialog, OkAppliesTheFields)
{
    NewBanner(3, 2);  // 300 x 250
    // Cleared so the final check shows that the OK path set the flag.
    MarkUnmodified();
    RunSizeCommand(
        [&] {
            Type(resizeform->bannerwidth, "640");
            Type(resizeform->bannerheight, "120");
        },
        mrOk);
    EXPECT_EQ(BannerSize(), QSize(640, 120));
    EXPECT_EQ(CanvasSize(), QSize(640, 120));
    EXPECT_TRUE(F->Modified());
}

TEST_F(BannerSizeDialog, BlankOrNonNumericFieldCountsAsOne)
{
    NewBanner(1, 0);
    RunSizeCommand(
        [&] {
            // An empty width previews as 1 while the height stays 60; a lone minus sign does the
            // same for the height.
            Type(resizeform->bannerwidth, "");
            EXPECT_EQ(BannerSize(), QSize(1, 60));
            EXPECT_EQ(CanvasSize(), QSize(1, 60));
            Type(resizeform->bannerwidth, "2");
            EXPECT_EQ(BannerSize(), QSize(2, 60));
            Type(resizeform->bannerheight, "-");
            EXPECT_EQ(BannerSize(), QSize(2, 1));
        },
        mrOk);
    EXPECT_EQ(BannerSize(), QSize(2, 1));
}

TEST_F(BannerSizeDialog, SidesAreHeldToTheBannerLimits)
{
    NewBanner(1, 0);
    // Typed values below 1 give 1 and those above 4096 give 4096, including one too large for an
    // int; each case checks the preview while open and the banner and bitmap after OK.
    const struct { const char* typed; int side; } cases[] = {
        {"0", 1}, {"-25", 1}, {"1", 1}, {"4096", 4096}, {"4097", 4096}, {"999999999", 4096}, {"99999999999", 4096},
    };
    for (const auto& c : cases) {
        RunSizeCommand(
            [&] {
                Type(resizeform->bannerwidth, QString::fromLatin1(c.typed));
                EXPECT_EQ(F->FBannerWidth, c.side) << "preview of " << c.typed;
            },
            mrOk);
        EXPECT_EQ(F->FBannerWidth, c.side) << c.typed;
        EXPECT_EQ(F->img32->Bitmap().Width(), c.side) << c.typed;
    }
    EXPECT_EQ(resizeform->bannerwidth->MinValue(), 1);
    EXPECT_EQ(resizeform->bannerwidth->MaxValue(), 4096);
    EXPECT_EQ(resizeform->bannerheight->MaxValue(), 4096);
}

TEST_F(BannerSizeDialog, UncheckingPreviewRestoresTheSizeAtOpeningAndOkStillAppliesTheFields)
{
    NewBanner(1, 0);
    RunSizeCommand(
        [&] {
            Type(resizeform->bannerwidth, "200");
            Type(resizeform->bannerheight, "100");
            EXPECT_EQ(BannerSize(), QSize(200, 100));
            // Unchecking goes back to the size at opening, 468 by 60, though the fields still hold
            // 200 by 100.
            resizeform->prevcheck->SetChecked(false);
            EXPECT_EQ(BannerSize(), QSize(468, 60));
            EXPECT_EQ(CanvasSize(), QSize(468, 60));
            Type(resizeform->bannerwidth, "250");
            EXPECT_EQ(BannerSize(), QSize(468, 60)) << "no preview while unchecked";
            // Checking again previews the fields at once: the new width 250 with the height 100
            // typed earlier.
            resizeform->prevcheck->SetChecked(true);
            EXPECT_EQ(BannerSize(), QSize(250, 100));
            resizeform->prevcheck->SetChecked(false);
        },
        mrOk);
    EXPECT_EQ(BannerSize(), QSize(250, 100));
    EXPECT_FALSE(resizeform->prevcheck->Checked()) << "kept for the next opening";
    // Put back to checked, since the dialog keeps the box's state between openings.
    resizeform->prevcheck->SetChecked(true);
}

TEST_F(BannerSizeDialog, FieldsChangeNothingWhileTheDialogIsHidden)
{
    NewBanner(1, 0);
    MarkUnmodified();
    // The dialog is not open, so neither typing nor toggling the preview touches the banner or the
    // modified flag.
    Type(resizeform->bannerwidth, "100");
    resizeform->prevcheck->SetChecked(false);
    resizeform->prevcheck->SetChecked(true);
    EXPECT_EQ(BannerSize(), QSize(468, 60));
    EXPECT_FALSE(F->Modified());
}

TEST_F(BannerSizeDialog, ArrowsStepByThreeAndTwo)
{
    NewBanner(1, 0);
    RunSizeCommand(
        [&] {
            // One step adds 3 to the width and 2 to the height: 468+3=471 and 60+2=62; two steps
            // down then give 471-6=465.
            resizeform->bannerwidth->stepBy(1);
            resizeform->bannerheight->stepBy(1);
            EXPECT_EQ(BannerSize(), QSize(471, 62));
            resizeform->bannerwidth->stepBy(-2);
            EXPECT_EQ(BannerSize(), QSize(465, 62));
        },
        mrOk);
    EXPECT_EQ(BannerSize(), QSize(465, 62));
}

TEST_F(BannerSizeDialog, TheToolsMenuItemRunsTheCommand)
{
    NewBanner(1, 0);
    Dialogs->AnswerModal([&](QDialog*) {
        Type(resizeform->bannerheight, "90");
        return int(mrOk);
    });
    // Triggering the menu action goes through the same command as MODIFClick.
    F->MODIF->trigger();
    EXPECT_EQ(BannerSize(), QSize(468, 90));
}

}  // namespace
