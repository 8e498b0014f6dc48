// The create-from-example dialog and command, with example files written by
// the program itself into a folder of the test.

#include "EditingFixture.h"
#include "common/ListItems.h"
#include "common/ProgramAtRest.h"
#include "common/PumpUntil.h"

#include "animation/AnimationBuilder.h"
#include "document/ProjectDocument.h"
#include "editor/ExamplesForm.h"
#include "gif/GIFImage.h"
#include "platform/system/Classes.h"
#include "ui/Application.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <atomic>
#include <functional>

using namespace qv;
using namespace qv::test;

namespace {

// Message boxes are compared by their whole text, so this must match the program's warning
// exactly.
const QString kMissingExample = QString::fromUtf8(
    "Le fichier de l'exemple choisi n'existe pas. Veuillez réinstaller l'application pour résoudre le problème.");

// Parent folders are created first. A failed open records a fatal failure but returns only from
// this helper.
void WriteBytes(const QString& fileName, const std::vector<uint8_t>& bytes)
{
    QDir().mkpath(QFileInfo(fileName).path());
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

// Points the example folder at a folder of the test and clears it in TearDown, so later tests use
// the default. Errors are recorded rather than shown.
class Examples : public ErrorRecordingFixture {
protected:
    void SetUp() override
    {
        ErrorRecordingFixture::SetUp();
        SetExamplesFolder(FDir.filePath(QStringLiteral("prog")));
    }
    void TearDown() override
    {
        SetExamplesFolder(QString());
        ErrorRecordingFixture::TearDown();
    }

    // Format 0 to 3, composition and example counted from 1, and the extension with its dot, as
    // the names table below shows.
    QString File(int format, int composition, int example, const char* extension) const
    {
        return ExampleFileName(format, composition, example, QString::fromLatin1(extension));
    }

    // Makes a banner with the new-banner command in the given format,
    // changes it, writes it as the example's project (and preview), then
    // closes it.
    void MakeExample(int format, int composition, int example, const std::function<void()>& change = {},
                     bool preview = false)
    {
        // The project is written from the banner as the editor holds it after the change. The
        // preview GIF is built with the progress callback ignored, then optimised and streamed to
        // bytes.
        NewBanner(composition, format);
        if (change)
            change();
        WriteBytes(File(format, composition, example, ".qvnt"), ProjectFileBytes(F->CurrentBanner()));
        if (preview) {
            std::unique_ptr<TGIFImage> gif = BuildBannerAnimation(F->CurrentBanner(), [](int) {});
            OptimizeBannerAnimation(*gif);
            TMemoryStream stream;
            gif->SaveToStream(stream);
            WriteBytes(File(format, composition, example, ".gif"),
                       std::vector<uint8_t>(stream.Memory(), stream.Memory() + stream.Size()));
        }
        // The recorded dialog calls are cleared, so a test sees only the calls of its own
        // commands.
        F->CloseMiClick(F->welcomepanel);
        Dialogs->Calls.clear();
    }

    // The command with the dialog answered: OK after choosing, or Cancel.
    void CreateFrom(int format, int composition, int example, const QString& name = QStringLiteral("sans_nom"),
                    int result = mrOk)
    {
        // The scripted answer runs in place of the modal dialog. The format is chosen first
        // because choosing it refills the example list and returns its selection to the first
        // example.
        Dialogs->AnswerModal([=](QDialog*) {
            Examplesform->formatcombo->SetItemIndex(format);
            Examplesform->formatcomboSelect(Examplesform->formatcombo);
            Examplesform->Models->SetItemIndex(composition - 1);
            Examplesform->Exlist->SetItemIndex(example - 1);
            Examplesform->ExlistClick(Examplesform->Exlist);
            Examplesform->Bnedit->SetText(name);
            return result;
        });
        F->CreatefromClick(F->Createfrom);
    }

    // The first line of a text's alternations (the file keeps the line ends).
    QString FirstText(int row) const { return SplitItemLines(Member(row, mValues)).value(0); }
    // Null when the preview area has no graphic or one that is not a GIF.
    TGIFImage* Shown() const { return dynamic_cast<TGIFImage*>(Examplesform->Image->Graphic()); }
};

}  // namespace

TEST_F(Examples, DialogListsTheExamplesOfEachFormatAndCarriesItsSize)
{
    TExamplesform* d = Examplesform;
    EXPECT_EQ(d->windowTitle(), QString::fromUtf8("Créer à partir d'un exemple"));
    EXPECT_EQ(d->size(), QSize(761, 518));
    // The dialog is made with format 3, the 728 x 90 banner, chosen.
    EXPECT_EQ(d->formatcombo->ItemIndex(), 3);
    EXPECT_EQ(test::ItemTexts(*d->formatcombo),
              (QStringList{QStringLiteral("Standard (468x60)"), QString::fromUtf8("Demi-bannière (234 x 60)"),
                           QStringLiteral("Grand rectangle (300 x 250)"),
                           QString::fromUtf8("Grande bannière (728 x 90)")}));
    EXPECT_EQ(d->Models->Count(), 3);
    EXPECT_EQ(test::ItemTexts(*d->Models).value(1), QString::fromUtf8("Composition 2:       2 Textes + des images (jusqu'à six)"));
    EXPECT_EQ(d->Bnedit->Text(), QStringLiteral("sans_nom"));
    EXPECT_TRUE(d->pan->isHidden());

    const struct { int format, count, width, height; } cases[] = {
        {0, 16, 468, 60}, {1, 2, 234, 60}, {2, 2, 300, 250}, {3, 2, 728, 90},
    };
    for (const auto& c : cases) {
        // The example selection is moved to row 1 before each format change, so the check below
        // shows that the change reset it to 0.
        d->Exlist->SetItemIndex(1);
        d->formatcombo->SetItemIndex(c.format);
        d->formatcomboSelect(d->formatcombo);
        ASSERT_EQ(d->Exlist->Count(), c.count) << c.format;
        EXPECT_EQ(test::ItemTexts(*d->Exlist).first(), QStringLiteral("Exemple 1"));
        EXPECT_EQ(test::ItemTexts(*d->Exlist).last(), QStringLiteral("Exemple %1").arg(c.count));
        EXPECT_EQ(d->Exlist->ItemIndex(), 0) << c.format;
        EXPECT_EQ(d->bannerwidth->Value(), c.width) << c.format;
        EXPECT_EQ(d->bannerheight->Value(), c.height) << c.format;
    }

    // Standard examples lie directly in Examples; the other formats use the DB, GR and LB
    // subfolders and add the prefix to the name.
    const QString root = ExamplesFolder();
    const struct { int format, composition, example; const char* ext; const char* file; } names[] = {
        {0, 2, 3, ".qvnt", "Examples/E2-3.qvnt"},
        {0, 1, 16, ".gif", "Examples/E1-16.gif"},
        {1, 3, 2, ".qvnt", "Examples/DB/DB-E3-2.qvnt"},
        {2, 1, 1, ".gif", "Examples/GR/GR-E1-1.gif"},
        {3, 2, 2, ".qvnt", "Examples/LB/LB-E2-2.qvnt"},
    };
    for (const auto& n : names)
        EXPECT_EQ(File(n.format, n.composition, n.example, n.ext), root + QString::fromLatin1(n.file));
}

TEST_F(Examples, TheExampleListShowsWholeRowsAboveThePreviewCaption)
{
    TExamplesform* d = Examplesform;
    d->formatcombo->SetItemIndex(0);
    d->formatcomboSelect(d->formatcombo);
    d->show();
    Settle();
    ASSERT_EQ(d->Exlist->Count(), 16);
    // The viewport's height must be a whole multiple of one row's height, with at least four rows
    // shown, and the list must end above Label5.
    const int row = d->Exlist->sizeHintForRow(0);
    ASSERT_GT(row, 0);
    const int shown = d->Exlist->viewport()->height();
    EXPECT_EQ(shown % row, 0) << shown << " for rows of " << row;
    EXPECT_GE(shown / row, 4);
    // The rows shown are whole ones, the first at the top.
    EXPECT_EQ(d->Exlist->visualItemRect(d->Exlist->item(0)).top(), 0);
    EXPECT_EQ(d->Exlist->visualItemRect(d->Exlist->item(shown / row - 1)).bottom(), shown - 1);
    EXPECT_LE(d->Exlist->geometry().bottom(), d->Label5->geometry().top());
    d->hide();
}

TEST_F(Examples, PreviewPlaysCentredAndMissingOrDamagedPreviewsShowNothing)
{
    // Only composition 2 of the standard format gets an example here, with its preview.
    MakeExample(0, 2, 1, {}, true);
    TExamplesform* d = Examplesform;
    d->formatcombo->SetItemIndex(0);
    d->formatcomboSelect(d->formatcombo);
    d->Models->SetItemIndex(1);
    d->ModelsClick(d->Models);
    TGIFImage* gif = Shown();
    ASSERT_NE(gif, nullptr);
    EXPECT_EQ(gif->GetWidth(), 468);
    EXPECT_EQ(d->Image->size(), QSize(468, 60));
    // Centred in a 739 x 258 area: (739 - 468) / 2 = 135 and (258 - 60) / 2 = 99.
    EXPECT_EQ(d->Image->pos(), QPoint((739 - 468) / 2, (258 - 60) / 2));

    // The control's copy plays once it paints.
    std::atomic<int> drawn{0};
    gif->OnFrameDrawn = [&](TPersistent*) { ++drawn; };
    d->show();
    EXPECT_TRUE(PumpUntil([&] { return drawn >= 2; }));
    d->hide();

    // Another composition has no example: the area is emptied.
    d->Models->SetItemIndex(0);
    d->ModelsClick(d->Models);
    EXPECT_EQ(d->Image->Graphic(), nullptr);

    // A preview that is not a GIF, or is cut short, counts as missing.
    const std::vector<std::vector<uint8_t>> damaged = {
        {'n', 'o', 't', ' ', 'a', ' ', 'g', 'i', 'f'},
        {'G', 'I', 'F', '8', '9', 'a', 1},
        {},
    };
    for (const auto& bytes : damaged) {
        // Each round shows composition 2 first, so the area holds a graphic. Then the damaged
        // bytes become composition 1's preview, and choosing composition 1 must empty the area
        // again.
        d->Models->SetItemIndex(1);
        d->ModelsClick(d->Models);
        ASSERT_NE(Shown(), nullptr);
        WriteBytes(File(0, 1, 1, ".gif"), bytes);
        d->Models->SetItemIndex(0);
        d->ModelsClick(d->Models);
        EXPECT_EQ(d->Image->Graphic(), nullptr) << bytes.size();
    }
    // No error or message box is raised by a missing preview.
    EXPECT_TRUE(Errors.empty());
    EXPECT_TRUE(Messages().empty());
}

TEST_F(Examples, AClosedOrMinimisedDialogStopsItsPreviewAndTimerUntilItShowsAgain)
{
    MakeExample(3, 2, 1, {}, true);
    // The clock counts the players' wake-ups and threads. The previous clock is kept to be put
    // back at the end.
    const auto clock = std::make_shared<TWakeUpCountingClock>();
    const std::shared_ptr<TPlayerClock> previousClock = SetPlayerClock(clock);
    // The main window's timed tips are not at rest.
    for (TTimer* tip : {F->SampleTimer, F->Timer1, F->Timer2})
        tip->SetEnabled(false);
    const std::multiset<std::string> atRest = TimersAtRest();
    TExamplesform* d = Examplesform;
    // The dialog's timer ticks a second after the dialog shows, then stops:
    // here it waits longer than any run, so that only the dialog's showing
    // and hiding start and stop it.
    d->Timer1->SetInterval(HangGuardMs * 10);
    // Plays while the dialog shows: its player wakes up for frame after
    // frame, and the dialog's timer runs.
    const auto playing = [&] {
        const int from = clock->WakeUps;
        return PumpUntil([&] { return clock->WakeUps >= from + 3; }) && clock->Threads.Running() == 1 &&
               d->Timer1->Running();
    };
    // Stopped: the player's thread has ended (so it wakes up no more) and
    // the timer waits for the next showing.
    const auto stopped = [&] { return PlayersEnded(clock->Threads) && !d->Timer1->Running(); };

    const struct {
        const char* Way;
        std::function<void()> Close;
        int Result;
    } ways[] = {
        {"Escape", [d] { QTest::keyClick(d, Qt::Key_Escape); }, mrCancel},
        {"Annuler", [d] { QTest::mouseClick(d->Cancelbtn, Qt::LeftButton); }, mrCancel},
        {"OK", [d] { QTest::mouseClick(d->Okbtn, Qt::LeftButton); }, mrOk},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.Way);
        int result = mrNone;
        // The dialog runs modally for real. The inner callback runs while it shows, and the result
        // comes out through the captured variable.
        Dialogs->AnswerModal([&](QDialog* dialog) {
            result = RunModally(dialog, [&](QDialog*) {
                EXPECT_TRUE(playing());
                // Minimised, then brought back.
                d->setWindowState(Qt::WindowMinimized);
                EXPECT_TRUE(stopped());
                d->setWindowState(Qt::WindowNoState);
                EXPECT_TRUE(playing());
                way.Close();
            });
            return result;
        });
        // With the preview example in format 3, composition 2, the dialog opens on it.
        F->CreatefromClick(F->Createfrom);
        EXPECT_EQ(result, way.Result);
        EXPECT_TRUE(d->isHidden());
        EXPECT_TRUE(stopped());
        // OK opens composition 2, whose command starts the main window's two tips. They are
        // stopped so the running timers can match the snapshot.
        if (way.Result == mrOk) {
            // The tips of a banner just opened are the command's own.
            ASSERT_EQ(F->Tag(), cnTextsImages);
            EXPECT_TRUE(F->Timer1->Running());
            EXPECT_TRUE(F->Timer2->Running());
            F->Timer1->SetEnabled(false);
            F->Timer2->SetEnabled(false);
        }
        // Each way of closing must leave the same set of timers running as before.
        EXPECT_EQ(TimersAtRest(), atRest);
    }
    SetPlayerClock(previousClock);
    EXPECT_TRUE(Errors.empty());
}

