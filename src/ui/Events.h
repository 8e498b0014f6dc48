#pragma once
// The handler types of the controls and the rule by which they are called.
//
// A handler that a control runs because the user acted is called through
// SafeInvoke: an exception it raises reaches the application-wide error box
// and the program goes on. A handler that runs because code set a property is
// called directly, so an exception leaves the code that set the property,
// as it would leave any other call.

#include <QString>

#include <exception>
#include <functional>
#include <utility>

class QFocusEvent;
class QObject;
class QWidget;

namespace qv {

using TNotifyEvent = std::function<void(QObject* Sender)>;

// Shows the error box for the exception (through the dialog service) and
// returns; never throws. Defined with TApplication.
void HandleException(std::exception_ptr error) noexcept;

template <class Handler, class... Args>
void SafeInvoke(const Handler& handler, Args&&... args) noexcept
{
    if (!handler)
        return;
    try {
        handler(std::forward<Args>(args)...);
    } catch (...) {
        HandleException(std::current_exception());
    }
}

// Calls a handler if there is one (exceptions pass to the caller).
template <class Handler, class... Args>
void Fire(const Handler& handler, Args&&... args)
{
    if (handler)
        handler(std::forward<Args>(args)...);
}

// Whether a focus event moves the focus as far as OnEnter and OnExit go: a
// popup (a menu, a drop-down list, a context menu) that opens or closes takes
// the keyboard focus only for its own time and does not.
bool MovesFocus(const QFocusEvent* event);

// The platform's Tag and Hint of any object, kept as the dynamic properties
// "Tag" (int) and "Hint" (string), so .ui files can set them
// (<property name="Hint" stdset="0">) and plain Qt widgets and actions have
// them too. A missing Tag reads as 0, a missing Hint as the empty string.
int TagOf(const QObject* object);
void SetTagOf(QObject* object, int tag);
QString HintOf(const QObject* object);
void SetHintOf(QObject* object, const QString& hint);

// Mixin of the controls: Tag() / SetTag() and Hint() / SetHint() over the
// dynamic properties above.
template <class Self>
class TTagged {
public:
    int Tag() const { return TagOf(static_cast<const Self*>(this)); }
    void SetTag(int tag) { SetTagOf(static_cast<Self*>(this), tag); }
    QString Hint() const { return HintOf(static_cast<const Self*>(this)); }
    void SetHint(const QString& hint) { SetHintOf(static_cast<Self*>(this), hint); }
};

}  // namespace qv
