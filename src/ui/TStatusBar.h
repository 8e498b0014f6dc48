#pragma once
// Status bar made of text panels (two by default), each a label with a width
// (the last one stretches).

#include "ui/Events.h"

#include <QStatusBar>

#include <vector>

class QLabel;

namespace qv {

class TStatusBar : public QStatusBar, public TTagged<TStatusBar> {
public:
    explicit TStatusBar(QWidget* parent = nullptr);

    int PanelCount() const { return static_cast<int>(FPanels.size()); }
    void SetPanelCount(int count);
    QString PanelText(int index) const;        // empty past the ends
    void SetPanelText(int index, const QString& text);
    void SetPanelWidth(int index, int width);

private:
    std::vector<QLabel*> FPanels;
};

}  // namespace qv
