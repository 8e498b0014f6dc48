#include "ui/Application.h"

#include "platform/system/SysUtils.h"
#include "platform/system/Threads.h"
#include "ui/Dialogs.h"
#include "ui/ModalWindows.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QMetaObject>
#include <QTranslator>

#include <csignal>
#include <mutex>
#include <new>

namespace qv {

namespace {

QString& Title()
{
    static QString title = QStringLiteral("Quintavore");
    return title;
}

std::mutex& HandlerMutex()
{
    static std::mutex m;
    return m;
}

TExceptionHandler& Handler()
{
    static TExceptionHandler handler;
    return handler;
}

}  // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    // A file that grows past the size limit the system sets for this process
    // (ulimit -f) would otherwise end the program with the signal; ignored,
    // the write fails with EFBIG, and the save or the export reports it in
    // its error box and keeps the earlier file and the open banner.
    std::signal(SIGXFSZ, SIG_IGN);
    // The program speaks French: Qt's own dialogs (files, colours) too,
    // when the translations are installed.
    auto* translator = new QTranslator(this);
    if (translator->load(QLocale(QLocale::French, QLocale::France), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(translator);
    else
        delete translator;
    WatchMinimisedModalWindows();
}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        HandleException(std::current_exception());
        return false;
    }
}

QString ApplicationTitle()
{
    return Title();
}

void SetApplicationTitle(const QString& title)
{
    Title() = title;
}

QString ExceptionText(std::exception_ptr error)
{
    QString message;
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const Exception& e) {
        message = QString::fromStdString(e.Message());
    } catch (const std::bad_alloc&) {
        message = QStringLiteral("Mémoire insuffisante");
    } catch (const std::exception& e) {
        message = QString::fromUtf8(e.what());
    } catch (...) {
        message = QStringLiteral("Erreur inconnue");
    }
    if (!message.isEmpty() && message.back() > u'.')
        message += u'.';
    return message;
}

void ShowException(std::exception_ptr error) noexcept
{
    try {
        MessageBox(ExceptionText(error), ApplicationTitle(), TMsgDlgType::mtError, mbOK);
    } catch (...) {
        // Nothing more can be reported.
    }
}

TExceptionHandler SetExceptionHandler(TExceptionHandler handler)
{
    std::lock_guard<std::mutex> lock(HandlerMutex());
    TExceptionHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}

namespace {

bool IsAbort(std::exception_ptr error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const EAbort&) {
        return true;
    } catch (...) {
    }
    return false;
}

}  // namespace

void HandleException(std::exception_ptr error) noexcept
{
    // A cancellation is not an error: it ends the handler and nothing is shown.
    if (IsAbort(error))
        return;
    if (!IsMainThread()) {
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, [error] { HandleException(error); }, Qt::QueuedConnection);
        return;
    }
    TExceptionHandler handler;
    {
        std::lock_guard<std::mutex> lock(HandlerMutex());
        handler = Handler();
    }
    try {
        if (handler)
            handler(error);
        else
            ShowException(error);
    } catch (...) {
        // An error handler that fails has nowhere to report to.
    }
}

}  // namespace qv
