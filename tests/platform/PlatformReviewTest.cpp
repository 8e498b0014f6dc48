// Behaviour of the platform layer at its edges: files that are not what they
// claim, controls whose text was set by code, clicks and popups that must not
// count as choices or focus changes, cancellations that must stay silent.

#include "common/SpinEditTyping.h"
#include "platform/graphics/Bitmap.h"
#include "pictures/PictureFormats.h"
#include "platform/graphics/Bitmap32.h"
#include "platform/system/Classes.h"
#include "platform/system/Files.h"
#include "platform/system/SysUtils.h"
#include "ui/Application.h"
#include "ui/TCheckBox.h"
#include "ui/TComboBox.h"
#include "ui/TEdit.h"
#include "ui/TRxSpinEdit.h"
#include "ui/TTreeView.h"

#include <QFile>
#include <QFocusEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace qv;

namespace {

// A memory stream that remembers the largest read asked of it.
class TRecordingStream : public TMemoryStream {
public:
    using TMemoryStream::TMemoryStream;
    int64_t Read(void* buffer, int64_t count) override
    {
        LargestRead = std::max(LargestRead, count);
        return TMemoryStream::Read(buffer, count);
    }
    int64_t LargestRead = 0;
};

void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v)
{
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}

void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// A BMP file header and info header for width x height at bits per pixel,
// pixels right after the headers (and the colour table), none of them given.
std::vector<uint8_t> BmpHeaders(int32_t width, int32_t height, uint16_t bits)
{
    const uint32_t tableBytes = bits <= 8 ? (1u << bits) * 4 : 0;
    std::vector<uint8_t> b(54 + tableBytes, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 10, 54 + tableBytes);
    Put32(b, 14, 40);
    Put32(b, 18, uint32_t(width));
    Put32(b, 22, uint32_t(height));
    Put16(b, 26, 1);
    Put16(b, 28, bits);
    return b;
}

}  // namespace

// A picture header from a file claims a size; a reader that believes it
// before seeing the data allocates what the claim says (here 256 MB for a
// file of 54 bytes). Truncated pictures fail with the picture error, and no
// read asks for more than the stream still holds.
TEST(PlatformReviewFiles, TruncatedBitmapIsRefusedBeforeItsPixelsAreAllocated)
{
    struct TCase {
        const char* Name;
        int32_t Width, Height;
        uint16_t Bits;
        size_t PixelBytesGiven;
    };
    const TCase cases[] = {
        {"huge 32-bit, headers only", 8192, 8192, 32, 0},
        {"huge 24-bit top-down, headers only", 8192, -8192, 24, 0},
        {"huge 8-bit, one row given", 8192, 8192, 8, 8192},
        {"small 24-bit, one byte short", 3, 2, 24, 2 * 12 - 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<uint8_t> bytes = BmpHeaders(c.Width, c.Height, c.Bits);
        const int64_t available = int64_t(bytes.size() + c.PixelBytesGiven);
        bytes.resize(size_t(available), 0x5A);
        TRecordingStream stream(bytes);
        TBitmap bitmap;
        EXPECT_THROW(bitmap.LoadFromStream(stream), EInvalidGraphic);
        EXPECT_LE(stream.LargestRead, available);
        EXPECT_TRUE(bitmap.GetEmpty()) << "a failed read leaves the bitmap as it was";
    }

    // The same headers with all their pixels still read.
    std::vector<uint8_t> whole = BmpHeaders(3, 2, 24);
    whole.resize(whole.size() + 2 * 12, 0x40);
    TRecordingStream stream(whole);
    TBitmap bitmap;
    bitmap.LoadFromStream(stream);
    EXPECT_EQ(bitmap.Width(), 3);
    EXPECT_EQ(bitmap.Height(), 2);
}

// The unknown-extension error names what is wrong only when the extension is
// one no reader knows; a damaged file of a known kind is a picture error of
// its own, and the picture that was there stays.
TEST(PlatformReviewFiles, PictureErrorsTellAnUnknownExtensionFromADamagedFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct TCase {
        const char* Name;
        const char* Expected;  // null: any message but the unknown extension
    };
    const TCase cases[] = {
        {"junk.xyz", "Extension de fichier image inconnue (.xyz)"},
        {"damaged.png", nullptr},
        {"damaged.BMP", nullptr},
        {"damaged.jpg", nullptr},
    };
    TBitmap32 picture(2, 1);
    picture.Clear(0xFF112233u);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString path = dir.filePath(c.Name);
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("not a picture at all");
        }
        try {
            LoadPictureFromFile(picture, path);
            ADD_FAILURE() << "read";
        } catch (const EInvalidGraphic& e) {
            if (c.Expected)
                EXPECT_EQ(e.Message(), c.Expected);
            else
                EXPECT_EQ(e.Message().find("Extension de fichier image inconnue"), std::string::npos) << e.Message();
        }
        EXPECT_EQ(picture.Width(), 2);
        EXPECT_EQ(picture.Pixel(1, 0), 0xFF112233u);
    }
}

// A folder is not a file: opening one for reading fails with the file-open
// error, as the platform's file stream does, instead of giving a stream whose
// size is whatever the file system reports for a directory.
TEST(PlatformReviewFiles, AFolderCannotBeOpenedAsAFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.path().toStdString();
    EXPECT_THROW(TFileStream(path, fmOpenRead), EFOpenError);
    EXPECT_THROW(TFileStream(path, fmOpenReadWrite), EFOpenError);
    // Nor when the whole file is read, as the program reads its files.
    EXPECT_THROW(ReadWholeFile(dir.path()), EFOpenError);

    // An ordinary file still opens, and reads back what was written.
    const std::string file = path + "/a.bin";
    {
        TFileStream out(file, fmCreate);
        out.WriteBuffer("abc", 3);
    }
    EXPECT_EQ(ReadWholeFile(QString::fromStdString(file)), (std::vector<uint8_t>{'a', 'b', 'c'}));
}

