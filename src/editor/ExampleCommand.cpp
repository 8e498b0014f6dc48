// The create-from-example command: an example banner beside the program
// opened as a new banner without a file, in the format chosen in the
// examples dialog.

#include "editor/Mainform.h"

#include "document/ProjectDocument.h"
#include "editor/ExamplesForm.h"

#include <QFileInfo>

#include <exception>

namespace qv {

namespace {

const QString kMissingExample = QString::fromUtf8(
    "Le fichier de l'exemple choisi n'existe pas. Veuillez réinstaller l'application pour résoudre le problème.");

// Reads an example project. An example that is missing, cannot be read, is
// not of the current version, is damaged or cut short (a picture that cannot
// be read included) or holds another composition than the one asked for
// counts as missing: applying half of it would leave the editor with lists
// that do not match the composition.
bool ReadExample(const QString& fileName, int composition, TLoadedProject& project)
{
    if (!QFileInfo(fileName).isFile())
        return false;
    try {
        int32_t version = 0;
        return ReadProjectFile(fileName, version, project) == TProjectFileRead::Read &&
               project.Loss.Empty() && project.Banner.Composition == composition;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

void TMainform::CreatefromClick(QObject*)
{
    TExamplesform* const dialog = Examplesform;
    if (!dialog)
        return;
    // Every use starts on composition 2 and its first example; the format
    // and the name keep the last choice.
    dialog->Models->SetItemIndex(1);
    dialog->Exlist->SetItemIndex(dialog->Exlist->Count() > 0 ? 0 : -1);
    dialog->ExlistClick(dialog->Exlist);
    if (ShowModal(dialog) != mrOk || dialog->Models->ItemIndex() < 0 || dialog->Exlist->ItemIndex() < 0)
        return;
    // Asked after the dialog: a Cancel keeps the old banner.
    if (Modified() && AskSaveChanges())
        return;

    sd.FileName = dialog->Bnedit->Text();
    // Drawn once, when every control is set.
    TRedrawHold hold(*this);
    const int format = dialog->formatcombo->ItemIndex();
    const int composition = dialog->Models->ItemIndex() + 1;
    StartNewBanner(composition, dialog->bannerwidth->Value(), dialog->bannerheight->Value(), format);

    TLoadedProject project(LayoutPictures());
    const QString fileName =
        ExampleFileName(format, composition, dialog->Exlist->ItemIndex() + 1, QStringLiteral(".qvnt"));
    if (ReadExample(fileName, composition, project)) {
        TakeProjectPictures(project);
        ApplyExampleRecord(project.Banner);
    } else {
        MessageBox(kMissingExample, QStringLiteral("Avertissement"), TMsgDlgType::mtWarning, mbOK);
        ApplyCompositionDefaults(composition);
    }

    SelectFirstItems();
    FinishNewBanner();
    hold.Draw();
}

void TMainform::ApplyExampleRecord(TBanner example)
{
    // What a banner made from an example does not take from it, held by the
    // document as values that change nothing when applied: the picture
    // background (no kind: the radios stay as they were; the command drops
    // the picture), the entrance effect of text #1, and the third
    // alternation's position, which stays the window's until the command
    // puts every position back to automatic.
    if (example.Background.Kind == bgImage)
        example.Background.Kind = 0;
    example.IntroEffect = teNone;
    example.TextPositions[psAlternation3] = TextPositions[psAlternation3];
    example.AutoPositions[psAlternation3] = AutoPositions[psAlternation3];
    ApplyBanner(example);
}

}  // namespace qv
