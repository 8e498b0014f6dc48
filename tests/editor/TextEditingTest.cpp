// The "Textes" page: the line rewrite of every attribute, where it fires,
// the slot and effect of each selection, the third alternation, fonts that
// are not installed, and the limits of the text field.

#include "EditingFixture.h"
#include "common/SpinEditTyping.h"
#include "common/ListItems.h"

#include "platform/system/CodePage.h"

#include <QCoreApplication>
#include <QFocusEvent>

#include <array>
#include <functional>

using namespace qv;
using namespace qv::test;

namespace {

const QString CRLF = QStringLiteral("\r\n");

class TextEditing : public EditingFixture {};

}  // namespace

TEST_F(TextEditing, StyleButtonsStoreTheStyleOfBothButtons)
{
    NewBanner(1, 0);
    ASSERT_EQ(F->SelectedAlternation(), 0);
    // Each step is a click of the user on one button; the line is written
    // from both buttons and the other lines stay.
    const struct { TToolButton* button; const char* style; bool bold, italic; } steps[] = {
        {F->bold, "1", true, false},
        {F->italic, "3", true, true},
        {F->bold, "2", false, true},
        {F->italic, "0", false, false},
    };
    for (const auto& s : steps) {
        s.button->click();
        EXPECT_EQ(Member(0, mStyle), QString(s.style) + CRLF + "0" + CRLF + "0" + CRLF) << s.style;
        EXPECT_EQ(F->Stylecombo->ItemIndex(), QString(s.style).toInt());
        EXPECT_EQ(F->bold->Down(), s.bold);
        EXPECT_EQ(F->italic->Down(), s.italic);
    }
}

TEST_F(TextEditing, EveryAttributeHandlerRewritesLineKWithCrLfAfterEveryLine)
{
    NewBanner(3, 0);
    ChooseText(1);
    ChooseAlternation(1);
    ASSERT_GE(F->fontbox->Count(), 2);
    const QString secondFont = test::ItemText(*F->fontbox, 1);
    const struct {
        const char* name;
        std::function<void()> edit;
        TMember member;
        QString line;
    } cases[] = {
        {"text", [&] { F->Txt->SetText("Soldes d'hiver"); }, mValues, "Soldes d'hiver"},
        {"colour with a name", [&] { F->ct->SetSelectionColor(clNavy); }, mColor, "clNavy"},
        {"colour without a name", [&] { F->ct->SetSelectionColor(0x00123456); }, mColor, "$00123456"},
        {"font", [&] { F->fontbox->SetItemIndex(1); Fire(F->fontbox->OnChange, F->fontbox); }, mFontName, secondFont},
        {"size as typed", [&] { test::TypeText(*F->fsize, "023"); }, mSize, "023"},
        {"shadow on", [&] { F->shadowbox->SetChecked(true); }, mShadow, "1"},
        {"shadow off", [&] { F->shadowbox->SetChecked(false); }, mShadow, "0"},
    };
    for (const auto& c : cases) {
        const QString expected = WithLine(1, c.member, 1, c.line);
        MarkUnmodified();
        const TBitmap32 before = F->img32->Bitmap();
        c.edit();
        EXPECT_EQ(Member(1, c.member), expected) << c.name;
        EXPECT_TRUE(Member(1, c.member).endsWith(CRLF)) << c.name;
        EXPECT_TRUE(F->Modified()) << c.name;
        // The canvas shows the edited alternation at once (a font may look
        // like the one before, so it is left out).
        if (c.member != mFontName) {
            const TBitmap32& after = F->img32->Bitmap();
            EXPECT_FALSE(std::equal(after.Bits(), after.Bits() + after.Width() * after.Height(), before.Bits()))
                << c.name;
        }
    }
    // The text edit renames the node too; text #1, only shown, kept its
    // line as it was, without a line break added.
    EXPECT_EQ(TTreeView::NodeText(F->Values->Node(1)), "Soldes d'hiver");
    EXPECT_EQ(Member(0, mValues), "Texte 1");
}

