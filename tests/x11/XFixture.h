#pragma once
// The running program on the X server, with or without a window manager
// (the test's parameter), and what the tests read back from the server.

#include "EditingFixture.h"
#include "XServer.h"
#include "common/BalloonTips.h"

#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QPointer>
#include <QWindow>
#include <QWidget>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qv::test::x11 {

// The widgets that the pointer's button releases reach and the windows that
// its moves reach, in order.
class TPointerSpy : public QObject {
public:
    TPointerSpy() { qApp->installEventFilter(this); }
    ~TPointerSpy() override { qApp->removeEventFilter(this); }

    std::vector<QPointer<QObject>> Releases;
    std::vector<std::pair<QPointer<QObject>, QPoint>> Moves;

    bool MovedTo(const QWidget* window, QPoint global) const
    {
        for (const auto& [receiver, at] : Moves)
            if (receiver == static_cast<QObject*>(window->windowHandle()) && at == global)
                return true;
        return false;
    }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease && receiver->isWidgetType())
            Releases.emplace_back(receiver);
        if (event->type() == QEvent::MouseMove && receiver->isWindowType())
            Moves.emplace_back(receiver, static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        return false;
    }
};

class XFixture : public EditingFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        if (WithWindowManager()) {
            FWindowManager = std::make_unique<TWindowManager>();
            ASSERT_TRUE(FWindowManager->Running());
        }
        EditingFixture::SetUp();
        HoldTimedTips();
        F->show();
        ASSERT_TRUE(WaitUntil([&] { return Settled(F); })) << Placement(F);
    }
    void TearDown() override
    {
        EditingFixture::TearDown();
        FWindowManager.reset();
    }

    bool WithWindowManager() const { return GetParam(); }

    // The program's timed tips come when their timers say (the first-run
    // tip a second after the start, the text tip seven seconds after New,
    // the format tip a second and a half after the new-banner dialog
    // shows), which a run reaches sooner or later and which would put a tip
    // elsewhere in the middle of a test: here only the tips that a test
    // fires itself show.
    void HoldTimedTips()
    {
        for (TTimer* timer : {F->SampleTimer, F->Timer1, F->Timer2, F->tim})
            timer->SetEnabled(false);
    }
    void NewBanner(int composition, int format)
    {
        EditingFixture::NewBanner(composition, format);
        HoldTimedTips();
    }

    // On screen, framed when a window manager runs, and where the program
    // believes it is.
    bool Settled(const QWidget* w) const
    {
        return Viewable(w) && (!WithWindowManager() || Numbers(w, "_NET_FRAME_EXTENTS").size() == 4) &&
               w->geometry() == ServerGeometry(w);
    }
    // What Settled looks at, for a message.
    static std::string Placement(const QWidget* w)
    {
        const auto text = [](const QRect& r) {
            return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
                   std::to_string(r.height());
        };
        return std::string(Viewable(w) ? "viewable" : "not viewable") + ", " +
               std::to_string(Numbers(w, "_NET_FRAME_EXTENTS").size()) + " frame extents, at " +
               text(w->geometry()) + " for the program, " + text(ServerGeometry(w)) + " on the server";
    }
    // Shown as a modal dialog is shown by its modal loop, on screen and
    // active (a window manager gives it the input focus in its own time).
    void ShowAsModal(QDialog* dialog)
    {
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->show();
        HoldTimedTips();
        ASSERT_TRUE(WaitUntil([&] { return Settled(dialog) && dialog->isActiveWindow(); }))
            << dialog->objectName().toStdString();
    }
    // Moves the pointer to at (and a pixel to its right, by turns) until the
    // window has been told of a move there. A window manager that holds the
    // pointer for a moment after a click (to focus or raise a window) takes
    // the moves made meanwhile; the next ones reach the window.
    static bool MoveUntilSeen(const TPointerSpy& spy, const QWidget* window, QPoint at)
    {
        int step = 0;
        return WaitUntil([&] {
            const QPoint to = at + QPoint(step++ % 2, 0);
            MovePointer(to);
            return spy.MovedTo(window, at) || spy.MovedTo(window, at + QPoint(1, 0));
        });
    }
    void HideModal(QDialog* dialog)
    {
        dialog->hide();
        ASSERT_TRUE(WaitUntil([&] { return !Viewable(dialog); }));
    }

    static QPoint Centre(const QWidget* w) { return w->mapToGlobal(w->rect().center()); }

    // Waits until the balloon tip is on screen, keeping it there from the
    // moment it shows.
    bool TipOnScreen() const
    {
        return WaitUntil([&] {
            if (!TipShowing(*F->bh))
                return false;
            HoldTip(*F->bh);
            return Viewable(F->bh->Window());
        });
    }
    // A tip timer's time has come.
    static void Fire(TTimer* timer)
    {
        timer->SetEnabled(true);
        timer->OnTimer(timer);
    }

    std::unique_ptr<TWindowManager> FWindowManager;
};

inline std::string WindowManagerName(const ::testing::TestParamInfo<bool>& info)
{
    return info.param ? "UnderOpenbox" : "WithoutWindowManager";
}

}  // namespace qv::test::x11
