/*
 * Saves and restores a window's placement and listed properties through TRegIniFile.
 * TFormPlacement filters its form's events: while active, the first Show restores the section and
 * each Close writes it, and FormDestroy writes once more only if no Close did. Each read or write
 * opens the store on IniFileName, calls the virtual RestoreValues or SaveValues, and sends any
 * exception to ReportError. TFormStorage extends both virtuals so that its TStoredProp list, kept
 * as text, follows the placement values.
 */
#include "ui/FormStorage.h"

#include "platform/system/Registry.h"
#include "platform/system/SysUtils.h"
#include "ui/Dialogs.h"
#include "ui/Events.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace qv {

namespace {

// The window placement's show commands and flags.
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int WPF_RESTORETOMAXIMIZED = 2;

// Value names inside IniSection; MinMaxPos and NormPos are also written under a name with the
// screen-size suffix.
const QString kFlags = QStringLiteral("Flags");
const QString kShowCmd = QStringLiteral("ShowCmd");
const QString kPixelsPerInch = QStringLiteral("PixelsPerInch");
const QString kMinMaxPos = QStringLiteral("MinMaxPos");
const QString kNormPos = QStringLiteral("NormPos");
const QString kVisible = QStringLiteral("Visible");
const QString kFormVersion = QStringLiteral("FormVersion");

QSize ScreenSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen the default QSize of -1 by -1 is returned, so the suffix reads
    // "(-1x-1)".
    return screen ? screen->size() : QSize();
}

QString ScreenSuffix()
{
    const QSize s = ScreenSize();
    // A 1920 by 1080 screen gives "(1920x1080)".
    return QStringLiteral("(%1x%2)").arg(s.width()).arg(s.height());
}

QString FourInts(int a, int b, int c, int d)
{
    // SaveValues passes left, top, right and bottom, so an 800x600 window at (10,20) becomes
    // "10,20,810,620".
    return QStringLiteral("%1,%2,%3,%4").arg(a).arg(b).arg(c).arg(d);
}

bool ParseFourInts(const QString& text, int v[4])
{
    const QStringList parts = text.split(QLatin1Char(','));
    // Exactly four comma-separated integers are required, spaces around each allowed; on failure v
    // may be partly filled.
    if (parts.size() != 4)
        return false;
    for (int i = 0; i < 4; ++i)
        if (!TryStrToInt(parts[i].trimmed().toStdString(), v[i]))
            return false;
    return true;
}

// The value under its name with the current screen size, else the plain one.
QString ReadScreenValue(const TRegIniFile& store, const QString& section, const QString& name)
{
    // A value stored for the current screen size wins over the plain one.
    const QString sized = name + ScreenSuffix();
    if (store.ValueExists(section, sized))
        return store.ReadString(section, sized, QString());
    return store.ReadString(section, name, QString());
}

}  // namespace

TFormPlacement::TFormPlacement(QWidget* form) : QObject(form), FForm(form)
{
    // The form owns this object as its parent, and the filter lets it see the form's Show and
    // Close events.
    form->installEventFilter(this);
}

TFormPlacement::~TFormPlacement() = default;

void TFormPlacement::ReportError(std::exception_ptr error)
{
    if (OnError)
        OnError(error);
    else
        HandleException(error);
}

bool TFormPlacement::eventFilter(QObject* watched, QEvent* event)
{
    // An inactive component ignores all events; FRestored limits restoring to the first Show.
    if (watched == FForm && FActive) {
        if (event->type() == QEvent::Show && !FRestored) {
            FRestored = true;
            RestoreFormPlacement();
        } else if (event->type() == QEvent::Close) {
            Save(false);
        }
    }
    // The event is never consumed, so the form still handles its own Show and Close.
    return QObject::eventFilter(watched, event);
}

void TFormPlacement::RestoreFormPlacement()
{
    try {
        TRegIniFile store(IniFileName);
        RestoreValues(store);
    } catch (...) {
        ReportError(std::current_exception());
    }
}

void TFormPlacement::FormDestroy()
{
    // FSaved is set by any earlier Save, even one that failed.
    if (FActive && !FSaved)
        Save(true);
}

void TFormPlacement::Save(bool destroying)
{
    // A write that failed at a close request is not tried again when the
    // window is destroyed: it would only report the same error once more.
    FSaved = true;
    try {
        TRegIniFile store(IniFileName);
        SaveValues(store, destroying);
        // The file is updated only after every value is written; an exception in SaveValues skips
        // it.
        store.UpdateFile();
    } catch (...) {
        ReportError(std::current_exception());
    }
}

