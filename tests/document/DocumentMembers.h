#pragma once
// The members of a banner document that a project file stores, each by its
// name and its value as text, as the file stores it: two documents (one
// written and read back, one saved and opened in the editor, one shown just
// before an open) compare member by member, and a difference names its
// member. And where the text positions and effects lie in the record.

#include "document/Banner.h"
#include "document/ColorText.h"
#include "document/ProjectFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace qv {

// Member name to value.
using TDocumentMembers = std::map<std::string, std::string>;

namespace document_members {

inline std::string Text(const QString& s)
{
    QString shown = s;
    shown.replace(QLatin1Char('\r'), QLatin1String("\\r")).replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return shown.toStdString();
}

// A picture as its size and a digest of its pixels.
inline std::string Picture(const TImage32Holder* component)
{
    if (!component)
        return "none";
    const TBitmap32& b = component->Bitmap();
    uint64_t digest = 1469598103934665603ull;
    for (int i = 0; i < b.Width() * b.Height(); ++i)
        digest = (digest ^ b.Bits()[i]) * 1099511628211ull;
    return std::to_string(b.Width()) + "x" + std::to_string(b.Height()) + " " + std::to_string(digest);
}

}  // namespace document_members

// The names of the text row members, in the order of the row's caption then
// its TTextRowColumn sub-items.
inline constexpr const char* TextMemberNames[TextRowColumns + 1] = {"texts", "colours", "fonts", "styles", "sizes",
                                                                    "shadows"};
// The names of the position slots, in TPositionSlotIndex order.
inline constexpr const char* PositionSlotNames[PositionSlotCount] = {"alternation 1", "alternation 2", "text #1",
                                                                    "alternation 3"};

// Every member of the document that a project file stores, as the file
// stores it: the text rows of the composition's texts, the picture rows of
// composition 2 (their first four columns), the pattern's place for the
// pattern kind only, the pictures by their pixels.
inline TDocumentMembers StoredMembers(const TBanner& b)
{
    using namespace document_members;
    TDocumentMembers m;
    const auto number = [](auto v) { return std::to_string(int64_t(v)); };
    const auto color = [](TColor c) { return ColorToText(c).toStdString(); };
    m["composition"] = number(b.Composition);
    m["size preset"] = number(b.SizePreset);
    m["width"] = number(b.Width);
    m["height"] = number(b.Height);
    const int texts = b.Composition == cnOneText ? 1 : 2;
    for (int row = 0; row < texts && row < b.TextRows.Count(); ++row) {
        const TListItem& item = b.TextRows[row];
        const std::string of = " of text #" + std::to_string(row + 1);
        m[TextMemberNames[0] + of] = Text(item.Caption);
        for (int column = 0; column < TextRowColumns; ++column)
            m[TextMemberNames[column + 1] + of] = Text(b.TextRows.SubItem(row, column));
    }
    if (b.Composition == cnTextsImages) {
        m["picture rows"] = number(b.ImageRows.Count());
        for (int row = 0; row < b.ImageRows.Count() && row < ProjectImageEntries; ++row)
            m["picture row #" + std::to_string(row + 1)] =
                Text(b.ImageRows[row].SubItems.mid(0, icEffect).join(QLatin1Char('|')));
    }
    m["picture items"] = number(b.PictureItems);
    for (int k = 0; k < MaxPictureItems; ++k)
        m["picture #" + std::to_string(k + 1)] = Picture(b.Pictures[size_t(k)]);

    const TBackgroundSettings& bg = b.Background;
    m["background kind"] = number(bg.Kind);
    m["solid colour"] = color(bg.Solid);
    m["gradient colour 1"] = color(bg.Gradient1);
    m["gradient colour 2"] = color(bg.Gradient2);
    m["gradient direction"] = number(bg.GradientDirection);
    m["composed colour 1"] = color(bg.Composed1);
    m["composed colour 2"] = color(bg.Composed2);
    m["pattern's place"] = number(bg.Kind == bgTexture ? bg.PatternIndex : 0);
    m["pattern colour"] = color(bg.PatternColor);
    m["background picture"] = Picture(bg.Picture);
    m["left border"] = number(b.Borders.Left);
    m["right border"] = number(b.Borders.Right);
    m["top border"] = number(b.Borders.Top);
    m["bottom border"] = number(b.Borders.Bottom);
    m["border colour"] = color(b.Borders.Color);

    for (int slot = 0; slot < PositionSlotCount; ++slot) {
        const std::string of = std::string(" of ") + PositionSlotNames[slot];
        const TPoint p = b.TextPositions[size_t(slot)];
        m["position" + of] = number(p.X) + "," + number(p.Y);
        m["automatic position" + of] = number(b.AutoPositions[size_t(slot)]);
    }
    m["entrance effect"] = number(b.IntroEffect);
    for (int k = 1; k <= 3; ++k)
        m["effect of alternation " + std::to_string(k)] = number(b.AlternationEffects[k]);
    m["three alternations"] = number(b.ThreeAlternations);
    m["loops forever"] = number(b.Animation.Forever);
    m["loop count"] = number(b.Animation.Loops);
    m["transition"] = number(b.Animation.Transition);
    m["speed"] = number(b.Animation.Speed);
    return m;
}

