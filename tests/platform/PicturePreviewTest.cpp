// The open-picture dialog as the Qt service builds it: the preview column
// beside the files, following the selection, reading pictures as the
// program does (transparency composed onto white, large pictures reduced
// with their proportions), and showing nothing for what it cannot read.

#include "common/ScriptedDialogService.h"
#include "pictures/PictureFormats.h"
#include "ui/Dialogs.h"
#include "ui/PicturePreview.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qv;

namespace {

QRgb BoxPixel(const TPicturePreview& preview, QPoint p)
{
    return preview.Box()->grab().toImage().pixel(p) & 0x00FFFFFFu;
}

}  // namespace

TEST(PictureOpenDialog, PreviewBesideTheFilesFollowsTheSelection)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QFile::copy(QStringLiteral(QV_TEST_DATA_DIR "/pictures/alpha.png"), dir.filePath("alpha.png")));
    QImage wide(400, 100, QImage::Format_RGB32);
    wide.fill(qRgb(255, 0, 0));
    for (int y = 0; y < 100; ++y)
        for (int x = 200; x < 400; ++x)
            wide.setPixel(x, y, qRgb(0, 0, 255));
    ASSERT_TRUE(wide.save(dir.filePath("wide.png"), "PNG"));
    for (const char* name : {"damaged.png", "notes.txt"}) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\x89PNG\r\n\x1a\n not a picture");
    }
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.png"));

    TFileDialogRequest request;
    request.Title = QStringLiteral("Charger une image");
    request.Filter = PictureFileFilter();
    request.InitialDir = dir.path();
    request.PicturePreview = true;
    const std::unique_ptr<QFileDialog> dialog = MakeFileDialog(request, nullptr);
    dialog->resize(820, 480);
    dialog->show();
    QApplication::processEvents();

    auto* preview = dialog->findChild<TPicturePreview*>();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible());
    // Laid out inside the dialog, at the right of the list of files.
    const QRect place(preview->mapTo(dialog.get(), QPoint(0, 0)), preview->size());
    EXPECT_TRUE(dialog->rect().contains(place)) << place.x() << "," << place.y();
    // (The list and detail views of the files share one stack.)
    const auto* files = dialog->findChild<QWidget*>(QStringLiteral("stackedWidget"));
    ASSERT_NE(files, nullptr);
    EXPECT_TRUE(files->isVisible());
    EXPECT_GE(place.left(), files->mapTo(dialog.get(), QPoint(files->width(), 0)).x());
    EXPECT_GE(preview->Box()->width(), 100);
    EXPECT_EQ(preview->Caption(), QStringLiteral("(Aucune)"));

    const QRgb white = 0xFFFFFF, red = 0xFF0000, blue = 0x0000FF;
    // The selection as the dialog reports it.
    const auto select = [&](const QString& name) {
        emit dialog->currentChanged(dir.filePath(name));
        QApplication::processEvents();
    };

    // Transparent pixels on white, the partly transparent one composed;
    // a small picture keeps its size, centred.
    select("alpha.png");
    EXPECT_EQ(preview->Caption(), QStringLiteral("4 x 2"));
    QRect r = preview->PictureRect();
    EXPECT_EQ(r.size(), QSize(4, 2));
    EXPECT_EQ(r.center(), preview->Box()->rect().center());
    EXPECT_EQ(BoxPixel(*preview, r.topLeft()), red);
    EXPECT_EQ(BoxPixel(*preview, r.topLeft() + QPoint(1, 0)), white);
    EXPECT_EQ(BoxPixel(*preview, r.topLeft() + QPoint(2, 0)), qRgb(127, 127, 255) & 0xFFFFFFu);

    // A larger picture is reduced to the box with its proportions.
    select("wide.png");
    EXPECT_EQ(preview->Caption(), QStringLiteral("400 x 100"));
    r = preview->PictureRect();
    EXPECT_EQ(r.width(), preview->Box()->width() - 4);
    EXPECT_EQ(r.height(), r.width() / 4);
    EXPECT_TRUE(preview->Box()->rect().contains(r));
    EXPECT_EQ(BoxPixel(*preview, QPoint(r.left() + 10, r.center().y())), red);
    EXPECT_EQ(BoxPixel(*preview, QPoint(r.right() - 10, r.center().y())), blue);
    EXPECT_EQ(BoxPixel(*preview, QPoint(r.center().x(), r.top() - 3)), white);

    // A screenshot of the dialog with its preview, for viewing.
    QDir().mkpath(QStringLiteral(QV_TEST_OUTPUT_DIR));
    dialog->grab().save(QStringLiteral(QV_TEST_OUTPUT_DIR "/picture-open-dialog.png"));

    // What is no readable picture shows none, and nothing is raised.
    for (const char* name : {"damaged.png", "notes.txt", "folder.png", "absent.png"}) {
        SCOPED_TRACE(name);
        select("wide.png");
        ASSERT_FALSE(preview->Picture().isNull());
        EXPECT_NO_THROW(select(name));
        EXPECT_EQ(preview->Caption(), QStringLiteral("(Aucune)"));
        EXPECT_TRUE(preview->Picture().isNull());
        EXPECT_EQ(BoxPixel(*preview, preview->Box()->rect().center()), white);
    }
}

TEST(PictureOpenDialog, OnlyPictureDialogsAskForThePreview)
{
    TScriptedDialogService* service = new TScriptedDialogService;
    TDialogServiceScope scope{std::unique_ptr<TDialogService>(service)};
    TOpenDialog plain;
    TOpenPictureDialog pictures;
    plain.Execute();
    pictures.Execute();
    const auto calls = service->CallsOf(TScriptedDialogService::TCallKind::FileDialog);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_FALSE(calls[0].File.PicturePreview);
    EXPECT_TRUE(calls[1].File.PicturePreview);
    // A dialog without the preview has none.
    EXPECT_EQ(MakeFileDialog(calls[0].File, nullptr)->findChild<TPicturePreview*>(), nullptr);
}
