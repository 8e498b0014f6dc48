#pragma once
// A running program (every window made by the start-up) with a temporary
// registry and scripted dialogs, and helpers that make a banner through the
// new-banner dialog and read the text rows.

#include "common/ScriptedDialogService.h"
#include "document/ItemStrings.h"
#include "editor/Mainform.h"
#include "editor/NewForm.h"
#include "editor/Startup.h"
#include "editor/TexForm.h"
#include "platform/system/Registry.h"
#include "ui/Application.h"
#include "ui/Dialogs.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace qv::test {

// A bitmap's pixels followed by its width and height, for comparing
// pictures as values.
inline std::vector<TColor32> PixelsOf(const TBitmap32& b)
{
    std::vector<TColor32> v(b.Bits(), b.Bits() + size_t(b.Width()) * size_t(b.Height()));
    v.push_back(TColor32(b.Width()));
    v.push_back(TColor32(b.Height()));
    return v;
}

// Members of a text row: -1 the texts (caption), 0 to 4 the attributes.
enum TMember { mValues = -1, mColor = 0, mFontName = 1, mStyle = 2, mSize = 3, mShadow = 4 };

class EditingFixture : public ::testing::Test {
public:
    // Lets the events that a change posts (layouts, focus, repaints) run.
    static void Settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

protected:
    using TCallKind = TScriptedDialogService::TCallKind;

    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        SetRegistryFileName(FDir.filePath("registry.ini"));
        auto service = std::make_unique<TScriptedDialogService>();
        Dialogs = service.get();
        FScope = std::make_unique<TDialogServiceScope>(std::move(service));
        StartProgram({});
        F = Mainform;
    }
    void TearDown() override
    {
        FreeProgramWindows();
        FScope.reset();
        SetRegistryFileName(QString());
    }

    // The new-banner command with the dialog answered OK after choosing a
    // composition (1 to 3) and a format (0 to 3, or 4 with its own size).
    void NewBanner(int composition, int format, int width = 0, int height = 0,
                   const QString& name = QStringLiteral("sans_nom"))
    {
        Dialogs->AnswerModal([=](QDialog*) {
            NewForm->Models->SetItemIndex(composition - 1);
            NewForm->formatcombo->SetItemIndex(format);
            NewForm->formatcomboSelect(NewForm->formatcombo);
            if (format == CustomFormatIndex) {
                NewForm->bannerwidth->SetValue(width);
                NewForm->bannerheight->SetValue(height);
            }
            NewForm->Bnedit->SetText(name);
            return int(mrOk);
        });
        // An unsaved banner of an earlier step is dropped.
        if (F->Modified())
            Dialogs->AnswerMessage(mrNo);
        F->TbnewClick(F->Tbnew);
    }

    // Chooses a text in Texts as a click of the user does.
    void ChooseText(int row)
    {
        F->Texts->SetItemIndex(row);
        F->TextsClick(F->Texts);
    }
    void ChooseAlternation(int k) { F->Values->SetSelected(F->Values->Node(k)); }

    QString Member(int row, TMember member) const
    {
        return member == mValues ? F->tlv.Item(row).Caption : F->tlv.SubItem(row, member);
    }
    void SetMember(int row, TMember member, const QString& value)
    {
        if (member == mValues)
            F->tlv.Item(row).Caption = value;
        else
            F->tlv.SetSubItem(row, member, value);
    }
    // The member with line k replaced, in the editing commands' form.
    QString WithLine(int row, TMember member, int k, const QString& line) const
    {
        QStringList lines = SplitItemLines(Member(row, member));
        lines[k] = line;
        return JoinItemLines(lines);
    }
    void MarkUnmodified() { F->Tbsave->setEnabled(false); }
    // The texts of the message boxes shown so far.
    std::vector<QString> Messages() const
    {
        std::vector<QString> texts;
        for (const auto& c : Dialogs->CallsOf(TCallKind::Message))
            texts.push_back(c.Text);
        return texts;
    }

    QTemporaryDir FDir;
    TScriptedDialogService* Dialogs = nullptr;
    std::unique_ptr<TDialogServiceScope> FScope;
    TMainform* F = nullptr;
};

// The same with the errors that reach the application's error box recorded
// (their texts, as the box would show them) instead of shown.
class ErrorRecordingFixture : public EditingFixture {
protected:
    void SetUp() override
    {
        EditingFixture::SetUp();
        FPrevHandler = SetExceptionHandler([this](std::exception_ptr e) { Errors.push_back(ExceptionText(e)); });
    }
    void TearDown() override
    {
        SetExceptionHandler(FPrevHandler);
        EditingFixture::TearDown();
    }

    std::vector<QString> Errors;
    TExceptionHandler FPrevHandler;
};

}  // namespace qv::test
