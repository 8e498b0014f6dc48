// The OK/Cancel pair that ends each dialog of the program: "&OK", the
// default button, closes its dialog with OK; "&Annuler" with Cancel.

#include "EditingFixture.h"

#include "editor/BbForm.h"
#include "editor/ExamplesForm.h"
#include "editor/LoadForm.h"
#include "editor/ResizeForm.h"
#include "editor/ResizeImageItemForm.h"
#include "ui/TButton.h"

#include <QDialog>

using namespace qv;
using namespace qv::test;

namespace {

using DialogButtons = EditingFixture;

// Each row names a dialog, its OK and Cancel buttons and the object names those buttons must
// carry. In some dialogs OK is Button2 and Cancel is Button1, so the names are checked, not
// assumed.
TEST_F(DialogButtons, EveryDialogEndsWithTheOkCancelPair)
{
    struct Case {
        QDialog* dialog;
        TButton* ok;
        TButton* cancel;
        const char* okName;
        const char* cancelName;
    };
    const Case cases[] = {
        {Loadform, Loadform->Button5, Loadform->Button6, "Button5", "Button6"},
        {ResizeImageItemForm, ResizeImageItemForm->Button2, ResizeImageItemForm->Button1, "Button2", "Button1"},
        {bbform, bbform->Button1, bbform->Button2, "Button1", "Button2"},
        {Texform, Texform->Button2, Texform->Button1, "Button2", "Button1"},
        {resizeform, resizeform->Button2, resizeform->Button1, "Button2", "Button1"},
        {Examplesform, Examplesform->Okbtn, Examplesform->Cancelbtn, "Okbtn", "Cancelbtn"},
    };
    for (const Case& c : cases) {
        // The dialog's object name goes into every failure message, so a failure shows which of
        // the six dialogs broke.
        SCOPED_TRACE(c.dialog->objectName().toStdString());
        // ASSERT ends the whole test on a null button before the lines below dereference it.
        ASSERT_NE(c.ok, nullptr);
        ASSERT_NE(c.cancel, nullptr);
        // window() returns the top-level widget, so this catches a button that was placed in
        // another window.
        EXPECT_EQ(c.ok->window(), c.dialog);
        EXPECT_EQ(c.cancel->window(), c.dialog);
        EXPECT_EQ(c.ok->objectName(), QString::fromLatin1(c.okName));
        EXPECT_EQ(c.cancel->objectName(), QString::fromLatin1(c.cancelName));
        EXPECT_EQ(c.ok->Caption(), QStringLiteral("&OK"));
        EXPECT_EQ(c.cancel->Caption(), QStringLiteral("&Annuler"));
        EXPECT_TRUE(c.ok->isDefault());
        EXPECT_FALSE(c.cancel->isDefault());
        EXPECT_EQ(c.ok->ModalResult(), mrOk);
        EXPECT_EQ(c.cancel->ModalResult(), mrCancel);
        // A click on Cancel ends the open dialog with Cancel.
        c.dialog->show();
        // The result is reset first, so the check below shows that the click set mrCancel and not
        // an earlier use of the dialog.
        c.dialog->setResult(mrNone);
        c.cancel->click();
        EXPECT_FALSE(c.dialog->isVisible());
        EXPECT_EQ(c.dialog->result(), mrCancel);
    }
}

}  // namespace
