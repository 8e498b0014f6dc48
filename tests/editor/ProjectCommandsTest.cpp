// The save and open commands, the recent-file list and the opening of
// older project files, through the running program with scripted dialogs.

#include "EditingFixture.h"
#include "common/ListItems.h"
#include "common/RegistryFile.h"
#include "common/SpinEditTyping.h"
#include "document/DocumentMembers.h"
#include "document/ProjectFileSamples.h"
#include "platform/SpecialFiles.h"

#include "document/ColorText.h"
#include "document/ProjectConverters.h"
#include "document/ProjectDocument.h"
#include "document/ProjectFile.h"
#include "platform/system/Classes.h"
#include "platform/system/SysUtils.h"
#include "ui/Application.h"

#include <QDir>
#include <QFile>
#include <QLayout>
#include <QMenu>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <array>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv::test {
namespace {

using Bytes = std::vector<uint8_t>;

const QString kRecent = QStringLiteral("\\Software\\Quintavore\\Recent");
const QString kDamaged = QString::fromUtf8("Le fichier est endommagé ou n'est pas un projet Quintavore.");
const QString kUnsupportedFormat = QString::fromUtf8(
    "Format de fichier non supporté par cette version (utilisez une version plus récente de Quintavore).");

// Everything of the open banner that a project file carries, and what the
// window shows of it.
struct TBannerSnapshot {
    int Composition = 0;
    int Preset = 0, Width = 0, Height = 0;
    std::vector<QStringList> Texts, Images;  // caption then sub-items, per row
    QStringList TextList, ImageList;
    std::vector<bool> Checks;
    std::vector<TColor> Colors;
    int Loops = 0, Transition = 0, Speed = 0, TextureIndex = 0;
    bool ImagesTab = false;
    std::array<TPoint, 4> Positions{};
    std::array<bool, 4> Autos{};
    std::array<int, 4> Effects{};
    std::vector<std::vector<TColor32>> Pictures;
    std::vector<TColor32> Canvas;
    int CanvasWidth = 0, CanvasHeight = 0;
    // The pattern background, the selection and what the side panel shows
    // of the selected text and picture.
    std::vector<TColor32> Pattern;
    int TextIndex = -1, ImageIndex = -1, Alternation = -1, TextEffect = -1;
    std::vector<QString> Shown;

    bool operator==(const TBannerSnapshot&) const = default;
};


// The rows of a list as the file holds them: the caption and the first
// subItems sub-items.
std::vector<QStringList> RowsOf(const TListView& list, int subItems)
{
    std::vector<QStringList> rows;
    for (int i = 0; i < list.Count(); ++i)
        rows.push_back(QStringList{list[i].Caption} + list[i].SubItems.mid(0, subItems));
    return rows;
}

// The lines of every member of the rows (whatever breaks part them).
std::vector<std::vector<QStringList>> LinesOf(const std::vector<QStringList>& rows)
{
    std::vector<std::vector<QStringList>> lines;
    for (const QStringList& row : rows) {
        lines.emplace_back();
        for (const QString& member : row)
            lines.back().push_back(SplitItemLines(member));
    }
    return lines;
}

// The first byte where two files differ, -1 when they are equal.
long FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    const auto m = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return m.first == a.end() && m.second == b.end() ? -1 : long(m.first - a.begin());
}

long CanvasDifferences(const std::vector<TColor32>& a, const std::vector<TColor32>& b)
{
    long n = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        n += a[i] != b[i];
    return n;
}

TBannerSnapshot Snapshot(TMainform* F)
{
    TBannerSnapshot s;
    s.Composition = F->Tag();
    s.Preset = F->FSizePreset;
    s.Width = F->FBannerWidth;
    s.Height = F->FBannerHeight;
    s.Texts = RowsOf(F->tlv, 5);
    // The picture items' effect (sub-item 4) is not in the file.
    s.Images = RowsOf(F->ilv, 4);
    s.TextList = test::ItemTexts(*F->Texts);
    s.ImageList = test::ItemTexts(*F->images);
    for (auto* c : {F->BrLeft, F->BrRight, F->BrTop, F->BrBottom, F->dxH, F->dxV, F->three})
        s.Checks.push_back(c->Checked());
    for (auto* r : {F->rbColor, F->rbTexture, F->rbgrad, F->rbcomposed, F->rbImage, F->forever, F->noforever})
        s.Checks.push_back(r->Checked());
    for (auto* p : {F->Cl, F->cg1, F->cg2, F->cc1, F->cc2, F->clbord, Texform->cp1})
        s.Colors.push_back(p->SelectionColor());
    s.Loops = F->loops->Value();
    s.Transition = F->effectcombo->ItemIndex();
    s.Speed = F->Slider->Position();
    // The pattern's place is kept only while the pattern is the background.
    s.TextureIndex = F->rbTexture->Checked() ? Texform->list->ItemIndex() : 0;
    s.ImagesTab = F->Pages->isTabVisible(F->Pages->indexOf(F->TabImages));
    s.Positions = F->TextPositions;
    s.Autos = F->AutoPositions;
    s.Effects = {F->IntroEffect, F->AlternationEffects[1], F->AlternationEffects[2], F->AlternationEffects[3]};
    for (TImage32Holder* p : F->ProjectPictures())
        s.Pictures.push_back(PixelsOf(p->Bitmap()));
    s.Canvas = PixelsOf(F->img32->Bitmap());
    s.CanvasWidth = F->img32->Bitmap().Width();
    s.CanvasHeight = F->img32->Bitmap().Height();
    // The pattern is part of the banner only while it is the background.
    if (F->rbTexture->Checked())
        s.Pattern = PixelsOf(F->Tex.Bitmap());
    s.TextIndex = F->Texts->ItemIndex();
    s.ImageIndex = F->images->ItemIndex();
    s.Alternation = F->SelectedAlternation();
    s.TextEffect = F->TextEffectCombo->ItemIndex();
    const auto flag = [](bool b) { return QString::number(b); };
    s.Shown = {F->Txt->Text(), ColorToText(F->ct->SelectionColor()), F->fontbox->FontName(),
               QString::number(F->Stylecombo->ItemIndex()), QString::number(F->fsize->Value()),
               flag(F->shadowbox->Checked()), flag(F->auto_->Checked()), flag(F->custom->Checked()),
               QString::number(F->textposx->Value()), QString::number(F->textposy->Value()),
               flag(!F->three->isHidden())};
    // The picture controls show a picture of composition 2 only.
    if (F->Tag() == cnTextsImages)
        s.Shown.insert(s.Shown.end(), {flag(F->Imgtrans->Checked()), ColorToText(F->transclimg->SelectionColor()),
                                       QString::number(F->imgx->Value()), QString::number(F->imgy->Value())});
    return s;
}

TBitmap32 TestPicture(int w, int h, uint32_t seed)
{
    TBitmap32 b(w, h);
    for (int i = 0; i < w * h; ++i)
        b.Bits()[i] = 0xFF000000u | (seed * 2654435761u + uint32_t(i) * 40503u);
    b.SetDrawMode(dmBlend);
    return b;
}

class ProjectCommands : public ErrorRecordingFixture {
protected:

    // Closes the banner without the unsaved-banner question.
    void CloseAndForget() { F->CloseMiClick(F->welcomepanel); }
    // A new banner of composition 2 with a picture of its own in every
    // picture component; the pictures, in file order.
    std::vector<TBitmap32> NewBannerWithEveryPicture()
    {
        NewBanner(2, 0);
        std::vector<TBitmap32> pictures;
        for (TImage32Holder* component : F->ProjectPictures()) {
            pictures.push_back(TestPicture(6 + int(pictures.size()), 5, uint32_t(pictures.size() + 1)));
            component->Bitmap().Assign(pictures.back());
        }
        return pictures;
    }
    QString Path(const QString& name) const { return FDir.filePath(name); }
    Bytes FileBytes(const QString& name) const { return ReadWholeFile(name); }

    // The save command as the tool button runs it, answering the dialog
    // with the file when it is asked.
    void Save(const QString& fileName, QObject* sender = nullptr)
    {
        Dialogs->AnswerFile(true, fileName);
        const TNotifyEvent save = [this](QObject* s) { F->TbsaveClick(s); };
        SafeInvoke(save, sender ? sender : static_cast<QObject*>(F->Tbsave));
        Dialogs->FileAnswers.clear();
    }
    void Open(const QString& fileName)
    {
        Dialogs->AnswerFile(true, fileName);
        const TNotifyEvent open = [this](QObject* s) { F->TbopenClick(s); };
        SafeInvoke(open, F->Tbopen);
        Dialogs->FileAnswers.clear();
    }
    QString Recent(int k) const { return TRegIniFile(QString{}).ReadString(kRecent, QStringLiteral("F%1").arg(k), {}); }
    void SetRecent(const QStringList& files)
    {
        TRegIniFile reg(QString{});
        for (int k = 0; k < files.size(); ++k)
            reg.WriteString(kRecent, QStringLiteral("F%1").arg(k + 1), files[k]);
    }
};

// ---- Save ---------------------------------------------------------------

TEST_F(ProjectCommands, FirstSaveAsksForTheFileThenWritesWithoutAsking)
{
    NewBanner(1, 0);
    F->Tbsave->setEnabled(true);
    const QString file = Path(QStringLiteral("une.qvnt"));
    Save(file);
    ASSERT_TRUE(Errors.empty()) << Errors.front().toStdString();
    ASSERT_EQ(Dialogs->CallsOf(TCallKind::FileDialog).size(), 1u);
    const auto request = Dialogs->CallsOf(TCallKind::FileDialog)[0].File;
    EXPECT_EQ(request.Kind, TFileDialogKind::Save);
    EXPECT_EQ(request.Filter, QStringLiteral("Fichier Quintavore (*.qvnt)|*.qvnt"));
    EXPECT_EQ(request.FileName, QStringLiteral("sans_nom"));
    EXPECT_EQ(F->windowTitle(), QStringLiteral("Quintavore - une.qvnt"));
    EXPECT_EQ(TagOf(F->Sv), 1);
    EXPECT_FALSE(F->Modified());
    EXPECT_EQ(F->sd.FileName, file);
    EXPECT_EQ(Recent(1), file);
    const Bytes first = FileBytes(file);
    ASSERT_GE(first.size(), size_t(ProjectPicturesOffset));
    EXPECT_EQ(first[0], 61);

    // Plain saves (button, menu item) write again without a dialog; the
    // save-as item always asks, proposing the current name.
    F->Tbsave->setEnabled(true);
    Save(QStringLiteral("/nowhere"), F->Sv);
    Save(QStringLiteral("/nowhere"), F->Tbsave);
    EXPECT_EQ(Dialogs->CallsOf(TCallKind::FileDialog).size(), 1u);
    const QString other = Path(QStringLiteral("autre.qvnt"));
    Save(other, F->svs);
    ASSERT_EQ(Dialogs->CallsOf(TCallKind::FileDialog).size(), 2u);
    EXPECT_EQ(Dialogs->CallsOf(TCallKind::FileDialog)[1].File.FileName, file);
    EXPECT_EQ(F->sd.FileName, other);
    EXPECT_EQ(FileBytes(other), first);
    EXPECT_EQ(Recent(1), other);
    EXPECT_EQ(Recent(2), file);
}

TEST_F(ProjectCommands, SavedRecordHoldsTheBannerFieldByField)
{
    NewBanner(2, 4, 300, 120);
    F->rbcomposed->SetChecked(true);
    F->cc1->SetSelectionColor(clRed);
    F->cc2->SetSelectionColor(TColor(0x00123456));
    F->BrRight->SetChecked(true);
    F->clbord->SetSelectionColor(clLime);
    F->dxV->SetChecked(true);
    F->noforever->SetChecked(true);
    F->loops->SetValue(12);
    F->effectcombo->SetItemIndex(3);
    F->Slider->SetPosition(2);
    F->TextPositions[3] = TPoint{-7, 70000};
    F->AutoPositions[3] = false;
    F->AlternationEffects[3] = teSweep;
    F->IntroEffect = teLetterByLetter;
    SetMember(0, mValues, QString(255, QLatin1Char('x')));
    const QString file = Path(QStringLiteral("champs.qvnt"));
    Save(file);
    ASSERT_TRUE(Errors.empty());

    const Bytes bytes = FileBytes(file);
    TProjectRecord r;
    std::copy(bytes.begin() + 4, bytes.begin() + 4 + ProjectRecordSize, r.Bytes().begin());
    EXPECT_EQ(r.Byte(prf::Composition), 2);
    EXPECT_EQ(r.String(prf::Text1Values), QString(255, QLatin1Char('x')));
    EXPECT_EQ(r.String(prf::Text2Values), F->tlv[1].Caption);
    EXPECT_EQ(r.String(prf::Text2Shadow), F->tlv.SubItem(1, 4));
    EXPECT_EQ(r.Int(prf::TextureIndex), 0);  // not the pattern kind
    EXPECT_EQ(r.Int(prf::BackgroundKind), 4);
    EXPECT_EQ(r.String(prf::ComposedColor1), QStringLiteral("clRed"));
    EXPECT_EQ(r.String(prf::ComposedColor2), QStringLiteral("$00123456"));
    EXPECT_EQ(r.Byte(prf::BorderLeft), 0);
    EXPECT_EQ(r.Byte(prf::BorderRight), 1);
    EXPECT_EQ(r.String(prf::BorderColor), QStringLiteral("clLime"));
    EXPECT_EQ(r.Byte(prf::GradientDirection), 2);
    EXPECT_EQ(r.Byte(prf::LoopForever), 0);
    EXPECT_EQ(r.Int(prf::LoopCount), 12);
    EXPECT_EQ(r.Int(prf::Transition), 3);
    EXPECT_EQ(r.Int(prf::Speed), 2);
    EXPECT_EQ(r.Int(prf::PosAlt3X), -7);
    EXPECT_EQ(r.Int(prf::PosAlt3Y), 70000);
    EXPECT_EQ(r.Byte(prf::AutoAlt3), 0);
    EXPECT_EQ(r.Int(prf::EffectAlt3), teSweep);
    EXPECT_EQ(r.Int(prf::EffectIntro), teLetterByLetter);
    EXPECT_EQ(r.Int(prf::BannerWidth), 300);
    EXPECT_EQ(r.Int(prf::BannerHeight), 120);
    EXPECT_EQ(r.Int(prf::ImageCount), F->ilv.Count());
    EXPECT_EQ(r.String(prf::Images + prf::ImagePosX), F->ilv.SubItem(0, 2));
    // Unused entries and reserved bytes are zero.
    for (int at : {prf::Images + 1024 * F->ilv.Count(), 2561, 5635, 7211, 7478, 7509, 14185, 14187})
        EXPECT_EQ(r.Byte(at), 0) << at;

    // The seven streams follow, in file order, each under its component's
    // name.
    TReadOnlyMemoryStream s(bytes.data() + ProjectPicturesOffset, int64_t(bytes.size()) - ProjectPicturesOffset);
    for (TImage32Holder* p : F->ProjectPictures()) {
        TImage32Holder h;
        ReadPictureStream(s, h);
        EXPECT_EQ(h.Name, p->Name);
    }
    EXPECT_EQ(s.Position(), s.Size());
}

