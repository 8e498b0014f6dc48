#include "ui/ModalWindows.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>

namespace qv {

namespace {

// A button press of XInput 2 (XI_ButtonPress), through which Qt reads the
// pointer when the server has it, and the first fields of its device events
// as the server sends them (xXIDeviceEvent).
constexpr uint16_t kXIButtonPress = 4;
struct TXIDeviceEventHead {
    uint8_t Type;
    uint8_t Extension;
    uint16_t Sequence;
    uint32_t Length;
    uint16_t EventType;
    uint16_t DeviceId;
    uint32_t Time;
    uint32_t Detail;
    uint32_t Root;
    uint32_t Event;
};

// The major opcode of XInput on Qt's connection to the X server, -1 when
// the program does not run on one or the server has no XInput.
int InputExtensionOpcode()
{
    const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return -1;
    xcb_connection_t* connection = x11->connection();
    static const char name[] = "XInputExtension";
    xcb_query_extension_reply_t* reply =
        xcb_query_extension_reply(connection, xcb_query_extension(connection, sizeof name - 1, name), nullptr);
    int opcode = -1;
    if (reply && reply->present)
        opcode = reply->major_opcode;
    std::free(reply);
    return opcode;
}

class TModalWindowWatch : public QObject, public QAbstractNativeEventFilter {
public:
    explicit TModalWindowWatch(QCoreApplication* app) : QObject(app), FInputOpcode(InputExtensionOpcode())
    {
        app->installNativeEventFilter(this);
        app->installEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        switch (event->response_type & ~0x80) {
        case XCB_BUTTON_PRESS:
            return BringsBack(reinterpret_cast<const xcb_button_press_event_t*>(event)->event);
        case XCB_GE_GENERIC: {
            const auto* device = reinterpret_cast<const TXIDeviceEventHead*>(event);
            return device->Extension == FInputOpcode && device->EventType == kXIButtonPress &&
                   BringsBack(device->Event);
        }
        default:
            return false;
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The program's own showing of a modal window, before it reaches
        // the screen: the transient of the whole program (the window
        // manager reads it when the window is mapped), whatever window it
        // was opened over.
        if (event->type() == QEvent::Show && !event->spontaneous() && watched->isWidgetType()) {
            const auto* widget = static_cast<QWidget*>(watched);
            if (widget->isWindow() && widget->windowModality() == Qt::ApplicationModal)
                if (QWindow* window = widget->windowHandle())
                    window->setTransientParent(nullptr);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // A press on one of the program's windows: the modal window that blocks
    // it comes back when it is minimised, and the press goes no further. A
    // press on one of the modal window's own windows is left alone.
    bool BringsBack(uint32_t id)
    {
        QWindow* modal = QGuiApplication::modalWindow();
        if (!modal || !(modal->windowStates() & Qt::WindowMinimized))
            return false;
        for (QWindow* window : QGuiApplication::allWindows()) {
            if (!window->handle() || window->winId() != id)
                continue;
            QWindow* top = window;
            while (top->parent())
                top = top->parent();
            if (top == modal || modal->isAncestorOf(top))
                return false;
            // Once the events of the press have been read: the server may
            // send the press more than once (for each device that reports
            // it, and again when the window manager lets it through).
            if (!FRestoring)
                QMetaObject::invokeMethod(
                    this, [this, target = QPointer<QWindow>(modal)] { Restore(target); }, Qt::QueuedConnection);
            FRestoring = true;
            return true;
        }
        return false;
    }

    void Restore(QWindow* modal)
    {
        FRestoring = false;
        if (!modal)
            return;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->windowHandle() == modal) {
                widget->showNormal();
                widget->raise();
                widget->activateWindow();
            }
    }

    const int FInputOpcode;
    bool FRestoring = false;
};

}  // namespace

void WatchMinimisedModalWindows()
{
    static QPointer<TModalWindowWatch> watch;
    if (!watch && QCoreApplication::instance())
        watch = new TModalWindowWatch(QCoreApplication::instance());
}

}  // namespace qv
