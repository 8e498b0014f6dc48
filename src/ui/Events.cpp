/*
 * Implements the focus test and the Tag and Hint accessors, which keep their values as dynamic
 * properties of the object and do nothing for a null object.
 */
#include "ui/Events.h"

#include <QFocusEvent>
#include <QObject>
#include <QVariant>

namespace qv {

bool MovesFocus(const QFocusEvent* event)
{
    return event->reason() != Qt::PopupFocusReason;
}

int TagOf(const QObject* object)
{
    // An absent property gives an invalid QVariant, which toInt turns into 0.
    return object ? object->property("Tag").toInt() : 0;
}

void SetTagOf(QObject* object, int tag)
{
    if (object)
        object->setProperty("Tag", tag);
}

QString HintOf(const QObject* object)
{
    return object ? object->property("Hint").toString() : QString();
}

void SetHintOf(QObject* object, const QString& hint)
{
    if (object)
        object->setProperty("Hint", hint);
}

}  // namespace qv
