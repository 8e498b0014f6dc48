#pragma once
// The hidden window that owns the animation builder and the built GIF
// document ("Aperçu"). Created once at start-up and never shown; the builder
// itself is not built yet.

#include <QWidget>

namespace qv {

class TPreview : public QWidget {
public:
    explicit TPreview(QWidget* parent = nullptr);
};

extern TPreview* Preview;

}  // namespace qv
