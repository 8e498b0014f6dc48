#pragma once
// The splash window shown while the program starts: a frame of colour
// $0077D4EE (Shape1, 394 x 259) around the splash picture (Image1,
// 392 x 257 at 1, 1). No border, always on top, centred on the screen.

#include <QImage>
#include <QWidget>

class QLabel;

namespace qv {

class TSplashForm : public QWidget {
public:
    explicit TSplashForm(QWidget* parent = nullptr);

    QWidget* Shape1;
    QLabel* Image1;
};

// The splash picture, drawn by the program itself: 392 x 257 pixels.
QImage MakeSplashPicture();

// Alive only during start-up.
extern TSplashForm* SplashForm;

}  // namespace qv