TEST_F(ProjectCommands, CompositionOneLeavesTextTwoAndPicturesZero)
{
    NewBanner(1, 0);
    const QString file = Path(QStringLiteral("c1.qvnt"));
    Save(file);
    const Bytes bytes = FileBytes(file);
    for (int at = prf::Text2Values; at < prf::Text2Values + 256; ++at)
        ASSERT_EQ(bytes[4 + size_t(at)], 0);
    for (int at = prf::Text2Color; at < prf::TextureIndex; ++at)
        ASSERT_EQ(bytes[4 + size_t(at)], 0) << at;
    for (int at = prf::Text2Shadow; at < prf::PosAlt3X; ++at)
        ASSERT_EQ(bytes[4 + size_t(at)], 0) << at;
}

TEST_F(ProjectCommands, CancelledOrFailedSaveChangesNothing)
{
    NewBanner(3, 0, 0, 0, QStringLiteral("projet"));
    F->Tbsave->setEnabled(true);
    const QString caption = F->windowTitle();
    SetRecent({QStringLiteral("/a.qvnt"), QStringLiteral("/b.qvnt")});

    Dialogs->AnswerFile(false);
    F->TbsaveClick(F->Tbsave);
    EXPECT_EQ(F->windowTitle(), caption);
    EXPECT_EQ(TagOf(F->Sv), 0);
    EXPECT_TRUE(F->Modified());
    EXPECT_EQ(F->sd.FileName, QStringLiteral("projet"));

    // A folder that does not exist, then a folder in the file's place.
    for (const QString& target : {Path(QStringLiteral("absent/x.qvnt")), Path(QStringLiteral("dossier.qvnt"))}) {
        QDir(FDir.path()).mkdir(QStringLiteral("dossier.qvnt"));
        Errors.clear();
        Save(target);
        EXPECT_EQ(Errors.size(), 1u) << target.toStdString();
        EXPECT_EQ(F->windowTitle(), caption);
        EXPECT_EQ(TagOf(F->Sv), 0);
        EXPECT_TRUE(F->Modified());
        EXPECT_EQ(F->sd.FileName, QStringLiteral("projet"));
        EXPECT_EQ(Recent(1), QStringLiteral("/a.qvnt"));
        EXPECT_EQ(Recent(2), QStringLiteral("/b.qvnt"));
    }

    // A file saved once and then failing keeps its earlier content.
    const QString file = Path(QStringLiteral("garde.qvnt"));
    Save(file);
    const Bytes saved = FileBytes(file);
    F->Tbsave->setEnabled(true);
    QFile::remove(file);
    QDir(FDir.path()).mkdir(QStringLiteral("garde.qvnt"));
    Errors.clear();
    Save(QString(), F->Sv);
    EXPECT_EQ(Errors.size(), 1u);
    EXPECT_TRUE(F->Modified());
    // And the unsaved-banner question then keeps the banner.
    Dialogs->AnswerMessage(mrYes);
    EXPECT_THROW(F->AskSaveChanges(), Exception);
    EXPECT_TRUE(F->Modified());
    (void)saved;
}

TEST_F(ProjectCommands, ExportTipFollowsTheFirstThreeSaves)
{
    NewBanner(1, 0);
    const QString file = Path(QStringLiteral("tip.qvnt"));
    F->Timer2->SetTag(0);
    for (int n = 1; n <= 5; ++n) {
        const int before = F->bh->ShowCount();
        Save(file);
        EXPECT_EQ(F->bh->ShowCount() - before, n <= 3 ? 1 : 0) << n;
        if (n <= 3) {
            EXPECT_EQ(F->bh->LastControl(), F->ExportBtn);
            EXPECT_EQ(F->bh->LastVisibleTime(), 11000);
            EXPECT_EQ(F->bh->LastText(), QString::fromUtf8("Pour pouvoir utiliser votre bannière sur une page web, "
                                                           "utilisez l'exportation Gif."));
        }
    }
    EXPECT_EQ(F->Timer2->Tag(), 5);
}

// ---- Recent files ---------------------------------------------------------

TEST_F(ProjectCommands, PushingAPathMovesOnlyItsFirstPlaceToTheTop)
{
    struct Case {
        QStringList Before;
        QString Path;
        QStringList After;
    };
    const QString a = "/d/a.qvnt", b = "/d/b.qvnt", c = "/d/c.qvnt", d = "/d/d.qvnt", e = "/d/e.qvnt";
    const Case cases[] = {
        {{a, b, c, d}, a, {a, b, c, d}},
        {{a, b, c, d}, b, {b, a, c, d}},
        {{a, b, c, d}, c, {c, a, b, d}},
        {{a, b, c, d}, d, {d, a, b, c}},
        {{a, b, c, d}, e, {e, a, b, c}},
        {{a, b, c, d}, "/D/A.qvnt", {"/D/A.qvnt", a, b, c}},  // letter case counts
        {{a, b, b, d}, b, {b, a, b, d}},                      // the second place stays
        {{a, "", c, ""}, e, {e, a, "", c}},                   // empty entries shift too
        {{a, "", c, ""}, "", {"", a, c, ""}},                 // and compare like any other
        {{"", "", "", ""}, a, {a, "", "", ""}},
        {{}, "rel/x.qvnt", {"rel/x.qvnt", "", "", ""}},       // stored as given
    };
    for (const Case& t : cases) {
        EraseRegistryKey(kRecent);
        SetRecent(t.Before);
        TMainform::PushRecentFile(t.Path);
        EXPECT_EQ((QStringList{Recent(1), Recent(2), Recent(3), Recent(4)}), t.After) << t.Path.toStdString();
    }
}

TEST_F(ProjectCommands, RecentMenusAndWelcomeLinksShowTheNamesWithoutFolder)
{
    SetRecent({QStringLiteral("/x/un.qvnt"), QStringLiteral("/x/dossier/"), QString(), QStringLiteral("quatre.qvnt")});
    F->ShowRecentOnWelcome();
    const bool shown[] = {true, false, false, true};
    const QString captions[] = {QStringLiteral("&1 un.qvnt"), {}, {}, QStringLiteral("&4 quatre.qvnt")};
    TLabel* links[] = {F->fl1, F->FL2, F->FL3, F->FL4};
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(F->MI[k]->isVisible(), shown[k]) << k;
        EXPECT_EQ(F->MIP[k]->isVisible(), shown[k]) << k;
        EXPECT_EQ(!links[k]->isHidden(), shown[k]) << k;
        if (shown[k]) {
            EXPECT_EQ(F->MI[k]->text(), captions[k]);
            EXPECT_EQ(F->MIP[k]->text(), captions[k]);
            EXPECT_EQ(links[k]->Caption(), captions[k].mid(3));
        }
    }
    EXPECT_FALSE(F->RecentLab->isHidden());
    // The File menu's submenu and the open button's drop-down menu show the
    // same items (their texts, and whether they can be chosen).
    const auto itemsShown = [](const QMenu* menu) {
        QStringList items;
        for (const QAction* a : menu->actions())
            if (a->isVisible())
                items << (a->isEnabled() ? QString() : QStringLiteral("(disabled) ")) + a->text();
        return items;
    };
    EXPECT_EQ(itemsShown(F->Fichier1), (QStringList{captions[0], captions[3]}));
    EXPECT_EQ(itemsShown(F->RecentsPopMenu), itemsShown(F->Fichier1));
    // An empty list: both say so with their one disabled item, also when
    // the list was emptied while the program ran. No menu of the window is
    // ever without an item to show (it would be shown at no size).
    SetRecent({QString(), QString(), QString(), QString()});
    for (QMenu* menu : {F->Fichier1, F->RecentsPopMenu}) {
        SCOPED_TRACE(menu->objectName().toStdString());
        Q_EMIT menu->aboutToShow();
        EXPECT_EQ(itemsShown(menu), QStringList{QString::fromUtf8("(disabled) (aucun fichier récent)")});
    }
    for (const QMenu* menu : F->findChildren<QMenu*>())
        EXPECT_FALSE(itemsShown(menu).isEmpty()) << menu->objectName().toStdString();
    F->ShowRecentOnWelcome();
    EXPECT_TRUE(F->RecentLab->isHidden());

    // The new-banner command refreshes the menus too.
    SetRecent({QStringLiteral("/x/nouveau.qvnt")});
    NewBanner(1, 0);
    EXPECT_TRUE(F->MI[0]->isVisible());
    EXPECT_EQ(F->MIP[0]->text(), QStringLiteral("&1 nouveau.qvnt"));
}

TEST_F(ProjectCommands, ANameWithMarkupAmpersandsOrTheModifiedMarkShowsAsItIs)
{
    // A name with "</b>" names a folder that is not there: the error
    // names the file as it is (the box shows it as plain text).
    NewBanner(1, 0);
    Save(Path(QStringLiteral("<b>gras</b> & co")));
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_TRUE(Errors.front().contains(QStringLiteral("<b>gras</b> & co"))) << Errors.front().toStdString();
    Errors.clear();

    const QString name = QStringLiteral("<b>gras<b> a & b [*].qvnt");
    const QString caption = QStringLiteral("Quintavore - ") + name;
    Save(Path(name), F->svs);
    ASSERT_TRUE(Errors.empty()) << Errors.front().toStdString();
    ASSERT_NE(F->windowHandle(), nullptr);
    EXPECT_EQ(F->windowHandle()->title(), caption);
    CloseAndForget();
    Open(Path(name));
    EXPECT_EQ(F->windowHandle()->title(), caption);

    // The recent-file items show the name after their access key (the
    // text without its access-key marks), the welcome link the name.
    CloseAndForget();
    for (const QAction* item : {F->MI[0], F->MIP[0]}) {
        EXPECT_TRUE(item->isVisible());
        EXPECT_EQ(item->iconText(), QStringLiteral("1 ") + name) << item->text().toStdString();
    }
    EXPECT_EQ(F->fl1->Caption(), name);
    EXPECT_EQ(F->fl1->textFormat(), Qt::PlainText);
}

TEST_F(ProjectCommands, LongNamesAndTabsInRecentItemsAndLinksStayReadableWithTheWholePathInTheTip)
{
    const QString start = QString::fromUtf8("début-"), end = QStringLiteral("-fin.qvnt");
    const QString longName = start + QString(300 - start.size() - end.size(), u'x') + end;
    ASSERT_EQ(longName.size(), 300);
    const QString tabbed = QString::fromUtf8("début\t") + QString(290, u'y') + QStringLiteral("\tfin.qvnt");
    const struct {
        QString File;
        QString Line;   // the name in one line, before shortening
    } recent[] = {
        {QStringLiteral("/un/dossier/") + longName, longName},
        {QStringLiteral("/un/dossier/a\tb.qvnt"), QStringLiteral("a b.qvnt")},
        {QStringLiteral("/") + tabbed, QString(tabbed).replace(u'\t', u' ')},
        {QStringLiteral("/un/court & bon.qvnt"), QStringLiteral("court & bon.qvnt")},
    };
    QStringList files;
    for (const auto& r : recent)
        files << r.File;
    SetRecent(files);
    F->ShowRecentOnWelcome();

    const int screenWidth = F->screen()->availableGeometry().width();
    const QMargins margins = F->HeadPanel->layout()->contentsMargins();
    const int linkWidth = std::min(F->HeadPanel->width() - margins.left() - margins.right(), screenWidth / 2);
    TLabel* links[] = {F->fl1, F->FL2, F->FL3, F->FL4};
    for (size_t k = 0; k < 4; ++k) {
        const QString& line = recent[k].Line;
        // The items show the name after their access key "&1 " ... "&4 ".
        for (const QAction* item : {F->MI[k], F->MIP[k]})
            EXPECT_TRUE(item->text().startsWith(QStringLiteral("&%1 ").arg(k + 1))) << item->text().toStdString();
        const struct {
            const char* Where;
            QString Shown, Tip;
            QFont Font;
            int Width;
        } views[] = {
            {"Fichier menu", F->MI[k]->iconText().mid(2), F->MI[k]->toolTip(), F->Fichier1->font(), screenWidth / 2},
            {"Ouvrir drop-down", F->MIP[k]->iconText().mid(2), F->MIP[k]->toolTip(), F->RecentsPopMenu->font(),
             screenWidth / 2},
            {"welcome link", links[k]->Caption(), links[k]->toolTip(), links[k]->font(), linkWidth},
        };
        for (const auto& v : views) {
            const QFontMetrics metrics(v.Font);
            EXPECT_LE(metrics.horizontalAdvance(v.Shown), v.Width) << v.Where << " " << k;
            if (metrics.horizontalAdvance(line) <= v.Width) {
                EXPECT_EQ(v.Shown, line) << v.Where << " " << k;
            } else {
                EXPECT_TRUE(v.Shown.contains(u'…')) << v.Where << " " << v.Shown.toStdString();
                EXPECT_TRUE(v.Shown.startsWith(line.left(8))) << v.Where << " " << v.Shown.toStdString();
                EXPECT_TRUE(v.Shown.endsWith(line.right(12))) << v.Where << " " << v.Shown.toStdString();
            }
            // The tip holds the whole path, its tabs shown as spaces, with
            // room to break between its characters.
            EXPECT_EQ(QString(v.Tip).remove(QChar(0x200B)), QString(recent[k].File).replace(u'\t', u' '))
                << v.Where << " " << k;
        }
    }
    // The long names are shortened in every place.
    EXPECT_NE(links[0]->Caption(), longName);
    for (QMenu* menu : {F->Fichier1, F->RecentsPopMenu}) {
        EXPECT_TRUE(menu->toolTipsVisible()) << menu->objectName().toStdString();
        EXPECT_LE(menu->sizeHint().width(), screenWidth) << menu->objectName().toStdString();
    }
}

TEST_F(ProjectCommands, RecentEntryOpensItsFileAndAMissingOneIsReported)
{
    NewBanner(3, 0);
    const QString file = Path(QStringLiteral("r.qvnt"));
    Save(file);
    CloseAndForget();
    SetRecent({QStringLiteral("/pas/la.qvnt"), file});
    F->Fichier1Click(F->Fichier1);
    F->MI2Click(F->MI[1]);
    EXPECT_EQ(F->Tag(), 3);
    EXPECT_EQ(Recent(1), file);
    EXPECT_TRUE(Dialogs->CallsOf(TCallKind::FileDialog).size() == 1u);  // only the first save's

    // The missing entry: an information box and nothing else.
    SetRecent({QStringLiteral("/pas/la.qvnt"), file});
    F->MI1Click(F->MI[0]);
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages().back(), QStringLiteral("Le fichier n'existe pas."));
    EXPECT_EQ(F->sd.FileName, file);
}

// ---- Open -------------------------------------------------------------------

struct RoundTripCase {
    int Composition;
    int BackgroundKind;
    int Format;
    // The saved banner loops forever; else it stops after its loop count.
    bool Forever;
    // The banner shown before the open has the saved banner's loop count.
    // A count that changes checks "stop after", as typing one does: only
    // over a banner with its own loop count does a loop radio that the open
    // failed to set show, and only over another count does a banner that
    // loops forever show that the open set the radios after the count.
    bool SameLoopCount;
};

// Another colour than c.
TColor OtherColor(TColor c) { return c ^ 0x00FFFFFF; }