// The edit refuses a user edit that its Accept test rejects, also after code
// has set a text that the test would not have let the user type.
TEST(PlatformReviewControls, EditKeepsRefusingAfterCodeSetAnUnacceptableText)
{
    QWidget window;
    auto* edit = new TEdit(&window);
    int changes = 0;
    edit->OnChange = [&](QObject*) { ++changes; };
    edit->Accept = [](const QString& t) { return t.size() <= 3; };
    window.show();
    edit->setFocus();

    edit->SetText("longer");
    EXPECT_EQ(changes, 1);
    edit->setCursorPosition(6);
    QTest::keyClicks(edit, "xy");
    EXPECT_EQ(edit->Text(), QString("longer")) << "typing past the limit is refused";
    EXPECT_EQ(changes, 1);

    // Shortening is a user edit the test accepts once the text fits again.
    edit->SetText("ab");
    edit->setCursorPosition(2);
    QTest::keyClicks(edit, "cd");
    EXPECT_EQ(edit->Text(), QString("abc"));
}

// A cancellation (EAbort) that escapes a handler is silent: no error box.
TEST(PlatformReviewErrors, AnAbortIsNotAnError)
{
    std::vector<QString> shown;
    const TExceptionHandler previous =
        SetExceptionHandler([&](std::exception_ptr e) { shown.push_back(ExceptionText(e)); });
    HandleException(std::make_exception_ptr(EAbort("")));
    EXPECT_TRUE(shown.empty());
    HandleException(std::make_exception_ptr(EConvertError("'x' n'est pas une valeur entière correcte")));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], QString("'x' n'est pas une valeur entière correcte."));
    SetExceptionHandler(previous);
}

// A right click on a node of the tree does not select it (the platform's tree
// selects on a right click only when told to), so no alternation is chosen
// and no change handler runs; a left click still selects.
TEST(PlatformReviewControls, RightClickOnATreeNodeSelectsNothing)
{
    QWidget window;
    auto* tree = new TTreeView(&window);
    tree->resize(200, 120);
    TTreeNode* first = tree->Add("Texte 1 - alternance 1");
    TTreeNode* second = tree->Add("Texte 1 - alternance 2");
    tree->SetSelected(first);
    std::vector<std::string> log;
    tree->OnChanging = [&](QObject*, TTreeNode*, bool&) { log.push_back("OnChanging"); };
    tree->OnChange = [&](QObject*, TTreeNode*) { log.push_back("OnChange"); };
    window.show();
    const QPoint onSecond = tree->visualItemRect(second).center();

    QTest::mouseClick(tree->viewport(), Qt::RightButton, {}, onSecond);
    EXPECT_EQ(tree->Selected(), first);
    EXPECT_TRUE(log.empty());

    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, onSecond);
    EXPECT_EQ(tree->Selected(), second);
    EXPECT_EQ(log, (std::vector<std::string>{"OnChanging", "OnChange"}));
}

// A menu or a drop-down list that opens takes the keyboard focus only for its
// own time: the control keeps the focus as far as its handlers go, so
// neither OnExit nor OnEnter runs, and a spin edit does not clamp the value
// being typed. Leaving for another control still does both.
TEST(PlatformReviewControls, APopupIsNotAFocusChange)
{
    auto sendFocus = [](QWidget* w, QEvent::Type type, Qt::FocusReason reason) {
        QFocusEvent event(type, reason);
        QApplication::sendEvent(w, &event);
    };
    QWidget window;
    std::vector<std::string> log;
    auto logger = [&log](const char* name) { return [&log, name](QObject*) { log.push_back(name); }; };

    auto* spin = new TRxSpinEdit(&window);
    spin->SetBounds(8, 72);
    spin->SetValue(16);
    spin->OnEnter = logger("spin OnEnter");
    spin->OnExit = logger("spin OnExit");
    spin->OnChange = logger("spin OnChange");
    auto* edit = new TEdit(&window);
    edit->OnEnter = logger("edit OnEnter");
    edit->OnExit = logger("edit OnExit");
    auto* combo = new TComboBox(&window);
    combo->OnEnter = logger("combo OnEnter");
    combo->OnExit = logger("combo OnExit");
    auto* box = new TCheckBox(&window);
    box->OnEnter = logger("box OnEnter");
    box->OnExit = logger("box OnExit");
    window.show();

    test::TypeText(*spin, "100");
    log.clear();
    for (QWidget* w : std::initializer_list<QWidget*>{spin, edit, combo, box}) {
        sendFocus(w, QEvent::FocusOut, Qt::PopupFocusReason);
        sendFocus(w, QEvent::FocusIn, Qt::PopupFocusReason);
    }
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(spin->Text(), QString("100")) << "typing goes on after the menu";

    sendFocus(spin, QEvent::FocusOut, Qt::TabFocusReason);
    sendFocus(edit, QEvent::FocusIn, Qt::TabFocusReason);
    EXPECT_EQ(log, (std::vector<std::string>{"spin OnExit", "spin OnChange", "edit OnEnter"}));
    EXPECT_EQ(spin->Value(), 72);
}