void TFormPlacement::RestoreValues(TRegIniFile& store)
{
    // These early returns skip only the placement; TFormStorage's override still restores its
    // properties afterwards.
    if (Options == 0)
        return;
    // A missing FormVersion reads as 0, so with Version 1 a section written without a version is
    // ignored.
    if (store.ReadInteger(IniSection, kFormVersion, 0) < Version)
        return;
    if (Options & fpPosition) {
        int r[4];
        // The right and bottom edges must lie past the left and top, and the width and height must
        // fit in 32 bits; "10,20,810,620" gives an 800x600 rectangle at (10,20).
        if (ParseFourInts(ReadScreenValue(store, IniSection, kNormPos), r) && r[2] > r[0] && r[3] > r[1] &&
            int64_t(r[2]) - r[0] <= INT32_MAX && int64_t(r[3]) - r[1] <= INT32_MAX) {
            QRect rect(r[0], r[1], r[2] - r[0], r[3] - r[1]);
            // The stored values come from a file: a window larger than the
            // desktop is cut to its size, and a place on a screen that is no
            // longer there keeps the size only.
            if (const QScreen* primary = QGuiApplication::primaryScreen())
                rect.setSize(rect.size().boundedTo(primary->availableVirtualGeometry().size()));
            bool onScreen = false;
            for (const QScreen* screen : QGuiApplication::screens())
                onScreen = onScreen || screen->availableGeometry().intersects(rect);
            // Off every screen, the window keeps its current top-left and takes only the stored
            // size.
            if (!onScreen)
                rect.moveTopLeft(FForm->geometry().topLeft());
            FForm->setGeometry(rect);
        }
    }
    if (Options & fpState) {
        // A missing ShowCmd counts as normal; a stored minimized value falls to the else branch.
        const int showCmd = store.ReadInteger(IniSection, kShowCmd, SW_SHOWNORMAL);
        // A window that was minimized comes back in its normal state.
        if (showCmd == SW_SHOWMAXIMIZED)
            FForm->setWindowState((FForm->windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
        else
            FForm->setWindowState(FForm->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    }
}

void TFormPlacement::SaveValues(TRegIniFile& store, bool destroying)
{
    if (Options != 0) {
        const Qt::WindowStates state = FForm->windowState();
        int showCmd = SW_SHOWNORMAL;
        if (state & Qt::WindowMinimized)
            showCmd = SW_SHOWMINIMIZED;
        else if (state & Qt::WindowMaximized)
            showCmd = SW_SHOWMAXIMIZED;
        // The flag is set only when both the minimized and maximized bits are on.
        const int flags = (state & Qt::WindowMinimized) && (state & Qt::WindowMaximized) ? WPF_RESTORETOMAXIMIZED : 0;
        QRect normal = FForm->normalGeometry();
        // If the normal geometry is not valid, the current geometry is stored instead.
        if (!normal.isValid())
            normal = FForm->geometry();
        const QString minMax = FourInts(-1, -1, -1, -1);
        const QString norm = FourInts(normal.left(), normal.top(), normal.left() + normal.width(),
                                      normal.top() + normal.height());
        store.WriteInteger(IniSection, kFlags, flags);
        store.WriteInteger(IniSection, kShowCmd, showCmd);
        store.WriteInteger(IniSection, kPixelsPerInch, ScreenPixelsPerInch());
        store.WriteString(IniSection, kMinMaxPos + ScreenSuffix(), minMax);
        // Writing both names lets the same screen size read its own value, while any other size
        // falls back to the plain one last written.
        store.WriteString(IniSection, kMinMaxPos, minMax);
        store.WriteString(IniSection, kNormPos + ScreenSuffix(), norm);
        store.WriteString(IniSection, kNormPos, norm);
        // "1" appears only when the write comes from FormDestroy.
        store.WriteString(IniSection, kVisible, destroying ? QStringLiteral("1") : QStringLiteral("0"));
    }
    // The version is written even when Options is empty.
    store.WriteInteger(IniSection, kFormVersion, Version);
}

TStoredProp TStoredProp::Bool(const QString& name, std::function<bool()> get, std::function<void(bool)> set)
{
    // Any text other than True or False, in any case, returns false without calling set.
    return {name, [get] { return get() ? QStringLiteral("True") : QStringLiteral("False"); },
            [set](const QString& text) {
                if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
                    set(true);
                else if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
                    set(false);
                else
                    return false;
                return true;
            }};
}

TStoredProp TStoredProp::Integer(const QString& name, std::function<int32_t()> get, std::function<void(int32_t)> set)
{
    return {name, [get] { return QString::number(get()); },
            [set](const QString& text) {
                int32_t v = 0;
                // Text that is not an integer leaves the property unchanged and returns false.
                if (!TryStrToInt(text.toStdString(), v))
                    return false;
                set(v);
                return true;
            }};
}

TStoredProp TStoredProp::String(const QString& name, std::function<QString()> get,
                                std::function<void(const QString&)> set)
{
    // Every text is accepted as it is.
    return {name, get, [set](const QString& text) {
                set(text);
                return true;
            }};
}

TFormStorage::TFormStorage(QWidget* form) : TFormPlacement(form) {}

QString TFormStorage::ValueName(const QString& propName)
{
    QString name = propName;
    // "Form.Width" becomes "Form_Width".
    name.replace(QLatin1Char('.'), QLatin1Char('_'));
    return name;
}

void TFormStorage::RestoreValues(TRegIniFile& store)
{
    TFormPlacement::RestoreValues(store);
    for (const TStoredProp& prop : StoredProps) {
        const QString name = ValueName(prop.Name);
        // An absent value leaves the property as it is, and the result of Set is not checked.
        if (!store.ValueExists(IniSection, name))
            continue;
        prop.Set(store.ReadString(IniSection, name, QString()));
    }
}

void TFormStorage::SaveValues(TRegIniFile& store, bool destroying)
{
    // Placement values and FormVersion are written before the properties.
    TFormPlacement::SaveValues(store, destroying);
    for (const TStoredProp& prop : StoredProps)
        store.WriteString(IniSection, ValueName(prop.Name), prop.Get());
}

}  // namespace qv
