#pragma once
// Keeps a window's placement and a list of its properties in the current
// user's registry (TRegIniFile) between runs. Attached to a window, an active
// component reads its section when the window is shown for the first time,
// writes it when the window is asked to close (before the window's own close
// handler, also when the close is then cancelled), and once more when the
// window is destroyed without a close request having tried to write it.

#include <QObject>
#include <QString>
#include <exception>
#include <functional>
#include <vector>

class QWidget;

namespace qv {

class TRegIniFile;

enum TPlacementOption : unsigned {
    fpState = 1,     // normal, maximized
    fpPosition = 2,  // the normal position and size
};

class TFormPlacement : public QObject {
public:
    // Attaches to form (the form owns the component).
    explicit TFormPlacement(QWidget* form);
    ~TFormPlacement() override;

    // Key of the store, relative to the root ("Software\Quintavore"), and the
    // section under it that holds this component's values.
    QString IniFileName;
    QString IniSection;
    unsigned Options = fpState | fpPosition;
    // Stored values are applied only when their "FormVersion" is at least
    // this.
    int Version = 0;

    bool Active() const { return FActive; }
    void SetActive(bool active) { FActive = active; }

    // Reads the section and applies it (done at the first showing).
    void RestoreFormPlacement();
    // For the window's destruction: writes the section, with "Visible" = "1",
    // unless a close request already wrote it (or failed to). Call it first
    // thing in the window's destructor.
    void FormDestroy();

    // Errors while reading or writing go here instead of stopping the start
    // or the shut-down; by default to the application's error box
    // (HandleException).
    std::function<void(std::exception_ptr)> OnError;

    QWidget* Form() const { return FForm; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    virtual void RestoreValues(TRegIniFile& store);
    virtual void SaveValues(TRegIniFile& store, bool destroying);
    void ReportError(std::exception_ptr error);

private:
    void Save(bool destroying);

    QWidget* FForm;
    bool FActive = false;
    bool FRestored = false;
    bool FSaved = false;
};

// A property of the form or of one of its components, kept as text.
struct TStoredProp {
    QString Name;  // "Component.Property"
    std::function<QString()> Get;
    // False when the text cannot be converted; the property then stays as it
    // is.
    std::function<bool(const QString&)> Set;

    // Text "True" / "False" (letter case ignored when reading).
    static TStoredProp Bool(const QString& name, std::function<bool()> get, std::function<void(bool)> set);
    // Decimal text.
    static TStoredProp Integer(const QString& name, std::function<int32_t()> get,
                               std::function<void(int32_t)> set);
    static TStoredProp String(const QString& name, std::function<QString()> get,
                              std::function<void(const QString&)> set);
};

// A form placement that also keeps the listed properties. Each property is
// stored as a value named "Component_Property". With empty Options no
// placement is kept, only "FormVersion" and the properties.
class TFormStorage : public TFormPlacement {
public:
    explicit TFormStorage(QWidget* form);

    std::vector<TStoredProp> StoredProps;

    static QString ValueName(const QString& propName);

protected:
    void RestoreValues(TRegIniFile& store) override;
    void SaveValues(TRegIniFile& store, bool destroying) override;
};

}  // namespace qv
