/*
 * Checks that a placement component and a settings component attached to a window read stored
 * values back on the first showing, and write them when a close is requested and when the window
 * is destroyed. The store is an INI file in a temporary directory, so every test starts empty.
 * Window wires both components to one error handler that collects messages. Tests deactivate both
 * components before destruction when the stored values must stay as they are.
 */
#include "platform/system/Registry.h"

#include "common/RegistryFile.h"
#include "ui/FormStorage.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

using namespace qv;

namespace {

// kKey is the key both components write under; the two sections below are listed together with it
// as kKey + "\\" + section.
const QString kKey = "Software\\Quintavore";
const QString kPlacement = "Software\\Quintavore\\MainForm Placement v5";
const QString kSettings = "Software\\Quintavore\\Mainform Settings";

// A window whose close request can be refused, as the main window's close
// handler does.
class TestForm : public QWidget {
public:
    // Ignoring the close event makes close() return false, so a test can see whether a refused
    // close still wrote.
    bool RefuseClose = false;
    int CloseHandlerRuns = 0;
    bool StoreWrittenBeforeHandler = false;

protected:
    void closeEvent(QCloseEvent* e) override
    {
        ++CloseHandlerRuns;
        // The settings write FormVersion before this handler runs, so this is true when the
        // storage writes ahead of the window's own close handler.
        StoreWrittenBeforeHandler = TRegIniFile(kKey).ValueExists(kSettings, "FormVersion");
        if (RefuseClose)
            e->ignore();
        else
            e->accept();
    }
};

// The properties a window keeps, and the components that keep them.
struct Props {
    bool Visible = true;
    int Count = 0;
    QString Folder;
};

struct Window {
    std::unique_ptr<TestForm> Form = std::make_unique<TestForm>();
    TFormPlacement* fp;
    TFormStorage* fs;
    Props P;
    std::vector<std::string> Errors;

    Window()
    {
        Form->resize(300, 200);
        fp = new TFormPlacement(Form.get());
        fp->IniFileName = kKey;
        fp->IniSection = kPlacement;
        fs = new TFormStorage(Form.get());
        fs->IniFileName = kKey;
        fs->IniSection = kSettings;
        fs->Options = 0;
        // Each stored property pairs a dotted name with a getter and setter over P; in the store
        // the dot becomes an underscore, so "Timer1.Tag" is written as "Timer1_Tag".
        fs->StoredProps = {
            TStoredProp::Bool("Statusbar.Visible", [this] { return P.Visible; }, [this](bool v) { P.Visible = v; }),
            TStoredProp::Integer("Timer1.Tag", [this] { return P.Count; }, [this](int v) { P.Count = v; }),
            TStoredProp::String("od.InitialDir", [this] { return P.Folder; },
                                [this](const QString& v) { P.Folder = v; }),
        };
        // The cast shows TFormStorage is a TFormPlacement, so one loop gives both components the
        // same handler; rethrowing recovers the message text.
        for (TFormPlacement* c : {fp, static_cast<TFormPlacement*>(fs)})
            c->OnError = [this](std::exception_ptr e) {
                try {
                    std::rethrow_exception(e);
                } catch (const std::exception& x) {
                    Errors.push_back(x.what());
                }
            };
        fp->SetActive(true);
        fs->SetActive(true);
    }
    ~Window()
    {
        // FormDestroy writes again if no close already wrote; the destruction test expects Visible
        // "1" from this path.
        fp->FormDestroy();
        fs->FormDestroy();
    }
};

QString ScreenSuffix()
{
    // For a 1920x1080 screen this gives "(1920x1080)", the suffix of the extra per-screen names
    // the placement writes and prefers when reading.
    const QSize s = QGuiApplication::primaryScreen()->size();
    return QString("(%1x%2)").arg(s.width()).arg(s.height());
}

class FormStorageFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        // Points the store at a fresh file for each test; TearDown clears the name so later code
        // does not use the deleted directory.
        SetRegistryFileName(FDir.filePath("registry.ini"));
    }
    void TearDown() override { SetRegistryFileName(QString()); }
    QTemporaryDir FDir;
};

}  // namespace

TEST_F(FormStorageFixture, FirstRunKeepsTheLayoutValues)
{
    // With nothing stored, showing must leave P, the size and the error list as they were.
    Window w;
    w.P = {false, 5, "/x"};
    w.Form->show();
    EXPECT_FALSE(w.P.Visible);
    EXPECT_EQ(w.P.Count, 5);
    EXPECT_EQ(w.P.Folder, "/x");
    EXPECT_EQ(w.Form->size(), QSize(300, 200));
    EXPECT_TRUE(w.Errors.empty());
}

