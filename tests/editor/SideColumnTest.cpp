// The side column of the main window shows every caption of its controls in
// full at the window's own client size.

#include "EditingFixture.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>

using namespace qv;
using namespace qv::test;

namespace {

class SideColumn : public EditingFixture {};

}  // namespace

TEST_F(SideColumn, EveryCaptionShowsInFull)
{
    NewBanner(2, 0);
    ASSERT_EQ(F->size(), QSize(963, 681));
    int checked = 0;
    for (QWidget* w : F->SidePanel->findChildren<QWidget*>()) {
        if (!w->isVisible())
            continue;
        QString caption;
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            caption = button->text();
        else if (auto* label = qobject_cast<QLabel*>(w))
            caption = label->text();
        if (caption.trimmed().isEmpty())
            continue;
        ++checked;
        // A push button's size hint has a minimum width beyond its caption;
        // the caption itself must fit inside the frame.
        const int needed = qobject_cast<QPushButton*>(w)
                               ? w->fontMetrics().horizontalAdvance(QString(caption).remove(QLatin1Char('&'))) + 4
                               : w->sizeHint().width();
        EXPECT_GE(w->width(), needed) << w->objectName().toStdString() << " \"" << caption.toStdString() << "\"";
        // Nothing sticks out of the column either.
        const QRect inColumn(w->mapTo(F->SidePanel, QPoint()), w->size());
        EXPECT_TRUE(F->SidePanel->rect().contains(inColumn)) << w->objectName().toStdString();
    }
    EXPECT_GT(checked, 0);
}
