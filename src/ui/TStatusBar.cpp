/*
 * Keeps the panels as labels in FPanels, owned by the bar. It adds or deletes labels to reach the
 * requested count, then re-adds each one so that only the last one stretches. The text and width
 * accessors ignore any index outside 0..PanelCount()-1.
 */
#include "ui/TStatusBar.h"

#include <QLabel>

namespace qv {

TStatusBar::TStatusBar(QWidget* parent) : QStatusBar(parent)
{
    setSizeGripEnabled(true);
    SetPanelCount(2);
}

void TStatusBar::SetPanelCount(int count)
{
    // A negative count removes every panel.
    count = std::max(count, 0);
    while (static_cast<int>(FPanels.size()) > count) {
        delete FPanels.back();
        FPanels.pop_back();
    }
    while (static_cast<int>(FPanels.size()) < count) {
        auto* label = new QLabel(this);
        // Names follow position: panel0, panel1, and so on.
        label->setObjectName(QStringLiteral("panel%1").arg(FPanels.size()));
        // A status text is shown as it is, whatever "<" or "&" it holds.
        label->setTextFormat(Qt::PlainText);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        FPanels.push_back(label);
        addWidget(label, 0);
    }
    // The last panel takes the remaining width.
    for (size_t i = 0; i < FPanels.size(); ++i) {
        // Removing and re-adding every panel in order resets all stretch factors. With three
        // panels they get 0, 0, 1, so a panel that was last before the count grew stops
        // stretching.
        removeWidget(FPanels[i]);
        addWidget(FPanels[i], i + 1 == FPanels.size() ? 1 : 0);
        FPanels[i]->show();
    }
}

QString TStatusBar::PanelText(int index) const
{
    if (index < 0 || index >= PanelCount())
        return {};
    return FPanels[static_cast<size_t>(index)]->text();
}

void TStatusBar::SetPanelText(int index, const QString& text)
{
    if (index >= 0 && index < PanelCount())
        FPanels[static_cast<size_t>(index)]->setText(text);
}

void TStatusBar::SetPanelWidth(int index, int width)
{
    if (index >= 0 && index < PanelCount())
        FPanels[static_cast<size_t>(index)]->setMinimumWidth(width);
}

}  // namespace qv
