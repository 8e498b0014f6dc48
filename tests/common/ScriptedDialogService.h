#pragma once
// The dialog service of the tests: it answers from queues and records every
// call. The generators of the files that ship beside the program drive the
// editor with it too.

#include "platform/graphics/Colors.h"
#include "ui/Dialogs.h"

#include <QImage>
#include <QString>

#include <deque>
#include <functional>
#include <vector>

class QDialog;

namespace qv {

// An empty queue answers Cancel (mrCancel for forms; for boxes the
// request's EscapeResult(); false for file and colour dialogs); the shell
// opens whatever it is given unless a failure is queued.
class TScriptedDialogService : public TDialogService {
public:
    enum class TCallKind { Modal, Message, FileDialog, ColorDialog, ShellOpen, Clipboard };
    struct TCall {
        TCallKind Kind;
        QString Text;          // message text, form object name, shell target
        QString Title;         // box title, file dialog title, form window title
        TMsgDlgType Type = TMsgDlgType::mtCustom;
        std::vector<QString> Buttons;  // captions, display order
        TFileDialogRequest File;       // file dialogs: the request as asked
        TColor Color = 0;              // colour dialogs: the starting colour
    };

    // Answers, used in order by calls of their kind.
    std::deque<std::function<int(QDialog*)>> ModalAnswers;
    std::deque<int> MessageAnswers;
    struct TFileAnswer { bool Ok; QString FileName; };
    std::deque<TFileAnswer> FileAnswers;
    struct TColorAnswer { bool Ok; TColor Color; };
    std::deque<TColorAnswer> ColorAnswers;
    // False: the desktop could not open the target (the failure runs at once).
    std::deque<bool> ShellOpenAnswers;

    void AnswerModal(int result) { ModalAnswers.push_back([result](QDialog*) { return result; }); }
    void AnswerModal(std::function<int(QDialog*)> answer) { ModalAnswers.push_back(std::move(answer)); }
    void AnswerMessage(int result) { MessageAnswers.push_back(result); }
    void AnswerFile(bool ok, const QString& fileName = {}) { FileAnswers.push_back({ok, fileName}); }
    void AnswerColor(bool ok, TColor color = 0) { ColorAnswers.push_back({ok, color}); }
    void AnswerShellOpen(bool opened) { ShellOpenAnswers.push_back(opened); }

    std::vector<TCall> Calls;
    // The recorded calls of one kind.
    std::vector<TCall> CallsOf(TCallKind kind) const;

    // State of the simulated clipboard, screen and cursor.
    QImage Clipboard;
    int ScreenPPI = 96;
    TCursor Cursor = crDefault;
    std::vector<TCursor> CursorHistory;

    int ShowModal(QDialog* form) override;
    int MessageBox(const TMessageBoxRequest& request) override;
    bool ExecuteFileDialog(TFileDialogRequest& request) override;
    bool ExecuteColorDialog(TColor& color) override;
    bool ClipboardHasBitmap() override { return !Clipboard.isNull(); }
    QImage ClipboardBitmap() override { return Clipboard; }
    void SetClipboardBitmap(const QImage& image) override;
    void ShellOpen(const QString& target, const std::function<void()>& onFailure) override;
    int PixelsPerInch() override { return ScreenPPI; }
    void SetScreenCursor(TCursor cursor) override;
    TCursor ScreenCursor() override { return Cursor; }
};

}  // namespace qv