// The text row with another value in each line of each member.
TListItem OtherTextRow(const TListItem& row)
{
    using TOther = QString (*)(const QString&);
    const auto each = [](const QString& member, TOther other) {
        QStringList lines = SplitItemLines(member);
        for (QString& line : lines)
            line = other(line);
        return JoinItemLines(lines);
    };
    const TOther columns[TextRowColumns] = {
        [](const QString& c) { return ColorToText(OtherColor(TextToColor(c))); },
        [](const QString& f) { return QString::fromLatin1(f == QLatin1String("Verdana") ? "Tahoma" : "Verdana"); },
        [](const QString& s) { return QString::number((ItemInt(s) + 1) % (siBoldItalic + 1)); },
        [](const QString& s) { return QString::number(ItemInt(s) + 3); },
        [](const QString& s) { return QString::fromLatin1(s == QLatin1String("1") ? "0" : "1"); },
    };
    TListItem other = row;
    other.Caption = each(row.Caption, [](const QString& t) { return t + QStringLiteral(" bis"); });
    while (other.SubItems.size() < TextRowColumns)
        other.SubItems.append(QString());
    for (int column = 0; column < TextRowColumns; ++column)
        other.SubItems[column] = each(row.SubItems.value(column), columns[column]);
    return other;
}

class ProjectRoundTrip : public ProjectCommands, public ::testing::WithParamInterface<RoundTripCase> {
protected:
    // Shows a banner that differs from the document in every member a
    // project file stores, made through the new-banner command and the
    // controls, so that only an open can bring each member back. The side
    // panel shows other values too, the picture controls included (another
    // composition keeps them).
    void ShowBannerDifferentFrom(const TBanner& a, bool sameLoopCount)
    {
        NewBanner(a.Composition == cnTextsImages ? cnTwoTexts : cnTextsImages,
                  a.SizePreset == spLargeRectangle ? spLargeBanner : spLargeRectangle);
        for (int row = 0; row < std::min(a.TextRows.Count(), F->tlv.Count()); ++row)
            F->tlv[row] = OtherTextRow(a.TextRows[row]);
        ChooseText(0);
        F->three->SetChecked(!a.ThreeAlternations);

        const TBackgroundSettings& bg = a.Background;
        // The pattern kind unless the document has it, so that the pattern's
        // place counts in one of them.
        (bg.Kind == bgTexture ? F->rbColor : F->rbTexture)->SetChecked(true);
        Texform->list->SetItemIndex(bg.PatternIndex == 2 ? 1 : 2);
        Texform->listClick(Texform->list);
        Texform->cp1->SetSelectionColor(OtherColor(bg.PatternColor));
        F->Tex.Bitmap().Assign(Texform->tx->Bitmap());
        F->Cl->SetSelectionColor(OtherColor(bg.Solid));
        F->cg1->SetSelectionColor(OtherColor(bg.Gradient1));
        F->cg2->SetSelectionColor(OtherColor(bg.Gradient2));
        F->cc1->SetSelectionColor(OtherColor(bg.Composed1));
        F->cc2->SetSelectionColor(OtherColor(bg.Composed2));
        (bg.GradientHorizontal() ? F->dxV : F->dxH)->SetChecked(true);
        const std::pair<TCheckBox*, bool> borders[] = {{F->BrLeft, a.Borders.Left},
                                                       {F->BrRight, a.Borders.Right},
                                                       {F->BrTop, a.Borders.Top},
                                                       {F->BrBottom, a.Borders.Bottom}};
        for (const auto& [box, checked] : borders)
            box->SetChecked(!checked);
        F->clbord->SetSelectionColor(OtherColor(a.Borders.Color));

        for (size_t i = 0; i < PositionSlotCount; ++i) {
            F->TextPositions[i] = TPoint{a.TextPositions[i].X + 1000, a.TextPositions[i].Y - 1000};
            F->AutoPositions[i] = !a.AutoPositions[i];
        }
        const auto otherEffect = [](TTextEffect e) { return TTextEffect((e + 1) % (teSweep + 1)); };
        F->IntroEffect = otherEffect(a.IntroEffect);
        for (int k = 1; k <= 3; ++k)
            F->AlternationEffects[k] = otherEffect(a.AlternationEffects[k]);

        // The count first: writing it checks "stop after".
        F->loops->SetValue(sameLoopCount ? a.Animation.Loops : a.Animation.Loops + 1);
        (a.Animation.Forever ? F->noforever : F->forever)->SetChecked(true);
        F->effectcombo->SetItemIndex((a.Animation.Transition + 1) % (tnHorizontalSplit + 1));
        F->Slider->SetPosition(a.Animation.Speed % F->Slider->Max() + 1);

        for (TImage32Holder* p : F->ProjectPictures())
            p->Bitmap().Assign(TestPicture(3, 3, 99));
        F->Imgtrans->SetChecked(!F->Imgtrans->Checked());
        F->transclimg->SetSelectionColor(OtherColor(F->transclimg->SelectionColor()));
        F->imgx->SetValue(F->imgx->Value() + 7);
        F->imgy->SetValue(F->imgy->Value() + 7);
        // The side panel shows the new positions and effects.
        ChooseText(0);
        F->RedrawBanner(false);
        MarkUnmodified();
    }
};

TEST_P(ProjectRoundTrip, SavedBannerOpensAsTheSameDocumentAndCanvas)
{
    const RoundTripCase c = GetParam();
    NewBanner(c.Composition, c.Format, 200, 90);
    // Texts, attributes and alternations.
    SetMember(0, mValues, QString::fromUtf8("Première\r\nSeconde ligne\r\nTroisième\r\n"));
    SetMember(0, mColor, QStringLiteral("clRed\r\n$00102030\r\nclNavy\r\n"));
    SetMember(0, mStyle, QStringLiteral("1\r\n2\r\n3\r\n"));
    SetMember(0, mSize, QStringLiteral("20\r\n14\r\n9\r\n"));
    SetMember(0, mShadow, QStringLiteral("1\r\n0\r\n1\r\n"));
    F->three->SetChecked(true);
    // Background of the case's kind.
    switch (c.BackgroundKind) {
    case bgColor:
        F->rbColor->SetChecked(true);
        F->Cl->SetSelectionColor(TColor(0x00336699));
        break;
    case bgTexture:
        F->rbTexture->SetChecked(true);
        Texform->list->SetItemIndex(3);
        Texform->listClick(Texform->list);
        Texform->cp1->SetSelectionColor(clYellow);
        F->Tex.Bitmap().Assign(Texform->tx->Bitmap());
        break;
    case bgGradient:
        F->rbgrad->SetChecked(true);
        F->dxV->SetChecked(true);
        F->cg1->SetSelectionColor(clBlue);
        F->cg2->SetSelectionColor(clWhite);
        break;
    case bgComposed:
        F->rbcomposed->SetChecked(true);
        F->cc1->SetSelectionColor(clMaroon);
        F->cc2->SetSelectionColor(clTeal);
        break;
    case bgImage:
        F->extimage.Bitmap().Assign(TestPicture(200, 90, 7));
        F->extimage.Bitmap().SetDrawMode(dmOpaque);
        F->rbImage->SetChecked(true);
        break;
    }
    // Borders, animation settings, positions and effects.
    F->BrLeft->SetChecked(true);
    F->BrBottom->SetChecked(true);
    F->clbord->SetSelectionColor(clPurple);
    F->loops->SetValue(4);
    (c.Forever ? F->forever : F->noforever)->SetChecked(true);
    F->effectcombo->SetItemIndex(2);
    F->Slider->SetPosition(13);
    F->TextPositions = {TPoint{5, 6}, TPoint{-3, 40}, TPoint{12, 0}, TPoint{50, 9}};
    // One slot automatic, which one following the case's format: across
    // the cases, every two slots hold different flags.
    F->AutoPositions.fill(false);
    F->AutoPositions[size_t(c.Format % PositionSlotCount)] = true;
    F->AlternationEffects[1] = teScroll;
    F->AlternationEffects[2] = teFadeIn;
    F->AlternationEffects[3] = teDoubleFade;
    F->IntroEffect = teZoomOut;
    if (c.Composition == cnTextsImages) {
        // Three pictures, the second one transparent.
        F->Image1.Bitmap().Assign(TestPicture(20, 10, 1));
        F->Extimage1.Bitmap().Assign(TestPicture(7, 9, 2));
        F->extimage2.Bitmap().Assign(TestPicture(1, 1, 3));
        while (F->ilv.Count() < 3)
            F->ilv.Add();
        F->ilv[1].SubItems = QStringList{"1", "clWhite", "-4", "30", "0"};
        F->ilv[2].SubItems = QStringList{"0", "clBlack", "150", "2", "0"};
        F->images->SetItems({"Image #1", "Image #2", "Image #3"});
        F->images->SetItemIndex(0);
        SetMember(1, mValues, QStringLiteral("A\r\nB\r\nC\r\n"));
    }
    ChooseText(0);
    F->RedrawBanner(false);
    const QString file = Path(QStringLiteral("aller-retour.qvnt"));
    Save(file);
    ASSERT_TRUE(Errors.empty()) << Errors.front().toStdString();
    const TBannerSnapshot saved = Snapshot(F);
    const TBanner savedBanner = F->CurrentBanner();
    const TDocumentMembers savedMembers = StoredMembers(savedBanner);
    ExpectPositionsAndEffectsInTheirFields(RecordOf(FileBytes(file)), savedBanner, "saved");

    ShowBannerDifferentFrom(savedBanner, c.SameLoopCount);
    ExpectEveryMemberDiffers(savedMembers, StoredMembers(F->CurrentBanner()), "shown before the open",
                             c.SameLoopCount ? std::set<std::string>{"loop count"} : std::set<std::string>{});

    // Every control the open sets asks for a redraw; the banner is drawn
    // once, when all of them are set.
    const int draws = F->FBannerDraws;
    Open(file);
    ASSERT_TRUE(Errors.empty()) << Errors.front().toStdString();
    EXPECT_EQ(F->FBannerDraws - draws, 1);
    ExpectSameMembers(StoredMembers(F->CurrentBanner()), savedMembers, "opened");
    const TBannerSnapshot opened = Snapshot(F);
    EXPECT_EQ(opened.Composition, saved.Composition);
    EXPECT_EQ(opened.Texts, saved.Texts);
    EXPECT_EQ(opened.Images, saved.Images);
    EXPECT_EQ(opened.TextList, saved.TextList);
    EXPECT_EQ(opened.ImageList, saved.ImageList);
    EXPECT_EQ(opened.Checks, saved.Checks);
    EXPECT_EQ(opened.Colors, saved.Colors);
    EXPECT_EQ(opened.Positions, saved.Positions);
    EXPECT_EQ(opened.Autos, saved.Autos);
    EXPECT_EQ(opened.Effects, saved.Effects);
    EXPECT_EQ(opened.Pictures, saved.Pictures);
    EXPECT_EQ(opened.CanvasWidth, saved.CanvasWidth);
    EXPECT_EQ(opened.CanvasHeight, saved.CanvasHeight);
    EXPECT_EQ(CanvasDifferences(opened.Canvas, saved.Canvas), 0);
    EXPECT_EQ(opened.Preset, saved.Preset);
    EXPECT_EQ(opened.Width, saved.Width);
    EXPECT_EQ(opened.Height, saved.Height);
    EXPECT_EQ(opened.Loops, saved.Loops);
    EXPECT_EQ(opened.Transition, saved.Transition);
    EXPECT_EQ(opened.Speed, saved.Speed);
    EXPECT_EQ(opened.TextureIndex, saved.TextureIndex);
    EXPECT_EQ(opened.ImagesTab, saved.ImagesTab);
    EXPECT_EQ(opened.Pattern, saved.Pattern);
    EXPECT_EQ((std::array<int, 4>{opened.TextIndex, opened.ImageIndex, opened.Alternation, opened.TextEffect}),
              (std::array<int, 4>{saved.TextIndex, saved.ImageIndex, saved.Alternation, saved.TextEffect}));
    EXPECT_EQ(opened.Shown, saved.Shown);
    EXPECT_TRUE(opened == saved);
    EXPECT_FALSE(F->Modified());
    EXPECT_EQ(TagOf(F->Sv), 1);
    EXPECT_EQ(F->windowTitle(), QStringLiteral("Quintavore - aller-retour.qvnt"));
    EXPECT_EQ(Recent(1), file);
    EXPECT_TRUE(F->welcomepanel->isHidden());

    // Saved again unchanged, the file is the same byte for byte.
    const Bytes first = FileBytes(file);
    Save(file, F->Sv);
    EXPECT_EQ(FirstDifference(FileBytes(file), first), -1);
}

INSTANTIATE_TEST_SUITE_P(EveryCompositionAndBackground, ProjectRoundTrip,
                         ::testing::Values(RoundTripCase{1, bgColor, 0, false, false},
                                           RoundTripCase{2, bgTexture, 0, true, false},
                                           RoundTripCase{3, bgGradient, 2, false, false},
                                           RoundTripCase{1, bgComposed, 3, false, true},
                                           RoundTripCase{2, bgImage, 4, false, false},
                                           RoundTripCase{3, bgTexture, 1, true, true},
                                           RoundTripCase{2, bgGradient, 4, false, false}));

// Text sizes are not held to the size box's 8 to 72: a size typed into the
// box is stored as it stands and saved if the box keeps the focus, and a
// file may hold any other. Such a banner opens with one draw, whose texts
// cost at most the banner's pixels each (text and shadow of the two texts),
// and shows what a redraw of it shows.
TEST_F(ProjectCommands, TextSizesPastTheSizeBoxOpenWithOneDrawOfBoundedCost)
{
    const int W = 300, H = 250;
    NewBanner(cnTwoTexts, CustomFormatIndex, W, H);
    SetMember(0, mShadow, QStringLiteral("1"));
    SetMember(1, mShadow, QStringLiteral("1\r\n1\r\n1\r\n"));
    ChooseText(1);
    test::TypeText(*F->fsize, QStringLiteral("3000"));
    const QString typed = Path(QStringLiteral("tape.qvnt"));
    Save(typed);
    ASSERT_TRUE(Errors.empty()) << Errors.front().toStdString();
    const Bytes bytes = FileBytes(typed);
    TProjectRecord saved;
    std::copy_n(bytes.begin() + 4, ProjectRecordSize, saved.Bytes().begin());
    ASSERT_EQ(SplitItemLines(saved.String(prf::Text2Size)).value(0), QStringLiteral("3000"));

    // Files made from it, each with members of its own.
    const auto crafted = [&](const char* name, const std::vector<std::pair<int, QString>>& members) {
        TProjectRecord r = saved;
        for (const auto& [field, value] : members)
            r.SetString(field, value);
        Bytes b = bytes;
        std::copy(r.Bytes().begin(), r.Bytes().end(), b.begin() + 4);
        const QString file = Path(QString::fromLatin1(name));
        ReplaceFileContents(file, b);
        return file;
    };
    struct Case {
        const char* What;
        QString File;
    };
    const Case cases[] = {
        {"typed into the size box", typed},
        {"2000 and 3000 points", crafted("grands.qvnt", {{prf::Text1Size, QStringLiteral("2000")},
                                                         {prf::Text2Size, QStringLiteral("3000\r\n3000\r\n3000\r\n")}})},
        {"the ends of the integer range",
         crafted("bornes.qvnt", {{prf::Text1Size, QStringLiteral("2147483647")},
                                 {prf::Text2Size, QStringLiteral("-2147483648\r\n0\r\n-5\r\n")}})},
        // A line of no known style keeps the style the canvas font had: that
        // of text #2, which the draws before left it in.
        {"a style of no known style", crafted("style.qvnt", {{prf::Text1StyleIndex, QStringLiteral("7")},
                                                             {prf::Text2StyleIndex, QStringLiteral("1\r\n1\r\n1\r\n")},
                                                             {prf::Text1Size, QStringLiteral("40")}})},
    };
    for (const Case& c : cases) {
        // Another banner in between, its font regular.
        NewBanner(cnOneText, 0);
        SetMember(0, mStyle, QStringLiteral("0\r\n0\r\n0\r\n"));
        F->RedrawBanner(true);

        const int draws = F->FBannerDraws;
        const int64_t mask = TextMaskPixels();
        Dialogs->Calls.clear();
        Open(c.File);
        EXPECT_TRUE(Errors.empty()) << c.What << ": " << (Errors.empty() ? "" : Errors[0].toStdString());
        EXPECT_TRUE(Messages().empty()) << c.What;
        ASSERT_EQ(F->Tag(), cnTwoTexts) << c.What;
        EXPECT_EQ(F->FBannerDraws - draws, 1) << c.What;
        EXPECT_LE(TextMaskPixels() - mask, 4 * int64_t(W) * H) << c.What;
        const std::vector<TColor32> shown = PixelsOf(F->img32->Bitmap());
        F->RedrawBanner(true);
        EXPECT_EQ(CanvasDifferences(PixelsOf(F->img32->Bitmap()), shown), 0) << c.What;
        EXPECT_FALSE(F->Modified()) << c.What;
    }
}

