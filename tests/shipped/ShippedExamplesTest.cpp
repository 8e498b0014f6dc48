// The example banners written beside the program by the build: every one
// the examples dialog lists opens as a new banner without the reinstall
// warning, and its preview is what the editor exports from its project.

#include "EditingFixture.h"

#include "document/ProjectDocument.h"
#include "editor/ExamplesForm.h"
#include "gif/GIFImage.h"
#include "ui/Application.h"

#include <QFileInfo>

#include <set>

using namespace qv;
using namespace qv::test;

namespace {

// Index 0 to 3 of kSizes is the format number the dialog's format combo takes and the project
// stores as SizePreset; the 4 in Listed's loop must match its length.
struct TFormatSize {
    int Width, Height;
};
const TFormatSize kSizes[] = {{468, 60}, {234, 60}, {300, 250}, {728, 90}};

class ShippedExamples : public ErrorRecordingFixture {
protected:
    void SetUp() override
    {
        ErrorRecordingFixture::SetUp();
        // The examples of the program's own folder.
        SetExamplesFolder(QString());
    }

    // Both tests pair an example's project (".qvnt") with its preview (".gif") through this one
    // name builder.
    static QString File(int format, int composition, int example, const char* extension)
    {
        return ExampleFileName(format, composition, example, QString::fromLatin1(extension));
    }