TEST_F(Examples, OkOpensTheExampleAsANewBannerInTheChosenFormat)
{
    // An example saved at another size, with an entrance effect, a gradient,
    // its own loop settings and transition and own text places.
    MakeExample(1, 3, 2, [this] {
        SetMember(0, mValues, QStringLiteral("Soldes d'hiver"));
        SetMember(1, mValues, QString::fromUtf8("Jusqu'à -50 %\r\nDès lundi\r\nEn magasin\r\n"));
        F->IntroEffect = teZoomIn;
        F->AlternationEffects[1] = teFadeIn;
        F->rbgrad->SetChecked(true);
        F->noforever->SetChecked(true);
        F->loops->SetValue(5);
        F->effectcombo->SetItemIndex(tnFade);
        F->AutoPositions.fill(false);
        F->TextPositions.fill(TPoint{7, 9});
    });
    F->FBannerWidth = 1;
    // A banner was opened before: its caption stays.
    F->setWindowTitle(QStringLiteral("Quintavore - ancien.qvnt"));
    F->rbColor->SetChecked(true);

    CreateFrom(1, 3, 2, QStringLiteral("promo"));
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(Errors.empty());
    EXPECT_EQ(F->Tag(), cnTwoTexts);
    // Composition 3 is cnTwoTexts. Format 1 gives 234 x 60 and the half-banner preset.
    EXPECT_EQ(F->FBannerWidth, 234);
    EXPECT_EQ(F->FBannerHeight, 60);
    EXPECT_EQ(F->FSizePreset, spHalfBanner);
    EXPECT_EQ(FirstText(0), QStringLiteral("Soldes d'hiver"));
    EXPECT_EQ(FirstText(1), QStringLiteral("Jusqu'à -50 %"));
    EXPECT_EQ(F->Texts->Count(), 2);
    // The entrance effect returns to none, while the alternation effects and the gradient come
    // from the file.
    EXPECT_EQ(F->IntroEffect, teNone);
    EXPECT_EQ(F->AlternationEffects[1], teFadeIn);
    EXPECT_TRUE(F->rbgrad->Checked());
    EXPECT_FALSE(F->rbColor->Checked());
    // Animation settings and text places are the defaults.
    EXPECT_TRUE(F->forever->Checked());
    EXPECT_EQ(F->loops->Value(), 1);
    EXPECT_EQ(F->effectcombo->ItemIndex(), int(tnNone));
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_TRUE(F->AutoPositions[k]) << k;
        EXPECT_EQ(F->TextPositions[k], (TPoint{0, 0})) << k;
    }
    // A new banner without a file, unmodified.
    EXPECT_EQ(TagOf(F->Sv), 0);
    EXPECT_FALSE(F->Modified());
    EXPECT_EQ(F->sd.FileName, QStringLiteral("promo"));
    EXPECT_EQ(F->windowTitle(), QStringLiteral("Quintavore - ancien.qvnt"));
    EXPECT_TRUE(F->welcomepanel->isHidden());
    EXPECT_FALSE(F->mainpanel->isHidden());
    EXPECT_TRUE(F->ExportBtn->isEnabled());
    EXPECT_EQ(F->extimage.Bitmap().Width(), 0);
}

