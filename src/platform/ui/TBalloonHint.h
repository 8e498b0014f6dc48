#pragma once
// Balloon hint: a small tooltip-like window with a header and a text, shown
// under a control for a given time, then withdrawn. One balloon at a time
// per component; showing another replaces it.

#include "platform/ui/Events.h"

#include <QObject>
#include <QPointer>

class QFrame;
class QLabel;
class QTimer;

namespace qv {

class TBalloonHint : public QObject, public TTagged<TBalloonHint> {
public:
    explicit TBalloonHint(QObject* parent = nullptr);
    ~TBalloonHint() override;

    QString DefaultHeader = QStringLiteral("Info");

    // Shows text under control for visibleTime milliseconds (0: until
    // withdrawn). Lines of text are separated by CR, LF or CR LF.
    void ActivateHint(QWidget* control, const QString& text, int visibleTime);
    void ActivateHint(QWidget* control, const QString& text, const QString& header, int visibleTime);
    void CancelHint();

    bool IsShowing() const;
    // What is or was shown last (kept after the balloon is withdrawn).
    QWidget* LastControl() const { return FControl; }
    QString LastText() const { return FText; }
    QString LastHeader() const { return FHeader; }
    int LastVisibleTime() const { return FVisibleTime; }
    int ShowCount() const { return FShowCount; }
    QFrame* Window() const { return FWindow; }

private:
    void Build();
    QFrame* FWindow = nullptr;
    QLabel* FHeaderLabel = nullptr;
    QLabel* FTextLabel = nullptr;
    QTimer* FTimer = nullptr;
    QPointer<QWidget> FControl;
    QString FText;
    QString FHeader;
    int FVisibleTime = 0;
    int FShowCount = 0;
};

}  // namespace qv