TEST_F(TextEditing, SizeThatIsNoIntegerKeepsTheLastSizeUntilTheBoxIsLeft)
{
    NewBanner(1, 0);
    const QString stored = Member(0, mSize);
    for (const char* typed : {"", "-", "+"}) {
        MarkUnmodified();
        test::TypeText(*F->fsize, typed);
        EXPECT_EQ(Member(0, mSize), stored) << typed;
        EXPECT_FALSE(F->Modified()) << typed;  // no redraw
    }
    // Typed values are not clamped while typing; leaving the box clamps.
    test::TypeText(*F->fsize, "100");
    EXPECT_EQ(Member(0, mSize), WithLine(0, mSize, 0, "100"));
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(F->fsize, &out);
    EXPECT_EQ(Member(0, mSize), WithLine(0, mSize, 0, "72"));
}

TEST_F(TextEditing, ChoosingAnAlternationIsNoEditButChoosingATextIs)
{
    NewBanner(2, 0);
    ASSERT_FALSE(F->Modified());
    ChooseText(1);
    EXPECT_TRUE(F->Modified());
    MarkUnmodified();
    const TBitmap32 before = F->img32->Bitmap();
    ChooseAlternation(1);
    EXPECT_FALSE(F->Modified());
    EXPECT_EQ(F->Txt->Text(), "Texte 2 - alternance 2");
    // The canvas now shows alternation 2.
    const TBitmap32& after = F->img32->Bitmap();
    ASSERT_EQ(after.Width(), before.Width());
    EXPECT_FALSE(std::equal(after.Bits(), after.Bits() + after.Width() * after.Height(), before.Bits()));
    // A modified banner stays modified when an alternation is chosen.
    F->shadowbox->SetChecked(true);
    ChooseAlternation(0);
    EXPECT_TRUE(F->Modified());
}

TEST_F(TextEditing, EachSelectionHasItsSlotAndItsEffect)
{
    // Effect 0 stands for IntroEffect, 1 to 3 for AlternationEffects.
    const struct { int composition, row, node, slot, effect; } cases[] = {
        {1, 0, 0, psAlternation1, 1}, {1, 0, 1, psAlternation2, 2}, {1, 0, 2, psAlternation3, 3},
        {2, 0, 0, psText1, 0},        {2, 1, 0, psAlternation1, 1}, {2, 1, 1, psAlternation2, 2},
        {2, 1, 2, psAlternation3, 3}, {3, 0, 0, psText1, 0},        {3, 1, 2, psAlternation3, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "composition " << c.composition << " text " << c.row << " node " << c.node);
        NewBanner(c.composition, 0);
        ChooseText(c.row);
        ChooseAlternation(c.node);
        ASSERT_EQ(F->SelectedAlternation(), c.node);
        F->custom->SetChecked(true);
        F->textposx->SetValue(123);
        F->textposy->SetValue(-45);
        F->TextEffectCombo->SetItemIndex(teFadeAndZoom);
        F->TextEffectComboChange(F->TextEffectCombo);
        for (int slot = 0; slot < PositionSlotCount; ++slot) {
            const bool mine = slot == c.slot;
            EXPECT_EQ(F->TextPositions[slot], (mine ? TPoint{123, -45} : TPoint{0, 0})) << slot;
            EXPECT_EQ(F->AutoPositions[slot], !mine) << slot;
        }
        EXPECT_EQ(F->IntroEffect, c.effect == 0 ? teFadeAndZoom : teNone);
        for (int k = 1; k <= 3; ++k)
            EXPECT_EQ(F->AlternationEffects[k], c.effect == k ? teFadeAndZoom : teNone) << k;
        // Coming back to the selection shows what was stored.
        if (F->Values->Count() > 1) {
            ChooseAlternation(c.node == 0 ? 1 : 0);
            ChooseAlternation(c.node);
        } else {
            ChooseText(c.row);
        }
        EXPECT_TRUE(F->custom->Checked());
        EXPECT_EQ(F->textposx->Value(), 123);
        EXPECT_EQ(F->textposy->Value(), -45);
        EXPECT_EQ(F->TextEffectCombo->ItemIndex(), teFadeAndZoom);
    }
}

