/*
 * Each override appends a TCall describing what was asked to Calls, then takes the front answer of
 * its own queue, if there is one, to decide the result. Answers are used one per call in the order
 * they were queued, so a test queues them in the order the program will ask. An empty queue gives
 * the Cancel-like default named in the header, and the call is recorded just the same.
 */
#include "common/ScriptedDialogService.h"

#include <QDialog>
#include <QFileInfo>

namespace qv {

std::vector<TScriptedDialogService::TCall> TScriptedDialogService::CallsOf(TCallKind kind) const
{
    std::vector<TCall> result;
    for (const TCall& call : Calls)
        if (call.Kind == kind)
            result.push_back(call);
    return result;
}

int TScriptedDialogService::ShowModal(QDialog* form)
{
    // A null form is still recorded, with an empty object name and title in Text and Title.
    TCall call{TCallKind::Modal, {}, {}, TMsgDlgType::mtCustom, {}, {}, 0};
    if (form) {
        call.Text = form->objectName();
        call.Title = form->windowTitle();
    }
    Calls.push_back(call);
    if (ModalAnswers.empty())
        return mrCancel;
    // An empty std::function queued as an answer gives mrCancel, as an empty queue does.
    auto answer = std::move(ModalAnswers.front());
    ModalAnswers.pop_front();
    return answer ? answer(form) : mrCancel;
}

int TScriptedDialogService::MessageBox(const TMessageBoxRequest& request)
{
    TCall call{TCallKind::Message, request.Text, request.Title, request.Type, {}, {}, 0};
    // Captions are stored in the request's order, so a test compares the buttons a user would
    // read.
    for (TMsgDlgBtn b : request.Buttons)
        call.Buttons.push_back(MsgDlgButtonCaption(b));
    Calls.push_back(call);
    if (MessageAnswers.empty())
        return request.EscapeResult();
    const int answer = MessageAnswers.front();
    MessageAnswers.pop_front();
    return answer;
}

bool TScriptedDialogService::ExecuteFileDialog(TFileDialogRequest& request)
{
    TCall call{TCallKind::FileDialog, {}, request.Title, TMsgDlgType::mtCustom, {}, request, 0};
    Calls.push_back(call);
    if (FileAnswers.empty())
        return false;
    const TFileAnswer answer = FileAnswers.front();
    FileAnswers.pop_front();
    if (!answer.Ok)
        return false;
    // The chosen name gets the request's default extension through ApplyDefaultExt, and InitialDir
    // becomes that file's absolute folder.
    request.FileName = ApplyDefaultExt(answer.FileName, request.DefaultExt);
    request.InitialDir = QFileInfo(request.FileName).absolutePath();
    return true;
}

bool TScriptedDialogService::ExecuteColorDialog(TColor& color)
{
    TCall call{TCallKind::ColorDialog, {}, {}, TMsgDlgType::mtCustom, {}, {}, color};
    Calls.push_back(call);
    if (ColorAnswers.empty())
        return false;
    const TColorAnswer answer = ColorAnswers.front();
    ColorAnswers.pop_front();
    // A refused answer leaves the caller's colour as it was.
    if (answer.Ok)
        color = answer.Color;
    return answer.Ok;
}

void TScriptedDialogService::SetClipboardBitmap(const QImage& image)
{
    Calls.push_back(TCall{TCallKind::Clipboard, {}, {}, TMsgDlgType::mtCustom, {}, {}, 0});
    Clipboard = image;
}

void TScriptedDialogService::ShellOpen(const QString& target, const std::function<void()>& onFailure)
{
    Calls.push_back(TCall{TCallKind::ShellOpen, target, {}, TMsgDlgType::mtCustom, {}, {}, 0});
    // With no queued answer the target counts as opened and onFailure is not called; a queued
    // false runs onFailure at once, inside this call.
    bool opened = true;
    if (!ShellOpenAnswers.empty()) {
        opened = ShellOpenAnswers.front();
        ShellOpenAnswers.pop_front();
    }
    if (!opened && onFailure)
        onFailure();
}

void TScriptedDialogService::SetScreenCursor(TCursor cursor)
{
    // Cursor holds only the latest value; CursorHistory keeps every change in order, repeats
    // included, so a test can see a cursor that was set and then reset.
    Cursor = cursor;
    CursorHistory.push_back(cursor);
}

}  // namespace qv
