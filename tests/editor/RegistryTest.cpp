/*
 * Checks that values written through TRegIniFile land in the file named by SetRegistryFileName and
 * come back through fresh objects. The fixture points that file into a temporary folder and clears
 * the name after each test. The tests cover sections relative to the key or to the root, text that
 * must survive unchanged, integer parsing with defaults, and a failed write raising
 * ERegistryException.
 */
#include "platform/system/Registry.h"

#include "common/RegistryFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv;

namespace {

class RegistryFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        SetRegistryFileName(FDir.filePath("registry.ini"));
    }
    // An empty name puts the registry back on its default file in the user's config folder.
    void TearDown() override { SetRegistryFileName(QString()); }
    QTemporaryDir FDir;
};

}  // namespace

TEST_F(RegistryFixture, ValuesRoundTripThroughTheFile)
{
    {
        TRegIniFile reg("Software\\Quintavore");
        // Without a leading backslash the section nests under the key, so this value ends up at
        // the key followed by the section again.
        reg.WriteString("Software\\Quintavore\\Mainform Settings", "od_InitialDir", "/home/anne/Bannières");
        reg.WriteInteger("Software\\Quintavore\\MainForm Placement v5", "ShowCmd", 3);
        // An empty section stores the value directly under the object's key.
        reg.WriteInteger("", "Flag", 1);
        reg.WriteString("\\Software\\Quintavore\\Recent", "F1", "/tmp/a b.qvnt");
        reg.UpdateFile();
    }
    EXPECT_TRUE(QFile::exists(RegistryFileName()));
    TRegIniFile reg("Software\\Quintavore");
    EXPECT_EQ(reg.ReadString("Software\\Quintavore\\Mainform Settings", "od_InitialDir", "x"),
              QString::fromUtf8("/home/anne/Bannières"));
    EXPECT_EQ(reg.ReadInteger("Software\\Quintavore\\MainForm Placement v5", "ShowCmd", 0), 3);
    EXPECT_EQ(reg.ReadInteger("", "Flag", 0), 1);
    // A section starting with "\" is a path from the root, the others nest
    // under the key.
    TRegIniFile root("");
    EXPECT_EQ(root.ReadString("Software\\Quintavore\\Recent", "F1", ""), "/tmp/a b.qvnt");
    EXPECT_EQ(reg.ReadString("\\Software\\Quintavore\\Recent", "F1", ""), "/tmp/a b.qvnt");
    EXPECT_EQ(root.ReadString("Software\\Quintavore\\Software\\Quintavore\\Mainform Settings", "od_InitialDir", ""),
              QString::fromUtf8("/home/anne/Bannières"));
    EXPECT_FALSE(reg.ValueExists("\\Software\\Quintavore\\Recent", "F2"));
    EXPECT_EQ(reg.ReadString("\\Software\\Quintavore\\Recent", "F2", "absent"), "absent");
}

TEST_F(RegistryFixture, TextValuesComeBackExactly)
{
    // Each text looks like some other INI form (empty, list, boolean, brackets, padding,
    // separators, backslashes, non-ASCII) and must come back as written.
    const QStringList values = {"", "1,2,3,4", "True", "@Invalid()", "a=b;c", "C:\\x\\y", "  spaced  ", "[x]",
                                QString::fromUtf8("€ ü")};
    {
        TRegIniFile reg("Software\\Test");
        for (int i = 0; i < values.size(); ++i)
            reg.WriteString("S", QString("V%1").arg(i), values[i]);
    }
    TRegIniFile reg("Software\\Test");
    for (int i = 0; i < values.size(); ++i)
        EXPECT_EQ(reg.ReadString("S", QString("V%1").arg(i), "absent"), values[i]) << i;
    // The stored names match the values one for one, so even the empty value is stored and nothing
    // extra is added.
    EXPECT_EQ(test::RegistryValueNames("Software\\Test\\S").size(), values.size());
}

TEST_F(RegistryFixture, IntegersFallBackOnTheDefault)
{
    TRegIniFile reg("Software\\Test");
    reg.WriteString("S", "bad", "12x");
    reg.WriteString("S", "hex", "$10");
    // '12x' is not a whole number and gives the default, while '$10' is read as hexadecimal,
    // giving 16.
    EXPECT_EQ(reg.ReadInteger("S", "bad", 7), 7);
    EXPECT_EQ(reg.ReadInteger("S", "missing", -1), -1);
    EXPECT_EQ(reg.ReadInteger("S", "hex", 0), 16);
}

TEST_F(RegistryFixture, UnwritableFileRaises)
{
    SetRegistryFileName(FDir.filePath("missing-folder/registry.ini"));
    QFile blocker(FDir.filePath("missing-folder"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));  // a file where the folder should be
    blocker.close();
    TRegIniFile reg("Software\\Test");
    reg.WriteString("S", "V", "x");
    // A plain file stands where the folder should be, so the file cannot be created and the flush
    // raises.
    EXPECT_THROW(reg.UpdateFile(), ERegistryException);
}
