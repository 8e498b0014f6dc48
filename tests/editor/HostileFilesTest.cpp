// Hostile and odd files on every road by which the program reads a file: a
// picture item, the file dialogs' preview, the external background, the
// pattern files beside the program and the conversion of older projects
// that reads them, and the project open from the dialog, the command line
// and the recent list.

#include "EditingFixture.h"
#include "platform/HostilePictures.h"
#include "platform/SpecialFiles.h"

#include "compositions/PatternChooser.h"
#include "document/ColorText.h"
#include "document/ProjectConverters.h"
#include "editor/LoadForm.h"
#include "pictures/JPEGReader.h"
#include "pictures/PictureFormats.h"
#include "platform/system/Files.h"
#include "ui/Application.h"
#include "ui/PicturePreview.h"

#include <QDir>
#include <QFile>

#include <functional>

namespace qv::test {
namespace {

// The pattern and the preview of the first standard pattern that a pattern
// chooser shows with the given program folder.
std::pair<std::vector<TColor32>, std::vector<TColor32>> ChosenPattern(const QString& programDir)
{
    TPatternChooser chooser;
    chooser.SetProgramDir(programDir);
    chooser.FillPatternList(spStandard);
    chooser.SetItemIndex(0);
    chooser.ListClick();
    return {PixelsOf(chooser.Pattern()), PixelsOf(chooser.Preview())};
}

constexpr int kPatternWidth = 468;
constexpr int kPatternHeight = 60;
const QString kNoPicture = QStringLiteral("(Aucune)");

class HostileFiles : public ErrorRecordingFixture {
protected:
    QString Path(const QString& name) const { return FDir.filePath(name); }

