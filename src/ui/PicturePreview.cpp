/*
 * Shows the picture of a chosen file in a fixed white box under a caption. ShowFile clears the old
 * picture, loads a new one only for an existing file whose suffix the format registry knows, and
 * turns any std::exception from loading into a null image. It then refreshes the caption and
 * repaints the box. The box's paintEvent asks its owner for PictureRect on every paint, so the
 * drawing always follows the current picture and the box's size.
 */
#include "ui/PicturePreview.h"

#include "pictures/PictureFormats.h"

#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <exception>

namespace qv {

namespace {

constexpr int kBoxSide = 164;
const char* const kNoPicture = "(Aucune)";

}  // namespace

// As a nested class the box reads its owner's private FPicture directly; it draws nothing of its
// own but the background and the frame.
class TPicturePreview::TBox : public QWidget {
public:
    explicit TBox(TPicturePreview* owner) : QWidget(owner), FOwner(owner)
    {
        setObjectName(QStringLiteral("PictureBox"));
        setFixedSize(kBoxSide, kBoxSide);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        if (!FOwner->FPicture.isNull()) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(FOwner->PictureRect(), FOwner->FPicture);
        }
        painter.setPen(palette().color(QPalette::Mid));
        // The rect is shrunk by one pixel on the right and bottom so the frame line lies inside
        // the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    TPicturePreview* FOwner;
};

TPicturePreview::TPicturePreview(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PicturePreview"));
    FCaption = new QLabel(QString::fromUtf8(kNoPicture), this);
    FCaption->setObjectName(QStringLiteral("PictureCaption"));
    FCaption->setAlignment(Qt::AlignCenter);
    FBox = new TBox(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 0, 0, 0);
    layout->addWidget(FCaption);
    layout->addWidget(FBox);
    layout->addStretch(1);
}

void TPicturePreview::ShowFile(const QString& fileName)
{
    // Cleared first so that a skipped or failed load never leaves the previous file's picture on
    // show.
    FPicture = QImage();
    const QFileInfo info(fileName);
    if (info.isFile() && PictureFormatOf(info.suffix()) != nullptr) {
        try {
            TBitmap32 picture;
            LoadPictureOntoWhite(picture, fileName);
            FPicture = picture.ToQImage();
        } catch (const std::exception&) {
            FPicture = QImage();
        }
    }
    FCaption->setText(Caption());
    FBox->update();
}

QString TPicturePreview::Caption() const
{
    if (FPicture.isNull())
        return QString::fromUtf8(kNoPicture);
    return QStringLiteral("%1 x %2").arg(FPicture.width()).arg(FPicture.height());
}

QRect TPicturePreview::PictureRect() const
{
    if (FPicture.isNull())
        return {};
    // Inside the frame line; a larger picture is reduced to fit with its
    // proportions, a smaller one keeps its size.
    const QSize room = FBox->size() - QSize(4, 4);
    QSize size = FPicture.size();
    // With the fixed box of 164, room is 160 x 160: a 468 x 60 picture becomes 160 x 20 and is
    // drawn at (2, 72). expandedTo keeps a very thin picture at least one pixel high or wide.
    if (size.width() > room.width() || size.height() > room.height())
        size = size.scaled(room, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    return QRect(QPoint((FBox->width() - size.width()) / 2, (FBox->height() - size.height()) / 2), size);
}

}  // namespace qv
