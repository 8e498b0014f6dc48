/*
 * Runs the whole program in-process with a registry file in a temporary folder and a scripted
 * dialog service, then checks its start-up and shut-down. StartProgram creates the windows as
 * globals such as Mainform and FreeProgramWindows frees them. Restart pairs the two, so a second
 * run reads the state the first one wrote to the registry when its main window closed. Other tests
 * cover command-line files, the save-changes question through a main window whose save is
 * scripted, the close command, damaged files in the program folder, quick help texts, the default
 * registry file and the splash window.
 */
#include "common/PumpUntil.h"
#include "common/RegistryFile.h"
#include "common/ScriptedDialogService.h"
#include "editor/AboutBox.h"
#include "editor/BbForm.h"
#include "editor/ExamplesForm.h"
#include "editor/LoadForm.h"
#include "editor/Mainform.h"
#include "editor/NewForm.h"
#include "editor/Preview.h"
#include "editor/ResizeForm.h"
#include "editor/ResizeImageItemForm.h"
#include "editor/SplashForm.h"
#include "editor/Startup.h"
#include "editor/TexForm.h"
#include "platform/SpecialFiles.h"
#include "platform/system/Registry.h"
#include "ui/Application.h"
#include "ui/Dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>
#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace qv;

namespace {

using TCallKind = TScriptedDialogService::TCallKind;

// Section names under the program's key, used to read the stored state back directly.
const QString kPlacement = "Software\\Quintavore\\MainForm Placement v5";
const QString kSettings = "Software\\Quintavore\\Mainform Settings";
// The question asked before a modified banner is dropped; AskSaveChangesAnswers compares the box's
// text with it.
const QString kQuestion = QString::fromUtf8("La bannière n'a pas été enregistrée. Voulez-vous l'enregistrer ?");

// A program run with a temporary registry and scripted dialogs.
class ProgramFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        SetRegistryFileName(FDir.filePath("registry.ini"));
        auto service = std::make_unique<TScriptedDialogService>();
        // A raw pointer for the tests; the scope takes ownership of the service and keeps it until
        // TearDown resets the scope.
        Dialogs = service.get();
        FScope = std::make_unique<TDialogServiceScope>(std::move(service));
    }
    void TearDown() override
    {
        // Program windows are freed while the scripted service is still in place, and the registry
        // name is cleared last.
        FreeProgramWindows();
        FScope.reset();
        SetRegistryFileName(QString());
    }
    void Restart(const QStringList& args = {})
    {
        // Frees the current windows first, so the new start replaces every global window.
        FreeProgramWindows();
        StartProgram(args);
    }
    // Only message-box calls, filtered from all calls the service recorded.
    std::vector<TScriptedDialogService::TCall> Messages() const { return Dialogs->CallsOf(TCallKind::Message); }

    QTemporaryDir FDir;
    TScriptedDialogService* Dialogs = nullptr;
    std::unique_ptr<TDialogServiceScope> FScope;
};

}  // namespace

TEST_F(ProgramFixture, StartUpCreatesEveryWindowOnceWithItsCaption)
{
    StartProgram({});
    EXPECT_EQ(SplashForm, nullptr);  // freed at the end of start-up
    const struct { QWidget* window; const char* caption; } windows[] = {
        {Mainform, "Quintavore"},
        {ResizeImageItemForm, "Redimensionner l'image"},
        {resizeform, "Dimensions de bannière"},
        {Texform, "Modèle d'arrière-plan"},
        {AboutBox, "À propos de Quintavore"},
        {Loadform, "Charger image"},
        {Preview, "Aperçu"},
        {bbform, "Bibliothèque"},
        {Examplesform, "Créer à partir d'un exemple"},
        {NewForm, "Nouvelle bannière"},
    };
    for (const auto& w : windows) {
        ASSERT_NE(w.window, nullptr) << w.caption;
        EXPECT_EQ(w.window->windowTitle(), QString::fromUtf8(w.caption));
        // Only the main window is shown after start-up; every other window exists but stays
        // hidden.
        EXPECT_EQ(w.window->isVisible(), w.window == Mainform) << w.caption;
    }
    // The side column test assumes this same client size.
    EXPECT_EQ(Mainform->size(), QSize(963, 681));
}