// What the editor shows of a banner's texts, pictures, background and
// borders, and the design canvas.
struct TShownBanner {
    std::vector<TListItem> Texts, Images;
    QStringList TextList, ImageList, Nodes;
    int Node = -1, Effect = -1, Pattern = -1;
    std::vector<bool> Checks;
    std::vector<TColor> Colors;
    TAlternationEffects Effects;
    std::vector<std::vector<TColor32>> Pictures;

    // The defaulted comparison covers every member.
    bool operator==(const TShownBanner&) const = default;
};

TShownBanner ShownBanner(TMainform* F)
{
    TShownBanner s;
    for (int i = 0; i < F->tlv.Count(); ++i)
        s.Texts.push_back(F->tlv[i]);
    for (int i = 0; i < F->ilv.Count(); ++i)
        s.Images.push_back(F->ilv[i]);
    s.TextList = test::ItemTexts(*F->Texts);
    s.ImageList = test::ItemTexts(*F->images);
    for (int i = 0; i < F->Values->Count(); ++i)
        s.Nodes.append(TTreeView::NodeText(F->Values->Node(i)));
    s.Node = F->SelectedAlternation();
    s.Effect = F->TextEffectCombo->ItemIndex();
    s.Pattern = Texform->list->ItemIndex();
    for (auto* c : {F->three, F->BrLeft, F->BrRight, F->BrTop, F->BrBottom, F->dxH, F->dxV, F->shadowbox})
        s.Checks.push_back(c->Checked());
    // The background radios go into Checks after the check boxes, with the visibility of `three`
    // at the end.
    for (TRadioButton* r : F->BackgroundRadios())
        s.Checks.push_back(r->Checked());
    s.Checks.push_back(F->three->isVisible());
    for (auto* p : {F->Cl, F->cg1, F->cg2, F->cc1, F->cc2, F->clbord, F->ct, Texform->cp1})
        s.Colors.push_back(p->SelectionColor());
    s.Effects = F->AlternationEffects;
    for (const TBitmap32* b : {&F->Image1.Bitmap(), &F->Extimage1.Bitmap(), &F->Tex.Bitmap(), &F->img32->Bitmap()})
        s.Pictures.push_back(PixelsOf(*b));
    return s;
}

