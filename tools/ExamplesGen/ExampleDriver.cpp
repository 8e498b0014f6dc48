// Plays an example's description on the editor: every value goes through
// the control a user would use and the handler that control runs, so the
// example's project holds exactly what the editor makes of it.

#include "ExampleBanner.h"

#include "BannerMaker.h"

#include "common/ScriptedDialogService.h"
#include "document/ColorText.h"
#include "document/ItemStrings.h"
#include "editor/BbForm.h"
#include "editor/ExamplesForm.h"
#include "editor/LoadForm.h"
#include "editor/Mainform.h"
#include "editor/ResizeImageItemForm.h"
#include "editor/TexForm.h"
#include "ui/Dialogs.h"

#include <QDir>
#include <QImage>

#include <stdexcept>
#include <string>

namespace qv::examples {

namespace {

// Throws instead of returning, so callers can use it inside a condition like a throw. The message
// starts with the example's project file name, built from format, composition, number and ".qvnt",
// so any failure names the example it came from.
[[noreturn]] void Fail(const TExampleBanner& e, const std::string& what)
{
    throw std::runtime_error(
        ExampleFileName(e.Format, e.Composition, e.Number, QStringLiteral(".qvnt")).toStdString() + ": " + what);
}

// The picture file a user would load, written into the work folder.
QString WritePicture(TDrawing drawing, int width, int height, TColor ground, const QString& workFolder)
{
    // The counter is static, so names keep rising across every call in the run (picture-1.png,
    // picture-2.png, …). A later picture, even of the same drawing, never overwrites a file that
    // an earlier item was loaded from.
    static int counter = 0;
    const QString name = QDir(workFolder).filePath(QStringLiteral("picture-%1.png").arg(++counter));
    // A failed save stops the run with the path in the message, rather than letting the load
    // dialog be answered with a file that is not there.
    if (!DrawPicture(drawing, width, height, ground).save(name, "PNG"))
        throw std::runtime_error("cannot write " + name.toStdString());
    return name;
}

// The look and the text of the selected line, control by control.
void EditLine(TMainform& m, const QString& text, const TTextLook& look)
{
    // Each control acts on the line that SelectText and the Values node have made current, so
    // those must be chosen before this call.
    m.Txt->SetText(text);
    m.ct->SetSelectionColor(look.Color);
    // The font is looked up by its displayed name, and a negative index means the name is not in
    // the list. Throwing here stops the line from silently keeping whatever font it had before.
    const int font = m.fontbox->IndexOfText(QString::fromLatin1(look.Font));
    if (font < 0)
        throw std::runtime_error(std::string("no font named ") + look.Font);
    m.fontbox->SetItemIndex(font);
    // The font and style combos are followed by their change handlers, the same code a user's
    // choice would run. The colour, size and shadow setters are followed by no call.
    m.fontbox2Change(m.fontbox);
    m.Stylecombo->SetItemIndex(look.Style);
    m.StylecomboChange(m.Stylecombo);
    m.fsize->SetValue(look.Size);
    m.shadowbox->SetChecked(look.Shadow);
}

// The effect's enum value is used directly as the combo index, so the combo's order must match
// TTextEffect.
void ChooseEffect(TMainform& m, TTextEffect effect)
{
    m.TextEffectCombo->SetItemIndex(effect);
    m.TextEffectComboChange(m.TextEffectCombo);
}

// Sets the row, then runs its click handler, so the editing controls show that row before anything
// is changed.
void SelectText(TMainform& m, int row)
{
    m.Texts->SetItemIndex(row);
    m.TextsClick(m.Texts);
}

// Whether line k of a text row holds the text and the look.
bool LineHolds(TMainform& m, int row, int k, const QString& text, const TTextLook& look)
{
    const TListItem& item = m.tlv.Item(row);
    const auto line = [&](int member) { return m.GetTextLine(item.SubItems.value(member), k); };
    return m.GetTextLine(item.Caption, k) == text && TextToColor(line(0)) == look.Color &&
           line(1) == QLatin1String(look.Font) && line(2) == QString::number(look.Style) &&
           line(3) == QString::number(look.Size) && line(4) == QLatin1String(look.Shadow ? "1" : "0");
}

void EditTexts(TMainform& m, const TExampleBanner& e)
{
    // In the one-text composition the alternating text is row 0. Otherwise row 0 is text #1 and
    // the alternating text is row 1, which is also the row LineHolds checks below.
    const int alternating = e.Composition == cnOneText ? 0 : 1;
    if (e.Composition != cnOneText) {
        SelectText(m, 0);
        EditLine(m, QString::fromUtf8(e.Text1), e.Text1Look);
        ChooseEffect(m, e.Intro);
    }
    SelectText(m, alternating);
    // The third alternation is there only while the box is checked.
    m.three->SetChecked(e.Alternations.size() == 3);
    for (size_t k = 0; k < e.Alternations.size(); ++k) {
        m.Values->SetSelected(m.Values->Node(static_cast<int>(k)));
        EditLine(m, QString::fromUtf8(e.Alternations[k].Text), e.Alternations[k].Look);
        ChooseEffect(m, e.Alternations[k].Effect);
    }

    // Verification runs only after every line is edited, reading back what the handlers stored. A
    // later edit that disturbed an earlier line would therefore be caught.
    if (e.Composition != cnOneText && (!LineHolds(m, 0, 0, QString::fromUtf8(e.Text1), e.Text1Look) ||
                                       m.IntroEffect != e.Intro))
        Fail(e, "text #1 was not edited as described");
    // Alternation k's effect is read from AlternationEffects one place up, at k + 1.
    for (size_t k = 0; k < e.Alternations.size(); ++k)
        if (!LineHolds(m, alternating, static_cast<int>(k), QString::fromUtf8(e.Alternations[k].Text),
                       e.Alternations[k].Look) ||
            m.AlternationEffects[k + 1] != e.Alternations[k].Effect)
            Fail(e, "alternation " + std::to_string(k + 1) + " was not edited as described");
}

void EditPictures(TMainform& m, TScriptedDialogService& dialogs, const TExampleBanner& e, const QString& workFolder)
{
    // The first picture reuses the image item the new banner already has. Each later one adds an
    // item, so after picture i the list must hold i + 1 items, which the check at the end of the
    // loop tests.
    for (size_t i = 0; i < e.Pictures.size(); ++i) {
        const TPicture& p = e.Pictures[i];
        if (i == 0) {
            m.images->SetItemIndex(0);
            m.imagesClick(m.images);
        } else {
            m.addimagebtnClick(m.addimagebtn);
        }
        if (p.Shape > 0) {
            // The answer is queued before the button that opens the dialog. It maps shape numbers
            // from 1 onto list rows from 0, so shape 14 becomes row 13.
            dialogs.AnswerModal([&p](QDialog*) {
                bbform->list->SetItemIndex(p.Shape - 1);
                bbform->listClick(bbform->list);
                return int(mrOk);
            });
            m.dxButton1Click(m.dxButton1);
            // The resize dialog is asked for only when both sizes are given. ShapeAt without a
            // size therefore keeps the library's own size.
            if (p.Width > 0 && p.Height > 0) {
                dialogs.AnswerModal([&p](QDialog*) {
                    ResizeImageItemForm->imagewidth->SetValue(p.Width);
                    ResizeImageItemForm->imageheight->SetValue(p.Height);
                    return int(mrOk);
                });
                m.Button6Click(m.Button6);
            }
        } else {
            // Inside the load dialog, the file answer is queued before that dialog's own button
            // asks for a file. The file name is captured by value because it is a local of this
            // loop.
            const QString file = WritePicture(p.Drawing, p.Width, p.Height, p.Ground, workFolder);
            dialogs.AnswerModal([&dialogs, file](QDialog*) {
                dialogs.AnswerFile(true, file);
                Loadform->Button1Click(Loadform->Button1);
                return int(mrOk);
            });
            m.Button1Click(m.Button1);
        }
        // Ground is both the drawn picture's ground and its transparent colour, so the ground
        // drawn around a picture is the colour made transparent.
        m.Imgtrans->SetChecked(p.Transparent);
        m.transclimg->SetSelectionColor(p.Ground);
        m.imgx->SetValue(p.X);
        m.imgy->SetValue(p.Y);
        // A picture counts as made only if its item exists, has a component and holds a non-empty
        // bitmap.
        const TBitmap32* bitmap = m.ImageComponent(static_cast<int>(i)) ? &m.ImageComponent(static_cast<int>(i))->Bitmap()
                                                                         : nullptr;
        if (m.images->Count() != static_cast<int>(i) + 1 || bitmap == nullptr || bitmap->Empty())
            Fail(e, "picture " + std::to_string(i + 1) + " was not made");
    }
}

void EditBackground(TMainform& m, TScriptedDialogService& dialogs, const TExampleBanner& e, const QString& workFolder)
{
    // Only the controls of the chosen kind are set, and the kind's radio button is checked after
    // its colours.
    const TBackground& b = e.Background;
    switch (b.Kind) {
    case bgColor:
        m.Cl->SetSelectionColor(b.Color1);
        m.rbColor->SetChecked(true);
        break;
    case bgTexture:
        dialogs.AnswerModal([&b](QDialog*) {
            // Pattern is a list position counted from 0. PatternColor -1 leaves the pattern's back
            // colour as the list gives it.
            Texform->list->SetItemIndex(b.Pattern);
            Texform->listClick(Texform->list);
            if (b.PatternColor != -1)
                Texform->cp1->SetSelectionColor(b.PatternColor);
            return int(mrOk);
        });
        m.Button3Click(m.Button3);
        break;
    case bgGradient:
        m.cg1->SetSelectionColor(b.Color1);
        m.cg2->SetSelectionColor(b.Color2);
        (b.Horizontal ? m.dxH : m.dxV)->SetChecked(true);
        m.rbgrad->SetChecked(true);
        break;
    case bgComposed:
        m.cc1->SetSelectionColor(b.Color1);
        m.cc2->SetSelectionColor(b.Color2);
        m.rbcomposed->SetChecked(true);
        break;
    case bgImage: {
        // A banner made from this example keeps the colours but not the
        // picture, and the kind of background the editor had before: every
        // colour is the one that stands in for the picture.
        for (TColorPickerButton* picker : {m.Cl, m.cg1, m.cg2, m.cc1, m.cc2})
            picker->SetSelectionColor(b.Color1);
        m.rbImage->SetChecked(true);
        // The picture is drawn at the banner's current size, so the same drawing comes out 468 x
        // 60 for one example and 300 x 250 for another. The file answer is queued before the load
        // button asks for it.
        dialogs.AnswerFile(true, WritePicture(b.Picture, m.FBannerWidth, m.FBannerHeight, b.Color1, workFolder));
        m.LoadBgBtnClick(m.LoadBgBtn);
        if (m.extimage.Bitmap().Empty())
            Fail(e, "the background picture was not loaded");
        break;
    }
    }
}

void EditBordersAndAnimation(TMainform& m, const TExampleBanner& e)
{
    // Each side is one bit. bsTop | bsBottom is 12, which checks only the top and bottom boxes;
    // bsAll, 15, checks all four.
    m.BrLeft->SetChecked((e.Borders & bsLeft) != 0);
    m.BrRight->SetChecked((e.Borders & bsRight) != 0);
    m.BrTop->SetChecked((e.Borders & bsTop) != 0);
    m.BrBottom->SetChecked((e.Borders & bsBottom) != 0);
    m.clbord->SetSelectionColor(e.BorderColor);

    // A positive count goes into loops and checks noforever. Zero, or any value below it, checks
    // forever and leaves loops untouched.
    if (e.Loops > 0) {
        m.loops->SetValue(e.Loops);
        m.noforever->SetChecked(true);
    } else {
        m.forever->SetChecked(true);
    }
    // The transition's enum value is the combo index, and its handler runs as for the other
    // combos. Speed goes straight onto the slider position.
    m.effectcombo->SetItemIndex(e.Transition);
    m.effectcomboChange(m.effectcombo);
    m.Slider->SetPosition(e.Speed);
}

}  // namespace

void MakeExampleBanner(bannermaker::TBannerSession& session, const TExampleBanner& e, const QString& workFolder)
{
    TMainform& m = session.Form();
    TScriptedDialogService& dialogs = *session.Dialogs;

    // Every example starts from a new banner named "exemple" in its own format and composition. A
    // failure to open is rethrown through Fail, so its message names the example.
    bannermaker::TBannerOptions options;
    options.Name = QStringLiteral("exemple");
    options.Composition = e.Composition;
    options.Format = e.Format;
    try {
        session.OpenNewBanner(options);
    } catch (const std::runtime_error& error) {
        Fail(e, error.what());
    }

    // Pictures are edited only for the texts-and-images composition. Every other step runs for
    // every example, in this order.
    EditTexts(m, e);
    if (e.Composition == cnTextsImages)
        EditPictures(m, dialogs, e, workFolder);
    EditBackground(m, dialogs, e, workFolder);
    EditBordersAndAnimation(m, e);
    // Left as a user would find it: the first text, its first line and the
    // first picture chosen.
    SelectText(m, 0);
    if (m.images->Count() > 0) {
        m.images->SetItemIndex(0);
        m.imagesClick(m.images);
    }

    // Each file answer is queued just before the command that asks for it. Modified() still being
    // true after the save shows that the save did not happen.
    dialogs.AnswerFile(true, ExampleFileName(e.Format, e.Composition, e.Number, QStringLiteral(".qvnt")));
    m.TbsaveClick(m.Tbsave);
    if (m.Modified())
        Fail(e, "the project was not saved");
    dialogs.AnswerFile(true, ExampleFileName(e.Format, e.Composition, e.Number, QStringLiteral(".gif")));
    m.ExportBtnClick(m.ExportBtn);
    // Every queued answer must have been used. A leftover one means a dialog this code expected
    // never opened, and it would otherwise be handed to the next example's dialogs.
    if (!dialogs.FileAnswers.empty() || !dialogs.ModalAnswers.empty())
        Fail(e, "a dialog was not asked for");
}

}  // namespace qv::examples
