// The banner document and its project file without any window: the writer
// and the reader are inverse on documents, the values a file may hold
// outside their ranges stay as the file holds them, and the writer refuses
// a member that does not fit.

#include "DocumentMembers.h"
#include "ProjectFileSamples.h"

#include "document/ProjectDocument.h"
#include "platform/system/SysUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace qv {
namespace {

using Bytes = std::vector<uint8_t>;

TListItem TextRow(const QString& values, const QString& color, const QString& font, const QString& style,
                  const QString& size, const QString& shadow)
{
    return TListItem{values, QStringList{color, font, style, size, shadow}};
}

// A banner of the composition with every member the file holds set to
// something other than its default, referring to the seven components.
TBanner FullBanner(int composition, TSampleComponents& components)
{
    TBanner b;
    b.Composition = static_cast<TCompositionNumber>(composition);
    b.SizePreset = spLargeRectangle;
    b.Width = 333;
    b.Height = 77;
    const QString alternating = QString::fromUtf8("Été\r\nHiver\r\nPrintemps\r\n");
    if (composition == cnOneText) {
        b.TextRows.Add() = TextRow(alternating, "clRed\r$00112233\rclgray", "Arial\rArial\rVerdana", "1\r0\r3",
                                   "16\r20\r11", "1\r0\r0");
    } else {
        b.TextRows.Add() = TextRow("Titre", "ClBlack", "Tahoma", "2", "18", "1");
        b.TextRows.Add() = TextRow(alternating, "clBlue\rclLime\rclNavy", "Arial\rArial\rArial", "0\r1\r2",
                                   "12\r13\r14", "0\r1\r0");
    }
    if (composition == cnTextsImages) {
        for (int k = 0; k < 3; ++k)
            b.ImageRows.Add().SubItems =
                QStringList{k == 1 ? "1" : "0", "clFuchsia", QString::number(-5 + 40 * k), QString::number(7 + k)};
        b.PictureItems = 3;
    }
    b.Background.Kind = bgTexture;
    b.Background.Solid = clRed;
    b.Background.Gradient1 = TColor(0x00123456);
    b.Background.Gradient2 = clYellow;
    b.Background.GradientDirection = gdVertical;
    b.Background.Composed1 = clAqua;
    b.Background.Composed2 = TColor(0x00FFDDBB);
    b.Background.PatternIndex = 5;
    b.Background.PatternColor = TColor(0x0099CCFF);
    b.Borders = TBorderSettings{true, false, true, false, clPurple};
    b.TextPositions = {TPoint{5, 6}, TPoint{-3, 40}, TPoint{12, 0}, TPoint{70000, -7}};
    b.AutoPositions = {false, true, false, false};
    b.IntroEffect = composition == cnOneText ? teNone : teZoomOut;
    b.AlternationEffects[1] = teScroll;
    b.AlternationEffects[2] = teFadeIn;
    b.AlternationEffects[3] = teSweep;
    b.ThreeAlternations = true;
    b.Animation.Forever = 0;
    b.Animation.Loops = 12;
    b.Animation.Transition = tnVerticalSplit;
    b.Animation.Speed = 2;
    for (size_t i = 0; i < components.Holders.size(); ++i)
        components.Holders[i].Bitmap().Assign(SamplePicture(2 + int(i), 3, uint32_t(i)));
    ReferToProjectPictures(b, components.Slots);
    return b;
}

// Every member of two documents that a project file holds (the pictures by
// their pixels).
void ExpectSameDocument(const TBanner& a, const TBanner& b, const std::string& what)
{
    ExpectSameMembers(StoredMembers(b), StoredMembers(a), what);
}

TEST(ProjectDocument, WriterAndReaderAreInverseOnDocuments)
{
    // Every composition, and the values a file may hold past their ranges,
    // which the document keeps as they are for the open to apply.
    struct Case {
        const char* What;
        int Composition;
        std::function<void(TBanner&)> Change;
    };
    const Case cases[] = {
        {"composition 1", cnOneText, {}},
        {"composition 2", cnTextsImages, {}},
        {"composition 3", cnTwoTexts, {}},
        {"no background kind, no gradient direction", cnTwoTexts,
         [](TBanner& b) {
             b.Background.Kind = 0;
             b.Background.PatternIndex = 0;
             b.Background.GradientDirection = 0;
         }},
        {"kind, loop byte, transition and speed out of range", cnOneText,
         [](TBanner& b) {
             b.Background.Kind = 9;
             b.Background.PatternIndex = 0;
             b.Animation.Forever = 2;
             b.Animation.Loops = -4;
             b.Animation.Transition = 17;
             b.Animation.Speed = 99;
         }},
        // The size box stores what is typed into it until it loses the
        // focus, so a saved size may be any integer.
        {"text sizes past the size box's 8 to 72", cnTwoTexts,
         [](TBanner& b) {
             b.TextRows.SetSubItem(0, tcSize, "3000");
             b.TextRows.SetSubItem(1, tcSize, "2147483647\r-2147483648\r0");
         }},
        {"two alternations, one picture", cnTextsImages,
         [](TBanner& b) {
             b.ThreeAlternations = false;
             while (b.ImageRows.Count() > 1)
                 b.ImageRows.Delete(b.ImageRows.Count() - 1);
             b.PictureItems = 1;
         }},
    };
    for (const Case& c : cases) {
        TSampleComponents written;
        TBanner banner = FullBanner(c.Composition, written);
        if (c.Change)
            c.Change(banner);
        const Bytes bytes = ProjectFileBytes(banner);

        TSampleComponents read;
        TBanner again;
        ASSERT_TRUE(ParseProjectFile(bytes, again, read.Slots)) << c.What;
        ExpectSameDocument(banner, again, c.What);
        // The document read refers to the components it was read into.
        EXPECT_EQ(again.Pictures[0], read.Slots[0]) << c.What;
        EXPECT_EQ(again.Background.Picture, read.Slots[1]) << c.What;
        EXPECT_EQ(again.Pictures[5], read.Slots[6]) << c.What;
        // And what was read writes the same file.
        EXPECT_TRUE(ProjectFileBytes(again) == bytes) << c.What;
    }
}

// Each text position and effect has its own field: the slots hold values
// of their own, and each slot in turn is the only automatic one, so that
// two slots written to each other's fields (and read back from there) show.
TEST(ProjectDocument, EachTextPositionAndEffectIsWrittenToItsOwnField)
{
    for (int automatic = 0; automatic < PositionSlotCount; ++automatic) {
        const std::string what = std::string("automatic ") + PositionSlotNames[automatic];
        TSampleComponents written;
        TBanner banner = FullBanner(cnTextsImages, written);
        banner.AutoPositions.fill(false);
        banner.AutoPositions[size_t(automatic)] = true;
        const Bytes bytes = ProjectFileBytes(banner);
        ExpectPositionsAndEffectsInTheirFields(RecordOf(bytes), banner, what);

        TSampleComponents read;
        TBanner again;
        ASSERT_TRUE(ParseProjectFile(bytes, again, read.Slots)) << what;
        ExpectSameDocument(banner, again, what);
    }
}

TEST(ProjectDocument, ThePatternsPlaceIsKeptForThePatternKindOnly)
{
    for (int kind = 0; kind <= bgImage; ++kind) {
        TSampleComponents written;
        TBanner banner = FullBanner(cnTwoTexts, written);
        banner.Background.Kind = kind;
        TSampleComponents read;
        TBanner again;
        ASSERT_TRUE(ParseProjectFile(ProjectFileBytes(banner), again, read.Slots)) << kind;
        EXPECT_EQ(again.Background.PatternIndex, kind == bgTexture ? 5 : 0) << kind;
        EXPECT_EQ(again.Background.PatternColor, TColor(0x0099CCFF)) << kind;
    }
}

TEST(ProjectDocument, AMemberThatDoesNotFitIsRefusedWithItsReason)
{
    const QString refused = QString::fromUtf8("La bannière n'a pas été enregistrée : ");
    struct Case {
        const char* What;
        std::function<void(TBanner&)> Change;
        QString Reason;
    };
    const Case cases[] = {
        {"texts of text #2 too long",
         [](TBanner& b) { b.TextRows[1].Caption = QString(130, QLatin1Char('a')) + "\r" + QString(130, QLatin1Char('b')); },
         QString::fromUtf8("les textes du Texte #2 occupent 261 caractères")},
        {"a font name the code page cannot hold",
         [](TBanner& b) { b.TextRows.SetSubItem(0, tcFontName, QString::fromUtf8("Noto \u4E2D")); },
         QString::fromUtf8("les polices du Texte #1 contiennent des caractères qu'un fichier de projet ne peut pas "
                           "garder (\u4E2D)")},
        {"a picture's place too long",
         [](TBanner& b) { b.ImageRows.SetSubItem(2, icPosY, QString(256, QLatin1Char('1'))); },
         QString::fromUtf8("les réglages de l'Image #3 occupent 256 caractères")},
    };
    for (const Case& c : cases) {
        TSampleComponents components;
        TBanner banner = FullBanner(cnTextsImages, components);
        c.Change(banner);
        try {
            ProjectFileBytes(banner);
            ADD_FAILURE() << c.What;
        } catch (const Exception& e) {
            const QString message = QString::fromStdString(e.Message());
            EXPECT_TRUE(message.startsWith(refused + c.Reason)) << c.What << ": " << e.Message();
        }
    }
    // A member held longer than its field only by its line breaks is stored
    // in the fewest characters, and reads back as the same lines.
    TSampleComponents components;
    TBanner banner = FullBanner(cnOneText, components);
    banner.TextRows[0].Caption = QString(84, QLatin1Char('x')) + "\r\n" + QString(84, QLatin1Char('y')) + "\r\n" + QString(84, QLatin1Char('z')) +
                                 "\r\n";
    TSampleComponents read;
    TBanner again;
    ASSERT_TRUE(ParseProjectFile(ProjectFileBytes(banner), again, read.Slots));
    EXPECT_EQ(again.TextRows[0].Caption, QString(84, QLatin1Char('x')) + "\r" + QString(84, QLatin1Char('y')) + "\r" + QString(84, QLatin1Char('z')));
}

}  // namespace
}  // namespace qv