TEST_F(TextEditing, WithoutASelectedNodeNoPositionOrEffectIsStored)
{
    for (int composition : {1, 2}) {
        NewBanner(composition, 0);
        F->custom->SetChecked(true);
        F->Values->SetSelected(nullptr);
        ASSERT_EQ(F->SelectedAlternation(), -1);
        const auto positions = F->TextPositions;
        const auto autos = F->AutoPositions;
        F->textposx->SetValue(77);
        F->textposy->SetValue(88);
        F->auto_->SetChecked(true);
        F->TextEffectCombo->SetItemIndex(teScroll);
        F->TextEffectComboChange(F->TextEffectCombo);
        EXPECT_EQ(F->TextPositions, positions) << composition;
        EXPECT_EQ(F->AutoPositions, autos) << composition;
        EXPECT_EQ(F->IntroEffect, teNone);
        for (int k = 1; k <= 3; ++k)
            EXPECT_EQ(F->AlternationEffects[k], teNone);
        // And nothing is written into the text rows either.
        const QString colours = Member(0, mColor);
        F->ct->SetSelectionColor(clPurple);
        EXPECT_EQ(Member(0, mColor), colours);
    }
}

TEST_F(TextEditing, ThirdAlternationIsAppendedOnceAndKeptWhenUnchecked)
{
    const struct { int composition, row; const char* third; } cases[] = {
        {1, 0, "Texte 1-3"},
        {2, 1, "Texte 2 - alternance 3"},
        {3, 1, "Texte 2 - alternance 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.composition);
        NewBanner(c.composition, 0);
        ChooseText(c.row);
        F->three->SetChecked(false);
        EXPECT_EQ(F->Values->Count(), 2);
        EXPECT_EQ(F->SelectedAlternation(), 0);
        // A text of two alternations, each with its own attributes.
        SetMember(c.row, mValues, "Un\r\nDeux\r\n");
        SetMember(c.row, mColor, "clRed\rclBlue");
        SetMember(c.row, mFontName, "Arial\r\nVerdana\r\n");
        SetMember(c.row, mStyle, "1\r\n2\r\n");
        SetMember(c.row, mSize, "20\r\n30\r\n");
        SetMember(c.row, mShadow, "1\r\n0\r\n");
        ChooseText(c.row);
        F->three->SetChecked(true);
        EXPECT_EQ(Member(c.row, mValues), QString("Un\r\nDeux\r\n") + c.third + CRLF);
        EXPECT_EQ(Member(c.row, mColor), "clRed\r\nclBlue\r\nclRed\r\n");
        EXPECT_EQ(Member(c.row, mFontName), "Arial\r\nVerdana\r\nArial\r\n");
        EXPECT_EQ(Member(c.row, mStyle), "1\r\n2\r\n1\r\n");
        EXPECT_EQ(Member(c.row, mSize), "20\r\n30\r\n20\r\n");
        EXPECT_EQ(Member(c.row, mShadow), "1\r\n0\r\n1\r\n");
        ASSERT_EQ(F->Values->Count(), 3);
        EXPECT_EQ(TTreeView::NodeText(F->Values->Node(2)), c.third);
        EXPECT_TRUE(F->Modified());
        // Alternation 3 edited, unchecked and checked again: the same line.
        ChooseAlternation(2);
        F->Txt->SetText("Trois");
        F->ct->SetSelectionColor(clGreen);
        F->three->SetChecked(false);
        EXPECT_EQ(F->Values->Count(), 2);
        EXPECT_EQ(F->SelectedAlternation(), 0);
        EXPECT_EQ(Member(c.row, mValues), "Un\r\nDeux\r\nTrois\r\n");
        F->three->SetChecked(true);
        EXPECT_EQ(Member(c.row, mValues), "Un\r\nDeux\r\nTrois\r\n");
        EXPECT_EQ(Member(c.row, mColor), "clRed\r\nclBlue\r\nclGreen\r\n");
        EXPECT_EQ(TTreeView::NodeText(F->Values->Node(2)), "Trois");
    }
}

TEST_F(TextEditing, ThirdAlternationFitsEveryMemberIntoItsField)
{
    // Two alternations whose members take `used` bytes; ticking the box
    // appends the third line, cut to what the 255-byte field still holds
    // for the wording and the font name, never past it.
    const auto twoLines = [](int used, const QString& second) {
        return QString(used - 4 - int(second.size()), QLatin1Char('a')) + CRLF + second + CRLF;
    };
    const struct {
        const char* what;
        int composition;
        TMember member;  // the member that is nearly full
        QString value;
        bool added;
        QString third;   // the line appended to that member
    } cases[] = {
        {"whole wording", 1, mValues, twoLines(244, "Deux"), true, "Texte 1-3"},
        {"wording cut", 1, mValues, twoLines(250, "Deux"), true, "Tex"},
        {"wording cut, composition 2", 2, mValues, twoLines(240, "Deux"), true, "Texte 2 - alt"},
        {"only the line break", 1, mValues, twoLines(253, "Deux"), true, ""},
        {"no room for the line break", 1, mValues, twoLines(254, "Deux"), false, ""},
        {"full wording", 3, mValues, twoLines(255, "Deux"), false, ""},
        {"font name cut", 1, mFontName, QString(126, 'f') + CRLF + "Arial" + CRLF, true, QString(118, 'f')},
        {"a value is never cut", 1, mSize, QString(122, '0') + "16" + CRLF + "20" + CRLF, false, ""},
        {"a value that fits whole", 1, mSize, QString(110, '0') + "16" + CRLF + "20" + CRLF, true,
         QString(110, '0') + "16"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        NewBanner(c.composition, 0);
        const int row = c.composition == 1 ? 0 : 1;
        ChooseText(row);
        F->three->SetChecked(false);
        // A text of two alternations, one member nearly full.
        SetMember(row, mValues, "Un\r\nDeux\r\n");
        SetMember(row, mColor, "clRed\r\nclBlue\r\n");
        SetMember(row, mFontName, "Arial\r\nVerdana\r\n");
        SetMember(row, mStyle, "1\r\n2\r\n");
        SetMember(row, mSize, "20\r\n30\r\n");
        SetMember(row, mShadow, "1\r\n0\r\n");
        SetMember(row, c.member, c.value);
        ChooseText(row);
        // Selecting the text writes its controls back into line 0.
        SetMember(row, c.member, c.value);
        Dialogs->Calls.clear();
        std::array<QString, 6> before;
        for (int m = mValues; m <= mShadow; ++m)
            before[size_t(m + 1)] = Member(row, TMember(m));

        F->three->click();

        EXPECT_EQ(F->three->Checked(), c.added);
        EXPECT_EQ(F->Values->Count(), c.added ? 3 : 2);
        const auto messages = Dialogs->CallsOf(TCallKind::Message);
        EXPECT_EQ(messages.size(), c.added ? 0u : 1u);
        for (int m = mValues; m <= mShadow; ++m) {
            const QString member = Member(row, TMember(m));
            EXPECT_LE(EncodeCP1252(member).size(), 255u) << m;
            if (!c.added) {
                EXPECT_EQ(member, before[size_t(m + 1)]) << m;
                continue;
            }
            EXPECT_EQ(SplitItemLines(member).size(), 3) << m;
            EXPECT_TRUE(member.endsWith(CRLF)) << m;
        }
        if (c.added) {
            EXPECT_EQ(GetTextLine(Member(row, c.member), 2), c.third);
            if (c.member == mValues) {
                EXPECT_EQ(TTreeView::NodeText(F->Values->Node(2)), c.third);
            }
        }
    }
}

TEST_F(TextEditing, ThreeIsShownOnlyWithTheAlternatingText)
{
    const struct { int composition, row; bool shown; } cases[] = {
        {1, 0, true}, {2, 0, false}, {2, 1, true}, {3, 0, false}, {3, 1, true},
    };
    for (const auto& c : cases) {
        NewBanner(c.composition, 0);
        ChooseText(c.row);
        EXPECT_EQ(!F->three->isHidden(), c.shown) << c.composition << " " << c.row;
        // Checking it while text #1 is shown adds no node to text #1.
        F->three->SetChecked(false);
        F->three->SetChecked(true);
        EXPECT_EQ(F->Values->Count(), c.shown ? 3 : 1);
    }
}

TEST_F(TextEditing, MissingFontShowsTheFirstEntryAndKeepsTheStoredName)
{
    NewBanner(1, 0);
    SetMember(0, mFontName, "Police Introuvable\r\nPolice Introuvable\r\nPolice Introuvable\r\n");
    F->fontbox->SetItemIndex(3);
    ChooseText(0);
    EXPECT_EQ(F->fontbox->ItemIndex(), 0);
    EXPECT_EQ(Member(0, mFontName), "Police Introuvable\r\nPolice Introuvable\r\nPolice Introuvable\r\n");
    // A font of the list is found whatever its letter case.
    const QString installed = test::ItemText(*F->fontbox, 2);
    SetMember(0, mFontName, installed.toUpper() + CRLF + installed + CRLF + installed + CRLF);
    ChooseText(0);
    EXPECT_EQ(F->fontbox->ItemIndex(), 2);
    // An unreadable colour leaves the picker and shows the first font.
    const TColor colour = F->ct->SelectionColor();
    SetMember(0, mColor, "pas une couleur\r\nclRed\r\nclRed\r\n");
    // The redraw that follows reads the colour too and reports the error.
    EXPECT_THROW(ChooseText(0), EConvertError);
    EXPECT_EQ(F->ct->SelectionColor(), colour);
    EXPECT_EQ(F->fontbox->ItemIndex(), 0);
}

TEST_F(TextEditing, TextFieldRefusesWhatAProjectCannotStore)
{
    NewBanner(1, 0);
    ChooseAlternation(1);
    // The texts member: every line followed by CR LF, 255 bytes at most in
    // Windows-1252.
    const int others = static_cast<int>(EncodeCP1252(GetTextLine(Member(0, mValues), 0)).size() +
                                        EncodeCP1252(GetTextLine(Member(0, mValues), 2)).size()) + 6;
    const int room = 255 - others;
    const struct { QString text; bool accepted; } cases[] = {
        {QString::fromUtf8("Soldes d'été à 5 €"), true},
        {QString(room, QLatin1Char('x')), true},
        {QString(room + 1, QLatin1Char('x')), false},
        {QString::fromUtf8("日本"), false},
        {QStringLiteral("deux\nlignes"), false},
        {QStringLiteral("deux\rlignes"), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(F->Txt->Accept(c.text), c.accepted) << c.text.toStdString();
    // Typing past the limit leaves the text and the member as they were.
    const QString before = Member(0, mValues);
    F->Txt->selectAll();
    F->Txt->insert(QString(300, QLatin1Char('y')));
    EXPECT_EQ(F->Txt->Text(), "Texte 1 - alternance 2");
    EXPECT_EQ(Member(0, mValues), before);
    F->Txt->selectAll();
    F->Txt->insert(QStringLiteral("Promo"));
    EXPECT_EQ(Member(0, mValues), WithLine(0, mValues, 1, "Promo"));
}