// Showing a text never changes it: members that the page's controls cannot
// show as they are (sizes past the size box's range, a colour as a number,
// a style and a shadow of no known value, lines without their line break)
// are kept through the open, the choice of every text and alternation and
// a save, which gives the file's bytes back; the canvas draws what the file
// holds. Only an edit of the user writes a member, and then the line edited.
TEST_F(ProjectCommands, ShowingATextNeverChangesItAndASaveGivesTheSameBytes)
{
    NewBanner(cnTwoTexts, 0);
    F->three->SetChecked(true);
    const QString file = Path(QStringLiteral("montre.qvnt"));
    Save(file);
    const Bytes saved = FileBytes(file);
    struct TStored {
        int Row;
        TMember Member;
        int Field;
        QString Value;
    };
    struct Case {
        const char* What;
        std::vector<TStored> Members;
    };
    const Case cases[] = {
        {"sizes past the box",
         {{0, mSize, prf::Text1Size, QStringLiteral("3072")},
          {1, mSize, prf::Text2Size, QStringLiteral("100000\r\n0\r\n-1")}}},
        {"the ends of the integer range",
         {{0, mSize, prf::Text1Size, QStringLiteral("2147483647")},
          {1, mSize, prf::Text2Size, QStringLiteral("8\r72\r-2147483648\r\n")}}},
        {"attributes in other forms",
         {{0, mColor, prf::Text1Color, QStringLiteral("255")},
          {0, mStyle, prf::Text1StyleIndex, QStringLiteral("7")},
          {0, mShadow, prf::Text1Shadow, QStringLiteral("2")},
          {1, mValues, prf::Text2Values, QStringLiteral("Un\rDeux\nTrois")},
          {1, mColor, prf::Text2Color, QStringLiteral("$000000FF\rclRed\r16711680")}}},
    };
    const auto craft = [&](const Case& c) {
        TProjectRecord r;
        std::copy_n(saved.begin() + 4, ProjectRecordSize, r.Bytes().begin());
        for (const TStored& m : c.Members)
            r.SetString(m.Field, m.Value);
        Bytes b = saved;
        std::copy(r.Bytes().begin(), r.Bytes().end(), b.begin() + 4);
        ReplaceFileContents(file, b);
        CloseAndForget();
        Open(file);
        return b;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const Bytes b = craft(c);
        ASSERT_TRUE(Errors.empty()) << Errors.front().toStdString();
        ASSERT_EQ(F->Tag(), cnTwoTexts);
        // Every text and alternation shown, the size box entered and left.
        for (int row = 0; row < 2; ++row) {
            ChooseText(row);
            for (int k = 0; k < F->Values->Count(); ++k) {
                ChooseAlternation(k);
                F->fsize->setFocus();
                F->Txt->setFocus();
            }
        }
        for (const TStored& m : c.Members)
            EXPECT_EQ(Member(m.Row, m.Member), m.Value) << m.Field;
        Save(file);
        EXPECT_EQ(FileBytes(file), b);
    }

    // An edit of a size writes its line, and the other lines keep theirs.
    craft(cases[0]);
    ChooseText(1);
    ChooseAlternation(1);
    test::TypeText(*F->fsize, QStringLiteral("20"));
    EXPECT_EQ(Member(1, mSize), QStringLiteral("100000\r\n20\r\n-1\r\n"));
}

TEST_F(ProjectCommands, DamagedFilesLeaveTheOpenBannerAsItWas)
{
    NewBanner(2, 0);
    const QString good = Path(QStringLiteral("bon.qvnt"));
    Save(good);
    const Bytes bytes = FileBytes(good);
    // The banner that stays open while the damaged files are refused.
    NewBanner(3, 4, 321, 77, QStringLiteral("ouvert"));
    F->Image1.Bitmap().Assign(TestPicture(4, 4, 5));
    F->Tbsave->setEnabled(true);
    const TBannerSnapshot before = Snapshot(F);
    const QString caption = F->windowTitle();

    const auto at = [](int field) { return size_t(4 + field); };
    struct Case {
        const char* What;
        std::function<void(Bytes&)> Damage;
    };
    const Case cases[] = {
        {"empty file", [](Bytes& b) { b.clear(); }},
        {"three bytes", [](Bytes& b) { b.resize(3); }},
        {"version only", [](Bytes& b) { b.resize(4); }},
        {"cut before the sizes", [](Bytes& b) { b.resize(4 + prf::BannerWidth - 2); }},
        {"bad colour text", [&](Bytes& b) { b[at(prf::SolidColor) + 1] = '#'; }},
        {"bad text colour", [&](Bytes& b) { b[at(prf::Text1Color) + 1] = '#'; }},
        {"width 0", [&](Bytes& b) { std::fill_n(b.begin() + long(at(prf::BannerWidth)), 4, 0); }},
        {"height 5000", [&](Bytes& b) {
             b[at(prf::BannerHeight)] = 0x88;
             b[at(prf::BannerHeight) + 1] = 0x13;
         }},
        {"composition 0", [&](Bytes& b) { b[at(prf::Composition)] = 0; }},
        {"composition 4", [&](Bytes& b) { b[at(prf::Composition)] = 4; }},
        {"preset 9", [&](Bytes& b) { b[at(prf::SizePreset)] = 9; }},
        {"effect 200", [&](Bytes& b) { b[at(prf::EffectAlt1)] = 200; }},
    };
    for (const Case& c : cases) {
        Bytes b = bytes;
        c.Damage(b);
        const QString file = Path(QStringLiteral("abime.qvnt"));
        ReplaceFileContents(file, b);
        Dialogs->Calls.clear();
        Dialogs->AnswerMessage(mrNo);  // the unsaved banner is not to be saved
        Open(file);
        EXPECT_TRUE(Errors.empty()) << c.What << ": " << (Errors.empty() ? "" : Errors[0].toStdString());
        ASSERT_FALSE(Messages().empty()) << c.What;
        EXPECT_EQ(Messages().back(), kDamaged) << c.What;
        EXPECT_TRUE(Snapshot(F) == before) << c.What;
        EXPECT_EQ(F->windowTitle(), caption) << c.What;
        EXPECT_EQ(F->sd.FileName, QStringLiteral("ouvert")) << c.What;
        EXPECT_TRUE(F->Modified()) << c.What;
        Dialogs->MessageAnswers.clear();
    }
}

// One damaged picture stream of a banner that holds a picture in every
// component: the file opens, a warning names the picture lost, every other
// picture is in its own slot, and what is saved then holds them all.
// Damaged by a length one pixel long, a length so short that the records
// read after it lie in its pixels, that length with a stream named as the
// next one planted in its pixels, and a damaged record with such a stream
// in the pixels.
TEST_F(ProjectCommands, ADamagedPictureIsNamedAndEveryOtherOpensAndIsSavedAgain)
{
    std::vector<TBitmap32> pictures = NewBannerWithEveryPicture();
    const TProjectPictures components = F->ProjectPictures();
    // Picture #2 large, its pixels zero.
    pictures[2] = TBitmap32(200, 120);
    pictures[2].Clear(0);
    components[2]->Bitmap().Assign(pictures[2]);
    const QString file = Path(QStringLiteral("images.qvnt"));
    Save(file);
    const Bytes saved = FileBytes(file);
    const std::string key = "\x0B" "Bitmap.Data";
    auto data = saved.begin() + ProjectPicturesOffset;
    for (int n = 0; n < 3; ++n)
        data = std::search(data + 1, saved.end(), key.begin(), key.end());
    ASSERT_NE(data, saved.end());
    const size_t length = size_t(data - saved.begin()) + 13;  // after the value type
    const size_t pixels = length + 12;
    const auto setLength = [&](Bytes& b, int64_t count) {
        for (int i = 0; i < 4; ++i)
            b[length + size_t(i)] = uint8_t(uint32_t(8 + 4 * count) >> (8 * i));
    };
    const auto plant = [&](Bytes& b) {
        const Bytes p = PictureStream(QStringLiteral("extimage2"), TestPicture(6, 6, 66));
        std::copy(p.begin(), p.end(), b.begin() + long(pixels) + 90000);
    };
    struct Case {
        const char* What;
        std::function<void(Bytes&)> Damage;
    };
    const Case cases[] = {
        {"a length one pixel long", [&](Bytes& b) { setLength(b, 200 * 120 + 1); }},
        {"a length 16368 pixels short", [&](Bytes& b) { setLength(b, 200 * 120 - 16368); }},
        {"a length 16374 pixels short", [&](Bytes& b) { setLength(b, 200 * 120 - 16374); }},
        {"a length short and a stream planted",
         [&](Bytes& b) {
             plant(b);
             setLength(b, 200 * 120 - 20000);
         }},
        {"a value type outside the table and a stream planted",
         [&](Bytes& b) {
             plant(b);
             b[length - 1] = 14;
         }},
    };
    for (const Case& c : cases) {
        Bytes b = saved;
        c.Damage(b);
        ReplaceFileContents(file, b);
        CloseAndForget();
        Dialogs->Calls.clear();
        Open(file);
        ASSERT_TRUE(Errors.empty()) << c.What << ": " << Errors.front().toStdString();
        EXPECT_EQ(F->Tag(), 2) << c.What;
        ASSERT_EQ(Messages().size(), 1u) << c.What;
        const auto box = Dialogs->CallsOf(TCallKind::Message)[0];
        EXPECT_EQ(box.Text,
                  QString::fromUtf8("Ces images du fichier sont endommagées et n'ont pas pu être lues : Image #2."
                                    "\r\rElles restent vides dans la bannière : si vous l'enregistrez, elles "
                                    "seront enregistrées vides."))
            << c.What;
        EXPECT_EQ(box.Type, TMsgDlgType::mtWarning) << c.What;
        for (size_t i = 0; i < components.size(); ++i)
            EXPECT_EQ(PixelsOf(components[i]->Bitmap()), PixelsOf(i == 2 ? TBitmap32() : pictures[i]))
                << c.What << ", " << i;
        EXPECT_EQ(F->sd.FileName, file) << c.What;
        EXPECT_FALSE(F->Modified()) << c.What;

        // A colour changed and saved: the file holds the six pictures read.
        F->Cl->SetSelectionColor(clRed);
        Save(file);
        TSampleComponents read;
        TBanner banner;
        TPictureLoss loss;
        loss.Damaged = {-1};
        ASSERT_TRUE(ParseProjectFile(FileBytes(file), banner, read.Slots, &loss)) << c.What;
        EXPECT_TRUE(loss.Empty()) << c.What;
        for (size_t i = 0; i < components.size(); ++i)
            EXPECT_EQ(PixelsOf(read.Holders[i].Bitmap()), PixelsOf(components[i]->Bitmap())) << c.What << ", " << i;
    }
}

// The places of the seven picture streams of a current file.
std::vector<size_t> StreamStarts(const Bytes& b)
{
    const std::string header = "TPF0";
    std::vector<size_t> starts;
    for (auto it = b.begin() + ProjectPicturesOffset; starts.size() < 7; ++it) {
        it = std::search(it, b.end(), header.begin(), header.end());
        if (it == b.end())
            break;
        starts.push_back(size_t(it - b.begin()));
    }
    return starts;
}

// Each open, each new banner and each banner made from an example starts its
// picture components as the window's layout makes them: nothing that a file
// opened before gave them (properties the layout's components do not have,
// names swapped) is left, in what is read, shown or saved.
TEST_F(ProjectCommands, EveryBannerStartsFromTheLayoutsPictureComponents)
{
    NewBanner(2, 0);
    const Bytes fresh = ProjectFileBytes(F->CurrentBanner());
    MarkUnmodified();
    const std::vector<TBitmap32> pictures = NewBannerWithEveryPicture();
    const TProjectPictures components = F->ProjectPictures();
    const QString b = Path(QStringLiteral("b.qvnt"));
    Save(b);
    const Bytes bBytes = FileBytes(b);

    // A: the record of B; streams that carry what no layout component has,
    // two of them under each other's names.
    Bytes aBytes(bBytes.begin(), bBytes.begin() + ProjectPicturesOffset);
    for (size_t i = 0; i < components.size(); ++i) {
        TImage32Holder h = *components[i];
        h.Name = QString::fromLatin1(ProjectPictureNames[i == 1 ? 6 : i == 6 ? 1 : i]);
        h.AutoSize = true;
        h.Scale = 2.5;
        h.TabOrder = 9;
        h.ParentColor = false;
        h.Color = clRed;
        h.Left = 321;
        h.SetWidth(77);
        TMemoryStream s;
        WritePictureStream(s, h);
        aBytes.insert(aBytes.end(), s.Bytes().begin(), s.Bytes().end());
    }
    const QString a = Path(QStringLiteral("a.qvnt"));
    ReplaceFileContents(a, aBytes);
    // C: B with the stream of Image #1 damaged.
    Bytes cBytes = bBytes;
    const std::string key = "\x0B" "Bitmap.Data";
    const auto data = std::search(cBytes.begin() + ProjectPicturesOffset, cBytes.end(), key.begin(), key.end());
    ASSERT_NE(data, cBytes.end());
    data[12] = 14;
    const QString c = Path(QStringLiteral("c.qvnt"));
    ReplaceFileContents(c, cBytes);

    // A, then B saved without an edit: B's bytes.
    Open(a);
    ASSERT_TRUE(Errors.empty()) << Errors.front().toStdString();
    EXPECT_EQ(F->extimage.Name, QStringLiteral("ExtImage5"));
    Open(b);
    F->Tbsave->setEnabled(true);
    Save(b);
    EXPECT_EQ(FirstDifference(FileBytes(b), bBytes), -1);

    // A, then C: only Image #1 is lost, every other picture in its slot.
    Open(a);
    Dialogs->Calls.clear();
    Open(c);
    ASSERT_TRUE(Errors.empty()) << Errors.front().toStdString();
    EXPECT_EQ(Messages(), std::vector<QString>{QString::fromUtf8(
                              "Ces images du fichier sont endommagées et n'ont pas pu être lues : Image #1.\r\r"
                              "Elles restent vides dans la bannière : si vous l'enregistrez, elles seront "
                              "enregistrées vides.")});
    EXPECT_TRUE(F->Image1.Bitmap().Empty());
    for (size_t i = 1; i < components.size(); ++i)
        EXPECT_EQ(PixelsOf(components[i]->Bitmap()), PixelsOf(pictures[i])) << i;

    // A, then a new banner: what a new banner holds.
    Open(a);
    MarkUnmodified();
    NewBanner(2, 0);
    EXPECT_EQ(FirstDifference(ProjectFileBytes(F->CurrentBanner()), fresh), -1);
    EXPECT_TRUE(Errors.empty());
}

