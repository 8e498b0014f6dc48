#include "ui/TTimer.h"

#include <QTimer>

namespace qv {

TTimer::TTimer(QObject* parent) : QObject(parent), FTimer(new QTimer(this))
{
    FTimer->setSingleShot(false);
    connect(FTimer, &QTimer::timeout, this, [this] { SafeInvoke(OnTimer, this); });
}

void TTimer::SetEnabled(bool value)
{
    if (value == FEnabled)
        return;
    FEnabled = value;
    Update();
}

void TTimer::SetInterval(int ms)
{
    if (ms == FInterval)
        return;
    FInterval = ms < 0 ? 0 : ms;
    Update();
}

void TTimer::Update()
{
    FTimer->stop();
    if (FEnabled && FInterval > 0)
        FTimer->start(FInterval);
}

}  // namespace qv