// The open and the create-from-example commands fill the editor through the
// same steps: a banner made from an example shows what its file shows once
// opened, but for what such a banner does not take from it (the entrance
// effect, the picture background, the text places and the animation
// settings, which the example here leaves at what the command gives).
TEST_F(Examples, AnExampleShowsWhatItsFileShowsOnceOpened)
{
    // Compositions 1 to 3, each as example 1 of the standard format.
    for (int composition = cnOneText; composition <= cnTwoTexts; ++composition) {
        SCOPED_TRACE(composition);
        MakeExample(0, composition, 1, [this, composition] {
            // The alternating text gets two alternations, and text 1's colour gets three lines in
            // three notations.
            SetMember(AlternatingTextRow(composition), mValues, QStringLiteral("Un\r\nDeux\r\n"));
            SetMember(0, mColor, QStringLiteral("255\r\n$00112233\r\nclgray\r\n"));
            F->three->SetChecked(false);
            F->cc1->SetSelectionColor(clRed);
            F->rbcomposed->SetChecked(true);
            F->dxH->SetChecked(true);
            F->BrTop->SetChecked(true);
            F->clbord->SetSelectionColor(clLime);
            F->AlternationEffects[1] = teFadeIn;
            F->AlternationEffects[2] = teScroll;
            if (composition == cnTextsImages)
                F->addimagebtnClick(F->addimagebtn);
        });
        // Both commands start from the same controls, other than the file's
        // (which handlers run depends on what the controls showed before).
        const auto startOver = [this] {
            F->CloseMiClick(F->welcomepanel);
            F->BrTop->SetChecked(false);
            F->BrLeft->SetChecked(true);
            F->cc1->SetSelectionColor(clBlue);
            F->clbord->SetSelectionColor(clBlack);
            F->rbColor->SetChecked(true);
            F->dxV->SetChecked(true);
            F->ct->SetSelectionColor(clBlack);
            F->AlternationEffects = TAlternationEffects{};
            Texform->list->SetItemIndex(0);
        };
        const auto open = [this, composition] {
            Dialogs->AnswerFile(true, File(0, composition, 1, ".qvnt"));
            F->TbopenClick(F->Tbopen);
        };
        // The first open and startOver give the later open the same preceding controls that
        // CreateFrom meets below.
        open();
        startOver();
        int draws = F->FBannerDraws;
        open();
        ASSERT_EQ(F->Tag(), composition);
        // Each command draws the banner once, when every control is set.
        EXPECT_EQ(F->FBannerDraws - draws, 1);
        const TShownBanner opened = ShownBanner(F);
        startOver();

        draws = F->FBannerDraws;
        CreateFrom(0, composition, 1);
        ASSERT_EQ(F->Tag(), composition);
        EXPECT_EQ(F->FBannerDraws - draws, 1);
        // The create command must show everything the open command showed.
        EXPECT_TRUE(ShownBanner(F) == opened);
        EXPECT_TRUE(Messages().empty());
        EXPECT_TRUE(Errors.empty());
        F->CloseMiClick(F->welcomepanel);
    }
}

