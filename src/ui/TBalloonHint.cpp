#include "ui/TBalloonHint.h"

#include "ui/PopupPlacement.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

namespace qv {

TBalloonHint::TBalloonHint(QObject* parent) : QObject(parent) {}

TBalloonHint::~TBalloonHint()
{
    StopFollowing();
    delete FWindow;
}

void TBalloonHint::Build()
{
    // A tip window that never takes the focus nor a click: what is under it
    // stays usable, and the pointer passing over it reaches what is under
    // it too (a modal dialog under a tip would otherwise be raised above
    // it). On X11 the input region of the window is emptied when the
    // native window is made; the flags that the platform adds to every tip
    // window (on top, no window manager) are given here from the start, as
    // a change of them would make the platform replace the native window
    // at its first showing by one that takes every click.
    FWindow = new QFrame(nullptr, Qt::ToolTip | Qt::WindowStaysOnTopHint | Qt::X11BypassWindowManagerHint |
                                      Qt::FramelessWindowHint | Qt::WindowTransparentForInput |
                                      Qt::WindowDoesNotAcceptFocus);
    FWindow->setObjectName(QStringLiteral("balloonHint"));
    FWindow->setAttribute(Qt::WA_TransparentForMouseEvents);
    FWindow->setAttribute(Qt::WA_ShowWithoutActivating);
    FWindow->setFrameShape(QFrame::Box);
    FWindow->setStyleSheet(QStringLiteral("#balloonHint { background: #FFFFE1; border: 1px solid #767676; }"));
    auto* layout = new QVBoxLayout(FWindow);
    layout->setContentsMargins(8, 6, 8, 8);
    FHeaderLabel = new QLabel(FWindow);
    QFont bold = FHeaderLabel->font();
    bold.setBold(true);
    FHeaderLabel->setFont(bold);
    FHeaderLabel->setTextFormat(Qt::PlainText);
    FTextLabel = new QLabel(FWindow);
    FTextLabel->setTextFormat(Qt::PlainText);
    layout->addWidget(FHeaderLabel);
    layout->addWidget(FTextLabel);
    FTimer = new QTimer(this);
    FTimer->setSingleShot(true);
    connect(FTimer, &QTimer::timeout, this, [this] { CancelHint(); });
}

void TBalloonHint::ActivateHint(QWidget* control, const QString& text, int visibleTime)
{
    ActivateHint(control, text, DefaultHeader, visibleTime);
}

void TBalloonHint::ActivateHint(QWidget* control, const QString& text, const QString& header, int visibleTime)
{
    // A tip about a control that is not on screen (its page or dialog has
    // gone meanwhile) would point at nothing.
    if (!control || !control->isVisible())
        return;
    if (!FWindow)
        Build();
    CancelHint();
    FControl = control;
    FText = text;
    FHeader = header;
    FVisibleTime = visibleTime;
    ++FShowCount;
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    FHeaderLabel->setText(header);
    FHeaderLabel->setVisible(!header.isEmpty());
    FTextLabel->setText(lines);
    FWindow->adjustSize();
    // Layouts waiting to run would move the control right after.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (!FControl || !FControl->isVisible())
        return;
    Follow(control);
    Place();
    FWindow->show();
    FWindow->raise();
    if (visibleTime > 0)
        FTimer->start(visibleTime);
}

void TBalloonHint::CancelHint()
{
    StopFollowing();
    if (FTimer)
        FTimer->stop();
    if (FWindow)
        FWindow->hide();
}

void TBalloonHint::Place()
{
    // Below the control from its middle (above it when there is no room
    // below), on the control's screen.
    if (FWindow && FControl)
        PlacePopup(FWindow, FControl, FControl->width() / 2);
}

void TBalloonHint::Follow(QWidget* control)
{
    StopFollowing();
    // The events of the control and its parents reach eventFilter through
    // the application-wide filter, as every click does.
    for (QWidget* w = control; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        FFollowed.emplace_back(w);
        FConnections.push_back(connect(w, &QObject::destroyed, this, [this] { CancelHint(); }));
    }
    qApp->installEventFilter(this);
}

void TBalloonHint::StopFollowing()
{
    FFollowed.clear();
    for (const QMetaObject::Connection& c : FConnections)
        disconnect(c);
    FConnections.clear();
    if (qApp)
        qApp->removeEventFilter(this);
}

bool TBalloonHint::Follows(const QObject* object) const
{
    return std::any_of(FFollowed.begin(), FFollowed.end(), [object](const QPointer<QWidget>& w) { return w == object; });
}

bool TBalloonHint::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
        // The click goes on to its control; the balloon has been seen.
        if (watched->isWidgetType())
            CancelHint();
        break;
    case QEvent::Hide:
    case QEvent::Close:
        // The control, its page or its window has gone.
        if (Follows(watched))
            CancelHint();
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
        if (Follows(watched))
            Place();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace qv
