// The save command, the recent-file list and its menus.

#include "editor/Mainform.h"

#include "document/FileNames.h"
#include "document/ProjectDocument.h"
#include "platform/system/Registry.h"
#include "ui/Windows.h"

#include <QLayout>
#include <QMenu>

#include <algorithm>

namespace qv {

namespace {

const QString kRecentKey = QStringLiteral("\\Software\\Quintavore\\Recent");
const QString kExportTip =
    QString::fromUtf8("Pour pouvoir utiliser votre bannière sur une page web, utilisez l'exportation Gif.");

QString RecentName(int k) { return QStringLiteral("F%1").arg(k + 1); }

}  // namespace

std::array<QString, 4> TMainform::RecentFiles()
{
    TRegIniFile reg(QString{});
    std::array<QString, 4> files;
    for (int k = 0; k < 4; ++k)
        files[static_cast<size_t>(k)] = reg.ReadString(kRecentKey, RecentName(k), QString());
    return files;
}

TProjectPictures TMainform::ProjectPictures()
{
    return {&Image1, &extimage, &Extimage1, &extimage2, &ExtImage3, &ExtImage4, &ExtImage5};
}

TProjectPictures TMainform::LayoutPictures()
{
    TProjectPictures layout{};
    for (size_t k = 0; k < layout.size(); ++k)
        layout[k] = &FLayoutPictures[k];
    return layout;
}

void TMainform::TbsaveClick(QObject* Sender)
{
    // With no banner open there is nothing to write.
    if (Tag() < cnOneText || Tag() > cnTwoTexts)
        return;
    // The dialog's name becomes the banner's only once the file is written.
    const QString previousName = sd.FileName;
    if (Sender == svs || TagOf(Sv) == 0) {
        if (!sd.Execute())
            return;
    }
    const QString fileName = sd.FileName;
    sd.FileName = previousName;

    ReplaceFileContents(fileName, ProjectFileBytes(CurrentBanner()));

    sd.FileName = fileName;
    SetTagOf(Sv, 1);
    SetWindowCaption(this, QStringLiteral("Quintavore - ") + NameWithoutFolder(fileName));
    Tbsave->setEnabled(false);
    PushRecentFile(fileName);
    Fichier1Click(Fichier1);

    Timer2->SetTag(Timer2->Tag() + 1);
    if (Timer2->Tag() <= 3)
        bh->ActivateHint(ExportBtn, kExportTip, 11000);
}

void TMainform::PushRecentFile(const QString& fileName)
{
    const std::array<QString, 4> old = RecentFiles();
    int found = 4;
    for (int k = 0; k < 4 && found == 4; ++k)
        if (old[static_cast<size_t>(k)] == fileName)
            found = k;
    if (found == 0)
        return;
    // The entries above the found one (or all but the last) move down one
    // place; the path takes the first place.
    std::array<QString, 4> now = old;
    const int last = found == 4 ? 3 : found;
    for (int k = last; k > 0; --k)
        now[static_cast<size_t>(k)] = old[static_cast<size_t>(k - 1)];
    now[0] = fileName;
    TRegIniFile reg(QString{});
    for (int k = 0; k <= last; ++k)
        reg.WriteString(kRecentKey, RecentName(k), now[static_cast<size_t>(k)]);
}

namespace {

// The widest a recent file's name shows in a menu: half the screen.
int RecentNameWidth(const QWidget* window) { return AvailableScreenWidth(window) / 2; }

}  // namespace

void TMainform::Fichier1Click(QObject*)
{
    const std::array<QString, 4> files = RecentFiles();
    const int width = RecentNameWidth(this);
    // Both menus are filled alike, so that they always show the same.
    const struct {
        QMenu* Menu;
        const std::array<QAction*, 4>& Items;
        QAction* None;
    } menus[] = {{Fichier1, MI, NoRecentMi}, {RecentsPopMenu, MIP, NoRecentMip}};
    for (const auto& [menu, items, none] : menus) {
        bool any = false;
        for (size_t k = 0; k < 4; ++k) {
            const QString name = NameWithoutFolder(files[k]);
            const bool shown = !name.isEmpty();
            any = any || shown;
            if (shown) {
                // The digit is the item's access key; an "&" of the name is
                // a letter of it, written "&&" in a menu item's text. A long
                // name loses its middle; the item's tip holds the whole path.
                items[k]->setText(QStringLiteral("&%1 ").arg(k + 1) +
                                  OneLineName(name, menu->font(), width).replace(u'&', QStringLiteral("&&")));
                items[k]->setToolTip(PathTip(files[k]));
            }
            items[k]->setVisible(shown);
        }
        none->setVisible(!any);
    }
}

void TMainform::ShowRecentOnWelcome()
{
    Fichier1Click(Fichier1);
    // The links show the names themselves (a label has no access keys),
    // within the welcome panel and the screen.
    const std::array<QString, 4> files = RecentFiles();
    const QMargins margins = HeadPanel->layout()->contentsMargins();
    const int width = std::min(HeadPanel->contentsRect().width() - margins.left() - margins.right(),
                               RecentNameWidth(this));
    TLabel* links[4] = {fl1, FL2, FL3, FL4};
    bool any = false;
    for (size_t k = 0; k < 4; ++k) {
        links[k]->SetCaption(OneLineName(NameWithoutFolder(files[k]), links[k]->font(), width));
        links[k]->setToolTip(PathTip(files[k]));
        links[k]->setVisible(MI[k]->isVisible());
        any = any || MI[k]->isVisible();
    }
    RecentLab->setVisible(any);
}

void TMainform::MI1Click(QObject*) { TbopenClick(MI[0]); }
void TMainform::MI2Click(QObject*) { TbopenClick(MI[1]); }
void TMainform::MI3Click(QObject*) { TbopenClick(MI[2]); }
void TMainform::MI4Click(QObject*) { TbopenClick(MI[3]); }

void TMainform::SetUpFileCommands()
{
    od.OnShow = [this](TOpenDialog*) { FocusBackgroundRadio(); };
    sd.OnShow = [this](TOpenDialog*) { FocusBackgroundRadio(); };

    const std::array<TNotifyEvent, 4> handlers = {
        [this](QObject* s) { MI1Click(s); }, [this](QObject* s) { MI2Click(s); },
        [this](QObject* s) { MI3Click(s); }, [this](QObject* s) { MI4Click(s); }};
    TLabel* links[4] = {fl1, FL2, FL3, FL4};
    for (size_t k = 0; k < 4; ++k) {
        BindItem(MI[k], handlers[k]);
        BindItem(MIP[k], handlers[k]);
        links[k]->OnClick = handlers[k];
    }
    for (QMenu* menu : {Fichier1, RecentsPopMenu})
        menu->setToolTipsVisible(true);
    // Both menus are refreshed each time they open.
    const TNotifyEvent refresh = [this](QObject* s) { Fichier1Click(s); };
    for (QMenu* menu : {Fichier1, RecentsPopMenu})
        QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, refresh] { SafeInvoke(refresh, menu); });
}

}  // namespace qv
