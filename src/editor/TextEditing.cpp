// The "Textes" page: choosing a text and one of its alternations, and the
// controls that rewrite line k of the selected text's members. Every edit
// writes straight into the text rows of tlv (or into the positions and
// effects) and redraws the banner, which marks it modified.

#include "document/ColorText.h"
#include "document/ItemStrings.h"
#include "editor/Mainform.h"
#include "platform/system/CodePage.h"
#include "platform/system/SysUtils.h"

#include <QScopedValueRollback>

namespace qv {

bool UnmodifiedBeforeSelection = false;

namespace {

// Members of a text row: the caption holds the texts, the sub-items (the
// TTextRowColumn members) the attributes.
constexpr int kValuesMember = -1;

const QString kNoRoomForThirdAlternation = QString::fromUtf8(
    "Le texte est trop long pour une troisième alternance. Raccourcissez les deux premières alternances.");

QString Member(const TListView& rows, int row, int member)
{
    if (row < 0 || row >= rows.Count())
        return QString();
    return member == kValuesMember ? rows.Item(row).Caption : rows.SubItem(row, member);
}

void SetMember(TListView& rows, int row, int member, const QString& value)
{
    if (member == kValuesMember)
        rows.Item(row).Caption = value;
    else
        rows.SetSubItem(row, member, value);
}

// The line rewrite: line k of the member replaced, every line followed by
// CR LF. False (nothing written) when the member has no line k.
bool RewriteLine(TListView& rows, int row, int member, int k, const QString& value)
{
    if (row < 0 || row >= rows.Count() || k < 0)
        return false;
    QStringList lines = SplitItemLines(Member(rows, row, member));
    if (k >= lines.size())
        return false;
    lines[k] = value;
    SetMember(rows, row, member, JoinItemLines(lines));
    return true;
}

}  // namespace

// ---- The selection -------------------------------------------------------

int TMainform::SelectedAlternation() const
{
    TTreeNode* node = Values->Selected();
    return node ? Values->IndexOf(node) : -1;
}

int TMainform::SelectionSlot(bool nodeRequired) const
{
    if (Tag() == cnNone || Texts->ItemIndex() < 0)
        return -1;
    const int k = SelectedAlternation();
    if (Tag() != cnOneText && Texts->ItemIndex() == 0) {
        // Text #1 of compositions 2 and 3 has one slot whatever the node.
        return nodeRequired && k < 0 ? -1 : psText1;
    }
    switch (k) {
    case 0:
        return psAlternation1;
    case 1:
        return psAlternation2;
    case 2:
        return psAlternation3;
    default:
        return -1;
    }
}

namespace {

// The effect that the combo shows and edits for the selection, null when
// there is none.
TTextEffect* SelectionEffect(TMainform& f, bool nodeRequired)
{
    if (f.Tag() == cnNone || f.Texts->ItemIndex() < 0)
        return nullptr;
    const int k = f.SelectedAlternation();
    if (nodeRequired && k < 0)
        return nullptr;
    if (f.Tag() != cnOneText && f.Texts->ItemIndex() == 0)
        return &f.IntroEffect;
    if (k < 0)
        return nullptr;
    return &f.AlternationEffects[k + 1];
}

}  // namespace

bool TMainform::TextFitsField(const QString& text) const
{
    // A line break would split the alternation in two and shift the others.
    for (QChar c : text)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(0))
            return false;
    if (!CanEncodeCP1252(text))
        return false;
    const int row = Texts->ItemIndex();
    const int k = SelectedAlternation();
    if (row < 0 || row >= tlv.Count() || k < 0)
        return true;
    const QString current = tlv.Item(row).Caption;
    QStringList lines = SplitItemLines(current);
    if (k >= lines.size())
        return true;
    lines[k] = text;
    const size_t bytes = EncodeCP1252(JoinItemLines(lines)).size();
    // A member that is already too long may still be shortened.
    return bytes <= static_cast<size_t>(MemberFieldBytes) || bytes <= EncodeCP1252(current).size();
}

// ---- Operations ----------------------------------------------------------

void TMainform::FillValuesTree(const QString& values)
{
    Values->Clear();
    const QStringList lines = SplitItemLines(values);
    for (int i = 0; i < lines.size() && i < 3; ++i) {
        if (i == 2 && !three->Checked())
            break;
        Values->Add(lines[i]);
    }
}

void TMainform::RewriteSelectedLine(int row, int member, const QString& value)
{
    if (!FShowingText)
        RewriteLine(tlv, row, member, SelectedAlternation(), value);
}

