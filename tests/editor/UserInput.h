#pragma once
// Keys and typing as a user's: through the window, with the events they
// post run before the next step.

#include "EditingFixture.h"

#include <QLineEdit>
#include <QString>
#include <QTest>
#include <QWidget>

namespace qv::test {

// A key pressed in a window: the window hands it to the control with the
// focus or to its own key handler.
inline void Key(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(window->windowHandle(), key, modifiers);
    EditingFixture::Settle();
}

// Typed over the whole text of a field.
inline void TypeInto(QLineEdit* edit, const QString& typed)
{
    edit->selectAll();
    QTest::keyClicks(edit, typed);
    EditingFixture::Settle();
}

}  // namespace qv::test