TEST_F(Examples, ExampleWithPicturesKeepsThemAndAPictureBackgroundLeavesTheRadios)
{
    MakeExample(2, 2, 1, [this] {
        SetMember(0, mValues, QStringLiteral("Nouveau"));
        F->rbcomposed->SetChecked(true);
    });
    // The same example with a picture background (kind 5) written into
    // its record.
    std::vector<uint8_t> bytes = ReadWholeFile(File(2, 2, 1, ".qvnt"));
    TProjectRecord record;
    std::copy(bytes.begin() + 4, bytes.begin() + 4 + ProjectRecordSize, record.Bytes().begin());
    record.SetInt(prf::BackgroundKind, bgImage);
    std::copy(record.Bytes().begin(), record.Bytes().end(), bytes.begin() + 4);
    WriteBytes(File(2, 2, 2, ".qvnt"), bytes);

    // Example 1 keeps its pictures, its composed background and the visible pictures page.
    CreateFrom(2, 2, 1);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(F->Tag(), cnTextsImages);
    EXPECT_EQ(FirstText(0), QStringLiteral("Nouveau"));
    EXPECT_GE(F->images->Count(), 1);
    EXPECT_TRUE(F->rbcomposed->Checked());
    EXPECT_TRUE(F->Pages->isTabVisible(F->Pages->indexOf(F->TabImages)));

    F->rbTexture->SetChecked(true);
    MarkUnmodified();
    // With a picture background, the radio checked before (texture) stays, and no picture is
    // loaded into extimage.
    CreateFrom(2, 2, 2);
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(F->rbTexture->Checked());
    EXPECT_EQ(F->extimage.Bitmap().Width(), 0);
}