    // Every example the dialog lists, as (format, composition, example).
    static std::vector<std::array<int, 3>> Listed()
    {
        // Formats count from 0, compositions and examples from 1, and the number of examples
        // depends on the format.
        std::vector<std::array<int, 3>> all;
        for (int format = 0; format < 4; ++format)
            for (int composition = 1; composition <= 3; ++composition)
                for (int example = 1; example <= ExampleCount(format); ++example)
                    all.push_back({format, composition, example});
        return all;
    }
};

// A read that throws gives an empty vector, so a missing file fails a comparison instead of
// aborting the whole loop.
std::vector<uint8_t> Bytes(const QString& fileName)
{
    try {
        return ReadWholeFile(fileName);
    } catch (const std::exception&) {
        return {};
    }
}

TEST_F(ShippedExamples, EveryListedExampleOpensAndItsPreviewIsTheExportOfItsProject)
{
    // With 3 compositions for each format, 66 means the ExampleCount of the 4 formats add up to
    // 22.
    EXPECT_EQ(Listed().size(), 66u);
    const QString exported = FDir.filePath(QStringLiteral("export.gif"));
    // Structured bindings cannot be captured by a lambda before C++20, hence the init captures
    // below.
    for (const auto& [format, composition, example] : Listed()) {
        SCOPED_TRACE(File(format, composition, example, ".qvnt").toStdString());
        ASSERT_TRUE(QFileInfo(File(format, composition, example, ".qvnt")).isFile());

        // Created from the dialog, in the example's own format.
        MarkUnmodified();
        Dialogs->Calls.clear();
        QSize preview;
        // Selecting the format and calling formatcomboSelect must come first, since the examples
        // listed depend on it; composition and example are 1-based while the items count from 0,
        // hence the minus one.
        Dialogs->AnswerModal([&, format = format, composition = composition, example = example](QDialog*) {
            Examplesform->formatcombo->SetItemIndex(format);
            Examplesform->formatcomboSelect(Examplesform->formatcombo);
            Examplesform->Models->SetItemIndex(composition - 1);
            Examplesform->Exlist->SetItemIndex(example - 1);
            Examplesform->ExlistClick(Examplesform->Exlist);
            // When the preview is not a TGIFImage, preview stays an empty QSize and the size check
            // below fails.
            if (auto* gif = dynamic_cast<TGIFImage*>(Examplesform->Image->Graphic()))
                preview = QSize(gif->GetWidth(), gif->GetHeight());
            return int(mrOk);
        });
        F->CreatefromClick(F->Createfrom);
        EXPECT_TRUE(Messages().empty());
        // After creation, Tag holds the composition number that was chosen.
        EXPECT_EQ(F->Tag(), composition);
        EXPECT_EQ(QSize(F->FBannerWidth, F->FBannerHeight), QSize(kSizes[format].Width, kSizes[format].Height));
        EXPECT_EQ(preview, QSize(kSizes[format].Width, kSizes[format].Height));

        // Opened as a project and exported: the preview's very bytes.
        MarkUnmodified();
        // The file answer is queued before TbopenClick so its open dialog returns this project.
        Dialogs->AnswerFile(true, File(format, composition, example, ".qvnt"));
        F->TbopenClick(F->Tbopen);
        EXPECT_TRUE(Messages().empty());
        // Removing the last example's export keeps a failed export from being compared with stale
        // bytes.
        QFile::remove(exported);
        Dialogs->AnswerFile(true, exported);
        F->ExportBtnClick(F->ExportBtn);
        // Checking that the shipped preview is not empty keeps two unreadable files from comparing
        // equal.
        const std::vector<uint8_t> shipped = Bytes(File(format, composition, example, ".gif"));
        EXPECT_FALSE(shipped.empty());
        EXPECT_TRUE(shipped == Bytes(exported));
    }
    EXPECT_TRUE(Errors.empty());
}

TEST_F(ShippedExamples, TogetherTheyShowEveryEffectTransitionBackgroundAndChoice)
{
    // Each set gathers the distinct values seen across all listed examples, compared at the end
    // with the full ranges.
    std::set<int> intros, alternations, transitions, backgrounds, pictureCounts;
    std::set<bool> three, borders, loopForever;
    std::set<QString> texts;
    for (const auto& [format, composition, example] : Listed()) {
        SCOPED_TRACE(File(format, composition, example, ".qvnt").toStdString());
        // ParseProjectFile fills up to seven pictures through these slots; the holders must
        // outlive the call.
        std::array<TImage32Holder, 7> pictures;
        const TProjectPictures slots_ = {&pictures[0], &pictures[1], &pictures[2], &pictures[3],
                                         &pictures[4], &pictures[5], &pictures[6]};
        TBanner data;
        ASSERT_TRUE(ParseProjectFile(Bytes(File(format, composition, example, ".qvnt")), data, slots_));
        EXPECT_EQ(data.Composition, composition);
        EXPECT_EQ(data.SizePreset, format);
        // Intro effects of the one-text composition are left out of the tally.
        if (composition != cnOneText)
            intros.insert(data.IntroEffect);
        // AlternationEffects is read from index 1: indices 1 and 2, plus 3 when ThreeAlternations
        // is set.
        for (int k = 0; k < (data.ThreeAlternations ? 3 : 2); ++k)
            alternations.insert(data.AlternationEffects[k + 1]);
        transitions.insert(data.Animation.Transition);
        backgrounds.insert(data.Background.Kind);
        // A banner made from an example does not take its background picture,
        // nor its kind of background: every colour stands in for the picture.
        if (data.Background.Kind == bgImage) {
            const TBackgroundSettings& bg = data.Background;
            for (TColor c : {bg.Gradient1, bg.Gradient2, bg.Composed1, bg.Composed2})
                EXPECT_EQ(c, bg.Solid);
        }
        three.insert(data.ThreeAlternations);
        // One bool per example: true when any of the four sides has a border.
        borders.insert(data.Borders.Left || data.Borders.Right || data.Borders.Top || data.Borders.Bottom);
        loopForever.insert(data.Animation.Forever != 0);
        // Only the texts-and-images composition counts pictures; the end check wants 1 and 6 among
        // at least three counts.
        if (composition == cnTextsImages)
            pictureCounts.insert(data.ImageRows.Count());
        // No two examples say the same thing.
        EXPECT_TRUE(texts.insert(data.TextRows[data.AlternatingRow()].Caption).second);
    }
    // Equality with the exact sets means a value outside the range fails just as a missing one
    // does.
    EXPECT_EQ(intros, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(alternations, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(transitions, (std::set<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(backgrounds, (std::set<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(three, (std::set<bool>{false, true}));
    EXPECT_EQ(borders, (std::set<bool>{false, true}));
    EXPECT_EQ(loopForever, (std::set<bool>{false, true}));
    EXPECT_TRUE(pictureCounts.count(1) && pictureCounts.count(6) && pictureCounts.size() >= 3);
}

}  // namespace
