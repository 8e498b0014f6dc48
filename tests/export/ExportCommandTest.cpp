// The export command of the main window and the file writer under it.

#include "BannerMaker.h"

#include "gif/GIFImage.h"
#include "gif/GIFSave.h"
#include "platform/ui/Application.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using namespace qv;
using namespace qv::bannermaker;

namespace {

using TCallKind = TScriptedDialogService::TCallKind;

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

    std::vector<TScriptedDialogService::TCall> FileDialogs() const
    {
        return Session.Dialogs->CallsOf(TCallKind::FileDialog);
    }

    TBannerSession Session;
    QTemporaryDir Dir;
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
    back.LoadFromFile((name + QStringLiteral(".gif")).toStdString());
    EXPECT_EQ(back.Frames()->ItemCount(), Preview->Gif->Frames()->ItemCount());

    Session.Dialogs->AnswerFile(false);
    Mainform->SpeedButton1->click();
    Session.Dialogs->AnswerFile(false);
    Mainform->T3->trigger();
    EXPECT_EQ(FileDialogs().size(), 3u);
    // Only the written file is there: no temporary file stays behind.
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("banniere.gif")});
}

TEST_F(ExportTest, WriteFailureReachesTheErrorBoxAndKeepsTheEarlierFile)
{
    Session.NewBanner(TBannerOptions{});
    std::vector<std::string> errors;
    const TExceptionHandler previous = SetExceptionHandler([&errors](std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& x) {
            errors.push_back(x.what());
        }
    });

    // A folder that does not exist.
    Session.Dialogs->AnswerFile(true, Dir.filePath(QStringLiteral("absent/b.gif")));
    Mainform->ExportBtn->click();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("absent/b.gif"), std::string::npos);

    // A disk that fills up while the file is written: the earlier file stays
    // whole and no temporary file is left.
    const QString target = Dir.filePath(QStringLiteral("b.gif"));
    WriteAll(target, "ancien");
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    Session.Dialogs->AnswerFile(true, target);
    Mainform->ExportBtn->click();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    SetExceptionHandler(previous);

    EXPECT_EQ(errors.size(), 2u);
    EXPECT_EQ(ReadAll(target), QByteArray("ancien"));
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("b.gif")});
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
