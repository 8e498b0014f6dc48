#pragma once
// Label with the events the welcome links and panel headers need. Its
// caption is plain text, never interpreted as markup.

#include "platform/graphics/Colors.h"
#include "ui/Events.h"

#include <QLabel>

namespace qv {

class TLabel : public QLabel, public TTagged<TLabel> {
public:
    explicit TLabel(QWidget* parent = nullptr);

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }

    TNotifyEvent OnClick;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
};

}  // namespace qv
