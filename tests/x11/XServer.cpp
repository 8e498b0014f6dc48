#include "XServer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qv::test::x11 {
namespace {

pid_t gServer = -1;
Display* gDisplay = nullptr;

// Starts a program in a child that ends with this process; its output goes
// nowhere. Environment changes run in the child only.
pid_t Spawn(const std::vector<std::string>& args, const std::function<void()>& inChild)
{
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    inChild();
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
}

void Stop(pid_t& pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

// The top-level window (a child of the root) that holds window w.
Window TopLevelOf(Window w)
{
    Display* d = gDisplay;
    for (;;) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(d, w, &root, &parent, &children, &count))
            return 0;
        if (children)
            XFree(children);
        if (parent == root || parent == 0)
            return w;
        w = parent;
    }
}

Atom AtomOf(const char* name) { return XInternAtom(gDisplay, name, False); }

void StopWindowManager(pid_t& pid)
{
    if (pid <= 0)
        return;
    Stop(pid);
    // Gone from the root window with it.
    XDeleteProperty(gDisplay, DefaultRootWindow(gDisplay), AtomOf("_NET_SUPPORTING_WM_CHECK"));
    XSync(gDisplay, False);
}

}  // namespace

bool StartXServer(const std::string& screenSize)
{
    int ready[2];
    if (pipe(ready) != 0)
        return false;
    // Xvfb picks a free display itself and writes its number when it takes
    // connections.
    gServer = Spawn({"Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0", screenSize + "x24", "-nolisten",
                     "tcp"},
                    [&] { close(ready[0]); });
    close(ready[1]);
    std::string number;
    pollfd p{ready[0], POLLIN, 0};
    QElapsedTimer timer;
    timer.start();
    while (number.find('\n') == std::string::npos && timer.elapsed() < 120000) {
        if (poll(&p, 1, 1000) <= 0)
            continue;
        char c[16];
        const ssize_t n = read(ready[0], c, sizeof c);
        if (n <= 0)
            break;  // Xvfb ended (or is not installed)
        number.append(c, static_cast<size_t>(n));
    }
    close(ready[0]);
    if (number.find('\n') == std::string::npos) {
        std::fprintf(stderr, "Xvfb did not start (is the package xvfb installed?)\n");
        Stop(gServer);
        return false;
    }
    std::string display = ":";
    display.append(number, 0, number.find('\n'));
    setenv("DISPLAY", display.c_str(), 1);
    gDisplay = XOpenDisplay(display.c_str());
    int event = 0, error = 0, major = 0, minor = 0;
    if (!gDisplay || !XTestQueryExtension(gDisplay, &event, &error, &major, &minor)) {
        std::fprintf(stderr, "no connection with XTest to the X server %s\n", display.c_str());
        StopXServer();
        return false;
    }
    return true;
}

void StopXServer()
{
    if (gDisplay)
        XCloseDisplay(gDisplay);
    gDisplay = nullptr;
    Stop(gServer);
}

Display* XDisplay() { return gDisplay; }

bool WaitUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

void SyncWithServer()
{
    QCoreApplication::processEvents();
    QGuiApplication::sync();
    XSync(gDisplay, False);
    QCoreApplication::processEvents();
}

void MovePointer(QPoint global)
{
    XTestFakeMotionEvent(gDisplay, -1, global.x(), global.y(), CurrentTime);
    XSync(gDisplay, False);
}

void ClickAt(QPoint global)
{
    MovePointer(global);
    XTestFakeButtonEvent(gDisplay, 1, True, CurrentTime);
    XTestFakeButtonEvent(gDisplay, 1, False, CurrentTime);
    XSync(gDisplay, False);
}

namespace {

KeyCode KeyOf(const char* keysym) { return XKeysymToKeycode(gDisplay, XStringToKeysym(keysym)); }

void FakeKey(const char* keysym)
{
    XTestFakeKeyEvent(gDisplay, KeyOf(keysym), True, CurrentTime);
    XTestFakeKeyEvent(gDisplay, KeyOf(keysym), False, CurrentTime);
}

}  // namespace

void TypeKeys(const QString& text)
{
    for (const QChar c : text) {
        const char name[2] = {static_cast<char>(c.toLatin1()), 0};
        FakeKey(name);
    }
    XSync(gDisplay, False);
}

void PressKey(const char* keysym, const char* modifier)
{
    if (modifier)
        XTestFakeKeyEvent(gDisplay, KeyOf(modifier), True, CurrentTime);
    FakeKey(keysym);
    if (modifier)
        XTestFakeKeyEvent(gDisplay, KeyOf(modifier), False, CurrentTime);
    XSync(gDisplay, False);
}

void AskToMinimise(const QWidget* w)
{
    XIconifyWindow(gDisplay, NativeWindow(w), DefaultScreen(gDisplay));
    XSync(gDisplay, False);
}

