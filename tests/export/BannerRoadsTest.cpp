// The two roads of banner-export make the same banner document: the new
// banner that the main window makes through the New command, and the one
// made directly as a value without any window. They are compared member by
// member as a project file stores them, so that the settings no frame shows
// (the colours of the background kinds not chosen, the border colour, the
// loop count kept while looping forever) must agree as well as the bytes of
// the files, which the end-to-end tests compare.

#include "BannerMaker.h"
#include "BannerValue.h"
#include "document/DocumentMembers.h"

#include <gtest/gtest.h>

using namespace qv;
using namespace qv::bannermaker;

namespace {

// The members but the texts and their attributes. Both roads write these
// from the composition's defaults, but the window rewrites their lines in
// its own form when it shows them (a CR LF after each); the export tests
// compare them as drawn.
TDocumentMembers WithoutTexts(TDocumentMembers members)
{
    std::erase_if(members, [](const auto& member) { return member.first.find(" of text #") != std::string::npos; });
    return members;
}

TBannerOptions Options(int composition, int format)
{
    TBannerOptions o;
    o.Composition = composition;
    o.Format = format;
    return o;
}

TEST(BannerRoads, NewBannersAreTheSameDocument)
{
    std::vector<std::pair<std::string, TBannerOptions>> cases;
    for (int composition = 1; composition <= 3; ++composition)
        for (int format = 0; format < 4; ++format)
            cases.emplace_back("composition " + std::to_string(composition) + ", preset " + std::to_string(format),
                               Options(composition, format));
    TBannerOptions custom = Options(3, 4);
    custom.Width = 97;
    custom.Height = 41;
    cases.emplace_back("custom size", custom);
    TBannerOptions rich = Options(2, 3);
    rich.Pattern = 5;
    rich.Pictures = 4;
    rich.Loops = 3;
    rich.Speed = 3;
    rich.Three = false;
    rich.Transition = tnFade;
    rich.Intro = teLetterByLetter;
    rich.Alternations = {teZoomIn, teSweep, teScroll};
    rich.Lines = QStringList{QStringLiteral("Un"), QStringLiteral("Deux")};
    rich.Text1 = QStringLiteral("Entête");
    cases.emplace_back("every option", rich);

    for (const auto& [name, o] : cases) {
        SCOPED_TRACE(name);
        // A window of its own for each banner, as the program that makes it
        // has: the window keeps what New does not set from the banner before.
        TBannerSession session;
        session.NewBanner(o);
        const TBannerValue value(o, QStringLiteral(QV_PROGRAM_DIR));
        ExpectSameMembers(WithoutTexts(StoredMembers(value.Banner())),
                          WithoutTexts(StoredMembers(session.Form().CurrentBanner())), name);
    }
}

}  // namespace
