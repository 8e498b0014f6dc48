// The banner document's writer and reader: where each member of a document
// lies in the record, the member checks, and the reading of a file of any
// version into a holder that owns its pictures.

#include "document/ProjectDocument.h"

#include "document/ColorText.h"
#include "document/ItemStrings.h"
#include "platform/system/Classes.h"
#include "platform/system/CodePage.h"
#include "platform/system/SysUtils.h"

#include <QFile>

#include <algorithm>
#include <iterator>
#include <utility>

namespace qv {

namespace {

// ---- Where the members of a document lie in the record --------------------

// A member of a text row: the caption (column -1) or a TTextRowColumn, with
// what a message calls it.
struct TTextMember {
    int Column;
    const char* What;
};
constexpr TTextMember kTextMembers[] = {
    {-1, "les textes"},        {tcColor, "les couleurs"}, {tcFontName, "les polices"},
    {tcStyle, "les styles"},   {tcSize, "les tailles"},   {tcShadow, "les ombres"},
};
constexpr int kTextMemberCount = int(std::size(kTextMembers));

// The fields of text #1 and text #2, in the order of kTextMembers.
constexpr int kTextFields[2][kTextMemberCount] = {
    {prf::Text1Values, prf::Text1Color, prf::Text1FontName, prf::Text1StyleIndex, prf::Text1Size, prf::Text1Shadow},
    {prf::Text2Values, prf::Text2Color, prf::Text2FontName, prf::Text2StyleIndex, prf::Text2Size, prf::Text2Shadow},
};

// The fields of a picture entry (from the entry's start) and their
// TPictureRowColumn.
constexpr std::pair<int, int> kImageFields[] = {
    {prf::ImageTransparent, icTransparent},
    {prf::ImageTransColor, icTransColor},
    {prf::ImagePosX, icPosX},
    {prf::ImagePosY, icPosY},
};

// The position slots' fields, by slot.
constexpr int kPositionX[PositionSlotCount] = {prf::PosAlt1X, prf::PosAlt2X, prf::PosText1X, prf::PosAlt3X};
constexpr int kPositionY[PositionSlotCount] = {prf::PosAlt1Y, prf::PosAlt2Y, prf::PosText1Y, prf::PosAlt3Y};
constexpr int kAutoPosition[PositionSlotCount] = {prf::AutoAlt1, prf::AutoAlt2, prf::AutoText1, prf::AutoAlt3};

// The effect fields of alternations 1 to 3.
constexpr int kAlternationEffect[3] = {prf::EffectAlt1, prf::EffectAlt2, prf::EffectAlt3};

// The slots of the seven picture components in file order: picture #k + 1
// in slot kPictureSlots[k], the background picture in kBackgroundSlot.
constexpr int kPictureSlots[MaxPictureItems] = {0, 2, 3, 4, 5, 6};
constexpr int kBackgroundSlot = 1;

QString Member(const TListItem& row, int column)
{
    return column < 0 ? row.Caption : row.SubItems.value(column);
}

// ---- Writing ---------------------------------------------------------------

// The reason a member that does not fit its field stops the save.
[[noreturn]] void RefuseMember(const QString& value, const QString& what)
{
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

// Stores a member whole (see ProjectFileBytes); what names the member ("les
// textes du Texte #1").
void StoreWhole(TProjectRecord& r, int offset, const QString& held, const QString& what)
{
    const QString value = TRecordBytes::FitsString(held) ? held : ShortestItemText(held);
    if (!TRecordBytes::FitsString(value))
        RefuseMember(value, what);
    r.SetString(offset, value);
}

void FillRecord(TProjectRecord& r, const TBanner& b)
{
    const int composition = b.Composition;
    r.SetByte(prf::Composition, static_cast<uint8_t>(composition));

    const int texts = composition == cnTextsImages || composition == cnTwoTexts ? 2 : 1;
    for (int row = 0; row < texts && row < b.TextRows.Count(); ++row) {
        const QString of = QString::fromUtf8(" du Texte #%1").arg(row + 1);
        for (int m = 0; m < kTextMemberCount; ++m)
            StoreWhole(r, kTextFields[row][m], Member(b.TextRows[row], kTextMembers[m].Column),
                       QString::fromUtf8(kTextMembers[m].What) + of);
    }

    const TBackgroundSettings& bg = b.Background;
    // The place in the pattern list counts only for the pattern kind.
    r.SetInt(prf::TextureIndex, bg.Kind == bgTexture ? bg.PatternIndex : 0);
    r.SetInt(prf::BackgroundKind, bg.Kind);
    r.SetString(prf::SolidColor, ColorToText(bg.Solid));
    r.SetString(prf::GradientColor1, ColorToText(bg.Gradient1));
    r.SetString(prf::GradientColor2, ColorToText(bg.Gradient2));
    r.SetString(prf::ComposedColor1, ColorToText(bg.Composed1));
    r.SetString(prf::ComposedColor2, ColorToText(bg.Composed2));
    r.SetByte(prf::BorderLeft, b.Borders.Left);
    r.SetByte(prf::BorderRight, b.Borders.Right);
    r.SetByte(prf::BorderTop, b.Borders.Top);
    r.SetByte(prf::BorderBottom, b.Borders.Bottom);
    r.SetString(prf::BorderColor, ColorToText(b.Borders.Color));

    for (size_t i = 0; i < PositionSlotCount; ++i) {
        r.SetInt(kPositionX[i], b.TextPositions[i].X);
        r.SetInt(kPositionY[i], b.TextPositions[i].Y);
        r.SetByte(kAutoPosition[i], b.AutoPositions[i]);
    }
    for (int k = 1; k <= 3; ++k)
        r.SetInt(kAlternationEffect[k - 1], b.AlternationEffects[k]);
    r.SetInt(prf::EffectIntro, b.IntroEffect);
    r.SetByte(prf::GradientDirection, bg.GradientDirection);
    r.SetString(prf::TextureColor, ColorToText(bg.PatternColor));
    r.SetByte(prf::LoopForever, b.Animation.Forever);
    r.SetInt(prf::LoopCount, b.Animation.Loops);
    r.SetInt(prf::Transition, b.Animation.Transition);
    r.SetInt(prf::Speed, b.Animation.Speed);
    r.SetInt(prf::SizePreset, b.SizePreset);
    r.SetInt(prf::BannerHeight, b.Height);
    r.SetInt(prf::BannerWidth, b.Width);
    r.SetByte(prf::ThreeAlternations, b.ThreeAlternations);

    if (composition == cnTextsImages) {
        const int count = b.ImageRows.Count();
        r.SetInt(prf::ImageCount, count);
        for (int k = 0; k < count && k < ProjectImageEntries; ++k) {
            const int at = prf::Images + k * prf::ImageEntrySize;
            const QString what = QString::fromUtf8("les réglages de l'Image #%1").arg(k + 1);
            for (const auto& [field, column] : kImageFields)
                StoreWhole(r, at + field, b.ImageRows.SubItem(k, column), what);
        }
    }
}

// ---- Reading ---------------------------------------------------------------

class TRecordDecoder {
public:
    TRecordDecoder(const TProjectRecord& record, int bytesRead) : FRecord(record), FRead(bytesRead) {}

    bool Ok() const { return FOk; }
    // Whether any byte of the field came from the file.
    bool Held(int offset) const { return offset < FRead; }

    QString Str(int offset) const { return FRecord.String(offset); }
    int32_t Int(int offset) const { return FRecord.Int(offset); }

    TColor Color(int offset)
    {
        TColor c = 0;
        if (Held(offset) && !TryTextToColor(Str(offset), c))
            FOk = false;
        return c;
    }
    int32_t IntIn(int offset, int32_t lo, int32_t hi)
    {
        const int32_t v = Int(offset);
        if (Held(offset) && (v < lo || v > hi))
            FOk = false;
        return v;
    }
    void Fail() { FOk = false; }

private:
    const TProjectRecord& FRecord;
    int FRead;
    bool FOk = true;
};

bool IsDecimal(const QString& s)
{
    int32_t v = 0;
    return TryStrToInt(s.toStdString(), v);
}

bool IsColor(const QString& s)
{
    TColor c = 0;
    return TryTextToColor(s, c);
}

// Whether a multi-line member holds at least minLines lines, each of which
// passes the test.
bool LinesPass(const QString& member, int minLines, bool (*test)(const QString&))
{
    const QStringList lines = SplitItemLines(member);
    return lines.size() >= minLines && std::all_of(lines.begin(), lines.end(), test);
}

// The lines of a text that the editor can show as alternations: the tree of
// alternations holds at most three.
constexpr int kMaxShownLines = 3;


TListItem ReadText(const TRecordDecoder& d, int text)
{
    TListItem row;
    for (int m = 0; m < kTextMemberCount; ++m) {
        const QString value = d.Str(kTextFields[text][m]);
        if (kTextMembers[m].Column < 0)
            row.Caption = value;
        else
            row.SubItems.append(value);
    }
    return row;
}

// One text item. Every line the editor draws, shows or edits is taken from
// the colour, style and size members by its number, and each must convert:
// the alternating text needs one per alternation, and any text one per line
// of its texts that becomes a node of the alternation tree (the third one
// too, since the three-alternations box may be ticked later). The other
// members may be short: a missing text line is an empty text (which the
// editor allows anyway), a missing font line the first font and a missing
// shadow line no shadow, which is how the older files store the shadows.
// A line of an attribute as the editor's control writes it once the line
// is edited: the colour picker its own text of the colour ("clRed" for
// "255"), the style list its item index (-1 out of the list), the shadow box
// "1" or "0". Texts, font names and sizes are written as typed or chosen.
QString ColorLineAsShown(const QString& line)
{
    TColor c = 0;
    return TryTextToColor(line, c) ? ColorToText(c) : line;
}
QString StyleLineAsShown(const QString& line)
{
    int32_t v = 0;
    if (!TryStrToInt(line.toStdString(), v))
        return line;
    return v >= siRegular && v <= siBoldItalic ? QString::number(v) : QStringLiteral("-1");
}
QString ShadowLineAsShown(const QString& line) { return line == QLatin1String("1") ? line : QStringLiteral("0"); }

// Whether the member still fits its field once the lines the editor shows
// (the tree of alternations shows at most three) have been written in its
// controls' own form: in the fewest characters, as the save writes it then.
bool SavesOnceShown(const QString& member, QString (*asShown)(const QString&))
{
    QStringList lines = SplitItemLines(member);
    for (int k = 0; k < lines.size() && k < kMaxShownLines; ++k)
        lines[k] = asShown(lines[k]);
    return TRecordBytes::FitsString(ShortestItemText(JoinItemLines(lines)));
}

bool TextPasses(const TListItem& t, int alternations)
{
    const int shown = std::max(1, std::min<int>(kMaxShownLines, SplitItemLines(t.Caption).size()));
    const int lines = std::max(shown, alternations);
    const QString color = t.SubItems.value(tcColor);
    const QString style = t.SubItems.value(tcStyle);
    return LinesPass(color, lines, IsColor) && LinesPass(style, lines, IsDecimal) &&
           LinesPass(t.SubItems.value(tcSize), lines, IsDecimal) && SavesOnceShown(color, ColorLineAsShown) &&
           SavesOnceShown(style, StyleLineAsShown) && SavesOnceShown(t.SubItems.value(tcShadow), ShadowLineAsShown);
}

}  // namespace

std::vector<uint8_t> ProjectFileBytes(const TBanner& banner)
{
    TProjectRecord record;
    FillRecord(record, banner);
    // A slot the banner has no component for is written as an empty one.
    static const TImage32Holder kNone;
    const auto component = [](const TImage32Holder* c) { return c ? c : &kNone; };
    std::vector<const TImage32Holder*> pictures(ProjectPictureCount, &kNone);
    for (int k = 0; k < MaxPictureItems; ++k)
        pictures[size_t(kPictureSlots[k])] = component(banner.Pictures[size_t(k)]);
    pictures[size_t(kBackgroundSlot)] = component(banner.Background.Picture);
    return ProjectFileBytes(ProjectFileVersion, record, pictures);
}

void ReferToProjectPictures(TBanner& banner, const TProjectPictures& pictures)
{
    for (int k = 0; k < MaxPictureItems; ++k)
        banner.Pictures[size_t(k)] = pictures[size_t(kPictureSlots[k])];
    banner.Background.Picture = pictures[size_t(kBackgroundSlot)];
}

bool DecodeProjectRecord(const TProjectRecord& record, int bytesRead, TBanner& b)
{
    TRecordDecoder d(record, bytesRead);
    b = TBanner{};
    const int composition = record.Byte(prf::Composition);
    if (composition < cnOneText || composition > cnTwoTexts)
        return false;
    b.Composition = static_cast<TCompositionNumber>(composition);
    b.ThreeAlternations = record.Byte(prf::ThreeAlternations) != 0;
    const int alternations = b.AlternationCount();
    TListItem text1 = ReadText(d, 0);
    TListItem text2 = composition != cnOneText ? ReadText(d, 1) : TListItem{};
    // Text #1 alternates in composition 1; in the others it is the fixed
    // text and text #2 alternates.
    TListItem& alternating = composition == cnOneText ? text1 : text2;
    // The older versions wrote the alternating text with two lines in each
    // member, the box ticked or not; opened, such a text gets its third
    // line, so that the check takes the text as the open makes it. A text
    // that passes as it is, or has no room for the line, stays as it is.
    if (b.ThreeAlternations && !TextPasses(alternating, alternations))
        AddThirdAlternation(alternating.Caption, alternating.SubItems, ThirdAlternationText(composition));
    if (!TextPasses(text1, composition == cnOneText ? alternations : 0))
        d.Fail();
    if (composition != cnOneText && !TextPasses(text2, alternations))
        d.Fail();
    b.TextRows.Add() = text1;
    if (composition != cnOneText)
        b.TextRows.Add() = text2;

    TBackgroundSettings& bg = b.Background;
    bg.PatternIndex = d.Int(prf::TextureIndex);
    bg.Kind = d.Int(prf::BackgroundKind);
    bg.Solid = d.Color(prf::SolidColor);
    bg.Gradient1 = d.Color(prf::GradientColor1);
    bg.Gradient2 = d.Color(prf::GradientColor2);
    bg.Composed1 = d.Color(prf::ComposedColor1);
    bg.Composed2 = d.Color(prf::ComposedColor2);
    b.Borders = TBorderSettings{record.Byte(prf::BorderLeft) != 0, record.Byte(prf::BorderRight) != 0,
                                record.Byte(prf::BorderTop) != 0, record.Byte(prf::BorderBottom) != 0,
                                d.Color(prf::BorderColor)};
    for (size_t i = 0; i < PositionSlotCount; ++i) {
        b.TextPositions[i] = TPoint{d.Int(kPositionX[i]), d.Int(kPositionY[i])};
        b.AutoPositions[i] = record.Byte(kAutoPosition[i]) != 0;
    }
    for (int k = 1; k <= 3; ++k)
        b.AlternationEffects[k] = static_cast<TTextEffect>(d.IntIn(kAlternationEffect[k - 1], teNone, teSweep));
    b.IntroEffect = static_cast<TTextEffect>(d.IntIn(prf::EffectIntro, teNone, teSweep));
    bg.GradientDirection = record.Byte(prf::GradientDirection);
    bg.PatternColor = d.Color(prf::TextureColor);
    b.Animation.Forever = record.Byte(prf::LoopForever);
    b.Animation.Loops = d.Int(prf::LoopCount);
    b.Animation.Transition = d.Int(prf::Transition);
    b.Animation.Speed = d.Int(prf::Speed);
    // The editor keeps the low byte; a preset past 3 fails the check.
    b.SizePreset = static_cast<TSizePreset>(d.IntIn(prf::SizePreset, spStandard, spLargeBanner) & 0xFF);
    // A banner needs its size: a file that ends before it holds no banner.
    b.Height = record.Int(prf::BannerHeight);
    b.Width = record.Int(prf::BannerWidth);
    for (const int32_t side : {b.Width, b.Height})
        if (side < MinSide || side > MaxSide)
            d.Fail();

    if (composition == cnTextsImages) {
        const int32_t count = d.Int(prf::ImageCount);
        for (int k = 0; k < ProjectImageEntries && (k == 0 || k < count); ++k) {
            const int at = prf::Images + k * prf::ImageEntrySize;
            TListItem& row = b.ImageRows.Add();
            for (const auto& [field, column] : kImageFields)
                row.SubItems.append(d.Str(at + field));
            // Every row the banner gets is drawn at its place and shown with
            // its colour, so each must name a colour and two positions, even
            // one that a short file did not hold.
            if (!IsColor(row.SubItems.value(icTransColor)) || !IsDecimal(row.SubItems.value(icPosX)) ||
                !IsDecimal(row.SubItems.value(icPosY)))
                d.Fail();
        }
        b.PictureItems = b.ImageRows.Count();
    }
    return d.Ok();
}

std::vector<TPictureTarget> ProjectPictureTargets(const TProjectPictures& pictures)
{
    std::vector<TPictureTarget> targets;
    for (size_t k = 0; k < pictures.size(); ++k)
        targets.push_back({int(k), pictures[k]});
    return targets;
}

bool ReadProjectBody(TStream& stream, TBanner& banner, const TProjectPictures& pictures, TPictureLoss* loss)
{
    TProjectRecord record;
    const int64_t held = std::max<int64_t>(0, stream.Read(record.Bytes().data(), ProjectRecordSize));
    if (!DecodeProjectRecord(record, static_cast<int>(held), banner))
        return false;
    // The streams follow the whole record; a file that ends inside the
    // record has none, so every slot ends up empty and missing.
    TPictureLoss read = ReadPictureStreams(stream, ProjectPictureTargets(pictures));
    read.RecordCut = held < ProjectRecordSize;
    if (loss)
        *loss = std::move(read);
    ReferToProjectPictures(banner, pictures);
    return true;
}

bool ParseProjectFile(const std::vector<uint8_t>& bytes, TBanner& banner, const TProjectPictures& pictures,
                      TPictureLoss* loss)
{
    TReadOnlyMemoryStream s(bytes.data(), static_cast<int64_t>(bytes.size()));
    int32_t version = 0;
    return ReadProjectVersion(s, version) && version == ProjectFileVersion &&
           ReadProjectBody(s, banner, pictures, loss);
}

QString ProjectPictureCaption(int slot)
{
    if (slot == kBackgroundSlot)
        return QString::fromUtf8("Image de fond");
    const auto* item = std::find(std::begin(kPictureSlots), std::end(kPictureSlots), slot);
    return QStringLiteral("Image #%1").arg(item - std::begin(kPictureSlots) + 1);
}

// ---- A project read from a file ------------------------------------------

TLoadedProject::TLoadedProject(const TProjectPictures& templates) : FTemplates(templates) {}

void TLoadedProject::Empty()
{
    Loss = TPictureLoss();
    for (size_t i = 0; i < FComponents.size(); ++i) {
        FComponents[i] = *FTemplates[i];
        FComponents[i].Bitmap() = TBitmap32();
    }
}

TProjectPictures TLoadedProject::Slots()
{
    TProjectPictures components{};
    for (size_t i = 0; i < FComponents.size(); ++i)
        components[i] = &FComponents[i];
    return components;
}

TProjectFileRead ReadProjectFile(const QString& fileName, int32_t& version, TLoadedProject& project)
{
    // Read through, not whole: the version decides first, and a current
    // file is read no further than its record and its pictures.
    TFileStream file(QFile::encodeName(fileName).toStdString(), fmOpenRead);
    if (!ReadProjectVersion(file, version))
        return TProjectFileRead::Damaged;
    if (version != ProjectFileVersion)
        return TProjectFileRead::OtherVersion;
    project.Empty();
    return ReadProjectBody(file, project.Banner, project.Slots(), &project.Loss)
               ? TProjectFileRead::Read
               : TProjectFileRead::Damaged;
}

bool ReadConvertedProject(const QString& fileName, const std::vector<TConverterFunction>& chain,
                          TLoadedProject& project, const TBitmap32* placeholder, const QString& appDir,
                          std::vector<uint8_t>& converted)
{
    // The converters work on the holder's components, not on the editor's:
    // the open banner keeps its pictures whatever the conversion gives.
    project.Empty();
    TConverterContext context{project.Slots(), placeholder, appDir, {}};
    {
        TFileStream file(QFile::encodeName(fileName).toStdString(), fmOpenRead);
        converted = ConvertInMemory(file, chain, context);
    }
    project.Empty();
    if (!ParseProjectFile(converted, project.Banner, project.Slots()))
        return false;
    project.Loss = std::move(context.Loss);
    return true;
}

}  // namespace qv