// A current file always holds its whole record and seven picture streams. One
// that ends early opens as far as it goes, and the warning names every
// picture it lacks and says that the file ends early.
TEST_F(ProjectCommands, AFileCutShortOpensAndNamesWhatItLacks)
{
    const std::vector<TBitmap32> pictures = NewBannerWithEveryPicture();
    const TProjectPictures components = F->ProjectPictures();
    const QString whole = Path(QStringLiteral("entier.qvnt"));
    Save(whole);
    const Bytes good = FileBytes(whole);
    const std::vector<size_t> starts = StreamStarts(good);
    ASSERT_EQ(starts.size(), 7u);
    Bytes damagedThenCut(good.begin(), good.begin() + long(starts[5]) + 40);
    damagedThenCut[starts[0] + 1] = 'X';

    const QString missing = QString::fromUtf8(
        "Le fichier se termine trop tôt : ces images n'y sont pas et n'ont pas pu être lues : %1.");
    const QString kept =
        QString::fromUtf8("\r\rElles restent vides dans la bannière : si vous l'enregistrez, elles seront "
                          "enregistrées vides.");
    const QString all = QStringLiteral("Image #1, Image de fond, Image #2, Image #3, Image #4, Image #5, Image #6");
    struct Case {
        const char* What;
        Bytes File;
        QString Message;
        std::vector<size_t> Lost;
    };
    const Case cases[] = {
        {"cut inside the record", Bytes(good.begin(), good.begin() + 4 + prf::Images + prf::ImageEntrySize),
         QString::fromUtf8("Le fichier se termine trop tôt : une partie des réglages de la bannière n'y est pas "
                           "et a été remise à zéro, et ces images n'y sont pas : %1.")
                 .arg(all) +
             kept,
         {0, 1, 2, 3, 4, 5, 6}},
        {"cut where the pictures start", Bytes(good.begin(), good.begin() + ProjectPicturesOffset),
         missing.arg(all) + kept, {0, 1, 2, 3, 4, 5, 6}},
        {"cut where the fourth stream starts", Bytes(good.begin(), good.begin() + long(starts[3])),
         missing.arg(QStringLiteral("Image #3, Image #4, Image #5, Image #6")) + kept, {3, 4, 5, 6}},
        {"cut inside the sixth stream", Bytes(good.begin(), good.begin() + long(starts[5]) + 40),
         missing.arg(QStringLiteral("Image #5, Image #6")) + kept, {5, 6}},
        {"the first damaged, cut inside the sixth", damagedThenCut,
         QString::fromUtf8("Ces images du fichier sont endommagées et n'ont pas pu être lues : Image #1.\r\r") +
             missing.arg(QStringLiteral("Image #5, Image #6")) + kept,
         {0, 5, 6}},
        {"whole", good, QString(), {}},
    };
    const QString file = Path(QStringLiteral("coupe.qvnt"));
    for (const Case& c : cases) {
        ReplaceFileContents(file, c.File);
        CloseAndForget();
        Dialogs->Calls.clear();
        Open(file);
        ASSERT_TRUE(Errors.empty()) << c.What << ": " << Errors.front().toStdString();
        EXPECT_EQ(F->Tag(), cnTextsImages) << c.What;
        EXPECT_EQ(F->windowTitle(), QStringLiteral("Quintavore - coupe.qvnt")) << c.What;
        if (c.Message.isEmpty()) {
            EXPECT_TRUE(Messages().empty()) << c.What;
        } else {
            EXPECT_EQ(Messages(), std::vector<QString>{c.Message}) << c.What;
            const auto boxes = Dialogs->CallsOf(TCallKind::Message);
            ASSERT_EQ(boxes.size(), 1u) << c.What;
            EXPECT_EQ(boxes[0].Type, TMsgDlgType::mtWarning) << c.What;
        }
        for (size_t i = 0; i < components.size(); ++i) {
            const bool lost = std::find(c.Lost.begin(), c.Lost.end(), i) != c.Lost.end();
            EXPECT_EQ(PixelsOf(components[i]->Bitmap()), PixelsOf(lost ? TBitmap32() : pictures[i]))
                << c.What << ", " << i;
        }
        EXPECT_FALSE(F->Modified()) << c.What;
    }
}

TEST_F(ProjectCommands, OpeningAsksAboutAnUnsavedBannerAndCancelKeepsIt)
{
    NewBanner(1, 0);
    const QString file = Path(QStringLiteral("o.qvnt"));
    Save(file);
    NewBanner(3, 4, 111, 44);
    F->Tbsave->setEnabled(true);
    Dialogs->AnswerMessage(mrCancel);
    Open(file);
    EXPECT_EQ(F->Tag(), 3);
    EXPECT_EQ(F->FBannerWidth, 111);
    // Yes saves the open banner with its own size first.
    const QString other = Path(QStringLiteral("avant.qvnt"));
    Dialogs->AnswerMessage(mrYes);
    Dialogs->AnswerFile(true, file);   // the open dialog
    Dialogs->AnswerFile(true, other);  // the save dialog
    F->TbopenClick(F->Tbopen);
    EXPECT_EQ(F->Tag(), 1);
    TProjectRecord r;
    const Bytes saved = FileBytes(other);
    std::copy(saved.begin() + 4, saved.begin() + 4 + ProjectRecordSize, r.Bytes().begin());
    EXPECT_EQ(r.Int(prf::BannerWidth), 111);
    EXPECT_EQ(r.Int(prf::BannerHeight), 44);
}

TEST_F(ProjectCommands, UnsupportedVersionIsRefusedWithItsWarning)
{
    NewBanner(1, 0);
    const QString file = Path(QStringLiteral("v.qvnt"));
    Save(file);
    Bytes b = FileBytes(file);
    b[0] = 62;
    ReplaceFileContents(file, b);
    NewBanner(3, 0);
    Open(file);
    ASSERT_EQ(Dialogs->CallsOf(TCallKind::Message).size(), 1u);
    const auto box = Dialogs->CallsOf(TCallKind::Message)[0];
    EXPECT_EQ(box.Text, QString::fromUtf8("Format de fichier non supporté par cette version (utilisez une version "
                                          "plus récente de Quintavore)."));
    EXPECT_EQ(box.Title, QStringLiteral("Avertissement"));
    EXPECT_EQ(F->Tag(), 3);
    EXPECT_EQ(FileBytes(file), b);
}

TEST_F(ProjectCommands, CommandLineFileOpensWithoutAQuestion)
{
    NewBanner(2, 0);
    const QString file = Path(QStringLiteral("arg.qvnt"));
    Save(file);
    CloseAndForget();
    F->CommandLineArgs = QStringList{file};
    Dialogs->Calls.clear();
    F->TbopenClick(F);
    EXPECT_EQ(F->Tag(), 2);
    EXPECT_TRUE(Dialogs->Calls.empty());
    F->CommandLineArgs = QStringList{Path(QStringLiteral("absent.qvnt"))};
    F->TbopenClick(F);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], QStringLiteral("Le fichier n'existe pas."));
}


// ---- Older versions --------------------------------------------------------

// A version-10 file of composition 2: texts, the pattern background, a
// picture at a negative x.
Bytes Version10File(const TBitmap32& picture)
{
    TRecordBytes r(ProjectRecord10Size);
    r.SetByte(prf::Composition, 2);
    r.SetString(prf::Text1Values, QStringLiteral("Ancien\rTexte"));
    r.SetString(prf::Text1Color, QStringLiteral("clRed\rclBlue"));
    r.SetString(prf::Text1FontName, QStringLiteral("Arial"));
    r.SetString(prf::Text1StyleIndex, QStringLiteral("0\r1"));
    r.SetString(prf::Text1Size, QStringLiteral("16\r18"));
    // Text #2 alternates: a line per alternation in each member.
    r.SetString(prf::Text2Values, QStringLiteral("Fixe\rAutre"));
    r.SetString(prf::Text2Color, QStringLiteral("clBlack\rclBlack"));
    r.SetString(prf::Text2FontName, QStringLiteral("Arial"));
    r.SetString(prf::Text2StyleIndex, QStringLiteral("0\r0"));
    r.SetString(prf::Text2Size, QStringLiteral("10\r10"));
    r.SetInt(prf10::TextureIndex, 4);
    r.SetInt(prf10::BackgroundKind, 1);
    for (int i = 0; i < 5; ++i)
        r.SetString(prf10::SolidColor + 256 * i, QStringLiteral("clYellow"));
    r.SetString(prf10::BorderColor, QStringLiteral("clBlack"));
    r.SetByte(prf10::Image1Transparent, 2);
    r.SetString(prf10::Image1TransColor, QStringLiteral("clWhite"));
    r.SetInt(prf10::Image1PosX, -5);
    r.SetInt(prf10::Image1PosY, 3);
    return FileOf(10, r, {PictureStream(QStringLiteral("Image1"), picture)});
}

const QString kOldFormatQuestion = QString::fromUtf8(
    "Ce fichier possède un format ancien. Pour l'ouvrir vous devez le convertir au format actuel. Voulez-vous le "
    "convertir ?\r\rAttention, vous ne pourrez plus ouvrir le fichier avec l'ancienne version de Quintavore avec "
    "laquelle il a été créé.");

TEST_F(ProjectCommands, OldVersionIsConvertedWhenTheUserAgrees)
{
    const TBitmap32 picture = TestPicture(8, 6, 4);
    const QString file = Path(QStringLiteral("v10.qvnt"));
    ReplaceFileContents(file, Version10File(picture));
    Dialogs->AnswerMessage(mrOk);
    Open(file);
    ASSERT_TRUE(Errors.empty()) << Errors.front().toStdString();
    ASSERT_EQ(Messages().size(), 1u);
    const auto box = Dialogs->CallsOf(TCallKind::Message)[0];
    EXPECT_EQ(box.Text, kOldFormatQuestion);
    EXPECT_EQ(box.Title, QStringLiteral("Avertissement"));
    EXPECT_EQ(box.Buttons, (std::vector<QString>{QStringLiteral("OK"), QStringLiteral("Annuler")}));

    EXPECT_EQ(FileBytes(file)[0], 61);
    EXPECT_EQ(F->Tag(), 2);
    EXPECT_EQ(F->FBannerWidth, 468);
    EXPECT_EQ(F->FBannerHeight, 60);
    EXPECT_EQ(F->FSizePreset, 0);
    EXPECT_EQ(F->AutoPositions, (std::array<bool, 4>{true, true, true, true}));
    EXPECT_EQ(F->IntroEffect, teNone);
    EXPECT_TRUE(F->dxH->Checked());
    EXPECT_TRUE(F->forever->Checked());
    EXPECT_EQ(F->Slider->Position(), 8);
    EXPECT_FALSE(F->three->Checked());
    EXPECT_TRUE(F->rbColor->Checked());
    EXPECT_EQ(F->Cl->SelectionColor(), clYellow);
    EXPECT_EQ(F->tlv.SubItem(0, 4), QStringLiteral("0"));
    ASSERT_EQ(F->ilv.Count(), 1);
    EXPECT_EQ(F->ilv[0].SubItems.mid(0, 4),
              (QStringList{QStringLiteral("1"), QStringLiteral("clWhite"), QStringLiteral("-5"), QStringLiteral("3")}));
    EXPECT_EQ(test::ItemTexts(*F->images), QStringList{QStringLiteral("Image #1")});
    EXPECT_EQ(F->Image1.Bitmap().Width(), 8);
    EXPECT_TRUE(std::equal(picture.Bits(), picture.Bits() + 48, F->Image1.Bitmap().Bits()));
    EXPECT_TRUE(F->extimage.Bitmap().Empty());
    for (TImage32Holder* p : {&F->Extimage1, &F->extimage2, &F->ExtImage3, &F->ExtImage4, &F->ExtImage5})
        EXPECT_EQ(PixelsOf(p->Bitmap()), PixelsOf(F->Image2.Bitmap())) << p->Name.toStdString();
    EXPECT_FALSE(F->Modified());
    EXPECT_EQ(Recent(1), file);
}

TEST_F(ProjectCommands, RefusedConversionLeavesFileAndBannerUntouched)
{
    NewBanner(3, 0, 0, 0, QStringLiteral("reste"));
    F->Image1.Bitmap().Assign(TestPicture(2, 2, 9));
    const TBannerSnapshot before = Snapshot(F);
    const QString caption = F->windowTitle();
    TRecordBytes r(ProjectRecord40Size);
    r.SetByte(prf::Composition, 1);
    TMemoryStream s;
    s.WriteValue<int32_t>(40);
    s.WriteBuffer(r.Bytes().data(), r.Size());
    const QString file = Path(QStringLiteral("v40.qvnt"));
    ReplaceFileContents(file, s.Bytes());
    Dialogs->AnswerMessage(mrCancel);
    Open(file);
    EXPECT_EQ(Messages().size(), 1u);
    EXPECT_EQ(FileBytes(file), s.Bytes());
    EXPECT_TRUE(Snapshot(F) == before);
    EXPECT_EQ(F->windowTitle(), caption);
    EXPECT_TRUE(Errors.empty());

    // Agreed, the file proves damaged once converted (no colours in its
    // record): the open banner stays, and so does the file, byte for byte.
    Dialogs->AnswerMessage(mrOk);
    Open(file);
    EXPECT_EQ(FileBytes(file), s.Bytes());
    EXPECT_EQ(Messages().back(), kDamaged);
    EXPECT_TRUE(Snapshot(F) == before);
}