unsigned long NativeWindow(const QWidget* w)
{
    // The window object's id is the native window's current one (the
    // platform may replace a native window; the widget's own id may be an
    // earlier one). A window object without a native window has none: asking
    // for its id would make one, and a test that only looks would change
    // what it looks at.
    const QWindow* window = w->window()->windowHandle();
    return window && window->handle() ? window->winId() : 0;
}

bool Viewable(const QWidget* w)
{
    XWindowAttributes a;
    const Window id = NativeWindow(w);
    return id && XGetWindowAttributes(gDisplay, id, &a) && a.map_state == IsViewable;
}

bool HasInputFocus(const QWidget* w)
{
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(gDisplay, &focus, &revert);
    return focus && focus == NativeWindow(w);
}

QRect ServerGeometry(const QWidget* w)
{
    const Window id = NativeWindow(w);
    XWindowAttributes a;
    Window child = 0;
    int x = 0, y = 0;
    if (!id || !XGetWindowAttributes(gDisplay, id, &a) ||
        !XTranslateCoordinates(gDisplay, id, DefaultRootWindow(gDisplay), 0, 0, &x, &y, &child))
        return {};
    return QRect(x, y, a.width, a.height);
}

int StackingIndex(const QWidget* w)
{
    const Window top = TopLevelOf(NativeWindow(w));
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!top || !XQueryTree(gDisplay, DefaultRootWindow(gDisplay), &root, &parent, &children, &count))
        return -1;
    int index = -1;
    for (unsigned i = 0; i < count; ++i)
        if (children[i] == top)
            index = static_cast<int>(i);
    XFree(children);
    return index;
}

std::vector<std::string> AtomNames(const QWidget* w, const char* property)
{
    std::vector<std::string> names;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(gDisplay, NativeWindow(w), AtomOf(property), 0, 1024, False, XA_ATOM, &type, &format,
                           &count, &after, &data) == Success &&
        data) {
        const Atom* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count; ++i) {
            char* name = XGetAtomName(gDisplay, atoms[i]);
            names.emplace_back(name);
            XFree(name);
        }
        XFree(data);
    }
    return names;
}

std::vector<long> Numbers(const QWidget* w, const char* property)
{
    std::vector<long> numbers;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(gDisplay, NativeWindow(w), AtomOf(property), 0, 1024, False, AnyPropertyType, &type,
                           &format, &count, &after, &data) == Success &&
        data) {
        // Xlib hands 32-bit items as longs.
        const long* items = reinterpret_cast<const long*>(data);
        if (format == 32)
            numbers.assign(items, items + count);
        XFree(data);
    }
    return numbers;
}

TWindowManager::TWindowManager()
{
    // The system's configuration, not a user's.
    FPid = Spawn({"openbox", "--sm-disable"}, [] { setenv("XDG_CONFIG_HOME", "/nonexistent", 1); });
    // It has taken the screen once it has named itself on the root window.
    const Window root = DefaultRootWindow(gDisplay);
    WaitUntil([&] {
        int status = 0;
        if (waitpid(FPid, &status, WNOHANG) == FPid) {
            FPid = -1;
            return true;  // it ended: Running() says so
        }
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        bool named = false;
        if (XGetWindowProperty(gDisplay, root, AtomOf("_NET_SUPPORTING_WM_CHECK"), 0, 1, False, XA_WINDOW, &type,
                               &format, &count, &after, &data) == Success &&
            data) {
            named = count == 1;
            XFree(data);
        }
        return named;
    });
    if (FPid < 0) {
        std::fprintf(stderr, "openbox did not start (is the package openbox installed?)\n");
        return;
    }
    // It names itself early in its start, before it deals with the windows
    // that ask to be shown: a window that asks meanwhile may never be shown.
    // It is ready once it has framed and shown a window of the test's own,
    // which asks again until then.
    const Window probe = XCreateSimpleWindow(gDisplay, root, 0, 0, 16, 16, 0, 0, 0);
    const bool framed = WaitUntil([&] {
        XMapWindow(gDisplay, probe);
        XSync(gDisplay, False);
        Window parent = 0, top = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(gDisplay, probe, &top, &parent, &children, &count))
            return false;
        if (children)
            XFree(children);
        XWindowAttributes a;
        return parent != root && XGetWindowAttributes(gDisplay, probe, &a) && a.map_state == IsViewable;
    });
    XDestroyWindow(gDisplay, probe);
    XSync(gDisplay, False);
    if (!framed) {
        std::fprintf(stderr, "openbox shows no window\n");
        StopWindowManager(FPid);
    }
}

TWindowManager::~TWindowManager() { StopWindowManager(FPid); }

bool TWindowManager::Running() const { return FPid > 0; }

}  // namespace qv::test::x11
