// ExamplesGen: writes the example banners that ship beside the program,
// made with the program's own editor: for each format and composition a
// few examples, each as a project (".qvnt") and an optimised animated
// preview (".gif"), under OUTDIR/Examples/...
//
//   qv_examplesgen OUTDIR
//
// The pattern bitmaps must already lie beside this tool (Back/).

#include "BannerMaker.h"

#include "animation/Export.h"
#include "document/ProjectFile.h"
#include "editor/ExamplesForm.h"

#include <QApplication>

#include <cstdio>
#include <exception>

using namespace qv;
using namespace qv::bannermaker;

namespace {

// How many examples of each composition are made per format: the dialog
// lists more for the standard format, and a missing one only gives the
// reinstall warning, so the build stays quick.
constexpr int kMadePerComposition = 2;

struct TExampleStyle {
    const char* Text1;
    const char* Lines[3];
    TTextEffect Intro;
    TTextEffect Alternations[3];
    int Transition;
    int Background;  // 1 colour, 2 pattern, 3 gradient, 4 composed
    TColor Color1, Color2;
    int Pattern;
};

const TExampleStyle kStyles[] = {
    {"Nouveauté", {"Découvrez notre collection", "Livraison offerte", "Commandez dès aujourd'hui"},
     teFadeIn, {teZoomIn, teFadeIn, teSweep}, tnFade, 3, 0x00803000, 0x00F0C080, -1},
    {"Soldes", {"Jusqu'à -50 %", "Sur toute la boutique", "Profitez-en vite !"},
     teZoomOut, {teLetterByLetter, teScroll, teFadeAndZoom}, tnWipe, 2, 0x00FFFFFF, 0x00404040, 1},
    {"Voyages", {"Partez au soleil", "Séjours à petits prix", "Réservez en ligne"},
     teNone, {teDoubleFade, teZoomIn, teFadeOut}, tnVerticalSplit, 4, 0x00C08040, 0x0080E0FF, -1},
    {"Restaurant", {"Cuisine maison", "Menu du jour à 14 €", "Ouvert 7 jours sur 7"},
     teSweep, {teFadeIn, teSweep, teZoomOut}, tnHorizontalSplit, 1, 0x00E0F0FF, 0, -1},
};

// A background of colours (a pattern is chosen with the banner options).
void ApplyBackground(TMainform& m, const TExampleStyle& s)
{
    switch (s.Background) {
    case 1:
        m.Cl->SetSelectionColor(s.Color1);
        m.rbColor->SetChecked(true);
        break;
    case 3:
        m.cg1->SetSelectionColor(s.Color1);
        m.cg2->SetSelectionColor(s.Color2);
        m.rbgrad->SetChecked(true);
        break;
    default:
        m.cc1->SetSelectionColor(s.Color1);
        m.cc2->SetSelectionColor(s.Color2);
        m.rbcomposed->SetChecked(true);
        break;
    }
    m.ApplyBackgroundKind();
}

void MakeExample(TBannerSession& session, int format, int composition, int example)
{
    const TExampleStyle& s = kStyles[(format + composition + example) % std::size(kStyles)];
    TBannerOptions o;
    o.Name = QStringLiteral("exemple");
    o.Composition = composition;
    o.Format = format;
    o.Intro = s.Intro;
    o.Alternations = {s.Alternations[0], s.Alternations[1], s.Alternations[2]};
    o.Transition = s.Transition;
    // Two alternations, one of them with a transition: lively enough and
    // few frames to build at each build of the program.
    o.Three = false;
    o.Speed = 12;
    for (const char* line : s.Lines)
        o.Lines << QString::fromUtf8(line);
    if (composition == cnOneText)
        o.Lines.first() = QString::fromUtf8(s.Text1) + QStringLiteral(" : ") + o.Lines.first();
    else
        o.Text1 = QString::fromUtf8(s.Text1);
    o.Pictures = 2;
    if (s.Background == 2)
        o.Pattern = s.Pattern;
    session.NewBanner(o);
    TMainform& m = session.Form();
    if (s.Background != 2)
        ApplyBackground(m, s);
    m.BrLeft->SetChecked(true);
    m.BrRight->SetChecked(true);
    m.BrTop->SetChecked(true);
    m.BrBottom->SetChecked(true);
    m.RedrawBanner(false);

    TProjectRecord record;
    m.FillProjectRecord(record);
    ReplaceFileContents(ExampleFileName(format, composition, example, QStringLiteral(".qvnt")),
                        ProjectFileBytes(record, m.ProjectPictures()));
    std::unique_ptr<TGIFImage> gif = BuildBannerAnimation(m.CurrentBanner(), [](int) {});
    OptimizeBannerAnimation(*gif);
    SaveGIFFile(*gif, ExampleFileName(format, composition, example, QStringLiteral(".gif")));
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: qv_examplesgen OUTDIR\n");
        return 2;
    }
    try {
        const QString root = QString::fromLocal8Bit(argv[1]);
        for (const char* folder : {"Examples/DB", "Examples/GR", "Examples/LB"})
            QDir().mkpath(root + QLatin1Char('/') + QLatin1String(folder));
        SetExamplesFolder(root);
        TBannerSession session;
        for (int format = 0; format < 4; ++format)
            for (int composition = cnOneText; composition <= cnTwoTexts; ++composition)
                for (int example = 1; example <= std::min(kMadePerComposition, ExampleCount(format)); ++example)
                    MakeExample(session, format, composition, example);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "qv_examplesgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