// Makes a file or a folder one that the program may not write, or undoes
// it: its permissions for a user, the immutable flag for the super-user,
// whom permissions do not stop. False where the file system does not allow
// it.
bool MakeReadOnly(const QString& path, bool on)
{
    const QByteArray name = QFile::encodeName(path);
    if (::geteuid() != 0) {
        struct stat st {};
        if (::stat(name.constData(), &st) != 0)
            return false;
        const mode_t write = S_IWUSR | S_IWGRP | S_IWOTH;
        return ::chmod(name.constData(), on ? st.st_mode & ~write : st.st_mode | S_IWUSR) == 0;
    }
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

// A converted file that opens but cannot be written back (the user may not
// write the file or its folder; a path so near the system's limit that the
// temporary file beside it cannot be named; a picture of the old file that
// could not be read, which the converted file would lose): the converted
// banner opens as one not saved yet, the file stays as it was, byte for
// byte, and a warning says why and that the file was left as it was. A
// save then asks for a name.
TEST_F(ProjectCommands, AConversionThatCannotBeWrittenBackOpensUnsavedAndLeavesTheFile)
{
    const TBitmap32 picture = TestPicture(2, 2, 1);
    Bytes damaged = Version10File(picture);
    damaged[4 + ProjectRecord10Size + 1] = 'X';  // the signature of the picture stream
    const Bytes whole = Version10File(picture);
    const Bytes cut(whole.begin(), whole.begin() + 4 + ProjectRecord10Size);
    QString deep = Path(QStringLiteral("profond"));
    const QString name = QStringLiteral("/v.qvnt");
    for (;;) {
        // What the next folder's name may take, its "/" apart.
        const int room = 4090 - int(QFile::encodeName(deep).size()) - int(name.size()) - 1;
        deep += QLatin1Char('/') + QString(room <= 200 ? room : std::min(200, room - 50), QLatin1Char('d'));
        if (room <= 200)
            break;
    }
    const QString readOnly = Path(QStringLiteral("lecture-seule"));
    ASSERT_TRUE(QDir().mkpath(readOnly));
    const QString protectedFile = Path(QStringLiteral("protege.qvnt"));
    struct Case {
        const char* What;
        QString File;
        Bytes Content;
        std::function<bool()> Prepare;  // false: the case cannot be made here
        QString Reason;
        std::function<void()> Undo;
    };
    const Case cases[] = {
        {"a file that may not be written", protectedFile, Version10File(picture),
         [&] { return MakeReadOnly(protectedFile, true); }, QStringLiteral("Impossible de créer le fichier"),
         [&] { MakeReadOnly(protectedFile, false); }},
        {"a folder that may not be written", readOnly + QStringLiteral("/v.qvnt"), Version10File(picture),
         [&] { return MakeReadOnly(readOnly, true); }, QStringLiteral("Impossible de créer le fichier"),
         [&] { MakeReadOnly(readOnly, false); }},
        {"a path at the system's limit", deep + name, Version10File(picture), [] { return true; },
         QStringLiteral("Nom de fichier trop long"), [] {}},
        {"a damaged picture", Path(QStringLiteral("abime.qvnt")), damaged, [] { return true; },
         QString::fromUtf8("Ces images du fichier sont endommagées et n'ont pas pu être lues : Image #1."), [] {}},
        {"a file cut before its picture", Path(QStringLiteral("coupe.qvnt")), cut, [] { return true; },
         QString::fromUtf8(
             "Le fichier se termine trop tôt : ces images n'y sont pas et n'ont pas pu être lues : Image #1."),
         [] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(c.File).path()));
        {
            QFile f(c.File);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_EQ(f.write(reinterpret_cast<const char*>(c.Content.data()), qint64(c.Content.size())),
                      qint64(c.Content.size()));
        }
        if (!c.Prepare()) {
            std::printf("%s: not possible on this file system, left out\n", c.What);
            continue;
        }
        NewBanner(3, 0, 0, 0, QStringLiteral("avant"));
        MarkUnmodified();
        Dialogs->Calls.clear();
        Dialogs->AnswerMessage(mrOk);
        Open(c.File);
        c.Undo();
        EXPECT_TRUE(Errors.empty()) << (Errors.empty() ? "" : Errors[0].toStdString());
        Errors.clear();
        EXPECT_EQ(FileBytes(c.File), c.Content);
        ASSERT_EQ(Messages().size(), 2u);
        const auto box = Dialogs->CallsOf(TCallKind::Message)[1];
        EXPECT_TRUE(box.Text.contains(c.Reason)) << box.Text.toStdString();
        EXPECT_TRUE(box.Text.endsWith(QString::fromUtf8(
            "Le fichier a été laissé tel quel. La bannière convertie est ouverte sans être enregistrée : "
            "enregistrez-la sous un nouveau nom.")))
            << box.Text.toStdString();
        EXPECT_EQ(box.Type, TMsgDlgType::mtWarning);
        // The converted banner, not saved yet.
        EXPECT_EQ(F->Tag(), 2);
        EXPECT_EQ(F->tlv.Item(0).Caption, QStringLiteral("Ancien\rTexte"));
        EXPECT_EQ(PixelsOf(F->Image1.Bitmap()),
                  PixelsOf(c.Content == damaged || c.Content == cut ? TBitmap32() : picture));
        EXPECT_TRUE(F->Modified());
        EXPECT_EQ(TagOf(F->Sv), 0);
        // Saving asks for a name, and the old file stays as it was.
        const QString copy = Path(QStringLiteral("copie.qvnt"));
        Dialogs->Calls.clear();
        Save(copy);
        EXPECT_EQ(Dialogs->CallsOf(TCallKind::FileDialog).size(), 1u);
        EXPECT_EQ(FileBytes(copy)[0], 61);
        EXPECT_EQ(FileBytes(c.File), c.Content);
        EXPECT_FALSE(F->Modified());
    }
}

// What the open writes back holds the pictures the window then shows in
// every component: the converted picture, and the placeholder given to the
// slots version 10 did not have.
TEST_F(ProjectCommands, AConvertedFileHoldsWhatTheWindowShows)
{
    const TBitmap32 picture = TestPicture(3, 3, 2);
    const QString file = Path(QStringLiteral("chaine.qvnt"));
    ReplaceFileContents(file, Version10File(picture));
    Dialogs->AnswerMessage(mrOk);
    Open(file);
    ASSERT_TRUE(Errors.empty()) << Errors.front().toStdString();
    const Bytes written = FileBytes(file);
    EXPECT_EQ(written[0], 61);
    TSampleComponents read;
    TBanner banner;
    ASSERT_TRUE(ParseProjectFile(written, banner, read.Slots));
    for (size_t i = 0; i < read.Holders.size(); ++i)
        EXPECT_EQ(PixelsOf(read.Holders[i].Bitmap()), PixelsOf(F->ProjectPictures()[i]->Bitmap())) << i;
    EXPECT_EQ(PixelsOf(F->Image1.Bitmap()), PixelsOf(picture));
    EXPECT_TRUE(F->extimage.Bitmap().Empty());
    EXPECT_EQ(PixelsOf(F->ExtImage5.Bitmap()), PixelsOf(F->Image2.Bitmap()));
}

// ---- Every version: check then apply ---------------------------------------

// Where the fields that differ between the layouts lie in a version's record
// (-1: the version has no such field).
struct TLayout {
    int32_t Version;
    int Size;
    int SolidColor, BorderColor, TextureColor;
    int BannerWidth, BannerHeight, ThreeAlternations, EffectAlt2;
    int ImageCount, Images;  // the picture entries of versions 50 and 61
    int Image1TransColor;    // the one picture of versions 10 to 40
};

const TLayout kLayouts[] = {
    {10, ProjectRecord10Size, prf10::SolidColor, prf10::BorderColor, -1, -1, -1, -1, -1, -1, -1,
     prf10::Image1TransColor},
    {30, ProjectRecord30Size, prf10::SolidColor, prf10::BorderColor, prf10::TextureColor, -1, -1, -1,
     prf10::EffectAlt2, -1, -1, prf10::Image1TransColor},
    {40, ProjectRecord40Size, prf10::SolidColor, prf10::BorderColor, prf10::TextureColor, prf10::BannerWidth,
     prf10::BannerHeight, -1, prf10::EffectAlt2, -1, -1, prf10::Image1TransColor},
    {50, ProjectRecord50Size, prf::SolidColor - prf50::Shift, prf::BorderColor - prf50::Shift,
     prf::TextureColor - prf50::Shift, prf::BannerWidth - prf50::Shift, prf::BannerHeight - prf50::Shift,
     prf::ThreeAlternations - prf50::Shift, prf::EffectAlt2 - prf50::Shift, prf50::ImageCount, prf50::Images, -1},
    {61, ProjectRecordSize, prf::SolidColor, prf::BorderColor, prf::TextureColor, prf::BannerWidth,
     prf::BannerHeight, prf::ThreeAlternations, prf::EffectAlt2, prf::ImageCount, prf::Images, -1},
};

// A banner of composition 2 in a version's layout: a fixed text #1, text #2
// alternating twice, colours everywhere, one picture item.
TRecordBytes LayoutRecord(const TLayout& l)
{
    TRecordBytes r(l.Size);
    r.SetByte(prf::Composition, 2);
    r.SetString(prf::Text1Values, QStringLiteral("Titre"));
    r.SetString(prf::Text1Color, QStringLiteral("clNavy"));
    r.SetString(prf::Text1FontName, QStringLiteral("Arial"));
    r.SetString(prf::Text1StyleIndex, QStringLiteral("1"));
    r.SetString(prf::Text1Size, QStringLiteral("14"));
    r.SetString(prf::Text2Values, QStringLiteral("Un\r\nDeux\r\n"));
    r.SetString(prf::Text2Color, QStringLiteral("clRed\r\nclBlue\r\n"));
    r.SetString(prf::Text2FontName, QStringLiteral("Arial\r\nArial\r\n"));
    r.SetString(prf::Text2StyleIndex, QStringLiteral("0\r\n2\r\n"));
    r.SetString(prf::Text2Size, QStringLiteral("12\r\n16\r\n"));
    for (int i = 0; i < 5; ++i)
        r.SetString(l.SolidColor + 256 * i, QStringLiteral("clWhite"));
    r.SetString(l.BorderColor, QStringLiteral("clBlack"));
    if (l.TextureColor >= 0)
        r.SetString(l.TextureColor, QStringLiteral("clSilver"));
    if (l.BannerWidth >= 0) {
        r.SetInt(l.BannerWidth, 300);
        r.SetInt(l.BannerHeight, 100);
    }
    if (l.Version >= 50) {
        // The shadows of the later layouts.
        r.SetString(prf::Text1Shadow - (l.Version == 50 ? prf50::Shift : 0), QStringLiteral("0"));
        r.SetString(prf::Text2Shadow - (l.Version == 50 ? prf50::Shift : 0), QStringLiteral("1\r\n0\r\n"));
    }
    if (l.Images >= 0) {
        r.SetInt(l.ImageCount, 1);
        r.SetString(l.Images + prf::ImageTransparent, QStringLiteral("1"));
        r.SetString(l.Images + prf::ImageTransColor, QStringLiteral("clWhite"));
        r.SetString(l.Images + prf::ImagePosX, QStringLiteral("5"));
        r.SetString(l.Images + prf::ImagePosY, QStringLiteral("6"));
    } else {
        r.SetByte(prf10::Image1Transparent, 1);
        r.SetString(l.Image1TransColor, QStringLiteral("clWhite"));
        r.SetInt(prf10::Image1PosX, 5);
        r.SetInt(prf10::Image1PosY, 6);
    }
    return r;
}

// A whole file of a version's layout: the record, then every picture stream
// the version has, each without a picture (every picture opens empty).
Bytes LayoutFile(int32_t version, const TRecordBytes& r)
{
    const size_t streams = version == 61 ? 7 : version == 50 ? 4 : version == 40 ? 2 : 1;
    std::vector<Bytes> empty;
    for (size_t i = 0; i < streams; ++i)
        empty.push_back(PictureStream(QString::fromLatin1(ProjectPictureNames[i]), TBitmap32()));
    return FileOf(version, r, empty);
}

TEST_F(ProjectCommands, DamagedMembersOfEveryVersionLeaveTheOpenBannerAsItWas)
{
    struct Damage {
        const char* What;
        std::function<bool(const TLayout&, TRecordBytes&)> Apply;  // false: not in this layout
    };
    const auto text = [](int field, const char* value) {
        return [=](const TLayout&, TRecordBytes& r) {
            r.SetString(field, QString::fromLatin1(value));
            return true;
        };
    };
    // A colour field of the layout emptied (not made when it has none).
    const auto emptied = [](int TLayout::*field) {
        return [=](const TLayout& l, TRecordBytes& r) {
            if (l.*field < 0)
                return false;
            r.SetString(l.*field, QString());
            return true;
        };
    };
    // The box of three alternations ticked, with these texts for text #2.
    const auto threeWithTexts = [](const QString& texts) {
        return [=](const TLayout& l, TRecordBytes& r) {
            if (l.ThreeAlternations < 0)
                return false;
            r.SetByte(l.ThreeAlternations, 1);
            r.SetString(prf::Text2Values, texts);
            return true;
        };
    };
    const Damage damages[] = {
        {"empty colour of text #1", text(prf::Text1Color, "")},
        {"empty style of text #1", text(prf::Text1StyleIndex, "")},
        {"empty size of text #1", text(prf::Text1Size, "")},
        {"empty size of text #2", text(prf::Text2Size, "")},
        {"text #2 colours short of an alternation", text(prf::Text2Color, "clRed")},
        {"text #2 styles short of an alternation", text(prf::Text2StyleIndex, "0\r\n")},
        {"text #2 sizes short of an alternation", text(prf::Text2Size, "12")},
        {"a text #2 size that is no number", text(prf::Text2Size, "12\r\ngrand\r\n")},
        // Once the lines are edited, the colour picker writes "clRed" for
        // "255": the member would no longer fit, and the banner could not be
        // saved.
        {"colours that outgrow their field once shown",
         [](const TLayout&, TRecordBytes& r) {
             r.SetString(prf::Text2Color, QStringLiteral("255\r0") + QStringLiteral("\r$00000001").repeated(25));
             return true;
         }},
        // The shadow box would write "0" in each of the empty lines.
        {"empty shadow lines in a field left full",
         [](const TLayout& l, TRecordBytes& r) {
             if (l.Version < 50)
                 return false;
             r.SetString(prf::Text2Shadow - (l.Version == 50 ? prf50::Shift : 0),
                         QStringLiteral("\r\r\r") + QString(251, QLatin1Char('1')));
             return true;
         }},
        {"text #1 sizes short of its second line",
         [](const TLayout&, TRecordBytes& r) {
             r.SetString(prf::Text1Values, QStringLiteral("Titre\rSous-titre"));
             r.SetString(prf::Text1Color, QStringLiteral("clNavy\rclNavy"));
             r.SetString(prf::Text1StyleIndex, QStringLiteral("1\r1"));
             return true;
         }},
        {"empty solid colour", emptied(&TLayout::SolidColor)},
        {"empty border colour", emptied(&TLayout::BorderColor)},
        {"empty pattern colour", emptied(&TLayout::TextureColor)},
        {"empty colour of the picture",
         [](const TLayout& l, TRecordBytes& r) {
             r.SetString(l.Images >= 0 ? l.Images + prf::ImageTransColor : l.Image1TransColor, QString());
             return true;
         }},
        {"a colour of the picture that is no colour",
         [](const TLayout& l, TRecordBytes& r) {
             r.SetString(l.Images >= 0 ? l.Images + prf::ImageTransColor : l.Image1TransColor, QStringLiteral("x"));
             return true;
         }},
        {"a place of the picture that is no whole number",
         [](const TLayout& l, TRecordBytes& r) {
             if (l.Images < 0)
                 return false;  // held as a number
             r.SetString(l.Images + prf::ImagePosX, QStringLiteral("1.5"));
             return true;
         }},
        // Three alternations where the open cannot give the third line:
        // texts of one line, or two that leave no room for a third.
        {"three alternations, one line of texts and members of two", threeWithTexts(QStringLiteral("Seul"))},
        {"three alternations, two lines of texts filling their field",
         threeWithTexts(QString(126, QLatin1Char('u')) + "\r\n" + QString(125, QLatin1Char('d')) + "\r\n")},
        {"a second picture without a place",
         [](const TLayout& l, TRecordBytes& r) {
             if (l.Images < 0)
                 return false;
             r.SetInt(l.ImageCount, 2);
             r.SetString(l.Images + prf::ImageEntrySize + prf::ImageTransColor, QStringLiteral("clRed"));
             return true;
         }},
        {"a second picture without its y",
         [](const TLayout& l, TRecordBytes& r) {
             if (l.Images < 0)
                 return false;
             r.SetInt(l.ImageCount, 2);
             r.SetString(l.Images + prf::ImageEntrySize + prf::ImageTransColor, QStringLiteral("clRed"));
             r.SetString(l.Images + prf::ImageEntrySize + prf::ImagePosX, QStringLiteral("1"));
             return true;
         }},
    };

    // The banner that stays open, unmodified, with a file of its own.
    NewBanner(3, 4, 321, 77);
    F->Image1.Bitmap().Assign(TestPicture(4, 4, 5));
    const QString own = Path(QStringLiteral("ouvert.qvnt"));
    Save(own);
    ASSERT_TRUE(Errors.empty());
    SetRecent({own, QStringLiteral("/b.qvnt"), QStringLiteral("/c.qvnt")});
    const TBannerSnapshot before = Snapshot(F);
    const QString caption = F->windowTitle();

    const QString file = Path(QStringLiteral("abime.qvnt"));
    for (const TLayout& l : kLayouts) {
        for (const Damage& d : damages) {
            TRecordBytes r = LayoutRecord(l);
            if (!d.Apply(l, r))
                continue;
            const std::string what = std::to_string(l.Version) + ", " + d.What;
            const Bytes written = LayoutFile(l.Version, r);
            ReplaceFileContents(file, written);
            Dialogs->Calls.clear();
            Dialogs->MessageAnswers.clear();
            if (l.Version != ProjectFileVersion)
                Dialogs->AnswerMessage(mrOk);  // convert
            Open(file);
            EXPECT_TRUE(Errors.empty()) << what << ": " << (Errors.empty() ? "" : Errors[0].toStdString());
            Errors.clear();
            ASSERT_FALSE(Messages().empty()) << what;
            EXPECT_EQ(Messages().back(), kDamaged) << what;
            // An older file that would not open is not converted on the disk.
            EXPECT_EQ(FileBytes(file), written) << what;
            EXPECT_TRUE(Snapshot(F) == before) << what;
            EXPECT_EQ(F->windowTitle(), caption) << what;
            EXPECT_EQ(F->sd.FileName, own) << what;
            EXPECT_FALSE(F->Modified()) << what;
            EXPECT_EQ((QStringList{Recent(1), Recent(2), Recent(3), Recent(4)}),
                      (QStringList{own, QStringLiteral("/b.qvnt"), QStringLiteral("/c.qvnt"), QString()}))
                << what;
        }
    }
    // The same banner saved again is the same file: nothing of the damaged
    // ones got into it.
    const Bytes saved = FileBytes(own);
    F->Tbsave->setEnabled(true);
    Save(QString(), F->Sv);
    EXPECT_EQ(FirstDifference(FileBytes(own), saved), -1);
}