    // The picture of picture item #1 after the picture dialog loaded the
    // file and was confirmed.
    void LoadPictureItem(const QString& file)
    {
        Dialogs->AnswerFile(true, file);
        Dialogs->AnswerModal([](QDialog*) {
            const TNotifyEvent load = [](QObject* s) { Loadform->Button1Click(s); };
            SafeInvoke(load, Loadform->Button1);
            return int(mrOk);
        });
        F->images->SetItemIndex(0);
        F->imagesClick(F->images);
        F->Button1Click(F->Button1);
    }
    void LoadBackground(const QString& file)
    {
        Dialogs->AnswerFile(true, file);
        const TNotifyEvent load = [this](QObject* s) { F->LoadBgBtnClick(s); };
        SafeInvoke(load, F->LoadBgBtn);
    }
};

// A 468 x 60 RLE8 bitmap of about 16.8 MB of runs without an end of line
// (its bottom row in palette colour 9), and the same without the end of
// the picture.
struct TLongRuns {
    TBytes Whole = RunLengthBMP(kPatternWidth, kPatternHeight, false, RepeatedCodes({255, 9}, kRunsPastAnyInt, true));
    TBytes Unended =
        RunLengthBMP(kPatternWidth, kPatternHeight, false, RepeatedCodes({255, 9}, kRunsPastAnyInt, false));
};

// A file of about 16.8 MB of runs without an end of line is read, or
// refused with the French picture message, wherever a picture is read; a
// pattern file that cannot be read counts as missing.
TEST_F(HostileFiles, LongRunLengthBitmapsOnEveryRoad)
{
    const TLongRuns runs;
    const QString whole = Path(QStringLiteral("longue.bmp"));
    const QString unended = Path(QStringLiteral("sans-fin.bmp"));
    ReplaceFileContents(whole, runs.Whole);
    ReplaceFileContents(unended, runs.Unended);
    const TColor32 bottomRow = Color32(PaletteRed(9), PaletteGreen(9), PaletteBlue(9));
    NewBanner(2, 0);

    // A picture item.
    const TBitmap32 before = F->Image1.Bitmap();
    LoadPictureItem(unended);
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_EQ(Errors[0], QString::fromUtf8(DamagedPictureMessage) + QLatin1Char('.'));
    EXPECT_EQ(F->Image1.Bitmap().Width(), before.Width());
    LoadPictureItem(whole);
    EXPECT_EQ(Errors.size(), 1u);
    ASSERT_EQ(F->Image1.Bitmap().Width(), kPatternWidth);
    EXPECT_EQ(F->Image1.Bitmap().Pixel(5, kPatternHeight - 1), bottomRow);

    // The file dialogs' preview.
    TPicturePreview preview;
    preview.ShowFile(unended);
    EXPECT_EQ(preview.Caption(), kNoPicture);
    preview.ShowFile(whole);
    EXPECT_EQ(preview.Caption(), QStringLiteral("468 x 60"));

    // The external background.
    Errors.clear();
    LoadBackground(unended);
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_EQ(Errors[0], QString::fromUtf8(DamagedPictureMessage) + QLatin1Char('.'));
    EXPECT_TRUE(F->extimage.Bitmap().Empty());
    LoadBackground(whole);
    EXPECT_EQ(Errors.size(), 1u);
    EXPECT_EQ(F->extimage.Bitmap().Width(), kPatternWidth);

    // Pattern files beside the program, as the pattern dialog and the
    // conversion of a version-10 project read them.
    for (const bool readable : {true, false}) {
        SCOPED_TRACE(readable ? "read" : "refused");
        QTemporaryDir program;
        ASSERT_TRUE(QDir().mkpath(program.filePath(QStringLiteral("Back"))));
        const TBytes& bytes = readable ? runs.Whole : runs.Unended;
        ReplaceFileContents(program.path() + PatternFileName(spStandard, 1), bytes);
        const auto shown = ChosenPattern(program.path());
        if (readable)
            EXPECT_EQ(shown.first[kPatternWidth * (kPatternHeight - 1) + 5], bottomRow);
        else
            EXPECT_TRUE(shown == ChosenPattern(FDir.filePath(QStringLiteral("nulle-part"))));
        const TColor color = readable ? WinColor(bottomRow) : TColor(0x0099CCFF);
        EXPECT_EQ(PatternBackColorText(program.path() + QLatin1Char('/'), 0), ColorToText(color));
    }
}

// A JPEG of hundreds of scans past the limit is refused with the French
// picture message wherever a picture is read, once the decoder began the
// first scan past the limit and no more, and the picture already there
// stays (the preview shows none, as for any picture it cannot read).
TEST_F(HostileFiles, JPEGOfManyScansOnEveryRoad)
{
    const TBytes ordinary = ProgressiveJPEG(kPatternWidth, kPatternHeight);
    const QString good = Path(QStringLiteral("ordinaire.jpg"));
    const QString many = Path(QStringLiteral("balayages.jpg"));
    ReplaceFileContents(good, ordinary);
    ReplaceFileContents(many, WithEmptyScans(ordinary, MaxJPEGScans + 300));
    const auto scansOf = [](const std::function<void()>& read) {
        const int64_t before = JPEGScansBegun();
        read();
        return JPEGScansBegun() - before;
    };
    const QString refused = QString::fromUtf8(DamagedPictureMessage) + QLatin1Char('.');
    NewBanner(2, 0);

    // A picture item and the external background.
    const struct {
        const char* What;
        std::function<void(const QString&)> Load;
        std::function<const TBitmap32&()> Shown;
    } roads[] = {
        {"picture item", [this](const QString& file) { LoadPictureItem(file); },
         [this]() -> const TBitmap32& { return F->Image1.Bitmap(); }},
        {"external background", [this](const QString& file) { LoadBackground(file); },
         [this]() -> const TBitmap32& { return F->extimage.Bitmap(); }},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.What);
        Errors.clear();
        EXPECT_EQ(scansOf([&] { road.Load(good); }), 10);
        ASSERT_TRUE(Errors.empty());
        ASSERT_EQ(road.Shown().Width(), kPatternWidth);
        const std::vector<TColor32> shown = PixelsOf(road.Shown());
        EXPECT_EQ(scansOf([&] { road.Load(many); }), MaxJPEGScans + 1);
        ASSERT_EQ(Errors.size(), 1u);
        EXPECT_EQ(Errors[0], refused);
        EXPECT_EQ(PixelsOf(road.Shown()), shown);
    }