// A banner made from an example starts its picture components as the
// window's layout makes them: what a banner opened before gave them does not
// go into it.
TEST_F(Examples, ABannerMadeFromAnExampleTakesNothingOfTheComponentsBefore)
{
    MakeExample(0, 2, 1);
    CreateFrom(0, 2, 1);
    // These bytes are taken as the reference before the picture components are changed.
    const std::vector<uint8_t> first = ProjectFileBytes(F->CurrentBanner());
    for (TImage32Holder* p : F->ProjectPictures()) {
        p->Name = QStringLiteral("Autre");
        p->AutoSize = true;
        p->Scale = 4;
        p->TabOrder = 7;
        p->Left = 9;
    }
    MarkUnmodified();
    // After their name, size, scale, order and position are changed, a second banner from the same
    // example writes the same bytes.
    CreateFrom(0, 2, 1);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(ProjectFileBytes(F->CurrentBanner()), first);
}

TEST_F(Examples, MissingOrDamagedExampleGivesTheWarningAndTheCompositionDefaults)
{
    MakeExample(0, 1, 1, [this] { SetMember(0, mValues, QStringLiteral("Exemple lu")); });
    // Each damaged copy differs from the good file in one place: byte 0 set to 60, a composition
    // out of range, composition 3 under composition 1's name, or one byte of the first picture
    // stream's signature.
    const std::vector<uint8_t> good = ReadWholeFile(File(0, 1, 1, ".qvnt"));
    std::vector<uint8_t> version60 = good;
    version60[0] = 60;
    std::vector<uint8_t> badComposition = good;
    badComposition[4 + prf::Composition] = 9;
    std::vector<uint8_t> otherComposition = good;
    otherComposition[4 + prf::Composition] = 3;
    // The first picture stream's signature damaged: a picture of the example
    // cannot be read.
    std::vector<uint8_t> damagedPicture = good;
    damagedPicture[ProjectPicturesOffset + 1] = 'X';

    // The default text of a new composition 1 banner must differ from the example's, so the cases
    // can tell which one the editor shows.
    NewBanner(1, 0);
    const QString defaultText = Member(0, mValues);
    F->CloseMiClick(F->welcomepanel);
    ASSERT_NE(defaultText, QStringLiteral("Exemple lu"));

    const struct { const char* what; std::vector<uint8_t> bytes; bool write; } cases[] = {
        {"missing", {}, false},
        {"empty", {}, true},
        {"version 60", version60, true},
        {"cut short", std::vector<uint8_t>(good.begin(), good.begin() + 100), true},
        {"damaged record", badComposition, true},
        {"another composition", otherComposition, true},
        {"a picture that cannot be read", damagedPicture, true},
        {"cut before its pictures", std::vector<uint8_t>(good.begin(), good.begin() + ProjectPicturesOffset), true},
    };
    for (const auto& c : cases) {
        // The file is removed each round, so the missing case finds nothing and the others write
        // fresh bytes.
        QFile::remove(File(0, 1, 2, ".qvnt"));
        if (c.write)
            WriteBytes(File(0, 1, 2, ".qvnt"), c.bytes);
        Dialogs->Calls.clear();
        MarkUnmodified();
        CreateFrom(0, 1, 2);
        // Exactly one message, the warning, is shown. The editor then holds composition 1's
        // defaults: 468 wide, with no file, unmodified and shown.
        EXPECT_EQ(Messages(), std::vector<QString>{kMissingExample}) << c.what;
        const auto boxes = Dialogs->CallsOf(TCallKind::Message);
        // The type is read only when a box was recorded.
        if (!boxes.empty()) {
            EXPECT_EQ(boxes[0].Type, TMsgDlgType::mtWarning) << c.what;
        }
        EXPECT_EQ(F->Tag(), cnOneText) << c.what;
        EXPECT_EQ(F->Texts->Count(), 1) << c.what;
        EXPECT_EQ(Member(0, mValues), defaultText) << c.what;
        EXPECT_EQ(F->FBannerWidth, 468) << c.what;
        EXPECT_EQ(TagOf(F->Sv), 0) << c.what;
        EXPECT_FALSE(F->Modified()) << c.what;
        EXPECT_FALSE(F->mainpanel->isHidden()) << c.what;
    }
    EXPECT_TRUE(Errors.empty());
}

