// Every dialog of the program, opened by its command, run in a modal loop
// as the program runs it and closed, leaves the program as it was at rest
// before: the same timers waiting and no animation player left.

#include "EditingFixture.h"
#include "common/ProgramAtRest.h"

#include "editor/NewForm.h"

#include <QTest>

#include <functional>
#include <memory>

using namespace qv;
using namespace qv::test;

namespace {

class ClosedDialogs : public EditingFixture {
protected:
    // The timed tips of the main window are its own and not at rest.
    void HoldTimedTips()
    {
        for (TTimer* timer : {F->SampleTimer, F->Timer1, F->Timer2, F->tim})
            timer->SetEnabled(false);
    }
    // Runs the command, whose dialog the user closes by steps once it shows.
    // The name of the dialog shown.
    QString Run(const std::function<void()>& command, const std::function<void(QDialog*)>& steps)
    {
        QString shown;
        Dialogs->AnswerModal([&](QDialog* dialog) {
            return RunModally(dialog, [&](QDialog* d) {
                shown = d->objectName();
                Settle();
                steps(d);
            });
        });
        command();
        return shown;
    }
};

const auto kEscape = [](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); };

TEST_F(ClosedDialogs, EveryDialogLeavesTheProgramAtRestAsItWasBefore)
{
    // A banner with a picture chosen, from which every dialog opens.
    NewBanner(2, 0);
    F->images->SetItemIndex(0);
    F->imagesClick(F->images);
    HoldTimedTips();
    const auto clock = std::make_shared<TWakeUpCountingClock>();
    const std::shared_ptr<TPlayerClock> previousClock = SetPlayerClock(clock);

    const struct {
        const char* Dialog;
        std::function<void()> Command;
    } cases[] = {
        {"NewForm", [this] { F->TbnewClick(F->Tbnew); }},
        {"Examplesform", [this] { F->CreatefromClick(F->Createfrom); }},
        {"Texform", [this] { F->Button3Click(F->Button3); }},
        {"Loadform", [this] { F->Button1Click(F->Button1); }},
        {"bbform", [this] { F->dxButton1Click(F->dxButton1); }},
        {"ResizeImageItemForm", [this] { F->Button6Click(F->Button6); }},
        {"resizeform", [this] { F->MODIFClick(F->MODIF); }},
        {"AboutBox", [this] { F->About1Click(F->About1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Dialog);
        const std::multiset<std::string> atRest = TimersAtRest();
        EXPECT_EQ(Run(c.Command, kEscape), QString::fromLatin1(c.Dialog));
        EXPECT_TRUE(PlayersEnded(clock->Threads));
        EXPECT_EQ(TimersAtRest(), atRest);
    }
    SetPlayerClock(previousClock);
}

TEST_F(ClosedDialogs, TheFormatTipOfTheNewBannerDialogWaitsOnlyWhileItShows)
{
    // Closed before its tip has come, the dialog shows no tip later and
    // does not count one; the next showing starts the wait afresh. (The
    // wait is made longer than any run, so that the tip comes only when the
    // test says.)
    HoldTimedTips();
    F->tim->SetInterval(HangGuardMs * 10);
    bool waitingWhileShown = false;
    EXPECT_EQ(Run([this] { F->TbnewClick(F->Tbnew); },
                  [&](QDialog* d) {
                      waitingWhileShown = F->tim->Running();
                      kEscape(d);
                  }),
              QStringLiteral("NewForm"));
    EXPECT_TRUE(waitingWhileShown);
    EXPECT_FALSE(F->tim->Running());
    EXPECT_EQ(TagOf(F->tim), 0);

    // Shown again, it waits again; once it has come, it stops.
    EXPECT_EQ(Run([this] { F->TbnewClick(F->Tbnew); },
                  [&](QDialog* d) {
                      waitingWhileShown = F->tim->Running();
                      F->tim->OnTimer(F->tim);
                      EXPECT_FALSE(F->tim->Running());
                      kEscape(d);
                  }),
              QStringLiteral("NewForm"));
    EXPECT_TRUE(waitingWhileShown);
    EXPECT_EQ(TagOf(F->tim), 1);
    EXPECT_FALSE(F->tim->Running());
}

}  // namespace