// The open takes a file exactly when the document reader does, without any
// window: sound and damaged files of every version, converted in memory
// first when they are older.
TEST_F(ProjectCommands, TheDocumentReaderRefusesWhatTheOpenRefuses)
{
    struct Variant {
        const char* What;
        std::function<void(const TLayout&, TRecordBytes&)> Change;
    };
    const Variant variants[] = {
        {"sound", [](const TLayout&, TRecordBytes&) {}},
        {"composition 4", [](const TLayout&, TRecordBytes& r) { r.SetByte(prf::Composition, 4); }},
        {"a solid colour that is none",
         [](const TLayout& l, TRecordBytes& r) { r.SetString(l.SolidColor, QStringLiteral("vert")); }},
        {"text #2 short of an alternation",
         [](const TLayout&, TRecordBytes& r) { r.SetString(prf::Text2Size, QStringLiteral("12")); }},
        {"a picture without its colour",
         [](const TLayout& l, TRecordBytes& r) {
             r.SetString(l.Images >= 0 ? l.Images + prf::ImageTransColor : l.Image1TransColor, QStringLiteral("?"));
         }},
    };
    const QString file = Path(QStringLiteral("lu.qvnt"));
    for (const TLayout& l : kLayouts) {
        for (const Variant& v : variants) {
            const std::string what = std::to_string(l.Version) + ", " + v.What;
            TRecordBytes r = LayoutRecord(l);
            v.Change(l, r);
            const Bytes written = LayoutFile(l.Version, r);
            ReplaceFileContents(file, written);

            TSampleComponents templates;
            TLoadedProject project(templates.Slots);
            int32_t version = 0;
            bool reads = ReadProjectFile(file, version, project) == TProjectFileRead::Read;
            if (version != ProjectFileVersion) {
                std::vector<uint8_t> converted;
                TBitmap32 placeholder(6, 4);
                reads = ReadConvertedProject(file, ConverterChain(version), project, &placeholder,
                                             TMainform::GetAppDir(), converted);
            }

            CloseAndForget();
            Dialogs->Calls.clear();
            Dialogs->MessageAnswers.clear();
            if (l.Version != ProjectFileVersion)
                Dialogs->AnswerMessage(mrOk);  // convert
            Open(file);
            EXPECT_TRUE(Errors.empty()) << what;
            Errors.clear();
            const bool opens = Messages().empty() || Messages().back() != kDamaged;
            EXPECT_EQ(opens, F->Tag() == cnTextsImages) << what;
            EXPECT_EQ(reads, opens) << what;
            if (reads && opens) {
                EXPECT_EQ(project.Banner.Width, F->FBannerWidth) << what;
                EXPECT_EQ(project.Banner.ImageRows.Count(), F->ilv.Count()) << what;
            }
        }
    }
}

// The older versions wrote the alternating text with two lines in each
// member even when the three-alternations box was ticked. Such a file opens
// with the third line the box gives (the words of the third alternation,
// the attributes of the first), whatever the box showed before; an older
// version is written back as the current one, and what opened saves and
// opens again the same.
TEST_F(ProjectCommands, ThreeAlternationsWithTwoLinesOpenWithTheThirdLineTheBoxGives)
{
    const QString file = Path(QStringLiteral("trois.qvnt"));
    const QString again = Path(QStringLiteral("encore.qvnt"));
    for (const TLayout& l : kLayouts) {
        if (l.ThreeAlternations < 0)
            continue;
        for (const bool boxBefore : {false, true}) {
            const std::string what = std::to_string(l.Version) + (boxBefore ? ", box ticked" : ", box clear");
            NewBanner(1, 0);
            F->three->SetChecked(boxBefore);
            MarkUnmodified();
            TRecordBytes r = LayoutRecord(l);
            r.SetByte(l.ThreeAlternations, 1);
            ReplaceFileContents(file, LayoutFile(l.Version, r));
            Dialogs->Calls.clear();
            Dialogs->MessageAnswers.clear();
            if (l.Version != ProjectFileVersion)
                Dialogs->AnswerMessage(mrOk);
            Open(file);
            ASSERT_TRUE(Errors.empty()) << what << ": " << Errors.front().toStdString();
            EXPECT_EQ(F->windowTitle(), QStringLiteral("Quintavore - trois.qvnt")) << what;
            EXPECT_TRUE(F->three->Checked()) << what;
            EXPECT_FALSE(F->Modified()) << what;
            const std::vector<std::pair<TMember, QStringList>> expected = {
                {mValues, {"Un", "Deux", "Texte 2 - alternance 3"}},
                {mColor, {"clRed", "clBlue", "clRed"}},
                {mFontName, {"Arial", "Arial", "Arial"}},
                {mStyle, {"0", "2", "0"}},
                {mSize, {"12", "16", "12"}},
                {mShadow, {"1", "0", "1"}},
            };
            for (const auto& [member, lines] : expected)
                EXPECT_EQ(SplitItemLines(Member(1, member)), lines) << what << ", member " << int(member);
            ChooseText(1);
            EXPECT_EQ(F->Values->Count(), 3) << what;
            // Written back as the current version; opened again, the same.
            int32_t version = 0;
            const Bytes written = FileBytes(file);
            TReadOnlyMemoryStream stream(written.data(), int64_t(written.size()));
            EXPECT_TRUE(ReadProjectVersion(stream, version));
            EXPECT_EQ(version, ProjectFileVersion) << what;
            F->Tbsave->setEnabled(true);
            Save(again, F->svs);
            ASSERT_TRUE(Errors.empty()) << what << ": " << Errors.front().toStdString();
            const auto texts = LinesOf(RowsOf(F->tlv, 5));
            Open(again);
            ASSERT_TRUE(Errors.empty()) << what << ": " << Errors.front().toStdString();
            EXPECT_TRUE(LinesOf(RowsOf(F->tlv, 5)) == texts) << what;
        }
    }
}

// Whatever member the open takes, the save writes back: members whose
// lines the editor rewrites with CR LF after each one (the texts and
// attributes of the first text, chosen on opening and here) are written
// with single line breaks when they no longer fit their field otherwise,
// and read back as the same lines.
TEST_F(ProjectCommands, WhatOpensCanBeSavedAndOpensAgainTheSame)
{
    struct Case {
        const char* What;
        int Field;
        QString Value;
    };
    const QString third = QString(84, QLatin1Char('c'));
    const Case cases[] = {
        {"texts of one line of 255 characters", prf::Text1Values, QString(255, QLatin1Char('t'))},
        {"texts of three lines parted by single CRs", prf::Text1Values,
         QString(85, QLatin1Char('a')) + "\r" + QString(84, QLatin1Char('b')) + "\r" + third},
        {"texts parted by single LFs, the last line empty", prf::Text1Values,
         QString(126, QLatin1Char('a')) + "\n" + QString(126, QLatin1Char('b')) + "\n\n"},
        {"fonts of one line of 255 characters", prf::Text1FontName, QString(255, QLatin1Char('f'))},
    };
    const QString file = Path(QStringLiteral("plein.qvnt"));
    for (const Case& c : cases) {
        TRecordBytes r = LayoutRecord(kLayouts[4]);
        // Colour, style and size lines for each line of the texts.
        r.SetString(prf::Text1Color, QStringLiteral("clNavy\rclNavy\rclNavy"));
        r.SetString(prf::Text1StyleIndex, QStringLiteral("1\r1\r1"));
        r.SetString(prf::Text1Size, QStringLiteral("14\r14\r14"));
        r.SetString(c.Field, c.Value);
        ASSERT_EQ(r.String(c.Field), c.Value) << c.What;
        ReplaceFileContents(file, LayoutFile(ProjectFileVersion, r));
        MarkUnmodified();
        Open(file);
        ASSERT_TRUE(Errors.empty()) << c.What << ": " << Errors.front().toStdString();
        // Every alternation of the first text chosen, and the banner saved
        // as it shows.
        ChooseText(0);
        for (int k = 0; k < F->Values->Count(); ++k)
            ChooseAlternation(k);
        ChooseText(0);
        const auto opened = LinesOf(RowsOf(F->tlv, 5));
        F->Tbsave->setEnabled(true);
        Save(file, F->Sv);
        ASSERT_TRUE(Errors.empty()) << c.What << ": " << Errors.front().toStdString();
        Open(file);
        ASSERT_TRUE(Errors.empty()) << c.What << ": " << Errors.front().toStdString();
        EXPECT_TRUE(LinesOf(RowsOf(F->tlv, 5)) == opened) << c.What;
    }
}

// The animation of the open banner is built and written as a GIF without
// any error box.
void ExpectExports(TMainform* F, TScriptedDialogService* dialogs, const QString& gif, std::vector<QString>& errors,
                   const std::string& what)
{
    QFile::remove(gif);
    dialogs->AnswerFile(true, gif);
    const TNotifyEvent exportCommand = [F](QObject* s) { F->ExportBtnClick(s); };
    SafeInvoke(exportCommand, F->ExportBtn);
    EXPECT_TRUE(errors.empty()) << what << ": " << (errors.empty() ? "" : errors[0].toStdString());
    errors.clear();
    const Bytes bytes = ReadWholeFile(gif);
    ASSERT_GE(bytes.size(), 6u) << what;
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 6), "GIF89a") << what;
}

TEST_F(ProjectCommands, EveryBannerThatOpensCanBePreviewedAndExported)
{
    struct Variant {
        const char* What;
        std::function<bool(const TLayout&, TRecordBytes&)> Apply;
    };
    const Variant variants[] = {
        {"as made", [](const TLayout&, TRecordBytes&) { return true; }},
        // Members the editor reads without converting may be short: an empty
        // text, the first font, no shadow.
        {"one text line for two alternations, spelled out letter by letter",
         [](const TLayout& l, TRecordBytes& r) {
             if (l.EffectAlt2 < 0)
                 return false;
             r.SetString(prf::Text2Values, QStringLiteral("Seul"));
             r.SetInt(l.EffectAlt2, teLetterByLetter);
             return true;
         }},
        {"one font and no shadow line",
         [](const TLayout&, TRecordBytes& r) {
             r.SetString(prf::Text2FontName, QStringLiteral("Verdana"));
             return true;
         }},
        {"no text #1 at all", [](const TLayout&, TRecordBytes& r) {
             r.SetString(prf::Text1Values, QString());
             return true;
         }},
    };
    const QString file = Path(QStringLiteral("version.qvnt"));
    const QString gif = Path(QStringLiteral("version.gif"));
    for (const TLayout& l : kLayouts) {
        for (const Variant& v : variants) {
            // The later variants on the current layout and the oldest only.
            if (&v != &variants[0] && l.Version != 61 && l.Version != 10)
                continue;
            TRecordBytes r = LayoutRecord(l);
            if (!v.Apply(l, r))
                continue;
            const std::string what = std::to_string(l.Version) + ", " + v.What;
            ReplaceFileContents(file, LayoutFile(l.Version, r));
            MarkUnmodified();  // choosing texts below rewrites their lines
            Dialogs->MessageAnswers.clear();
            Dialogs->Calls.clear();
            if (l.Version != ProjectFileVersion)
                Dialogs->AnswerMessage(mrOk);
            Open(file);
            EXPECT_TRUE(Errors.empty()) << what << ": " << (Errors.empty() ? "" : Errors[0].toStdString());
            Errors.clear();
            ASSERT_EQ(F->Tag(), cnTextsImages) << what;
            EXPECT_EQ(F->windowTitle(), QStringLiteral("Quintavore - version.qvnt")) << what;
            EXPECT_FALSE(F->Modified()) << what;
            // Every alternation can be chosen and shown in the controls.
            ChooseText(1);
            for (int k = 0; k < F->Values->Count(); ++k)
                ChooseAlternation(k);
            EXPECT_TRUE(Errors.empty()) << what << ": " << (Errors.empty() ? "" : Errors[0].toStdString());
            ExpectExports(F, Dialogs, gif, Errors, what);
        }
    }
}
// ---- Files of any size -------------------------------------------------------