TEST_F(ProgramFixture, FirstRunShowsTheWelcomePanelAndStartsTheSampleTimer)
{
    StartProgram({});
    EXPECT_TRUE(Mainform->welcomepanel->isVisible());
    EXPECT_TRUE(Mainform->HeadPanel->isVisible());
    EXPECT_FALSE(Mainform->mainpanel->isVisible());
    EXPECT_FALSE(Mainform->Previewpanel->isVisible());
    // The first-run timer fires once a second; SampleTimerShowsItsTipOnTheFirstRunOnly calls its
    // handler directly.
    EXPECT_TRUE(Mainform->SampleTimer->Enabled());
    EXPECT_EQ(Mainform->SampleTimer->Interval(), 1000);
    EXPECT_TRUE(Messages().empty());
    // The document's start state.
    EXPECT_EQ(Mainform->Tag(), cnNone);
    EXPECT_EQ(Mainform->FBannerWidth, 468);
    EXPECT_EQ(Mainform->FBannerHeight, 60);
    EXPECT_EQ(Mainform->FSizePreset, spStandard);
    EXPECT_EQ(Mainform->IntroEffect, teNone);
    // The alternation effects are indexed from 1 to 3.
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(Mainform->AlternationEffects[k], teNone);
    EXPECT_EQ(Mainform->TextEffectCombo->ItemIndex(), 0);
    EXPECT_EQ(Mainform->TextEffectCombo->Text(), "Aucun");
    EXPECT_FALSE(Mainform->Modified());
    EXPECT_FALSE(Mainform->CloseMi->isEnabled());
    EXPECT_FALSE(Mainform->ExportBtn->isEnabled());
    EXPECT_EQ(Mainform->Statusbar->PanelText(0), "Pour obtenir de l'aide, appuyez sur 'F1'.");
    EXPECT_EQ(Mainform->Statusbar->PanelText(1), "");
    // Every item's hit rectangle starts empty.
    for (int i = 0; i < TItemRects::Count; ++i)
        EXPECT_EQ(Mainform->FItemRects.Load(i), THitRect{});
    // Layout values of the document's controls.
    EXPECT_TRUE(Mainform->rbColor->Checked());
    EXPECT_EQ(Mainform->Cl->SelectionColor(), 0x00C4FFC4);
    EXPECT_TRUE(Mainform->dxH->Checked());
    EXPECT_EQ(Mainform->cg2->SelectionColor(), 0x006FFFFF);
    EXPECT_EQ(Mainform->cc2->SelectionColor(), 0x00FFDDBB);
    EXPECT_EQ(Mainform->clbord->SelectionColor(), 0x00969696);
    EXPECT_TRUE(Mainform->forever->Checked());
    EXPECT_EQ(Mainform->loops->Value(), 1);
    EXPECT_EQ(Mainform->Slider->Position(), 8);
    EXPECT_EQ(Mainform->fsize->Value(), 16);
    EXPECT_TRUE(Mainform->three->Checked());
    EXPECT_EQ(TagOf(Mainform->Sv), 0);
    // The six picture components start with the placeholder, in blend mode.
    EXPECT_EQ(Mainform->Image2.Bitmap().Width(), 60);
    EXPECT_EQ(Mainform->Image2.Bitmap().Height(), 40);
    for (TImage32Holder* p : {&Mainform->Image1, &Mainform->Extimage1, &Mainform->extimage2, &Mainform->ExtImage3,
                              &Mainform->ExtImage4, &Mainform->ExtImage5}) {
        EXPECT_EQ(p->Bitmap().Width(), 60) << p->Name.toStdString();
        EXPECT_EQ(p->Bitmap().DrawMode(), dmBlend) << p->Name.toStdString();
        // Each component shares its top-left pixel with Image2, the 60 by 40 placeholder.
        EXPECT_EQ(p->Bitmap().Pixel(0, 0), Mainform->Image2.Bitmap().Pixel(0, 0));
    }
}