TEST_F(Examples, CancelInTheDialogOrAtTheUnsavedQuestionChangesNothing)
{
    MakeExample(3, 2, 1, [this] { SetMember(0, mValues, QStringLiteral("Exemple")); });
    NewBanner(1, 0);
    SetMember(0, mValues, QStringLiteral("Mon texte"));
    // An enabled save button marks the banner as modified.
    F->Tbsave->setEnabled(true);  // modified

    // Cancel in the dialog: no question, nothing changes.
    CreateFrom(3, 2, 1, QStringLiteral("sans_nom"), mrCancel);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(F->Tag(), cnOneText);
    EXPECT_EQ(Member(0, mValues), QStringLiteral("Mon texte"));
    EXPECT_TRUE(F->Modified());

    // OK, then Cancel to the unsaved-banner question.
    Dialogs->AnswerMessage(mrCancel);
    CreateFrom(3, 2, 1);
    EXPECT_EQ(Messages().size(), 1u);
    EXPECT_EQ(F->Tag(), cnOneText);
    EXPECT_EQ(F->FBannerWidth, 468);
    EXPECT_EQ(Member(0, mValues), QStringLiteral("Mon texte"));
    EXPECT_TRUE(F->Modified());

    // No: the banner is dropped and the example opens.
    Dialogs->Calls.clear();
    // No drops the banner: format 3, composition 2 opens at 728 wide, unmodified.
    Dialogs->AnswerMessage(mrNo);
    CreateFrom(3, 2, 1);
    EXPECT_EQ(Messages().size(), 1u);
    EXPECT_EQ(F->Tag(), cnTextsImages);
    EXPECT_EQ(F->FBannerWidth, 728);
    EXPECT_EQ(FirstText(0), QStringLiteral("Exemple"));
    EXPECT_FALSE(F->Modified());
}

