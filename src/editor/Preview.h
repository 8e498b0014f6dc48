#pragma once
// The hidden window that owns the animation builder and the built GIF
// document ("Aperçu"). Created once at start-up and never shown. The builder
// (BuildAnimation, OptimizeAnimation) is defined with the animation code.

#include <QWidget>

#include <memory>

class QProgressBar;

namespace qv {

class TGIFImage;

class TPreview : public QWidget {
public:
    explicit TPreview(QWidget* parent = nullptr);
    ~TPreview() override;

    // Builds the animation of the open banner into Gif (the previous one is
    // released first). On a failure the cursor, the status text and the
    // progress bar are put back before the error goes on; Gif stays empty.
    void BuildAnimation();
    // Optimises Gif in place (crop, merge, clean-up, colour tables). Raises
    // EInvalidCast when Gif holds no animation.
    void OptimizeAnimation();

    // The built animation; empty until the first build.
    std::unique_ptr<TGIFImage> Gif;
    // Progress of a build (0 to 60), shown in the main window's status bar
    // while the build runs.
    QProgressBar* prog = nullptr;

private:
    // Sets the bar and paints it at once (the build runs no event loop).
    void SetProgress(int position);
    void ShowProgressBar();
    void HideProgressBar();
};

extern TPreview* Preview;

}  // namespace qv