void TMainform::ShowTextAttributes()
{
    const QScopedValueRollback<bool> showing(FShowingText, true);
    const int row = Texts->ItemIndex();
    const int k = SelectedAlternation();
    if (tlv.Count() == 0 || row < 0 || row >= tlv.Count() || tlv.Item(row).SubItems.isEmpty() || k < 0)
        return;
    try {
        ct->SetSelectionColor(TextToColor(GetTextLine(Member(tlv, row, tcColor), k)));
        const int font = fontbox->IndexOfText(GetTextLine(Member(tlv, row, tcFontName), k));
        fontbox->SetItemIndex(font < 0 ? 0 : font);
    } catch (const Exception&) {
        // An unreadable colour leaves the picker and shows the first font.
        fontbox->SetItemIndex(0);
    }
    Stylecombo->SetItemIndex(ItemInt(GetTextLine(Member(tlv, row, tcStyle), k)));
    StylecomboChange(Stylecombo);
    fsize->SetValue(ItemInt(GetTextLine(Member(tlv, row, tcSize), k)));
    shadowbox->SetChecked(GetTextLine(Member(tlv, row, tcShadow), k) == QLatin1String("1"));
}

void TMainform::ShowTextPosition()
{
    const int slot = SelectionSlot(false);
    if (slot < 0)
        return;
    textposx->SetValue(TextPositions[slot].X);
    textposy->SetValue(TextPositions[slot].Y);
}

void TMainform::ThreeVisibility()
{
    if (Tag() == cnNone)
        return;
    three->setVisible(Texts->ItemIndex() == AlternatingTextRow(Tag()));
}

void TMainform::EnableTextEffect() { TextEffectCombo->setEnabled(true); }

bool TMainform::EnsureThirdAlternation()
{
    const int row = AlternatingTextRow(Tag());
    if (row >= tlv.Count())
        return true;
    QString values = tlv.Item(row).Caption;
    QStringList attributes;
    for (int column = 0; column < TextRowColumns; ++column)
        attributes.append(tlv.SubItem(row, column));
    if (!AddThirdAlternation(values, attributes, ThirdAlternationText(Tag())))
        return false;
    tlv.Item(row).Caption = values;
    for (int column = 0; column < TextRowColumns; ++column)
        tlv.SetSubItem(row, column, attributes[column]);
    return true;
}

// ---- Selecting a text and an alternation ---------------------------------

void TMainform::TextsClick(QObject*)
{
    const int row = Texts->ItemIndex();
    FillValuesTree(Member(tlv, row, kValuesMember));
    if (Values->Count() > 0) {
        Values->SetSelected(Values->Node(0));
        ValuesChange(Values, Values->Selected());
    }
    ShowTextAttributes();
    if (Tag() == cnTextsImages || Tag() == cnTwoTexts)
        EnableTextEffect();
    const int k = SelectedAlternation();
    if (k >= 0)
        TextEffectCombo->SetItemIndex(AlternationEffects[k + 1]);
    if ((Tag() == cnTextsImages || Tag() == cnTwoTexts) && row == 0)
        TextEffectCombo->SetItemIndex(IntroEffect);
    ThreeVisibility();
}

void TMainform::ValuesChanging(QObject*, TTreeNode*, bool&)
{
    UnmodifiedBeforeSelection = !Modified();
}

void TMainform::ValuesChange(QObject*, TTreeNode*)
{
    ShowTextAttributes();
    if (TTreeNode* node = Values->Selected()) {
        const QScopedValueRollback<bool> showing(FShowingText, true);
        Txt->SetText(TTreeView::NodeText(node));
    }
    const int slot = SelectionSlot(false);
    if (slot >= 0) {
        if (AutoPositions[slot])
            auto_->SetChecked(true);
        else
            custom->SetChecked(true);
    }
    ShowTextPosition();
    if (const TTextEffect* effect = SelectionEffect(*this, false))
        TextEffectCombo->SetItemIndex(*effect);
    if (UnmodifiedBeforeSelection)
        Tbsave->setEnabled(false);
}

// ---- Attribute edits -----------------------------------------------------

void TMainform::TxtChange(QObject*)
{
    const int row = Texts->ItemIndex();
    if (row < 0)
        return;
    if (TTreeNode* node = Values->Selected())
        TTreeView::SetNodeText(node, Txt->Text());
    RewriteSelectedLine(row, kValuesMember, Txt->Text());
    RedrawBanner(false);
}

