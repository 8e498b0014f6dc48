/*
 * The popup window is built on the first ActivateHint and reused after that. Each call refills the
 * labels, fits and places the window, and restarts a single-shot timer whose timeout calls
 * CancelHint. CancelHint only hides the window, so the Last accessors keep what was shown.
 */
#include "platform/ui/TBalloonHint.h"

#include <QFrame>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

namespace qv {

TBalloonHint::TBalloonHint(QObject* parent) : QObject(parent) {}

TBalloonHint::~TBalloonHint()
{
    // The window has no parent, so it is deleted here, and its layout and labels go with it.
    delete FWindow;
}

void TBalloonHint::Build()
{
    FWindow = new QFrame(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
    FWindow->setObjectName(QStringLiteral("balloonHint"));
    FWindow->setFrameShape(QFrame::Box);
    FWindow->setStyleSheet(QStringLiteral("#balloonHint { background: #FFFFE1; border: 1px solid #767676; }"));
    auto* layout = new QVBoxLayout(FWindow);
    layout->setContentsMargins(8, 6, 8, 8);
    FHeaderLabel = new QLabel(FWindow);
    QFont bold = FHeaderLabel->font();
    bold.setBold(true);
    FHeaderLabel->setFont(bold);
    FTextLabel = new QLabel(FWindow);
    // The text shows markup literally; the header label keeps Qt's automatic format.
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
    if (!FWindow)
        Build();
    FControl = control;
    FText = text;
    FHeader = header;
    FVisibleTime = visibleTime;
    // Every show counts, replacements included.
    ++FShowCount;
    QString lines = text;
    // CR LF is replaced first, so "a\r\nb\rc" becomes "a\nb\nc" and not a double break.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    FHeaderLabel->setText(header);
    // An empty header hides the header line.
    FHeaderLabel->setVisible(!header.isEmpty());
    FTextLabel->setText(lines);
    FWindow->adjustSize();
    QPoint at(0, 0);
    if (control)
        at = control->mapToGlobal(QPoint(control->width() / 2, control->height()));
    FWindow->move(at);
    FWindow->show();
    // Stopping first keeps an earlier timeout from withdrawing this balloon; a visibleTime of 0 or
    // less leaves it up until CancelHint.
    FTimer->stop();
    if (visibleTime > 0)
        FTimer->start(visibleTime);
}

void TBalloonHint::CancelHint()
{
    // Before the first show nothing is built, hence the null checks.
    if (FTimer)
        FTimer->stop();
    if (FWindow)
        FWindow->hide();
}

bool TBalloonHint::IsShowing() const
{
    return FWindow && FWindow->isVisible();
}

}  // namespace qv