// Each member of actual holds the value it has in expected, and the two
// documents have the same members.
inline void ExpectSameMembers(const TDocumentMembers& actual, const TDocumentMembers& expected,
                              const std::string& what)
{
    for (const auto& [name, value] : expected) {
        const auto it = actual.find(name);
        EXPECT_TRUE(it != actual.end() && it->second == value)
            << what << ": " << name << " is " << (it == actual.end() ? "missing" : it->second) << ", expected "
            << value;
    }
    for (const auto& [name, value] : actual)
        EXPECT_TRUE(expected.count(name)) << what << ": " << name << " (" << value << ") is not expected";
}

// Every member of a but those named in alike holds another value in b, or
// b has no such member.
inline void ExpectEveryMemberDiffers(const TDocumentMembers& a, const TDocumentMembers& b, const std::string& what,
                                     const std::set<std::string>& alike = {})
{
    for (const auto& [name, value] : a) {
        const auto it = b.find(name);
        if (!alike.count(name)) {
            EXPECT_FALSE(it != b.end() && it->second == value) << what << ": both have " << name << " " << value;
        }
    }
}

// Where the text positions and effects of a current file lie in its record,
// slot by slot in TPositionSlotIndex order, and alternation by alternation.
struct TPositionFields {
    int X, Y, Automatic;
};
inline constexpr TPositionFields PositionFields[PositionSlotCount] = {
    {prf::PosAlt1X, prf::PosAlt1Y, prf::AutoAlt1},
    {prf::PosAlt2X, prf::PosAlt2Y, prf::AutoAlt2},
    {prf::PosText1X, prf::PosText1Y, prf::AutoText1},
    {prf::PosAlt3X, prf::PosAlt3Y, prf::AutoAlt3},
};
inline constexpr int AlternationEffectFields[3] = {prf::EffectAlt1, prf::EffectAlt2, prf::EffectAlt3};

// The record of a current file's bytes.
inline TProjectRecord RecordOf(const std::vector<uint8_t>& file)
{
    TProjectRecord r;
    if (file.size() >= size_t(4 + ProjectRecordSize))
        std::copy(file.begin() + 4, file.begin() + 4 + ProjectRecordSize, r.Bytes().begin());
    return r;
}

// The record holds each position slot and each effect in its own field.
inline void ExpectPositionsAndEffectsInTheirFields(const TRecordBytes& r, const TPositionsAndEffects& p,
                                                   const std::string& what)
{
    for (int slot = 0; slot < PositionSlotCount; ++slot) {
        const TPositionFields& f = PositionFields[slot];
        EXPECT_EQ(r.Int(f.X), p.TextPositions[size_t(slot)].X) << what << ", " << PositionSlotNames[slot];
        EXPECT_EQ(r.Int(f.Y), p.TextPositions[size_t(slot)].Y) << what << ", " << PositionSlotNames[slot];
        EXPECT_EQ(r.Byte(f.Automatic), p.AutoPositions[size_t(slot)]) << what << ", " << PositionSlotNames[slot];
    }
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(r.Int(AlternationEffectFields[k - 1]), p.AlternationEffects[k]) << what << ", alternation " << k;
    EXPECT_EQ(r.Int(prf::EffectIntro), p.IntroEffect) << what << ", entrance";
}

}  // namespace qv