TEST_F(ProgramFixture, MissingCommandLineFileIsReportedAndTheWelcomePanelStays)
{
    // Only the first argument is used; the missing file gives one information box with an OK
    // button.
    StartProgram({FDir.filePath("absent.qvnt"), "second-argument-ignored"});
    const auto messages = Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Text, "Le fichier n'existe pas.");
    EXPECT_EQ(messages[0].Title, "Information");
    EXPECT_EQ(messages[0].Type, TMsgDlgType::mtInformation);
    EXPECT_EQ(messages[0].Buttons, std::vector<QString>{"OK"});
    EXPECT_TRUE(Mainform->welcomepanel->isVisible());
    EXPECT_EQ(Mainform->Tag(), cnNone);
    // Having a file argument keeps the first-run timer off even though the file is missing.
    EXPECT_FALSE(Mainform->SampleTimer->Enabled());
}

// A command-line file that cannot be read (here a named pipe, which would
// wait for a writer) gives the error box, and the program goes on over its
// welcome panel.
TEST_F(ProgramFixture, UnreadableCommandLineFileGivesTheErrorBoxAndTheProgramGoesOn)
{
    const test::TWatchedPipe pipe(FDir.filePath("tube.qvnt"));
    ASSERT_TRUE(pipe.Made());
    StartProgram({FDir.filePath("tube.qvnt")});
    const auto messages = Messages();
    ASSERT_EQ(messages.size(), 1u);
    // The error text names the file and carries the not-a-regular-file reason.
    EXPECT_TRUE(messages[0].Text.contains(QStringLiteral("tube.qvnt"))) << messages[0].Text.toStdString();
    EXPECT_TRUE(messages[0].Text.contains(QString::fromUtf8(test::kNotARegularFile)))
        << messages[0].Text.toStdString();
    EXPECT_EQ(messages[0].Type, TMsgDlgType::mtError);
    EXPECT_TRUE(Mainform->welcomepanel->isVisible());
    EXPECT_EQ(Mainform->Tag(), cnNone);
}

