// HelpPictures: writes the pictures of the help pages, taken from the
// program itself: the program is started as usual (on the offscreen
// platform, with a registry of its own), a user's steps are played on it
// (an example banner opened, pages chosen, dialogs opened) and the windows,
// dialogs and menus are grabbed into PNG files.
//
//   qv_helppictures HELPDIR
//
// The example banners must already lie beside this tool (Examples/).
//
// The animations that the pictures show play in a time of the tool's own
// (TPlayedClock): the frame a picture shows is the frame of the time played,
// whatever the machine's load, and the pictures are the same at every run.

#include "PlayedClock.h"

#include "common/ScriptedDialogService.h"
#include "compositions/ItemRects.h"
#include "editor/BbForm.h"
#include "editor/ExamplesForm.h"
#include "editor/LoadForm.h"
#include "editor/Mainform.h"
#include "editor/NewForm.h"
#include "editor/ResizeForm.h"
#include "editor/ResizeImageItemForm.h"
#include "editor/Startup.h"
#include "editor/TexForm.h"
#include "platform/graphics/Fonts.h"
#include "platform/system/Registry.h"
#include "platform/system/Threads.h"
#include "ui/Events.h"
#include "ui/Dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFrame>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

using namespace qv;

namespace {

QString GHelpFolder;

// Lets the windows lay out and paint, and the players deliver their frames.
void Settle()
{
    for (int i = 0; i < 8; ++i) {
        CheckSynchronize(5);
        QCoreApplication::processEvents();
    }
}

// The time of every animation player of the program.
std::shared_ptr<TPlayedClock> GClock;

void Save(const QPixmap& picture, const char* name)
{
    const QString file = QDir(GHelpFolder).filePath(QString::fromLatin1(name));
    if (picture.isNull() || !picture.save(file, "PNG"))
        throw std::runtime_error(std::string("cannot write ") + file.toStdString());
}

void Grab(QWidget* widget, const char* name)
{
    Settle();
    Save(widget->grab(), name);
}

// Parts of the main window (the smallest rectangle around them), as they
// stand there.
void GrabParts(std::initializer_list<QWidget*> parts, const char* name, int margin = 0)
{
    Settle();
    QRect r;
    for (QWidget* part : parts)
        r |= QRect(part->mapTo(Mainform, QPoint(0, 0)), part->size());
    Save(Mainform->grab(r.adjusted(-margin, -margin, margin, margin) & Mainform->rect()), name);
}
void GrabPart(QWidget* part, const char* name, int margin = 0) { GrabParts({part}, name, margin); }

TScriptedDialogService& Dialogs() { return dynamic_cast<TScriptedDialogService&>(DialogService()); }

// Answers the next modal dialog: shows it, lets prepare change it,
// grabs it and closes it with the result.
void AnswerWithPicture(const char* name, int result, std::function<void(QDialog*)> prepare = {})
{
    Dialogs().AnswerModal([name, result, prepare](QDialog* dialog) {
        dialog->show();
        if (prepare)
            prepare(dialog);
        Grab(dialog, name);
        dialog->hide();
        return result;
    });
}

// A menu of the menu bar, dropped down under its button.
void GrabMenu(QMenu* menu, QWidget* button, const char* name)
{
    menu->popup(button->mapToGlobal(QPoint(0, button->height())));
    Settle();
    Save(menu->grab(), name);
    menu->hide();
    Settle();
}

void TakePictures()
{
    TMainform& m = *Mainform;
    m.resize(980, 690);

    GrabMenu(m.FileMn, m.FileMnBtn, "menu-fichier.png");
    GrabMenu(m.ViewMn, m.ViewMnBtn, "menu-affichage.png");
    GrabMenu(m.HelpMn, m.HelpMnBtn, "menu-aide.png");

    // A new banner: the dialog, answered Cancel.
    AnswerWithPicture("nouvelle-banniere.png", mrCancel, [](QDialog*) {
        NewForm->formatcombo->SetItemIndex(0);
        NewForm->formatcomboSelect(NewForm->formatcombo);
        NewForm->Models->SetItemIndex(1);
    });
    m.TbnewClick(m.Tbnew);

    // The pizzeria example of composition 2, opened from the examples dialog.
    AnswerWithPicture("exemples.png", mrOk, [](QDialog*) {
        Examplesform->formatcombo->SetItemIndex(0);
        Examplesform->formatcomboSelect(Examplesform->formatcombo);
        Examplesform->Models->SetItemIndex(1);
        Examplesform->Exlist->SetItemIndex(0);
        Examplesform->ExlistClick(Examplesform->Exlist);
        // The preview plays on to its first alternation.
        GClock->Play(1, 2500);
    });
    m.CreatefromClick(m.Createfrom);
    if (m.Tag() != cnTextsImages)
        throw std::runtime_error("the example banner was not opened");
    GrabMenu(m.ToolsMn, m.ToolsMnBtn, "menu-outils.png");

    // The "Textes" page on the alternating text.
    m.Texts->SetItemIndex(1);
    m.TextsClick(m.Texts);
    m.Values->SetSelected(m.Values->Node(1));
    // The quick help of a control under the mouse.
    m.rbColorMouseMove(m.rbgrad, HintOf(m.rbgrad));
    Grab(&m, "fenetre.png");
    GrabPart(m.panelitems, "page-textes.png");
    GrabParts({m.panelback, m.pnlbord, m.Pnlhelp}, "panneaux.png");

    // The colour grid of a colour button.
    m.ct->DropDown();
    Settle();
    if (QFrame* grid = m.ct->Popup())
        Save(grid->grab(), "couleurs.png");
    m.ct->CloseUp();

    // The "Images" page and its dialogs.
    m.Pages->setCurrentWidget(m.TabImages);
    m.images->SetItemIndex(0);
    m.imagesClick(m.images);
    GrabPart(m.panelitems, "page-images.png");
    AnswerWithPicture("charger-image.png", mrCancel);
    m.Button1Click(m.Button1);
    AnswerWithPicture("bibliotheque.png", mrCancel, [](QDialog*) {
        bbform->list->SetItemIndex(0);
        bbform->listClick(bbform->list);
    });
    m.dxButton1Click(m.dxButton1);
    AnswerWithPicture("redimensionner-image.png", mrCancel);
    m.Button6Click(m.Button6);

    // The canvas with the frame of the picture under the mouse, then with
    // the outline and the handles of the banner's edge.
    const THitRect picture = m.FItemRects.Load(TItemRects::FirstPicture);
    m.img32MouseMove(m.img32, {}, picture.Left + picture.Width / 2, picture.Top + picture.Height / 2);
    GrabPart(m.img32, "canevas-image.png", 24);
    m.img32MouseMove(m.img32, {}, m.img32->width() - 1, m.img32->height() / 2);
    GrabPart(m.img32, "canevas-poignees.png", 24);

    // The "Animation" page, the background pattern and the banner size.
    m.Pages->setCurrentWidget(m.TabAnim);
    GrabPart(m.panelitems, "page-animation.png");
    AnswerWithPicture("modele.png", mrCancel, [](QDialog*) {
        Texform->list->SetItemIndex(1);
        Texform->listClick(Texform->list);
    });
    m.Button3Click(m.Button3);
    AnswerWithPicture("taille.png", mrCancel);
    m.MODIFClick(m.MODIF);

    // The preview, on its first frame.
    m.PreviewanimbtnClick(m.Previewanimbtn);
    GClock->Play(1, 0);
    Grab(&m, "apercu.png");
    m.closeprvbtnClick(m.closeprvbtn);

    AnswerWithPicture("a-propos.png", mrOk);
    m.About1Click(m.About1);

    // Saved under a name of its own, then closed: the welcome panel lists
    // it among the recent files.
    QTemporaryDir projects;
    if (!projects.isValid())
        throw std::runtime_error("no folder for the projects");
    Dialogs().AnswerFile(true, projects.filePath(QStringLiteral("Pizzeria Bella Napoli.qvnt")));
    m.TbsaveClick(m.svs);
    m.CloseMiClick(m.CloseMi);
    if (m.Tag() != cnNone)
        throw std::runtime_error("the banner was not closed");
    Grab(&m, "accueil.png");
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: qv_helppictures HELPDIR\n");
        return 2;
    }
    GHelpFolder = QString::fromLocal8Bit(argv[1]);
    QTemporaryDir registry;
    int result = 0;
    try {
        if (!registry.isValid() || !QDir().mkpath(GHelpFolder))
            throw std::runtime_error("no folder to work in");
        SetRegistryFileName(registry.filePath(QStringLiteral("registry.ini")));
        SetFontPixelsPerInch(96);
        GClock = std::make_shared<TPlayedClock>();
        SetPlayerClock(GClock);
        TDialogServiceScope scope(std::make_unique<TScriptedDialogService>());
        StartProgram({});
        try {
            TakePictures();
        } catch (...) {
            FreeProgramWindows();
            throw;
        }
        FreeProgramWindows();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "qv_helppictures: %s\n", e.what());
        result = 1;
    }
    SetRegistryFileName(QString());
    return result;
}
