#pragma once
// Panel: a plain container with a resize event.

#include "ui/Events.h"

#include <QFrame>

namespace qv {

class TPanel : public QFrame, public TTagged<TPanel> {
public:
    explicit TPanel(QWidget* parent = nullptr);

    TNotifyEvent OnResize;
    TNotifyEvent OnClick;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace qv