TEST_F(ProgramFixture, CommandLineFileGoesToTheOpenCommandWithoutTheFirstRunTimer)
{
    QFile file(FDir.filePath("banniere.qvnt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // An empty file is enough, because only the file's existence decides whether the open command
    // runs.
    file.close();
    StartProgram({file.fileName()});
    // The file exists: the open command reads it (an empty file is no
    // project, which it says), it does not report a missing file.
    for (const auto& message : Messages())
        EXPECT_NE(message.Text, "Le fichier n'existe pas.");
    EXPECT_FALSE(Mainform->SampleTimer->Enabled());
    EXPECT_EQ(Mainform->CommandLineArgs.value(0), file.fileName());
}

TEST_F(ProgramFixture, StoredStateIsWrittenAtCloseAndReadAtTheNextStart)
{
    StartProgram({});
    const QString key = TMainform::ProgramRegistryKey();
    EXPECT_EQ(key, "Software\\" + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
    Mainform->Statusbar->hide();
    Mainform->O1->show();
    Mainform->C1->hide();
    TMainform::SetPanelHeight(Mainform->panelback, 16);
    Mainform->od.InitialDir = QString::fromUtf8("/home/anne/Bannières");
    Mainform->Timer1->SetTag(2);
    Mainform->SampleTimer->SetTag(1);
    Mainform->closeprvbtn->SetTag(5);
    Mainform->Image3->SetTag(3);
    Mainform->tim->SetTag(4);
    Mainform->Timer2->SetTag(6);
    Mainform->setGeometry(30, 40, 760, 540);
    // The scripted service reports 144 pixels per inch, which the placement stores as
    // PixelsPerInch.
    Dialogs->ScreenPPI = 144;
    EXPECT_TRUE(Mainform->close());
    EXPECT_TRUE(Messages().empty());  // no banner: no question

    TRegIniFile reg(key);
    const struct { const char* name; const char* value; } stored[] = {
        {"Statusbar_Visible", "False"}, {"ToolBar1_Visible", "True"}, {"Timer1_Tag", "2"},
        {"Timer2_Tag", "6"}, {"SampleTimer_Tag", "1"}, {"closeprvbtn_Tag", "5"}, {"Image3_Tag", "3"},
        {"tim_Tag", "4"}, {"O1_Visible", "True"}, {"O2_Visible", "False"}, {"O3_Visible", "False"},
        {"C1_Visible", "False"}, {"C2_Visible", "True"}, {"cC3_Visible", "True"},
        {"panelback_Height", "16"}, {"pnlbord_Height", "109"}, {"Pnlhelp_Height", "188"}, {"FormVersion", "0"},
    };
    for (const auto& s : stored)
        EXPECT_EQ(reg.ReadString(kSettings, s.name, "absent"), s.value) << s.name;
    EXPECT_EQ(reg.ReadString(kSettings, "od_InitialDir", ""), QString::fromUtf8("/home/anne/Bannières"));
    EXPECT_EQ(test::RegistryValueNames(key + "\\" + kSettings).size(), 19);  // 18 properties and the version
    // NormPos holds left, top, right and bottom: 30+760=790 and 40+540=580.
    EXPECT_EQ(reg.ReadString(kPlacement, "NormPos", ""), "30,40,790,580");
    const QSize screen = QGuiApplication::primaryScreen()->size();
    // The same rectangle is stored again under a name carrying the primary screen's size.
    EXPECT_EQ(reg.ReadString(kPlacement, QString("NormPos(%1x%2)").arg(screen.width()).arg(screen.height()), ""),
              "30,40,790,580");
    EXPECT_EQ(reg.ReadString(kPlacement, "Visible", ""), "0");
    EXPECT_EQ(reg.ReadString(kPlacement, "PixelsPerInch", ""), "144");
    EXPECT_EQ(reg.ReadString(kPlacement, "ShowCmd", ""), "1");
    EXPECT_EQ(reg.ReadString(kPlacement, "FormVersion", ""), "0");

    // The new run reads back each stored property, including pnlbord's untouched 109.
    Restart();
    EXPECT_TRUE(Mainform->Statusbar->isHidden());
    EXPECT_FALSE(Mainform->O1->isHidden());
    EXPECT_TRUE(Mainform->C1->isHidden());
    EXPECT_EQ(TMainform::PanelHeight(Mainform->panelback), 16);
    EXPECT_EQ(TMainform::PanelHeight(Mainform->pnlbord), 109);
    EXPECT_EQ(Mainform->od.InitialDir, QString::fromUtf8("/home/anne/Bannières"));
    EXPECT_EQ(Mainform->Timer1->Tag(), 2);
    EXPECT_EQ(Mainform->SampleTimer->Tag(), 1);
    EXPECT_EQ(Mainform->closeprvbtn->Tag(), 5);
    EXPECT_EQ(Mainform->Image3->Tag(), 3);
    EXPECT_EQ(Mainform->tim->Tag(), 4);
    EXPECT_EQ(Mainform->Timer2->Tag(), 6);
    EXPECT_EQ(Mainform->geometry(), QRect(30, 40, 760, 540));
}

TEST_F(ProgramFixture, StoredHeightsOutsideAnyPanelSizeAreSkipped)
{
    {
        TRegIniFile reg(TMainform::ProgramRegistryKey());
        reg.WriteString(kSettings, "panelback_Height", "-5");
        reg.WriteString(kSettings, "pnlbord_Height", "99999");
        reg.WriteString(kSettings, "Pnlhelp_Height", "19");
        reg.WriteString(kSettings, "Timer1_Tag", "deux");
    }
    StartProgram({});
    // An out-of-range height leaves the panel at its start height: -5 keeps panelback at 227 and
    // 99999 keeps pnlbord at 109, while 19 is in range for Pnlhelp.
    EXPECT_EQ(TMainform::PanelHeight(Mainform->panelback), 227);
    EXPECT_EQ(TMainform::PanelHeight(Mainform->pnlbord), 109);
    EXPECT_EQ(TMainform::PanelHeight(Mainform->Pnlhelp), 19);
    // A tag that is not a number reads as 0.
    EXPECT_EQ(Mainform->Timer1->Tag(), 0);
}

TEST_F(ProgramFixture, SampleTimerShowsItsTipOnTheFirstRunOnly)
{
    StartProgram({});
    // Calling the handler directly stands for the first tick: it stops the timer, counts the run
    // in its tag and shows the tip once for 9000 ms.
    Mainform->SampleTimerTimer(Mainform->SampleTimer);
    EXPECT_FALSE(Mainform->SampleTimer->Enabled());
    EXPECT_EQ(Mainform->SampleTimer->Tag(), 1);
    EXPECT_EQ(Mainform->bh->ShowCount(), 1);
    EXPECT_EQ(Mainform->bh->LastControl(), Mainform->newfromsamplelabel);
    EXPECT_EQ(Mainform->bh->LastText(), QString::fromUtf8("Pour un bon début, créez une bannière à partir d'un exemple\r"
                                                          "en cliquant sur cette commande."));
    EXPECT_EQ(Mainform->bh->LastVisibleTime(), 9000);
    // Closing writes the tag of 1, which the next run reads.
    Mainform->close();

    Restart();
    EXPECT_TRUE(Mainform->SampleTimer->Enabled());  // started on every run without an argument
    Mainform->SampleTimerTimer(Mainform->SampleTimer);
    // With the tag already at 1, the tick raises it to 2 and no tip is shown.
    EXPECT_EQ(Mainform->SampleTimer->Tag(), 2);
    EXPECT_EQ(Mainform->bh->ShowCount(), 0);
}

namespace {

// A main window whose save command can be told to succeed.
class SavingMainform : public TMainform {
public:
    // Tbsave's enabled state stands for the modified flag here (AskSaveChanges asks only while it
    // is on), so a successful save turns it off.
    bool SaveSucceeds = false;
    bool SaveRaises = false;
    std::vector<QObject*> SaveSenders;
    void TbsaveClick(QObject* Sender) override
    {
        // Each sender is recorded, so the test can check that the question saves with the window
        // itself as sender.
        SaveSenders.push_back(Sender);
        if (SaveRaises)
            throw EFCreateError("Impossible de créer le fichier");
        if (SaveSucceeds)
            Tbsave->setEnabled(false);
    }
};

}  // namespace

TEST_F(ProgramFixture, AskSaveChangesAnswers)
{
    const int noAnswer = -1;  // the box is closed without a button
    // cancel is what AskSaveChanges returns: true when the banner must stay, which includes a Yes
    // whose save left the banner modified.
    const struct { const char* name; bool modified; int answer; bool saveSucceeds; bool cancel; int saves; } cases[] = {
        {"not modified", false, noAnswer, false, false, 0},
        {"No", true, mrNo, false, false, 0},
        {"Cancel", true, mrCancel, false, true, 0},
        {"box closed", true, noAnswer, false, true, 0},
        {"Yes, saved", true, mrYes, true, false, 1},
        {"Yes, save did not happen", true, mrYes, false, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both the call log and any leftover answers are cleared, so each case starts alone.
        Dialogs->Calls.clear();
        Dialogs->MessageAnswers.clear();
        // With no answer queued, the scripted box behaves as if closed without a button.
        if (c.answer != noAnswer)
            Dialogs->AnswerMessage(c.answer);
        SavingMainform form;
        form.SaveSucceeds = c.saveSucceeds;
        // The modified state is set through Tbsave, so an unmodified window asks nothing.
        form.Tbsave->setEnabled(c.modified);
        EXPECT_EQ(form.AskSaveChanges(), c.cancel);
        EXPECT_EQ(static_cast<int>(form.SaveSenders.size()), c.saves);
        if (c.saves > 0) {
            EXPECT_EQ(form.SaveSenders[0], &form);
        }
        const auto messages = Messages();
        ASSERT_EQ(messages.size(), c.modified ? 1u : 0u);
        if (c.modified) {
            EXPECT_EQ(messages[0].Text, kQuestion);
            EXPECT_EQ(messages[0].Title, "Avertissement");
            EXPECT_EQ(messages[0].Type, TMsgDlgType::mtWarning);
            EXPECT_EQ(messages[0].Buttons, (std::vector<QString>{"&Oui", "&Non", "Annuler"}));
        }
    }
}

TEST_F(ProgramFixture, ASaveThatRaisesKeepsTheWindowOpenAndReportsTheError)
{
    std::vector<std::string> errors;
    // The handler collects the text of each exception the program reports.
    const TExceptionHandler previous = SetExceptionHandler([&](std::exception_ptr e) {
        try {
            // Rethrowing reaches the exception held by the pointer; only std::exception kinds are
            // recorded.
            std::rethrow_exception(e);
        } catch (const std::exception& x) {
            errors.push_back(x.what());
        }
    });
    {
        SavingMainform form;
        form.SaveRaises = true;
        form.show();
        form.Tbsave->setEnabled(true);
        Dialogs->AnswerMessage(mrYes);
        // The raised save cancels the close, the banner stays modified, and the error reaches the
        // handler once.
        EXPECT_FALSE(form.close());
        EXPECT_TRUE(form.isVisible());
        EXPECT_TRUE(form.Modified());
        EXPECT_EQ(errors, std::vector<std::string>{"Impossible de créer le fichier"});
    }
    // The previous handler comes back after the form is gone, so other tests report as before.
    SetExceptionHandler(previous);
}

TEST_F(ProgramFixture, TheStubSaveMakesYesKeepTheBanner)
{
    StartProgram({});
    Mainform->Tbsave->setEnabled(true);
    Dialogs->AnswerMessage(mrYes);
    // The program's own save, used here, leaves Tbsave on, so a Yes still cancels.
    EXPECT_TRUE(Mainform->AskSaveChanges());
    EXPECT_TRUE(Mainform->Modified());
}

TEST_F(ProgramFixture, CancelledCloseKeepsTheWindowButHasWrittenTheState)
{
    StartProgram({});
    Mainform->Tbsave->setEnabled(true);
    Mainform->Timer1->SetTag(7);
    // The banner is modified and the answer is Cancel, so the close is refused.
    Dialogs->AnswerMessage(mrCancel);
    EXPECT_FALSE(Mainform->close());
    EXPECT_TRUE(Mainform->isVisible());
    EXPECT_EQ(Messages().size(), 1u);
    // The state was written even though the close was cancelled at the question.
    EXPECT_EQ(TRegIniFile(TMainform::ProgramRegistryKey()).ReadString(kSettings, "Timer1_Tag", ""), "7");

    // Answering No closes; the state is written again.
    Mainform->Timer1->SetTag(8);
    Dialogs->AnswerMessage(mrNo);
    EXPECT_TRUE(Mainform->close());
    EXPECT_FALSE(Mainform->isVisible());
    EXPECT_EQ(TRegIniFile(TMainform::ProgramRegistryKey()).ReadString(kSettings, "Timer1_Tag", ""), "8");
}

TEST_F(ProgramFixture, CloseCommandGoesBackToTheWelcomePanel)
{
    StartProgram({});
    Mainform->welcomepanel->hide();
    Mainform->mainpanel->show();
    Mainform->SetTag(cnTwoTexts);
    Mainform->Texts->Add("Texte #1");
    Mainform->images->Add("Image #1");
    Mainform->tlv.Add().Caption = "Texte 1";
    Mainform->setWindowTitle("Quintavore - essai");
    // UpdateStatusBar fills both panels from the window's state before the close command runs.
    Mainform->UpdateStatusBar();
    EXPECT_EQ(Mainform->Statusbar->PanelText(0), "Composition 3:  (2 Textes)");
    EXPECT_EQ(Mainform->Statusbar->PanelText(1), "( 468 x 60 )");

    // Modified, Cancel: nothing changes.
    Mainform->Tbsave->setEnabled(true);
    Dialogs->AnswerMessage(mrCancel);
    Mainform->CloseMiClick(Mainform->CloseMi);
    EXPECT_EQ(Mainform->Tag(), cnTwoTexts);
    EXPECT_TRUE(Mainform->mainpanel->isVisible());

    Dialogs->AnswerMessage(mrNo);
    // No drops the banner: the tag, panels, title, text and image lists and the modified flag go
    // back to their start state.
    Mainform->CloseMiClick(Mainform->CloseMi);
    EXPECT_EQ(Mainform->Tag(), cnNone);
    EXPECT_FALSE(Mainform->mainpanel->isVisible());
    EXPECT_TRUE(Mainform->welcomepanel->isVisible());
    EXPECT_EQ(Mainform->windowTitle(), "Quintavore");
    EXPECT_EQ(Mainform->Texts->Count(), 0);
    EXPECT_EQ(Mainform->images->Count(), 0);
    EXPECT_EQ(Mainform->tlv.Count(), 1);  // the rows stay until the next banner
    EXPECT_FALSE(Mainform->Modified());
    EXPECT_EQ(Mainform->Statusbar->PanelText(0), "Pour obtenir de l'aide, appuyez sur 'F1'.");
    EXPECT_EQ(Mainform->Statusbar->PanelText(1), "");
    // One question for each of the two close commands.
    EXPECT_EQ(Messages().size(), 2u);
}

TEST_F(ProgramFixture, EventLoopEndsWhenTheMainWindowHasClosed)
{
    StartProgram({});
    Mainform->SampleTimerTimer(Mainform->SampleTimer);  // a tip window is showing
    bool closedByTest = false;
    // The close runs from inside the event loop; no banner is modified, so no question is asked.
    QTimer::singleShot(0, Mainform, [&] { closedByTest = Mainform->close(); });
    bool timedOut = false;
    QTimer guard;
    guard.setSingleShot(true);
    // The guard quits the loop if closing the main window did not end it, and the test then fails
    // as timed out.
    QObject::connect(&guard, &QTimer::timeout, [&] {
        timedOut = true;
        QCoreApplication::quit();
    });
    guard.start(test::HangGuardMs);
    // exec returns only when the loop ends, whether through the close or through the guard.
    QApplication::exec();
    EXPECT_TRUE(closedByTest);
    EXPECT_FALSE(timedOut);
}

TEST_F(ProgramFixture, DamagedFilesBesideTheProgramCountAsMissing)
{
    // A program folder of its own, where the first pattern of the standard
    // size and the example that the examples dialog shows first (and that
    // the command opens first) are damaged; the second pattern is sound.
    struct TAppDirScope {
        // Sets the program folder for this test and clears it again on every exit path.
        explicit TAppDirScope(const QString& folder) { TMainform::SetAppDir(folder); }
        ~TAppDirScope() { TMainform::SetAppDir(QString()); }
    } scope(FDir.filePath("prog"));
    const QString prog = TMainform::GetAppDir();
    // GetAppDir ends with a slash, so the subfolders are simply appended.
    ASSERT_TRUE(QDir().mkpath(prog + "Back") && QDir().mkpath(prog + "Examples/LB"));
    QImage pattern(468, 60, QImage::Format_RGB32);
    pattern.fill(qRgb(10, 20, 30));
    ASSERT_TRUE(pattern.save(prog + "Back/b-2.bmp", "BMP"));
    QFile soundFile(prog + "Back/b-2.bmp");
    ASSERT_TRUE(soundFile.open(QIODevice::ReadOnly));
    // The sound pattern's bytes feed the cut-short case.
    const QByteArray sound = soundFile.readAll();

    // Three kinds of damage: unreadable bytes, an empty file, and a valid bitmap cut after its
    // first 100 bytes.
    const struct { const char* what; QByteArray bytes; } damaged[] = {
        {"garbage", QByteArray(5000, 'Z')},
        {"empty", QByteArray()},
        {"cut short", sound.left(100)},
    };
    for (const auto& d : damaged) {
        SCOPED_TRACE(d.what);
        // The first pattern and the first example's picture and project are overwritten with each
        // kind of damage.
        for (const char* name : {"Back/b-1.bmp", "Examples/LB/LB-E2-1.gif", "Examples/LB/LB-E2-1.qvnt"}) {
            QFile f(prog + name);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(d.bytes);
        }
        // A fresh start after each rewrite, so the files are read again.
        FreeProgramWindows();
        Dialogs->Calls.clear();
        // Start-up must not throw on any of the damaged files.
        ASSERT_NO_THROW(StartProgram({}));
        ASSERT_NE(Texform, nullptr);
        // Damaged files are treated as missing without any message box at start-up.
        EXPECT_TRUE(Messages().empty());
        // The first pattern is none: tx cleared to black.
        EXPECT_EQ(Texform->list->ItemIndex(), 0);
        EXPECT_EQ(Texform->tx->Bitmap().Pixel(0, 0), clBlack32);
        // The example's preview shows nothing.
        EXPECT_EQ(Examplesform->Image->Graphic(), nullptr);
        // The sound pattern still loads.
        Texform->list->SetItemIndex(1);
        Texform->listClick(Texform->list);
        // qRgb(10, 20, 30) with full alpha is 0xFF0A141E, the fill of the sound pattern.
        EXPECT_EQ(Texform->tx->Bitmap().Pixel(0, 0), 0xFF0A141Eu);
        // The damaged example is a missing one for the command too.
        Dialogs->AnswerModal(mrOk);
        Mainform->CreatefromClick(Mainform->Createfrom);
        const auto messages = Messages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_TRUE(messages[0].Text.startsWith(QString::fromUtf8("Le fichier de l'exemple choisi n'existe pas.")));
        EXPECT_EQ(Mainform->Tag(), cnTextsImages);
    }
}

TEST_F(ProgramFixture, HelpersOfTheMainWindow)
{
    StartProgram({});
    EXPECT_EQ(ApplicationTitle(), "Quintavore");
    // GetAppDir is the executable's folder with a trailing slash.
    EXPECT_TRUE(TMainform::GetAppDir().endsWith('/'));
    EXPECT_EQ(TMainform::GetAppDir(), QCoreApplication::applicationDirPath() + "/");
    // Lines end at CRLF: the second line of 'a\r\nb\r\n' is 'b', while 'a\r\rb' has no CRLF and so
    // no second line.
    EXPECT_EQ(Mainform->GetTextLine("a\r\nb\r\n", 1), "b");
    EXPECT_EQ(Mainform->GetTextLine("a\r\rb", 1), "");
}

TEST_F(ProgramFixture, LayoutCarriesTheQuickHelpTexts)
{
    StartProgram({});
    // Hints are compared exactly, spacing included; custom has none.
    const struct { QObject* control; const char* hint; } cases[] = {
        {Mainform->three, "Cochez cette case si vous souhaitez  ajouter une troisième alternance au texte sélectionné"},
        {Mainform->Tbsave, "[Enregistrer]\n\nCe bouton est pour enregistrer la bannière en cours."},
        {Mainform->pantext, "Ce panneau permet de modifier les textes de la bannière (texte, format, position et effet)."},
        {Mainform->loops, "Spécifiez ici le nombre d'itérations de l'animation (si le paramètre "
                          "\"Arrêter après ce nombre d'itérations\" est choisi)."},
        {Mainform->Help, "Pointez sur un élément pour afficher une aide."},
        {Mainform->Txt, "Tapez le texte ici"},
        {Mainform->custom, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HintOf(c.control), QString::fromUtf8(c.hint)) << c.control->objectName().toStdString();
}

TEST(Registry, DefaultFileLivesInTheUsersConfigFolder)
{
    // An empty name selects the default file under the generic config location.
    SetRegistryFileName(QString());
    EXPECT_EQ(RegistryFileName(), QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                                      "/Quintavore/Quintavore.ini");
}

TEST(SplashForm, FrameAroundThePicture)
{
    TSplashForm splash;
    // The frame fills the whole 394 by 259 window.
    EXPECT_EQ(splash.size(), QSize(394, 259));
    EXPECT_EQ(splash.Shape1->geometry(), QRect(0, 0, 394, 259));
    // The picture sits 1 pixel inside the frame on each side: 394-2=392 and 259-2=257.
    EXPECT_EQ(splash.Image1->geometry(), QRect(1, 1, 392, 257));
    // The splash stays above other windows and has no title bar.
    EXPECT_TRUE(splash.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
    const QImage shot = splash.grab().toImage();
    // Both opposite corners show the frame's color, not the picture.
    EXPECT_EQ(shot.pixelColor(0, 0), QColor(238, 212, 119));
    EXPECT_EQ(shot.pixelColor(393, 258), QColor(238, 212, 119));
    // The picture is made to the inner area's size.
    EXPECT_EQ(MakeSplashPicture().size(), QSize(392, 257));
}
