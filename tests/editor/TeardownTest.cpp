// The main window can be freed in any state a user leaves it in.

#include "EditingFixture.h"
#include "common/PumpUntil.h"

#include <QApplication>
#include <QTest>

namespace qv::test {
namespace {

class Teardown : public EditingFixture {};

// Freeing moves the focus away from the text field while the window's own
// parts are already gone: the field's input check must not reach them.
TEST_F(Teardown, WindowFreedWhileShownWithTheFocusInTheTextField)
{
    NewBanner(2, 0);
    F->show();
    F->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(F, HangGuardMs));
    F->Pages->setCurrentWidget(F->TabTexts);
    F->Txt->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(F->Txt->hasFocus());
    FreeProgramWindows();
    F = nullptr;
    SUCCEED();
}

}  // namespace
}  // namespace qv::test