TEST_F(Examples, EveryUseStartsOnCompositionTwoAndTheFirstExampleKeepingTheFormat)
{
    int seenComposition = -1, seenExample = -1, seenFormat = -1;
    // Records what the dialog shows when it opens, then changes all three, so the next use shows
    // what the command resets.
    const auto look = [&](QDialog*) {
        seenComposition = Examplesform->Models->ItemIndex();
        seenExample = Examplesform->Exlist->ItemIndex();
        seenFormat = Examplesform->formatcombo->ItemIndex();
        Examplesform->formatcombo->SetItemIndex(0);
        Examplesform->formatcomboSelect(Examplesform->formatcombo);
        Examplesform->Models->SetItemIndex(2);
        Examplesform->Exlist->SetItemIndex(5);
        return int(mrCancel);
    };
    Dialogs->AnswerModal(look);
    F->CreatefromClick(F->Createfrom);
    // The first use sees the dialog's own format 3. The second sees the format 0 chosen before,
    // while composition and example are back to index 1 and 0.
    EXPECT_EQ(seenFormat, 3);
    Dialogs->AnswerModal(look);
    // The welcome link runs the same command.
    F->newfromsamplelabel->OnClick(F->newfromsamplelabel);
    EXPECT_EQ(seenComposition, 1);
    EXPECT_EQ(seenExample, 0);
    EXPECT_EQ(seenFormat, 0);
    // Each of the three routes runs the dialog once.
    EXPECT_EQ(Dialogs->CallsOf(TCallKind::Modal).size(), 2u);
    // And the menu item.
    Dialogs->AnswerModal(look);
    F->Createfrom->trigger();
    EXPECT_EQ(Dialogs->CallsOf(TCallKind::Modal).size(), 3u);
    // Every use was cancelled, so no banner is open.
    EXPECT_EQ(F->Tag(), cnNone);
}

TEST_F(Examples, ShippedExamplesOpenWithoutWarningAndShowTheirPreview)
{
    // The examples written beside the program when it is built.
    SetExamplesFolder(QString());
    if (!QFileInfo::exists(File(3, 2, 1, ".qvnt")))
        GTEST_SKIP() << "no example banners beside the program";
    // Checks two examples of each composition in each format. Each must open with no message and
    // show a preview of its format's size.
    const struct { int width, height; } sizes[] = {{468, 60}, {234, 60}, {300, 250}, {728, 90}};
    for (int format = 0; format < 4; ++format)
        for (int composition = 1; composition <= 3; ++composition)
            for (int example = 1; example <= 2; ++example) {
                SCOPED_TRACE(File(format, composition, example, ".qvnt").toStdString());
                MarkUnmodified();
                Dialogs->Calls.clear();
                QSize preview;
                Dialogs->AnswerModal([&](QDialog*) {
                    Examplesform->formatcombo->SetItemIndex(format);
                    Examplesform->formatcomboSelect(Examplesform->formatcombo);
                    Examplesform->Models->SetItemIndex(composition - 1);
                    Examplesform->Exlist->SetItemIndex(example - 1);
                    Examplesform->ExlistClick(Examplesform->Exlist);
                    if (Shown())
                        preview = QSize(Shown()->GetWidth(), Shown()->GetHeight());
                    return int(mrOk);
                });
                F->CreatefromClick(F->Createfrom);
                EXPECT_TRUE(Messages().empty());
                EXPECT_EQ(F->Tag(), composition);
                EXPECT_EQ(preview, QSize(sizes[format].width, sizes[format].height));
                EXPECT_FALSE(FirstText(0).isEmpty());
            }
    EXPECT_TRUE(Errors.empty());
}
