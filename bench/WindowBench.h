#pragma once
// What the benchmarks of the main window share, besides what every
// benchmark shares: a key pressed and released in a control as a user's is,
// and the main window of a banner session shown at the size they measure it
// at.

#include "BenchCommon.h"

#include "editor/Mainform.h"

#include <QApplication>
#include <QKeyEvent>

#include <cstdlib>

inline void Key(QWidget* target, int key, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &release);
}

// Offscreen unless the environment names a platform; before the
// application is made.
inline void OffscreenUnlessNamed()
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

// The session's main window, shown at 1280 x 900.
inline qv::TMainform& ShowMainWindow(qv::bannermaker::TBannerSession& session)
{
    qv::TMainform& form = session.Form();
    form.resize(1280, 900);
    form.show();
    return form;
}
