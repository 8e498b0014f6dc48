// The font list of the "Textes" page shows the font that a text stores when
// the program can draw it, Windows names included; a font it cannot draw
// shows the first entry and stays stored.

#include "EditingFixture.h"

#include <QRegularExpression>

using namespace qv;
using namespace qv::test;

namespace {

class FontBox : public EditingFixture {};

// Members break their lines at CR LF, CR or LF.
QString FirstLine(const QString& member)
{
    return member.split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))).first();
}

}  // namespace

TEST_F(FontBox, NewBannerShowsItsStoredFont)
{
    for (int composition = 1; composition <= 3; ++composition) {
        NewBanner(composition, 0);
        for (int row = 0; row < F->Texts->Count(); ++row) {
            ChooseText(row);
            const QString stored = FirstLine(Member(row, mFontName));
            EXPECT_EQ(F->fontbox->Text().compare(stored, Qt::CaseInsensitive), 0)
                << "composition " << composition << ", text " << row << ": " << stored.toStdString() << " shown as "
                << F->fontbox->Text().toStdString();
        }
    }
}

TEST_F(FontBox, StoredWindowsNamesAndUnknownFonts)
{
    struct Case {
        const char* stored;
        const char* shown;  // nullptr: the first entry
    } cases[] = {
        {"Comic Sans MS", "Comic Sans MS"},
        {"times new roman", "Times New Roman"},
        {"Liberation Mono", "Liberation Mono"},
        {"Police Introuvable", nullptr},
    };
    NewBanner(1, 0);
    for (const Case& c : cases) {
        const QString stored = QString::fromLatin1(c.stored);
        const QString member = stored + "\r\n" + stored + "\r\n" + stored + "\r\n";
        SetMember(0, mFontName, member);
        F->fontbox->SetItemIndex(3);
        ChooseText(0);
        if (c.shown)
            EXPECT_EQ(F->fontbox->Text(), QString::fromLatin1(c.shown)) << c.stored;
        else
            EXPECT_EQ(F->fontbox->ItemIndex(), 0) << c.stored;
        EXPECT_EQ(Member(0, mFontName), member) << c.stored;
    }
}
