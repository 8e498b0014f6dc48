// The save command, the recent-file list and its menus.

#include "editor/Mainform.h"

#include "document/BannerState.h"
#include "document/ColorText.h"
#include "document/ItemStrings.h"
#include "document/ProjectFile.h"
#include "editor/TexForm.h"
#include "platform/ui/Windows.h"
#include "platform/system/CodePage.h"
#include "platform/system/Registry.h"
#include "platform/system/SysUtils.h"

namespace qv {

namespace {

const QString kRecentKey = QStringLiteral("\\Software\\Quintavore\\Recent");
const QString kExportTip =
    QString::fromUtf8("Pour pouvoir utiliser votre bannière sur une page web, utilisez l'exportation Gif.");

QString RecentName(int k) { return QStringLiteral("F%1").arg(k + 1); }

std::array<QString, 4> ReadRecentFiles()
{
    TRegIniFile reg(QString{});
    std::array<QString, 4> files;
    for (int k = 0; k < 4; ++k)
        files[static_cast<size_t>(k)] = reg.ReadString(kRecentKey, RecentName(k), QString());
    return files;
}

// The name of a file without its folder.
QString NameWithoutFolder(const QString& path) { return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1); }

// Stores a member in its short string whole, or stops the save: a cut member
// would lose lines (and with them alternations) and a character replaced by
// "?" would change the text, both without a word to the user. what names
// the member ("les textes du Texte #1").
//
// A member is written as it is held when that fits. One the open took whole
// may be held longer than its field once the editor has rewritten a line of
// it (a line end after its last line, CR LF where the file had a single
// CR): its lines are then written in the fewest characters, which read
// back as the same lines, so that whatever opens can be saved again.
void StoreWhole(TProjectRecord& r, int offset, const QString& held, const QString& what)
{
    const QString value = TRecordBytes::FitsString(held) ? held : ShortestItemText(held);
    if (!TRecordBytes::FitsString(value)) {
        QString reason;
        if (!CanEncodeCP1252(value)) {
            QString characters;
            for (const char32_t c : value.toUcs4()) {
                const QString one = QString::fromUcs4(&c, 1);
                if (CP1252ByteOf(c) < 0 && !characters.contains(one) && characters.size() < 16)
                    characters += one;
            }
            reason = QString::fromUtf8("%1 contiennent des caractères qu'un fichier de projet ne peut pas garder "
                                       "(%2). Remplacez-les puis enregistrez de nouveau.")
                         .arg(what, characters);
        } else {
            reason = QString::fromUtf8("%1 occupent %2 caractères avec leurs retours à la ligne, alors qu'un fichier "
                                       "de projet en garde au plus 255. Raccourcissez-les puis enregistrez de "
                                       "nouveau.")
                         .arg(what)
                         .arg(EncodeCP1252(value).size());
        }
        throw Exception(QString::fromUtf8("La bannière n'a pas été enregistrée : ").append(reason).toStdString());
    }
    r.SetString(offset, value);
}

}  // namespace

std::array<TImage32Holder*, 7> TMainform::ProjectPictures()
{
    return {&Image1, &extimage, &Extimage1, &extimage2, &ExtImage3, &ExtImage4, &ExtImage5};
}