TEST_F(FormStorageFixture, CloseWritesEveryValueUnderItsName)
{
    {
        Window w;
        w.Form->show();
        w.Form->setGeometry(40, 50, 320, 210);
        w.P = {false, 3, QString::fromUtf8("/home/anne/Bannières")};
        EXPECT_TRUE(w.Form->close());
        EXPECT_EQ(w.Form->CloseHandlerRuns, 1);
        EXPECT_TRUE(w.Form->StoreWrittenBeforeHandler);
    }
    TRegIniFile reg(kKey);
    EXPECT_EQ(reg.ReadString(kSettings, "Statusbar_Visible", ""), "False");
    EXPECT_EQ(reg.ReadString(kSettings, "Timer1_Tag", ""), "3");
    EXPECT_EQ(reg.ReadString(kSettings, "od_InitialDir", ""), QString::fromUtf8("/home/anne/Bannières"));
    EXPECT_EQ(reg.ReadString(kSettings, "FormVersion", ""), "0");
    // The storage keeps no placement.
    EXPECT_FALSE(reg.ValueExists(kSettings, "NormPos"));
    // Four values: the three properties plus FormVersion, with no placement values in this
    // section.
    EXPECT_EQ(test::RegistryValueNames(kKey + "\\" + kSettings).size(), 4);

    const QRect g(40, 50, 320, 210);
    // NormPos stores left,top,right+1,bottom+1; for (40,50,320,210) QRect's right is 359 and its
    // bottom is 259, giving "40,50,360,260".
    const QString norm = QString("%1,%2,%3,%4").arg(g.left()).arg(g.top()).arg(g.right() + 1).arg(g.bottom() + 1);
    EXPECT_EQ(reg.ReadString(kPlacement, "NormPos", ""), norm);
    EXPECT_EQ(reg.ReadString(kPlacement, "NormPos" + ScreenSuffix(), ""), norm);
    EXPECT_TRUE(reg.ValueExists(kPlacement, "MinMaxPos"));
    EXPECT_TRUE(reg.ValueExists(kPlacement, "MinMaxPos" + ScreenSuffix()));
    // ShowCmd is "1" for a normal window; the maximized test expects "3".
    EXPECT_EQ(reg.ReadString(kPlacement, "ShowCmd", ""), "1");
    EXPECT_EQ(reg.ReadString(kPlacement, "Flags", ""), "0");
    EXPECT_TRUE(reg.ValueExists(kPlacement, "PixelsPerInch"));
    // Written at the close request, not again at destruction.
    EXPECT_EQ(reg.ReadString(kPlacement, "Visible", ""), "0");
    EXPECT_EQ(reg.ReadString(kPlacement, "FormVersion", ""), "0");
}

TEST_F(FormStorageFixture, NextStartReadsEverythingBack)
{
    {
        Window w;
        w.Form->show();
        w.Form->setGeometry(40, 50, 320, 210);
        w.P = {false, 3, "/data"};
        w.Form->close();
    }
    Window w;
    EXPECT_EQ(w.P.Count, 0);  // nothing is read before the first showing
    w.Form->show();
    EXPECT_FALSE(w.P.Visible);
    EXPECT_EQ(w.P.Count, 3);
    EXPECT_EQ(w.P.Folder, "/data");
    EXPECT_EQ(w.Form->geometry(), QRect(40, 50, 320, 210));
    // Only the first showing reads.
    w.P.Count = 9;
    w.Form->hide();
    w.Form->show();
    EXPECT_EQ(w.P.Count, 9);
}

TEST_F(FormStorageFixture, ACancelledCloseHasWrittenAndEveryCloseWritesAgain)
{
    Window w;
    w.Form->show();
    w.Form->RefuseClose = true;
    w.P.Count = 1;
    // The refused close still wrote the value, and the second refused close writes the new one.
    EXPECT_FALSE(w.Form->close());
    EXPECT_EQ(TRegIniFile(kKey).ReadString(kSettings, "Timer1_Tag", ""), "1");
    w.P.Count = 2;
    EXPECT_FALSE(w.Form->close());
    EXPECT_EQ(TRegIniFile(kKey).ReadString(kSettings, "Timer1_Tag", ""), "2");
}

TEST_F(FormStorageFixture, DestructionWithoutCloseWritesWithVisibleOne)
{
    {
        Window w;
        w.Form->show();
        w.P.Count = 4;
    }
    TRegIniFile reg(kKey);
    // The window was still shown when destruction wrote, so Visible is "1" here, not the "0"
    // written at a close.
    EXPECT_EQ(reg.ReadString(kPlacement, "Visible", ""), "1");
    EXPECT_EQ(reg.ReadString(kSettings, "Timer1_Tag", ""), "4");
}

TEST_F(FormStorageFixture, InactiveComponentsNeitherReadNorWrite)
{
    {
        Window w;
        w.fp->SetActive(false);
        w.fs->SetActive(false);
        w.Form->show();
        w.Form->close();
    }
    // Inactive components leave both sections without any value.
    EXPECT_TRUE(test::RegistryValueNames(kKey + "\\" + kSettings).isEmpty());
    EXPECT_TRUE(test::RegistryValueNames(kKey + "\\" + kPlacement).isEmpty());
}

