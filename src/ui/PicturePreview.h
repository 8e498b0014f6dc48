#pragma once
// The preview of an open-picture dialog: the picture of the file that is
// selected in the dialog, read by the picture registry as the program will
// read it (a picture with transparency composed onto white), shown on white
// and reduced to fit the box while keeping its proportions (never enlarged),
// under a caption with its size in pixels ("468 x 60"), or "(Aucune)" when
// the selection is no picture that can be read.

#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>

class QLabel;

namespace qv {

class TPicturePreview : public QWidget {
    Q_OBJECT

public:
    explicit TPicturePreview(QWidget* parent = nullptr);

    // Shows the picture of the file; a folder, a missing file, an unknown
    // extension or a picture that cannot be read shows none. Reading never
    // raises: the preview only tells what the file holds.
    void ShowFile(const QString& fileName);

    // The picture shown (null when none), at its own size.
    const QImage& Picture() const { return FPicture; }
    QString Caption() const;
    // Where the picture is drawn, in the coordinates of the box.
    QRect PictureRect() const;
    // The white box the picture is drawn in.
    QWidget* Box() const { return FBox; }

private:
    class TBox;

    QLabel* FCaption = nullptr;
    QWidget* FBox = nullptr;
    QImage FPicture;
};

}  // namespace qv