// Bytes the calling thread has read from files so far (the system's count;
// the process's other threads read what they please meanwhile).
uint64_t BytesReadSoFar()
{
    QFile io(QStringLiteral("/proc/thread-self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toULongLong();
    return 0;
}

TEST_F(ProjectCommands, AHugeFileIsAnsweredFromTheBytesItsBannerNeeds)
{
    if (!QFile::exists(QStringLiteral("/proc/thread-self/io")))
        GTEST_SKIP() << "no count of the bytes read";
    // A current banner as the program writes it.
    NewBanner(2, 0);
    const QString good = Path(QStringLiteral("bon.qvnt"));
    Save(good);
    const Bytes banner = FileBytes(good);
    // A picture stream whose first property is a string of 900 MB that no
    // picture component uses.
    Bytes longProperty = {'T', 'P', 'F', '0', 8, 'T', 'I', 'm', 'a', 'g', 'e', '3', '2',
                          6, 'I', 'm', 'a', 'g', 'e', '1', 4, 'H', 'i', 'n', 't', 12};
    const uint32_t length = 900u << 20;
    for (int i = 0; i < 4; ++i)
        longProperty.push_back(uint8_t(length >> (8 * i)));
    Bytes withLongProperty(banner.begin(), banner.begin() + ProjectPicturesOffset);
    withLongProperty.insert(withLongProperty.end(), longProperty.begin(), longProperty.end());
    const TLayout& v10 = kLayouts[0];

    struct Case {
        const char* What;
        Bytes Start;  // then zeros up to 1 GB
        QString Message;  // the box shown, empty when the file opens
    };
    const Case cases[] = {
        {"zeros", Bytes{}, kUnsupportedFormat},
        {"another format", Bytes{'G', 'I', 'F', '8', '9', 'a'}, kUnsupportedFormat},
        {"current version, no banner", Bytes{61, 0, 0, 0}, kDamaged},
        {"a banner and a long tail", banner, QString()},
        {"a property of 900 MB", withLongProperty, QString()},
        {"version 10 and a long tail", LayoutFile(v10.Version, LayoutRecord(v10)), QString()},
    };
    const qint64 size = qint64(1) << 30;
    const QString file = Path(QStringLiteral("grand.qvnt"));
    for (const Case& c : cases) {
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(f.write(reinterpret_cast<const char*>(c.Start.data()), qint64(c.Start.size())),
                      qint64(c.Start.size()));
            ASSERT_TRUE(f.resize(size));  // sparse: no disk space taken
        }
        MarkUnmodified();
        Dialogs->Calls.clear();
        Dialogs->MessageAnswers.clear();
        Dialogs->AnswerMessage(mrOk);  // the conversion of version 10
        const uint64_t before = BytesReadSoFar();
        Open(file);
        const uint64_t read = BytesReadSoFar() - before;
        EXPECT_LT(read * 100, uint64_t(size)) << c.What << ": " << read << " bytes read";
        EXPECT_TRUE(Errors.empty()) << c.What << ": " << (Errors.empty() ? "" : Errors[0].toStdString());
        Errors.clear();
        if (c.Message.isEmpty()) {
            EXPECT_EQ(F->windowTitle(), QStringLiteral("Quintavore - grand.qvnt")) << c.What;
            EXPECT_EQ(F->Tag(), cnTextsImages) << c.What;
        } else {
            ASSERT_FALSE(Messages().empty()) << c.What;
            EXPECT_EQ(Messages().back(), c.Message) << c.What;
        }
        F->setWindowTitle(QStringLiteral("Quintavore"));
    }
}
// ---- Links, members that do not fit, reasons in French -----------------------

bool IsLink(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

TEST_F(ProjectCommands, SaveAndExportThroughALinkReplaceTheFileItPointsTo)
{
    ASSERT_TRUE(QDir(FDir.path()).mkpath(QStringLiteral("vrais")));
    ASSERT_TRUE(QDir(FDir.path()).mkpath(QStringLiteral("liens")));
    const QString project = Path(QStringLiteral("vrais/banniere.qvnt"));
    const QString gif = Path(QStringLiteral("vrais/banniere.gif"));
    ReplaceFileContents(project, Bytes{1, 2, 3});
    ReplaceFileContents(gif, Bytes{4, 5, 6});
    const QString projectLink = Path(QStringLiteral("liens/banniere.qvnt"));
    const QString gifLink = Path(QStringLiteral("liens/banniere.gif"));
    ASSERT_EQ(::symlink("../vrais/banniere.qvnt", QFile::encodeName(projectLink).constData()), 0);
    ASSERT_EQ(::symlink("../vrais/banniere.gif", QFile::encodeName(gifLink).constData()), 0);

    NewBanner(2, 0);
    Save(projectLink);
    ASSERT_TRUE(Errors.empty()) << Errors.front().toStdString();
    EXPECT_TRUE(IsLink(projectLink));
    const Bytes saved = FileBytes(project);
    ASSERT_GE(saved.size(), size_t(ProjectPicturesOffset));
    EXPECT_EQ(saved[0], 61);
    // The banner's file and the recent list keep the name the user chose.
    EXPECT_EQ(F->sd.FileName, projectLink);
    EXPECT_EQ(Recent(1), projectLink);
    EXPECT_EQ(F->windowTitle(), QStringLiteral("Quintavore - banniere.qvnt"));

    Dialogs->AnswerFile(true, gifLink);
    const TNotifyEvent exportCommand = [this](QObject* s) { F->ExportBtnClick(s); };
    SafeInvoke(exportCommand, F->ExportBtn);
    ASSERT_TRUE(Errors.empty()) << Errors.front().toStdString();
    EXPECT_TRUE(IsLink(gifLink));
    const Bytes exported = FileBytes(gif);
    ASSERT_GE(exported.size(), 6u);
    EXPECT_EQ(std::string(exported.begin(), exported.begin() + 6), "GIF89a");

    // Nothing else is left in either folder.
    const auto entries = [](const QString& folder) {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    };
    const QStringList both{QStringLiteral("banniere.gif"), QStringLiteral("banniere.qvnt")};
    EXPECT_EQ(entries(Path(QStringLiteral("vrais"))), both);
    EXPECT_EQ(entries(Path(QStringLiteral("liens"))), both);
}

// The error box of a write refused because the name holds no regular file.
void ExpectNotARegularFile(const std::vector<QString>& errors, const QString& file)
{
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].toStdString(),
              "Impossible de créer le fichier \"" + file.toStdString() + "\". " + kNotARegularFile + ".");
}

// Save as onto a pipe, a socket or a device, under the name or through
// links, and a plain save onto a name given to a pipe since the banner was
// saved there: the error box tells the reason, nothing is written, the
// nodes stay as they were and the banner stays open and modified under its
// own name.
TEST_F(ProjectCommands, SavingOntoWhatIsNoRegularFileIsRefused)
{
    const TSpecialTargets special(Path(QStringLiteral("cibles")), QStringLiteral(".qvnt"));
    ASSERT_TRUE(special.Made);
    NewBanner(2, 0, 0, 0, QStringLiteral("projet"));
    F->Tbsave->setEnabled(true);
    SetRecent({QStringLiteral("/a.qvnt")});
    for (const auto& target : special.Targets) {
        SCOPED_TRACE(target.What);
        Errors.clear();
        Save(target.Path, F->svs);
        ExpectNotARegularFile(Errors, target.Path);
        EXPECT_EQ(F->windowTitle(), QStringLiteral("Quintavore - projet"));
        EXPECT_EQ(TagOf(F->Sv), 0);
        EXPECT_TRUE(F->Modified());
        EXPECT_EQ(F->sd.FileName, QStringLiteral("projet"));
        EXPECT_EQ(Recent(1), QStringLiteral("/a.qvnt"));
        EXPECT_EQ(F->Tag(), cnTextsImages);
    }
    EXPECT_EQ(special.Changed(), QStringList());

    const QString file = Path(QStringLiteral("garde.qvnt"));
    Errors.clear();
    Save(file, F->svs);
    ASSERT_TRUE(Errors.empty()) << Errors.front().toStdString();
    F->Tbsave->setEnabled(true);
    ASSERT_EQ(::unlink(QFile::encodeName(file).constData()), 0);
    ASSERT_TRUE(MakeNode(file, TNodeKind::Pipe));
    const TNodeState pipe = NodeState(file);
    Save(QString(), F->Tbsave);
    ExpectNotARegularFile(Errors, file);
    EXPECT_EQ(F->windowTitle(), QStringLiteral("Quintavore - garde.qvnt"));
    EXPECT_TRUE(F->Modified());
    EXPECT_EQ(Recent(1), file);
    EXPECT_TRUE(NodeState(file) == pipe);
    EXPECT_TRUE(FolderEntries(FDir.path()).filter(QStringLiteral(".garde")).isEmpty());
    if (!special.DevicesMade)
        GTEST_SKIP() << "the pipes and sockets were refused; making a device needs the super-user";
}

// An older project converted after the question, whose name is given to a
// pipe (or to a link to a socket) while the converted bytes are written:
// the write-back is refused at its last look, the node stays as it was, no
// temporary file is left, and the converted banner is shown as one not
// saved yet, with the reason.
TEST_F(ProjectCommands, AConvertedFileWhoseNameWasGivenToASpecialFileIsNotWrittenBack)
{
    NewBanner(3, 0, 0, 0, QStringLiteral("reste"));
    MarkUnmodified();
    const QString folder = Path(QStringLiteral("conversion"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/ancien.qvnt");
    const QString elsewhere = folder + QStringLiteral("/prise");
    const struct {
        const char* What;
        bool ThroughALink;
    } cases[] = {
        {"a pipe in place", false},
        {"a link to a socket in place", true},
    };
    const TFileHooksScope hooks;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        ::unlink(QFile::encodeName(file).constData());
        ::unlink(QFile::encodeName(elsewhere).constData());
        ReplaceFileContents(file, Version10File(TestPicture(2, 2, 1)));
        TNodeState made;
        QStringList entries;
        FileHooksOfThisThread().BeforeReplacing = [&] {
            ::unlink(QFile::encodeName(file).constData());
            if (c.ThroughALink) {
                ASSERT_TRUE(MakeNode(elsewhere, TNodeKind::Socket));
                ASSERT_EQ(::symlink("prise", QFile::encodeName(file).constData()), 0);
            } else {
                ASSERT_TRUE(MakeNode(file, TNodeKind::Pipe));
            }
            made = NodeState(file);
            entries = FolderEntries(folder);
        };
        Errors.clear();
        Dialogs->Calls.clear();
        Dialogs->AnswerMessage(mrOk);
        Open(file);
        FileHooksOfThisThread().BeforeReplacing = nullptr;
        EXPECT_TRUE(Errors.empty());
        ASSERT_EQ(Messages().size(), 2u);
        EXPECT_TRUE(Messages()[1].contains(QString::fromStdString("Impossible de créer le fichier \"" +
                                                                  file.toStdString() + "\". " + kNotARegularFile)))
            << Messages()[1].toStdString();
        EXPECT_TRUE(NodeState(file) == made);
        EXPECT_EQ(entries.filter(QStringLiteral(".ancien.qvnt.")).size(), 1);
        entries.removeIf([](const QString& name) { return name.startsWith(QStringLiteral(".ancien.qvnt.")); });
        EXPECT_EQ(FolderEntries(folder), entries);
        // The converted banner is shown, not saved yet.
        EXPECT_EQ(F->Tag(), 2);
        EXPECT_EQ(TagOf(F->Sv), 0);
        EXPECT_TRUE(F->Modified());
        MarkUnmodified();
    }
}

TEST_F(ProjectCommands, AMemberThatDoesNotFitItsFieldStopsTheSaveWithNothingWritten)
{
    struct Case {
        const char* What;
        int Row;
        TMember Member;
        QString Value;
        const char* Said;  // part of the message
    };
    const Case cases[] = {
        // Even with one character between lines and none after the last.
        {"texts of 256 characters", 1, mValues,
         QString(100, QLatin1Char('a')) + "\r\n" + QString(100, QLatin1Char('b')) + "\r\n" +
             QString(54, QLatin1Char('c')) + "\r\n",
         "les textes du Texte #2 occupent 256 caractères"},
        {"a font name outside the code page", 0, mFontName, QString::fromUtf8("Noto Sans 日本"),
         "les polices du Texte #1 contiennent des caractères qu'un fichier de projet ne peut pas garder (日本)"},
        {"a text outside the code page", 1, mValues, QString::fromUtf8("Ça coûte 5 ₽\r\nB\r\nC\r\n"),
         "les textes du Texte #2 contiennent des caractères qu'un fichier de projet ne peut pas garder (₽)"},
    };
    const QString file = Path(QStringLiteral("entier.qvnt"));
    NewBanner(2, 0);
    Save(file);
    ASSERT_TRUE(Errors.empty());
    const Bytes before = FileBytes(file);
    SetRecent({Path(QStringLiteral("autre.qvnt")), file});
    for (const Case& c : cases) {
        NewBanner(2, 0, 0, 0, QStringLiteral("neuf"));
        SetMember(c.Row, c.Member, c.Value);
        F->Tbsave->setEnabled(true);
        Errors.clear();
        Save(file);
        ASSERT_EQ(Errors.size(), 1u) << c.What;
        EXPECT_TRUE(Errors[0].startsWith(QString::fromUtf8("La bannière n'a pas été enregistrée : "))) << c.What;
        EXPECT_TRUE(Errors[0].contains(QString::fromUtf8(c.Said))) << c.What << ": " << Errors[0].toStdString();
        EXPECT_EQ(FileBytes(file), before) << c.What;
        EXPECT_EQ(F->windowTitle(), QStringLiteral("Quintavore - neuf")) << c.What;
        EXPECT_EQ(TagOf(F->Sv), 0) << c.What;
        EXPECT_TRUE(F->Modified()) << c.What;
        EXPECT_EQ(Recent(1), Path(QStringLiteral("autre.qvnt"))) << c.What;
    }
    // A member of exactly 255 characters is stored whole.
    NewBanner(2, 0);
    const QString full = QString(126, QLatin1Char('x')) + "\r\n" + QString(125, QLatin1Char('y')) + "\r\n";
    SetMember(1, mValues, full);
    Errors.clear();
    Save(file);
    ASSERT_TRUE(Errors.empty()) << Errors.front().toStdString();
    TProjectRecord r;
    const Bytes written = FileBytes(file);
    std::copy(written.begin() + 4, written.begin() + 4 + ProjectRecordSize, r.Bytes().begin());
    EXPECT_EQ(r.String(prf::Text2Values), full);

    // One longer only by its line breaks is written with one character
    // between lines, and reads back as the same lines.
    const QStringList lines{QString(127, QLatin1Char('x')), QString(126, QLatin1Char('y'))};
    SetMember(1, mValues, JoinItemLines(lines));
    Errors.clear();
    Save(file);
    ASSERT_TRUE(Errors.empty()) << Errors.front().toStdString();
    const Bytes shortened = FileBytes(file);
    std::copy(shortened.begin() + 4, shortened.begin() + 4 + ProjectRecordSize, r.Bytes().begin());
    EXPECT_EQ(r.String(prf::Text2Values), lines.join(QLatin1Char('\r')));
    Open(file);
    ASSERT_TRUE(Errors.empty()) << Errors.front().toStdString();
    EXPECT_EQ(SplitItemLines(Member(1, mValues)), lines);
}

TEST_F(ProjectCommands, FileErrorBoxesGiveTheSystemsReasonInFrench)
{
    NewBanner(1, 0);
    ASSERT_TRUE(QDir(FDir.path()).mkdir(QStringLiteral("dossier.qvnt")));
    struct Case {
        const char* What;
        std::function<void()> Run;
        const char* Reason;
    };
    const Case cases[] = {
        {"open a name typed into the dialog that does not exist",
         [this] { Open(Path(QStringLiteral("absent.qvnt"))); }, "Aucun fichier ou dossier de ce nom"},
        {"open a folder", [this] { Open(Path(QStringLiteral("dossier.qvnt"))); }, "C'est un dossier"},
        {"save into a folder that does not exist", [this] { Save(Path(QStringLiteral("absent/b.qvnt")), F->svs); },
         "Aucun fichier ou dossier de ce nom"},
        {"save over a folder", [this] { Save(Path(QStringLiteral("dossier.qvnt")), F->svs); }, "C'est un dossier"},
    };
    for (const Case& c : cases) {
        MarkUnmodified();
        Errors.clear();
        c.Run();
        ASSERT_EQ(Errors.size(), 1u) << c.What;
        EXPECT_TRUE(Errors[0].contains(QString::fromUtf8(c.Reason))) << c.What << ": " << Errors[0].toStdString();
        EXPECT_TRUE(Errors[0].contains(QStringLiteral(".qvnt\""))) << c.What << ": " << Errors[0].toStdString();
        for (const char* english : {"No such file", "Is a directory", "Permission denied"})
            EXPECT_FALSE(Errors[0].contains(QString::fromLatin1(english))) << c.What;
    }
}
}  // namespace
}  // namespace qv::test
