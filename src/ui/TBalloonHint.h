#pragma once
// Balloon hint: a small tooltip-like window with a header and a text, shown
// next to a control for a given time, then withdrawn. One balloon at a time
// per component; showing another replaces it.
//
// The balloon follows its control: it is placed below the control (above it
// when there is no room below) and always wholly on the control's screen,
// and it moves again whenever the control or one of its parents is moved or
// resized (a layout that runs after the tip was asked for). It goes when the
// control, its page or its window is hidden or destroyed, and it is never
// shown for a control that is not on screen. It takes no click: a press
// anywhere in the program goes to the control under the mouse and withdraws
// the balloon.

#include "ui/Events.h"

#include <QObject>
#include <QPointer>
#include <vector>

class QFrame;
class QLabel;
class QTimer;

namespace qv {

class TBalloonHint : public QObject, public TTagged<TBalloonHint> {
public:
    explicit TBalloonHint(QObject* parent = nullptr);
    ~TBalloonHint() override;

    QString DefaultHeader = QStringLiteral("Info");

    // Shows text next to control for visibleTime milliseconds (0: until
    // withdrawn). Lines of text are separated by CR, LF or CR LF. Nothing
    // happens when the control is not visible.
    void ActivateHint(QWidget* control, const QString& text, int visibleTime);
    void ActivateHint(QWidget* control, const QString& text, const QString& header, int visibleTime);
    void CancelHint();

    // What is or was shown last (kept after the balloon is withdrawn).
    QWidget* LastControl() const { return FControl; }
    QString LastText() const { return FText; }
    QString LastHeader() const { return FHeader; }
    int LastVisibleTime() const { return FVisibleTime; }
    int ShowCount() const { return FShowCount; }
    QFrame* Window() const { return FWindow; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Build();
    void Place();
    void Follow(QWidget* control);
    void StopFollowing();
    bool Follows(const QObject* object) const;
    QFrame* FWindow = nullptr;
    QLabel* FHeaderLabel = nullptr;
    QLabel* FTextLabel = nullptr;
    QTimer* FTimer = nullptr;
    QPointer<QWidget> FControl;
    // The control and its parents up to its window, watched while the
    // balloon shows.
    std::vector<QPointer<QWidget>> FFollowed;
    std::vector<QMetaObject::Connection> FConnections;
    QString FText;
    QString FHeader;
    int FVisibleTime = 0;
    int FShowCount = 0;
};

}  // namespace qv
