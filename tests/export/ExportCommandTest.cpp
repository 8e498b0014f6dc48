// The export command of the main window and the file writer under it.

#include "BannerMaker.h"
#include "common/GIFFiles.h"
#include "platform/SpecialFiles.h"

#include "gif/GIFImage.h"
#include "gif/GIFSave.h"
#include "ui/Application.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using namespace qv;
using namespace qv::bannermaker;

namespace {

using TCallKind = TScriptedDialogService::TCallKind;

// Bytes a process may write to a file in the size-limit test: less than a
// project file and than the export of a banner with a pattern background,
// more than the registry's file.
constexpr int kFileSizeLimit = 4096;

QByteArray ReadAll(const QString& name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteAll(const QString& name, const QByteArray& bytes)
{
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

class ExportTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Dir.isValid()); }
    void TearDown() override
    {
        if (FRecording)
            SetExceptionHandler(FPrevious);
    }

    std::vector<TScriptedDialogService::TCall> FileDialogs() const
    {
        return Session.Dialogs->CallsOf(TCallKind::FileDialog);
    }

    // From here on the errors that reach the error box are kept in Errors
    // (their messages) instead of shown.
    void RecordErrors()
    {
        FPrevious = SetExceptionHandler([this](std::exception_ptr e) {
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& x) {
                Errors.push_back(x.what());
            }
        });
        FRecording = true;
    }

    TBannerSession Session;
    QTemporaryDir Dir;
    std::vector<std::string> Errors;

private:
    TExceptionHandler FPrevious;
    bool FRecording = false;
};

TEST_F(ExportTest, NothingHappensWithNoBannerOpen)
{
    Mainform->ExportBtnClick(Mainform->T3);
    EXPECT_TRUE(FileDialogs().empty());
    EXPECT_EQ(Preview->Gif, nullptr);
}

TEST_F(ExportTest, DialogProposesTheProjectNameWithoutExtension)
{
    Session.NewBanner(TBannerOptions{});
    const struct { const char* project; const char* proposed; } cases[] = {
        {"sans_nom", ""},
        {"/home/u/bannieres/promo.qvnt", "/home/u/bannieres/promo"},
        {"promo.hiver.qvnt", "promo.hiver"},
    };
    for (const auto& c : cases) {
        Mainform->sd.FileName = QString::fromUtf8(c.project);
        Session.Dialogs->AnswerFile(false);
        Mainform->ExportBtnClick(Mainform->ExportBtn);
        const TFileDialogRequest r = FileDialogs().back().File;
        EXPECT_EQ(r.FileName, QString::fromUtf8(c.proposed)) << c.project;
        EXPECT_EQ(r.Kind, TFileDialogKind::Save);
        EXPECT_EQ(r.Title, QStringLiteral("Exportation GIF"));
        EXPECT_EQ(r.Filter, QStringLiteral("Image Gif (*.gif)|*.gif"));
        EXPECT_EQ(r.DefaultExt, QStringLiteral("gif"));
        EXPECT_EQ(r.Options, unsigned(ofOverwritePrompt | ofHideReadOnly | ofEnableSizing));
    }
    // Cancelled: built all the same, nothing written.
    EXPECT_NE(Preview->Gif, nullptr);
    EXPECT_TRUE(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(ExportTest, EveryExportControlRunsTheCommandAndWritesTheFile)
{
    Session.NewBanner(TBannerOptions{});
    const QString name = Dir.filePath(QStringLiteral("banniere"));
    Session.Dialogs->AnswerFile(true, name);  // the default extension completes it
    Session.Dialogs->CursorHistory.clear();
    Mainform->ExportBtn->click();
    // The hourglass shows while the animation is built.
    EXPECT_EQ(Session.Dialogs->CursorHistory, (std::vector<TCursor>{crHourGlass, crDefault}));
    const QByteArray bytes = ReadAll(name + QStringLiteral(".gif"));
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_TRUE(bytes.startsWith("GIF89a"));
    TGIFImage back;
    test::LoadGIFFile(back, name + QStringLiteral(".gif"));
    EXPECT_EQ(back.Frames()->ItemCount(), Preview->Gif->Frames()->ItemCount());

    Session.Dialogs->AnswerFile(false);
    Mainform->SpeedButton1->click();
    Session.Dialogs->AnswerFile(false);
    Mainform->T3->trigger();
    EXPECT_EQ(FileDialogs().size(), 3u);
    // Only the written file is there: no temporary file stays behind.
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("banniere.gif")});
}

TEST_F(ExportTest, WriteFailureReachesTheErrorBox)
{
    Session.NewBanner(TBannerOptions{});
    RecordErrors();

    // A folder that does not exist.
    Session.Dialogs->AnswerFile(true, Dir.filePath(QStringLiteral("absent/b.gif")));
    Mainform->ExportBtn->click();
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_NE(Errors[0].find("absent/b.gif"), std::string::npos);
}

