// A balloon tip takes no click: the X server gives a click under a tip to
// the control under it, and the pointer passing over a tip leaves the
// windows' stacking as it was.

#include "XFixture.h"

#include "editor/NewForm.h"

#include <QLineEdit>

namespace qv::test::x11 {
namespace {

class TipsOnXServer : public XFixture {};

TEST_P(TipsOnXServer, OneClickUnderTheArrowTipChecksModeleSpecial)
{
    NewBanner(1, 0);
    ASSERT_TRUE(WaitUntil([&] { return Settled(F); }));
    ASSERT_FALSE(F->rbTexture->isChecked());
    // Hiding the items panel with the arrow shows the tip at the arrow.
    ClickAt(Centre(F->Image3));
    ASSERT_TRUE(TipOnScreen());
    const QPoint radio = Centre(F->rbTexture);
    ASSERT_TRUE(F->bh->Window()->geometry().contains(radio)) << "the tip is not over the radio button";

    TPointerSpy spy;
    ClickAt(radio);
    ASSERT_TRUE(WaitUntil([&] { return !spy.Releases.empty(); }));
    EXPECT_EQ(spy.Releases.front(), F->rbTexture);
    EXPECT_TRUE(F->rbTexture->isChecked());
}

TEST_P(TipsOnXServer, OneClickUnderTheFormatTipFocusesHauteurAndTheKeysGoThere)
{
    // The new-banner dialog as its modal loop shows it, with the custom
    // format chosen: the format tip lies over the height field.
    ShowAsModal(NewForm);
    NewForm->formatcombo->SetItemIndex(CustomFormatIndex);
    NewForm->formatcomboSelect(NewForm->formatcombo);
    Fire(F->tim);
    ASSERT_TRUE(TipOnScreen());
    QLineEdit* height = NewForm->bannerheight->findChild<QLineEdit*>();
    ASSERT_NE(height, nullptr);
    const QPoint field = Centre(height);
    ASSERT_TRUE(F->bh->Window()->geometry().contains(field)) << "the tip is not over the height field";
    ASSERT_FALSE(height->hasFocus());

    ClickAt(field);
    EXPECT_TRUE(WaitUntil([&] { return height->hasFocus(); }));
    TypeKeys(QStringLiteral("77"));
    EXPECT_TRUE(WaitUntil([&] { return height->text().contains(QStringLiteral("77")); }))
        << height->text().toStdString();
    HideModal(NewForm);
}

TEST_P(TipsOnXServer, ThePointerOverATipAndAClickOnItLeaveTheTipAboveTheDialog)
{
    ShowAsModal(NewForm);
    Fire(F->tim);
    ASSERT_TRUE(TipOnScreen());
    QWidget* tip = F->bh->Window();
    ASSERT_GT(StackingIndex(tip), StackingIndex(NewForm));

    // Over the tip, and a click on its part beyond the dialog (over the
    // main window, which the dialog keeps from input); then over the
    // dialog away from the tip: once that move has reached the dialog, the
    // rest has been dealt with too.
    const QPoint beyond(tip->geometry().right() - 3, tip->geometry().center().y());
    ASSERT_FALSE(NewForm->frameGeometry().contains(beyond));
    const QPoint away = Centre(NewForm->Bnedit);
    ASSERT_FALSE(tip->geometry().contains(away));
    TPointerSpy spy;
    MovePointer(tip->geometry().center());
    ClickAt(beyond);
    ASSERT_TRUE(MoveUntilSeen(spy, NewForm, away));
    SyncWithServer();
    EXPECT_TRUE(TipShowing(*F->bh));
    EXPECT_GT(StackingIndex(tip), StackingIndex(NewForm));
    HideModal(NewForm);
}

INSTANTIATE_TEST_SUITE_P(X, TipsOnXServer, ::testing::Bool(), WindowManagerName);

}  // namespace
}  // namespace qv::test::x11
