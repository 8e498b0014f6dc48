// The loop count a build and a save use is always one the file can hold,
// also while the field still has the focus and holds what the user typed.

#include "EditingFixture.h"
#include "UserInput.h"
#include "common/PumpUntil.h"

#include "document/ProjectDocument.h"
#include "editor/Preview.h"
#include "platform/system/Files.h"
#include "gif/GIFExtensions.h"
#include "gif/GIFImage.h"

#include <QFile>
#include <QLineEdit>
#include <QTest>

namespace qv::test {
namespace {

class LoopCount : public EditingFixture {
protected:
    // Types into the loop field as a user does; the field keeps the focus.
    void TypeLoops(const QString& typed)
    {
        F->Pages->setCurrentWidget(F->TabAnim);
        F->loops->setFocus();
        Settle();
        TypeInto(F->loops->findChild<QLineEdit*>(), typed);
    }

    // The count of the file's "NETSCAPE2.0" block, read from its bytes.
    static int StoredLoopCount(const QString& fileName)
    {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        const QByteArray bytes = file.readAll();
        const int at = int(bytes.indexOf(QByteArray("NETSCAPE2.0\x03\x01", 13)));
        if (at < 0 || at + 15 > bytes.size())
            return -1;
        return uint8_t(bytes[at + 13]) | (uint8_t(bytes[at + 14]) << 8);
    }

    static int BuiltLoopCount()
    {
        TGIFSubImage* first = Preview->Gif->Frames()->FrameAt(0);
        for (int i = 0; i < first->FFrameExtensions->ItemCount(); ++i)
            if (auto* loop = dynamic_cast<TGIFAppExtNSLoop*>(first->FFrameExtensions->ExtensionAt(i)))
                return loop->FLoopCount;
        return -1;
    }
};

// The banner value the export, the preview and the save read holds a count
// typed out of range to the range the files can hold, while the field still
// shows what was typed. The plain save (Ctrl+S, once the banner has a file) opens no dialog, so
// the field keeps the focus and its typed text throughout.
TEST_F(LoopCount, TypedCountIsHeldToItsRangeByTheExportThePreviewAndTheSave)
{
    NewBanner(1, 0);
    F->show();
    F->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(F, HangGuardMs));
    const QString project = FDir.filePath(QStringLiteral("boucles.qvnt"));
    Dialogs->AnswerFile(true, project);
    F->TbsaveClick(F->svs);
    ASSERT_EQ(F->sd.FileName, project);

    const struct { const char* typed; int stored; } cases[] = {
        {"65536", 65535}, {"0", 1}, {"70000", 65535}, {"-3", 1}, {"12", 12}, {"65535", 65535},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString typed = QString::fromLatin1(c.typed);
        // Typed, still in the field, as the build and the save find it.
        const auto typedAndFocused = [&] {
            TypeLoops(typed);
            ASSERT_TRUE(F->loops->hasFocus());
            ASSERT_EQ(F->loops->Text(), typed);
            ASSERT_TRUE(F->noforever->Checked());
            EXPECT_EQ(F->BannerForFrames().Animation.Loops, c.stored) << "the banner value the build reads";
        };

        typedAndFocused();
        const QString gif = FDir.filePath(typed + QStringLiteral(".gif"));
        Dialogs->AnswerFile(true, gif);
        Key(F, Qt::Key_E, Qt::ControlModifier);
        EXPECT_EQ(StoredLoopCount(gif), c.stored);

        typedAndFocused();
        Dialogs->Calls.clear();
        Key(F, Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(Dialogs->CallsOf(TCallKind::FileDialog).empty()) << "a plain save asks nothing";
        EXPECT_TRUE(F->loops->hasFocus());
        EXPECT_EQ(F->loops->Text(), typed);
        TBanner saved;
        std::array<TImage32Holder, ProjectPictureCount> pictures;
        TProjectPictures targets{};
        for (size_t i = 0; i < pictures.size(); ++i)
            targets[i] = &pictures[i];
        ASSERT_TRUE(ParseProjectFile(ReadWholeFile(project), saved, targets));
        EXPECT_EQ(saved.Animation.Loops, c.stored);

        typedAndFocused();
        Key(F, Qt::Key_F7);
        ASSERT_NE(Preview->Gif, nullptr);
        EXPECT_EQ(BuiltLoopCount(), c.stored);
        F->closeprvbtnClick(F->closeprvbtn);
        Settle();
    }
}

}  // namespace
}  // namespace qv::test