void TMainform::ctChange(QObject*)
{
    const int row = Texts->ItemIndex();
    if (row < 0)
        return;
    RewriteSelectedLine(row, tcColor, ColorToText(ct->SelectionColor()));
    RedrawBanner(false);
}

void TMainform::fontbox2Change(QObject*)
{
    const int row = Texts->ItemIndex();
    if (row < 0)
        return;
    RewriteSelectedLine(row, tcFontName, fontbox->Text());
    RedrawBanner(false);
}

void TMainform::fontboxEnter(QObject*) { Help->setText(HintOf(fontbox)); }

void TMainform::boldClick(QObject*)
{
    const int style = (bold->Down() ? siBold : 0) | (italic->Down() ? siItalic : 0);
    Stylecombo->SetItemIndex(style);
    StylecomboChange(Stylecombo);
}

void TMainform::StylecomboChange(QObject*)
{
    const int row = Texts->ItemIndex();
    if (row < 0)
        return;
    const int style = Stylecombo->ItemIndex();
    RewriteSelectedLine(row, tcStyle, QString::fromStdString(IntToStr(style)));
    if (style >= siRegular && style <= siBoldItalic) {
        bold->SetDown(style == siBold || style == siBoldItalic);
        italic->SetDown(style == siItalic || style == siBoldItalic);
    }
    RedrawBanner(false);
}

void TMainform::fsizeChange(QObject*)
{
    const int row = Texts->ItemIndex();
    if (row < 0)
        return;
    // While the text is no integer (emptied, a lone sign) the last size stays
    // stored and nothing is redrawn; leaving the box puts it back in range.
    int32_t size = 0;
    const QString text = fsize->Text();
    if (!TryStrToInt(text.toStdString(), size))
        return;
    RewriteSelectedLine(row, tcSize, text);
    RedrawBanner(false);
}

void TMainform::shadowboxClick(QObject*)
{
    const int row = Texts->ItemIndex();
    if (row < 0)
        return;
    RewriteSelectedLine(row, tcShadow, shadowbox->Checked() ? QStringLiteral("1") : QStringLiteral("0"));
    RedrawBanner(false);
}

// ---- Third alternation ---------------------------------------------------

void TMainform::threeClick(QObject*)
{
    if (!EnsureThirdAlternation() && three->Checked()) {
        // The first two alternations fill the text's field: the box goes
        // back to unchecked (which runs this handler again) and the text is
        // left as it was.
        MessageDlg(kNoRoomForThirdAlternation, TMsgDlgType::mtInformation, mbOK);
        three->SetChecked(false);
        return;
    }
    const int row = AlternatingTextRow(Tag());
    if (three->Checked()) {
        if (Tag() != cnNone && Texts->ItemIndex() == row && Values->Count() == 2)
            Values->Add(GetTextLine(Member(tlv, row, kValuesMember), 2));
    } else {
        if (Values->Count() > 0)
            Values->SetSelected(Values->Node(0));
        if (Values->Count() == 3)
            Values->Delete(Values->Node(2));
    }
    RedrawBanner(false);
}

// ---- Position ------------------------------------------------------------

void TMainform::autoClick(QObject*)
{
    textposx->setEnabled(false);
    textposy->setEnabled(false);
    const int slot = SelectionSlot(true);
    if (slot >= 0)
        AutoPositions[slot] = true;
    RedrawBanner(false);
}

void TMainform::customClick(QObject*)
{
    textposx->setEnabled(true);
    textposy->setEnabled(true);
    const int slot = SelectionSlot(true);
    if (slot >= 0)
        AutoPositions[slot] = false;
    RedrawBanner(false);
}

void TMainform::textposxChange(QObject*)
{
    const int slot = SelectionSlot(true);
    if (slot >= 0)
        TextPositions[slot].X = textposx->Value();
    RedrawBanner(false);
}

void TMainform::textposyChange(QObject*)
{
    const int slot = SelectionSlot(true);
    if (slot >= 0)
        TextPositions[slot].Y = textposy->Value();
    RedrawBanner(false);
}

// ---- Effect --------------------------------------------------------------

void TMainform::TextEffectComboChange(QObject*)
{
    const int index = TextEffectCombo->ItemIndex();
    if (TTextEffect* effect = SelectionEffect(*this, true); effect && index >= teNone && index <= teSweep)
        *effect = static_cast<TTextEffect>(index);
    RedrawBanner(false);
}

void TMainform::TextEffectComboEnter(QObject*) { Help->setText(HintOf(TextEffectCombo)); }

}  // namespace qv
