// A picture of the main window with a composition-2 banner open, written to
// the test output folder so the layout can be looked at
// (mainform-composition2.png); the test also checks that the editing
// controls of the banner are on screen.

#include "EditingFixture.h"
#include "LayoutCheck.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>

using namespace qv;
using namespace qv::test;

namespace {

class MainWindowPicture : public EditingFixture {};

}  // namespace

TEST_F(MainWindowPicture, CompositionTwoBannerIsShownWithItsControls)
{
    NewBanner(2, 0);
    ChooseText(1);
    MarkUnmodified();
    for (QWidget* w : std::initializer_list<QWidget*>{F->img32, F->Texts, F->Values, F->Txt, F->fontbox, F->fsize,
                                                      F->ct, F->bold, F->italic, F->three, F->auto_, F->TextEffectCombo,
                                                      F->rbColor, F->Cl, F->BrLeft, F->Statusbar}) {
        EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
        EXPECT_GT(w->width(), 0) << w->objectName().toStdString();
    }
    const QPixmap picture = F->grab();
    ASSERT_FALSE(picture.isNull());
    QDir().mkpath(QV_TEST_OUTPUT_DIR);
    EXPECT_TRUE(picture.save(QStringLiteral(QV_TEST_OUTPUT_DIR "/mainform-composition2.png")));
}

TEST_F(MainWindowPicture, NewBannerDialogShowsEveryField)
{
    NewForm->show();
    for (QWidget* w : std::initializer_list<QWidget*>{NewForm->Bnedit, NewForm->formatcombo, NewForm->bannerwidth,
                                                      NewForm->bannerheight, NewForm->Label9, NewForm->Models,
                                                      NewForm->Okbtn, NewForm->Cancelbtn}) {
        EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
        EXPECT_TRUE(NewForm->rect().contains(w->geometry().translated(w->parentWidget()->mapTo(NewForm, QPoint()))))
            << w->objectName().toStdString();
    }
    QApplication::processEvents();
    ExpectControlsLaidOut(NewForm);
    const QPixmap picture = NewForm->grab();
    NewForm->hide();
    QDir().mkpath(QV_TEST_OUTPUT_DIR);
    EXPECT_TRUE(picture.save(QStringLiteral(QV_TEST_OUTPUT_DIR "/newform.png")));
}