void TMainform::FillProjectRecord(TProjectRecord& r)
{
    const int composition = Tag();
    const bool twoTexts = composition == cnTextsImages || composition == cnTwoTexts;
    r.SetByte(prf::Composition, static_cast<uint8_t>(composition));

    const auto text = [&](int row, int values, int color, int font, int style, int size, int shadow) {
        if (row >= tlv.Count())
            return;
        const QString of = QString::fromUtf8(" du Texte #%1").arg(row + 1);
        StoreWhole(r, values, tlv[row].Caption, QStringLiteral("les textes") + of);
        StoreWhole(r, color, tlv.SubItem(row, 0), QStringLiteral("les couleurs") + of);
        StoreWhole(r, font, tlv.SubItem(row, 1), QStringLiteral("les polices") + of);
        StoreWhole(r, style, tlv.SubItem(row, 2), QStringLiteral("les styles") + of);
        StoreWhole(r, size, tlv.SubItem(row, 3), QStringLiteral("les tailles") + of);
        StoreWhole(r, shadow, tlv.SubItem(row, 4), QStringLiteral("les ombres") + of);
    };
    text(0, prf::Text1Values, prf::Text1Color, prf::Text1FontName, prf::Text1StyleIndex, prf::Text1Size,
         prf::Text1Shadow);
    if (twoTexts)
        text(1, prf::Text2Values, prf::Text2Color, prf::Text2FontName, prf::Text2StyleIndex, prf::Text2Size,
             prf::Text2Shadow);

    r.SetInt(prf::TextureIndex, rbTexture->Checked() ? Texform->list->ItemIndex() : 0);
    int kind = 0;
    const TRadioButton* radios[] = {rbColor, rbTexture, rbgrad, rbcomposed, rbImage};
    for (int i = 0; i < 5 && kind == 0; ++i)
        if (radios[i]->Checked())
            kind = i + 1;
    r.SetInt(prf::BackgroundKind, kind);
    r.SetString(prf::SolidColor, ColorToText(Cl->SelectionColor()));
    r.SetString(prf::GradientColor1, ColorToText(cg1->SelectionColor()));
    r.SetString(prf::GradientColor2, ColorToText(cg2->SelectionColor()));
    r.SetString(prf::ComposedColor1, ColorToText(cc1->SelectionColor()));
    r.SetString(prf::ComposedColor2, ColorToText(cc2->SelectionColor()));
    r.SetByte(prf::BorderLeft, BrLeft->Checked());
    r.SetByte(prf::BorderRight, BrRight->Checked());
    r.SetByte(prf::BorderTop, BrTop->Checked());
    r.SetByte(prf::BorderBottom, BrBottom->Checked());
    r.SetString(prf::BorderColor, ColorToText(clbord->SelectionColor()));

    const int xs[4] = {prf::PosAlt1X, prf::PosAlt2X, prf::PosText1X, prf::PosAlt3X};
    const int ys[4] = {prf::PosAlt1Y, prf::PosAlt2Y, prf::PosText1Y, prf::PosAlt3Y};
    const int autos[4] = {prf::AutoAlt1, prf::AutoAlt2, prf::AutoText1, prf::AutoAlt3};
    for (size_t i = 0; i < 4; ++i) {
        r.SetInt(xs[i], TextPositions[i].X);
        r.SetInt(ys[i], TextPositions[i].Y);
        r.SetByte(autos[i], AutoPositions[i]);
    }
    r.SetInt(prf::EffectAlt1, AlternationEffects[1]);
    r.SetInt(prf::EffectAlt2, AlternationEffects[2]);
    r.SetInt(prf::EffectAlt3, AlternationEffects[3]);
    r.SetInt(prf::EffectIntro, IntroEffect);
    r.SetByte(prf::GradientDirection, dxH->Checked() ? 1 : 2);
    r.SetString(prf::TextureColor, ColorToText(Texform->cp1->SelectionColor()));
    r.SetByte(prf::LoopForever, forever->Checked());
    r.SetInt(prf::LoopCount, loops->ClampedValue());
    r.SetInt(prf::Transition, effectcombo->ItemIndex());
    r.SetInt(prf::Speed, Slider->Position());
    r.SetInt(prf::SizePreset, FSizePreset);
    r.SetInt(prf::BannerHeight, FBannerHeight);
    r.SetInt(prf::BannerWidth, FBannerWidth);
    r.SetByte(prf::ThreeAlternations, three->Checked());

    if (composition == cnTextsImages) {
        const int count = ilv.Count();
        r.SetInt(prf::ImageCount, count);
        for (int k = 0; k < count && k < ProjectImageEntries; ++k) {
            const int at = prf::Images + k * prf::ImageEntrySize;
            const QString what = QString::fromUtf8("les réglages de l'Image #%1").arg(k + 1);
            StoreWhole(r, at + prf::ImageTransparent, ilv.SubItem(k, 0), what);
            StoreWhole(r, at + prf::ImageTransColor, ilv.SubItem(k, 1), what);
            StoreWhole(r, at + prf::ImagePosX, ilv.SubItem(k, 2), what);
            StoreWhole(r, at + prf::ImagePosY, ilv.SubItem(k, 3), what);
        }
    }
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

    TProjectRecord record;
    FillProjectRecord(record);
    std::array<TImage32Holder*, 7> pictures = ProjectPictures();
    ReplaceFileContents(fileName, ProjectFileBytes(record, pictures));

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
    const std::array<QString, 4> old = ReadRecentFiles();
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

// The names of the recent files without their folders, "F1" first.
std::array<QString, 4> RecentNames()
{
    std::array<QString, 4> names = ReadRecentFiles();
    for (QString& name : names)
        name = NameWithoutFolder(name);
    return names;
}

}  // namespace

void TMainform::Fichier1Click(QObject*)
{
    const std::array<QString, 4> names = RecentNames();
    for (size_t k = 0; k < 4; ++k) {
        const bool shown = !names[k].isEmpty();
        if (shown) {
            // The digit is the item's access key; an "&" of the name is a
            // letter of it, written "&&" in a menu item's text.
            const QString caption =
                QStringLiteral("&%1 ").arg(k + 1) + QString(names[k]).replace(u'&', QStringLiteral("&&"));
            MI[k]->setText(caption);
            MIP[k]->setText(caption);
        }
        MI[k]->setVisible(shown);
        MIP[k]->setVisible(shown);
    }
}

void TMainform::ShowRecentOnWelcome()
{
    Fichier1Click(Fichier1);
    // The links show the names themselves (a label has no access keys).
    const std::array<QString, 4> names = RecentNames();
    TLabel* links[4] = {fl1, FL2, FL3, FL4};
    bool any = false;
    for (size_t k = 0; k < 4; ++k) {
        links[k]->SetCaption(names[k]);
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
    // The submenu is refreshed each time it opens.
    const TNotifyEvent refresh = [this](QObject* s) { Fichier1Click(s); };
    QObject::connect(Fichier1, &QMenu::aboutToShow, Fichier1, [this, refresh] { SafeInvoke(refresh, Fichier1); });
}

}  // namespace qv