// An export onto a pipe, a socket or a device, under the name or through
// links: the error box tells the reason, the nodes stay as they were, no
// temporary file is left and the banner stays open as it was.
TEST_F(ExportTest, ExportingOntoWhatIsNoRegularFileIsRefused)
{
    const test::TSpecialTargets special(Dir.filePath(QStringLiteral("cibles")), QStringLiteral(".gif"));
    ASSERT_TRUE(special.Made);
    Session.NewBanner(TBannerOptions{});
    const QString caption = Mainform->windowTitle();
    const bool modified = Mainform->Modified();
    RecordErrors();
    for (const auto& target : special.Targets) {
        SCOPED_TRACE(target.What);
        Errors.clear();
        Session.Dialogs->AnswerFile(true, target.Path);
        Mainform->ExportBtn->click();
        ASSERT_EQ(Errors.size(), 1u);
        EXPECT_EQ(Errors[0], "Impossible de créer le fichier \"" + target.Path.toStdString() + "\". " +
                                 test::kNotARegularFile);
        EXPECT_EQ(Mainform->Tag(), TBannerOptions{}.Composition);
        EXPECT_EQ(Mainform->windowTitle(), caption);
        EXPECT_EQ(Mainform->Modified(), modified);
    }
    EXPECT_EQ(special.Changed(), QStringList());
    if (!special.DevicesMade)
        GTEST_SKIP() << "the pipes and sockets were refused; making a device needs the super-user";
}

// The program under a file-size limit (ulimit -f), in a process of its own
// made by its own start-up: the save and the export both stop at the limit
// with its reason in their error boxes, the earlier files stay whole, no
// temporary file is left, and the banner stays open, still modified. The
// limit is set in the child alone; there its signal is put back to the
// system's default (a test runner may have passed it on ignored, and an
// ignored signal stays ignored across exec), so that nothing but the
// program's own start-up keeps the limit from ending the program.
TEST_F(ExportTest, AFileSizeLimitGivesErrorBoxesAndKeepsTheFilesAndTheBanner)
{
    // A pattern background: its GIF takes more than twice the limit.
    TBannerOptions options;
    options.Pattern = 3;
    Session.NewBanner(options);
    const QString project = Dir.filePath(QStringLiteral("ouvert.qvnt"));
    Session.Dialogs->AnswerFile(true, project);
    Mainform->Tbsave->click();
    const QByteArray projectBytes = ReadAll(project);
    ASSERT_GT(projectBytes.size(), kFileSizeLimit);
    const QString gif = Dir.filePath(QStringLiteral("ancien.gif"));
    WriteAll(gif, "ancien");

    QProcess session;
    session.setChildProcessModifier([] {
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = kFileSizeLimit;
        setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, SIG_DFL);
    });
    session.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    session.start(QStringLiteral(QV_SIZE_LIMIT_SESSION), {project, gif});
    ASSERT_TRUE(session.waitForFinished(-1));
    ASSERT_EQ(session.exitStatus(), QProcess::NormalExit) << "ended by signal " << session.exitCode();
    EXPECT_EQ(session.exitCode(), 0);
    const QStringList lines = QString::fromUtf8(session.readAllStandardOutput()).split(QLatin1Char('\n'));
    QStringList messages;
    for (const QString& line : lines)
        if (line.startsWith(QStringLiteral("message: ")))
            messages << line.mid(9);
    ASSERT_EQ(messages.size(), 2) << lines.join(QLatin1Char('\n')).toStdString();
    const char* const targets[] = {"ouvert.qvnt", "ancien.gif"};
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(messages[i].contains(QString::fromLatin1(targets[i]))) << messages[i].toStdString();
        EXPECT_TRUE(messages[i].contains(QStringLiteral("Fichier trop volumineux"))) << messages[i].toStdString();
    }
    EXPECT_TRUE(lines.contains(QStringLiteral("caption: Quintavore - ouvert.qvnt")));
    EXPECT_TRUE(lines.contains(QStringLiteral("modified: 1")));
    EXPECT_TRUE(lines.contains(QStringLiteral("done")));

    EXPECT_EQ(ReadAll(project), projectBytes);
    EXPECT_EQ(ReadAll(gif), QByteArray("ancien"));
    const QStringList left = QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : left)
        EXPECT_FALSE(name.startsWith(QLatin1Char('.'))) << "temporary file left: " << name.toStdString();
}

TEST_F(ExportTest, WriterErrorLeavesTheEarlierFile)
{
    Session.NewBanner(TBannerOptions{});
    Preview->BuildAnimation();
    const QString target = Dir.filePath(QStringLiteral("c.gif"));
    WriteAll(target, "ancien");
    Preview->Gif->OnProgress = [](TPersistent*, TProgressStage stage, uint8_t, bool, const TRect&,
                                  const std::string& message) {
        if (stage == TProgressStage::psStarting && message == "Saving...")
            throw EWriteError("plus de place");
    };
    EXPECT_THROW(SaveGIFFile(*Preview->Gif, target), EWriteError);
    EXPECT_EQ(ReadAll(target), QByteArray("ancien"));
}

}  // namespace