TEST_F(FormStorageFixture, UnconvertibleValuesAreSkipped)
{
    {
        TRegIniFile reg(kKey);
        const struct { const char* name; const char* value; } stored[] = {
            {"Statusbar_Visible", "Oui"},
            {"Timer1_Tag", "3x"},
            {"od_InitialDir", ""},
        };
        for (const auto& s : stored)
            reg.WriteString(kSettings, s.name, s.value);
        // "x" is not a number, so this placement is not applied and the size stays 300x200.
        reg.WriteString(kPlacement, "NormPos", "1,2,x,4");
    }
    Window w;
    w.P = {true, 7, "/keep"};
    w.Form->show();
    // "Oui" is not a boolean and "3x" is not an integer, so those setters are not called, and no
    // error is reported.
    EXPECT_TRUE(w.P.Visible);
    EXPECT_EQ(w.P.Count, 7);
    EXPECT_EQ(w.P.Folder, "");  // an empty string is a string
    EXPECT_EQ(w.Form->size(), QSize(300, 200));
    EXPECT_TRUE(w.Errors.empty());
}

TEST_F(FormStorageFixture, BooleansReadWithoutRegardToCase)
{
    // Lowercase "false" still reads as false.
    TRegIniFile(kKey).WriteString(kSettings, "Statusbar_Visible", "false");
    Window w;
    w.Form->show();
    EXPECT_FALSE(w.P.Visible);
}

TEST_F(FormStorageFixture, PlacementPrefersTheCurrentScreenSizeAndChecksTheVersion)
{
    {
        TRegIniFile reg(kKey);
        // Three NormPos entries are stored; the one with the current screen's suffix wins, so
        // "20,30,220,130" becomes QRect(20,30,200,100).
        reg.WriteString(kPlacement, "NormPos", "10,10,110,110");
        reg.WriteString(kPlacement, "NormPos" + ScreenSuffix(), "20,30,220,130");
        reg.WriteString(kPlacement, "NormPos(1x1)", "0,0,5,5");
    }
    {
        Window w;
        w.Form->show();
        EXPECT_EQ(w.Form->geometry(), QRect(20, 30, 200, 100));
        // Deactivating before destruction keeps this window from writing, so the stored entries
        // stay as set up for the next part.
        w.fp->SetActive(false);
        w.fs->SetActive(false);
    }
    {
        TRegIniFile reg(kKey);
        reg.WriteString(kPlacement, "FormVersion", "0");
    }
    Window w;
    // The store holds FormVersion "0" while the component expects 1, so the stored placement is
    // ignored and the size stays 300x200.
    w.fp->Version = 1;  // stored values of an older layout are not applied
    w.Form->show();
    EXPECT_EQ(w.Form->size(), QSize(300, 200));
}

TEST_F(FormStorageFixture, StoredPlacementIsKeptWithinTheDesktop)
{
    const QSize desktop = QGuiApplication::primaryScreen()->availableVirtualGeometry().size();
    // The first rectangle is larger than the desktop and is cut to its size; in the second, right
    // minus left exceeds the int range.
    const struct { const char* normPos; QRect expected; } cases[] = {
        {"0,0,100000,100000", QRect(QPoint(0, 0), desktop)},
        {"-2147483647,0,2147483647,100", QRect(0, 0, 300, 200)},  // width does not fit: not applied
        {"50000,50000,50100,50100", QRect(0, 0, 100, 100)},       // off every screen: size only
        {"10,10,10,50", QRect(0, 0, 300, 200)},                   // empty: not applied
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.normPos);
        TRegIniFile(kKey).WriteString(kPlacement, "NormPos", c.normPos);
        Window w;
        w.Form->show();
        EXPECT_EQ(w.Form->geometry().size(), c.expected.size());
        // Whatever is stored, the window must end up overlapping the available desktop.
        EXPECT_TRUE(QGuiApplication::primaryScreen()->availableVirtualGeometry().intersects(w.Form->geometry()));
        // Stops this window writing at destruction, so the next case reads only the NormPos
        // written for it.
        w.fp->SetActive(false);
        w.fs->SetActive(false);
    }
}

TEST_F(FormStorageFixture, MaximizedStateComesBack)
{
    {
        Window w;
        w.Form->show();
        w.Form->setGeometry(40, 50, 320, 210);
        w.Form->showMaximized();
        w.Form->close();
    }
    // A maximized window is stored with ShowCmd "3" and comes back maximized.
    EXPECT_EQ(TRegIniFile(kKey).ReadString(kPlacement, "ShowCmd", ""), "3");
    Window w;
    w.Form->show();
    EXPECT_TRUE(w.Form->windowState() & Qt::WindowMaximized);
}

TEST_F(FormStorageFixture, WriteFailureGoesToTheErrorHandler)
{
    // The store's directory name is taken by a plain file created next, so the directory cannot be
    // made and every write fails.
    SetRegistryFileName(FDir.filePath("blocked/registry.ini"));
    QFile blocker(FDir.filePath("blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Window w;
    w.Form->show();
    EXPECT_TRUE(w.Form->close());  // the close goes on
    // The failures reach the shared handler instead of escaping, and the close still succeeds.
    EXPECT_EQ(w.Errors.size(), 2u);
    // Deactivating stops further writes at destruction, so the error count checked above stays the
    // final one.
    w.fp->SetActive(false);
    w.fs->SetActive(false);
}