    // The file dialogs' preview.
    TPicturePreview preview;
    preview.ShowFile(good);
    EXPECT_EQ(preview.Caption(), QStringLiteral("468 x 60"));
    EXPECT_EQ(scansOf([&] { preview.ShowFile(many); }), MaxJPEGScans + 1);
    EXPECT_EQ(preview.Caption(), kNoPicture);
}

// A named pipe, a link to a device and a folder, named like a picture:
// each road refuses them at once (the error box of a picture dialog, the
// preview's "(Aucune)", a pattern counted as missing) and keeps what it
// held; nothing waits on the pipe.
TEST_F(HostileFiles, PicturesThatAreNoRegularFiles)
{
    const TSpecialFiles special(FDir.path(), QStringLiteral("image.png"));
    ASSERT_TRUE(special.Made);
    NewBanner(2, 0);
    const int itemWidth = F->Image1.Bitmap().Width();
    for (const auto& file : special.All()) {
        SCOPED_TRACE(file.Path.toStdString());
        Errors.clear();
        LoadPictureItem(file.Path);
        LoadBackground(file.Path);
        ASSERT_EQ(Errors.size(), 2u);
        for (const QString& error : Errors) {
            EXPECT_TRUE(error.contains(QFileInfo(file.Path).fileName())) << error.toStdString();
            EXPECT_TRUE(error.contains(QString::fromUtf8(file.Reason))) << error.toStdString();
        }
        EXPECT_EQ(F->Image1.Bitmap().Width(), itemWidth);
        EXPECT_TRUE(F->extimage.Bitmap().Empty());

        TPicturePreview preview;
        preview.ShowFile(file.Path);
        EXPECT_EQ(preview.Caption(), kNoPicture);

        // In place of a pattern file.
        QTemporaryDir program;
        ASSERT_TRUE(QDir().mkpath(program.filePath(QStringLiteral("Back"))));
        const QString pattern = program.path() + PatternFileName(spStandard, 1);
        ASSERT_TRUE(QFile::link(file.Path, pattern));
        EXPECT_TRUE(ChosenPattern(program.path()) == ChosenPattern(FDir.filePath(QStringLiteral("nulle-part"))));
        EXPECT_EQ(PatternBackColorText(program.path() + QLatin1Char('/'), 0), ColorToText(TColor(0x0099CCFF)));
    }
    EXPECT_FALSE(special.PipeWasOpened());
}

// The same named like a project, opened from the dialog, the command line
// and the recent list: the file error with its reason in French at once (a
// folder is no file to the command line and the recent list, as before),
// and the open banner stays.
TEST_F(HostileFiles, ProjectsThatAreNoRegularFiles)
{
    const TSpecialFiles special(FDir.path(), QStringLiteral("projet.qvnt"));
    ASSERT_TRUE(special.Made);
    NewBanner(3, 0);
    MarkUnmodified();
    const QString caption = F->windowTitle();
    const struct {
        const char* What;
        std::function<void(const QString&)> Open;
    } roads[] = {
        {"dialog",
         [this](const QString& file) {
             Dialogs->AnswerFile(true, file);
             const TNotifyEvent open = [this](QObject* s) { F->TbopenClick(s); };
             SafeInvoke(open, F->Tbopen);
         }},
        {"command line",
         [this](const QString& file) {
             F->CommandLineArgs = QStringList{file};
             const TNotifyEvent open = [this](QObject* s) { F->TbopenClick(s); };
             SafeInvoke(open, F);
         }},
        {"recent list",
         [this](const QString& file) {
             TRegIniFile(QString{}).WriteString(QStringLiteral("\\Software\\Quintavore\\Recent"), QStringLiteral("F1"),
                                                file);
             const TNotifyEvent open = [this](QObject* s) { F->MI1Click(s); };
             SafeInvoke(open, F->MI[0]);
         }},
    };
    for (const auto& road : roads) {
        for (const auto& file : special.All()) {
            SCOPED_TRACE(std::string(road.What) + ", " + file.Path.toStdString());
            Errors.clear();
            Dialogs->Calls.clear();
            road.Open(file.Path);
            if (&road != &roads[0] && file.Path == special.Folder) {
                EXPECT_TRUE(Errors.empty());
                ASSERT_EQ(Messages().size(), 1u);
                EXPECT_EQ(Messages()[0], QStringLiteral("Le fichier n'existe pas."));
            } else {
                ASSERT_EQ(Errors.size(), 1u);
                EXPECT_TRUE(Errors[0].contains(QFileInfo(file.Path).fileName())) << Errors[0].toStdString();
                EXPECT_TRUE(Errors[0].contains(QString::fromUtf8(file.Reason))) << Errors[0].toStdString();
            }
            EXPECT_EQ(F->windowTitle(), caption);
            EXPECT_EQ(F->Tag(), cnTwoTexts);
        }
    }
    EXPECT_FALSE(special.PipeWasOpened());
}

}  // namespace
}  // namespace qv::test
