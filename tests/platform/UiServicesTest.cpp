// The dialog service, the error box, balloon hints, quick-help hints, the
// hidden list views and the thread synchronisation.

#include "TimerWait.h"
#include "common/BalloonTips.h"
#include "common/ScriptedDialogService.h"

#include "platform/system/SysUtils.h"
#include "platform/system/Threads.h"
#include "ui/Application.h"
#include "ui/Dialogs.h"
#include "ui/TBalloonHint.h"
#include "ui/THintTracker.h"
#include "ui/TStatusBar.h"
#include "ui/Windows.h"
#include "platform/system/TListView.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolTip>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <QtMath>

#include <gtest/gtest.h>

#include <atomic>

using namespace qv;

namespace {

// Installs a scripted service for one test and gives access to it.
struct ScriptedScope {
    // Non-owning: Scope holds the service, so the pointer is valid while this object lives. It is
    // declared before Scope, so it is initialised first.
    TScriptedDialogService* Service;
    // Takes ownership of the service for the test's duration.
    TDialogServiceScope Scope;
    // Delegates to the private constructor, so one new service both fills Service and goes into
    // Scope.
    ScriptedScope() : ScriptedScope(new TScriptedDialogService) {}

private:
    explicit ScriptedScope(TScriptedDialogService* s)
        : Service(s), Scope(std::unique_ptr<TDialogService>(s)) {}
};

}  // namespace

// The queued mrNo answers the first call. That call is recorded with the warning title and the
// localised Yes, No and Cancel captions, in that order. MessageBox keeps the title it is given.
// All three calls are recorded, the unanswered one included.
TEST(UiDialogService, ScriptedMessageBoxRecordsTheFrenchBoxAndAnswers)
{
    ScriptedScope scripted;
    scripted.Service->AnswerMessage(mrNo);
    const int answer = MessageDlg("La bannière n'a pas été enregistrée. Voulez-vous l'enregistrer ?",
                                  TMsgDlgType::mtWarning, mbYesNoCancel);
    EXPECT_EQ(answer, mrNo);
    // With no answer queued the box is closed: Cancel where offered, else OK.
    EXPECT_EQ(MessageDlg("?", TMsgDlgType::mtWarning, mbYesNoCancel), mrCancel);
    EXPECT_EQ(MessageBox("Le fichier n'existe pas.", "Information", TMsgDlgType::mtInformation, mbOK), mrOk);

    // Returns only the recorded calls of the given kind, in the order they were made.
    const auto calls = scripted.Service->CallsOf(TScriptedDialogService::TCallKind::Message);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].Text, QString("La bannière n'a pas été enregistrée. Voulez-vous l'enregistrer ?"));
    EXPECT_EQ(calls[0].Title, QString("Avertissement"));
    EXPECT_EQ(calls[0].Type, TMsgDlgType::mtWarning);
    EXPECT_EQ(calls[0].Buttons, (std::vector<QString>{"&Oui", "&Non", "Annuler"}));
    EXPECT_EQ(calls[2].Title, QString("Information"));
    EXPECT_EQ(calls[2].Buttons, (std::vector<QString>{"OK"}));
}

// A label shows a text as it is when it takes it as plain text, or as
// automatic text that Qt does not take for markup.
bool ShowsAsItIs(const QLabel* label, const QString& text)
{
    // False for a null label. AutoText passes only when Qt's heuristic would not take the text for
    // markup, so the characters show as given.
    return label && label->text() == text &&
           (label->textFormat() == Qt::PlainText ||
            (label->textFormat() == Qt::AutoText && !Qt::mightBeRichText(text)));
}

// The name holds markup, an ampersand and "[*]", which Qt reads as the window-modified marker in
// titles. Each place must show it character for character.
TEST(UiPlainText, BoxesStatusPanelsTipsAndCaptionsShowANameAsItIs)
{
    const QString name = QStringLiteral("<b>gras</b> & co [*].qvnt");

    // The box of the Qt service, as it would show an error about the file.
    TMessageBoxRequest request;
    request.Text = QStringLiteral("Impossible d'écrire le fichier ") + name;
    request.Title = MsgDlgTitle(TMsgDlgType::mtError);
    request.Type = TMsgDlgType::mtError;
    request.Buttons = {mbYes, mbNo, mbCancel};
    // Builds the box without showing it; the unique_ptr owns it.
    const std::unique_ptr<QMessageBox> box = MakeMessageBox(request, nullptr);
    EXPECT_TRUE(ShowsAsItIs(box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")), request.Text));
    EXPECT_EQ(box->windowTitle(), QString("Erreur"));
    QStringList captions;
    for (QAbstractButton* b : box->buttons())
        captions << b->text();
    // Sorted so the check does not depend on the order buttons() returns.
    captions.sort();
    EXPECT_EQ(captions, (QStringList{"&Non", "&Oui", "Annuler"}));
    ASSERT_NE(box->defaultButton(), nullptr);
    // The first button, Yes, is the default.
    EXPECT_EQ(box->defaultButton()->text(), QString("&Oui"));

    TStatusBar bar;
    bar.SetPanelText(0, name);
    EXPECT_TRUE(ShowsAsItIs(bar.findChild<QLabel*>(QStringLiteral("panel0")), name));

    QWidget window;
    auto* target = new QLabel(QStringLiteral("Txt"), &window);
    window.show();
    TBalloonHint bh;
    // The name is both header and text, so both labels must show it as is. The last argument 0
    // sets no time limit, as UiBalloonHint shows.
    bh.ActivateHint(target, name, name, 0);
    int literal = 0;
    for (const QLabel* l : bh.Window()->findChildren<QLabel*>())
        literal += ShowsAsItIs(l, name);
    EXPECT_EQ(literal, 2) << "header and text";
    bh.CancelHint();

    // The caption the window system gets, "[*]" and all.
    SetWindowCaption(&window, QStringLiteral("Quintavore - ") + name);
    ASSERT_NE(window.windowHandle(), nullptr);
    EXPECT_EQ(window.windowHandle()->title(), QStringLiteral("Quintavore - ") + name);
    // The title stays unchanged after setWindowModified(true), so SetWindowCaption made Qt take
    // "[*]" literally rather than as the marker.
    window.setWindowModified(true);
    EXPECT_EQ(window.windowHandle()->title(), QStringLiteral("Quintavore - ") + name);
    // Cleaned as every name is.
    SetWindowCaption(&window, QString::fromUtf8("Quintavore - facture\u202Etnvq.exe\n"));
    EXPECT_EQ(window.windowHandle()->title(), QStringLiteral("Quintavore - facture tnvq.exe "));
}

// ---- Long and odd names -------------------------------------------------------

namespace {

// PathTip and message boxes insert this character where a long word may break. The tests remove it
// before comparing text.
const QChar kZeroWidthSpace(0x200B);

// A name of n characters that starts with "début-" and ends with "-fin.qvnt".
QString LongName(int n)
{
    // With a start of 6 and an end of 9 characters, LongName(300) holds 285 'x' between them, so n
    // must be at least 15.
    const QString start = QString::fromUtf8("début-"), end = QStringLiteral("-fin.qvnt");
    return start + QString(n - start.size() - end.size(), u'x') + end;
}

// The width of the screen the tests run on, without its task bars.
int ScreenWidth() { return QGuiApplication::primaryScreen()->availableGeometry().width(); }

// The tool tip on show, null when none is.
QLabel* ShownTip()
{
    // A shown tool tip is a top-level widget of Qt's internal class QTipLabel, found by class name
    // among the visible top-levels.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits("QTipLabel") && w->isVisible())
            return qobject_cast<QLabel*>(w);
    return nullptr;
}

}  // namespace

// OneLineName turns tabs, line breaks, other control characters and direction controls into
// spaces, one per character. When the result is wider than width pixels in font, it cuts out the
// middle and puts "…" there. Each Case gives the line before shortening.
TEST(UiNames, OneLineNamesShowControlsAsSpacesAndLoseTheMiddleOfWhatIsTooWide)
{
    QFont font;
    const QFontMetrics metrics(font);
    const int width = 300;
    const QString longName = LongName(300);
    ASSERT_EQ(longName.size(), 300);
    struct Case {
        QString Name;
        QString Line;   // before shortening
    };
    // Each replaced character gives one space. The nine direction controls in the fifth case give
    // nine spaces, and a tab at position 100 of the long name gives a space in the same place.
    const Case cases[] = {
        {QStringLiteral("a\tb.qvnt"), QStringLiteral("a b.qvnt")},
        {QStringLiteral("a\nb\rc\x01.qvnt"), QStringLiteral("a b c .qvnt")},
        {QString::fromUtf8("a\u2028b\u2029c.qvnt"), QStringLiteral("a b c.qvnt")},
        // The characters that set the direction of the text: a name that
        // would show "facture.exe.qvnt" as "facture" followed by its end
        // reversed shows as it is stored. Letters written from right to
        // left stay.
        {QString::fromUtf8("facture\u202Etnvq.exe"), QStringLiteral("facture tnvq.exe")},
        {QString::fromUtf8("a\u202A\u202B\u202C\u202D\u202E\u2066\u2067\u2068\u2069b"), QStringLiteral("a         b")},
        {QString::fromUtf8("\u05E9\u05DC\u05D5\u05DD.qvnt"), QString::fromUtf8("\u05E9\u05DC\u05D5\u05DD.qvnt")},
        {QStringLiteral("<b>gras</b> & co [*].qvnt"), QStringLiteral("<b>gras</b> & co [*].qvnt")},
        {longName, longName},
        {longName.left(100) + u'\t' + longName.mid(101), longName.left(100) + u' ' + longName.mid(101)},
    };
    for (const Case& c : cases) {
        const QString shown = OneLineName(c.Name, font, width);
        // Holds for every case, shortened or not.
        EXPECT_LE(metrics.horizontalAdvance(shown), width) << shown.toStdString();
        // Decides with the same font metrics whether shortening was due. A line that fits must
        // come back exactly.
        if (metrics.horizontalAdvance(c.Line) <= width) {
            EXPECT_EQ(shown, c.Line);
            continue;
        }
        EXPECT_TRUE(shown.contains(u'…')) << shown.toStdString();
        // Both ends keep at least two 'x' next to the fixed start and end, so the cut lies in the
        // middle.
        EXPECT_TRUE(shown.startsWith(QString::fromUtf8("début-xx"))) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(QStringLiteral("xx-fin.qvnt"))) << shown.toStdString();
    }
}

// PathTip keeps the path literal, turns control and direction characters into spaces, and inserts
// zero-width spaces where the text may wrap. The tip must not read as rich text. It must never put
// a break place before a low surrogate or a combining mark, so neither a character outside the
// basic plane nor a letter with its accent is split. The shown tip must fit the screen's width
// with every line visible.
TEST(UiNames, APathTipHoldsThePathAsItIsAndWrapsWithinTheScreen)
{
    struct Case {
        QString Path;
        QString Shown;   // the tip without its break places
    };
    const Case cases[] = {
        {QStringLiteral("/un/dossier/") + LongName(300), QStringLiteral("/un/dossier/") + LongName(300)},
        {QStringLiteral("/un/<b>gras</b> &lt; & [*]/a\tb\nc.qvnt"), QStringLiteral("/un/<b>gras</b> &lt; & [*]/a b c.qvnt")},
        // A character outside the basic plane and a combining accent stay whole.
        {QString::fromUtf8("/un/\U0001F600/e\u0301t\u00e9.qvnt"), QString::fromUtf8("/un/\U0001F600/e\u0301t\u00e9.qvnt")},
        {QString::fromUtf8("/un/\u2067facture\u202Etnvq.exe"), QStringLiteral("/un/ facture tnvq.exe")},
    };
    QWidget window;
    window.resize(200, 100);
    window.show();
    for (const Case& c : cases) {
        const QString& path = c.Path;
        const QString tip = PathTip(path);
        // Removing the break places must give the expected text.
        EXPECT_EQ(QString(tip).remove(kZeroWidthSpace), c.Shown);
        EXPECT_FALSE(Qt::mightBeRichText(tip)) << path.toStdString();
        // Starts at 1 because each character is checked against the one before it.
        for (qsizetype i = 1; i < tip.size(); ++i)
            EXPECT_FALSE((tip[i].isLowSurrogate() || tip[i].isMark()) && tip[i - 1] == kZeroWidthSpace)
                << path.toStdString() << " at " << i;

        QToolTip::showText(QPoint(10, 10), tip, &window);
        const QLabel* shown = ShownTip();
        ASSERT_NE(shown, nullptr);
        EXPECT_LE(shown->width(), ScreenWidth()) << path.toStdString();
        // heightForWidth gives the height the wrapped text needs at the label's width.
        EXPECT_GE(shown->height(), shown->heightForWidth(shown->width())) << "every line shows";
        QToolTip::hideText();
    }
}

// For each text, the box must stay within three quarters of the screen's available width and
// wholly on the screen. Its plain-text label must show the text with break places added. The text
// must wrap into at least three lines, each fitting the label, and the label must be tall enough
// for all of them.
TEST(UiNames, AMessageBoxWrapsALongNameWithinTheScreen)
{
    struct Case {
        const char* What;
        QString Text;
        QString Intact;   // words that wrap as usual, unbroken
        QString Shown;    // the label's text without its break places, when not Text
    };
    const Case cases[] = {
        {"a name without a break",
         QString::fromUtf8("Impossible d'ouvrir le fichier « /un/dossier/") + LongName(300) +
             QString::fromUtf8(" ». Aucun fichier ou dossier de ce type"),
         QStringLiteral("Impossible d'ouvrir le fichier"), {}},
        {"a long folder path",
         QString::fromUtf8("Ouvrez vous-même le fichier « ") + QStringLiteral("/dossier-aux-noms-longs").repeated(20) +
             QString::fromUtf8(" »."),
         QStringLiteral("/dossier-aux-noms-longs").repeated(20), {}},
        {"several lines", QStringLiteral("Ligne\n") + LongName(300) + QStringLiteral("\rfin"),
         QStringLiteral("Ligne\n"), {}},
        {"a name that sets the direction of the text",
         QString::fromUtf8("Impossible d'ouvrir le fichier « ") + LongName(300) +
             QString::fromUtf8("\u202Etnvq.exe\t».\nAucun fichier"),
         QStringLiteral("Impossible d'ouvrir le fichier"),
         QString::fromUtf8("Impossible d'ouvrir le fichier « ") + LongName(300) +
             QString::fromUtf8(" tnvq.exe ».\nAucun fichier")},
    };
    for (const Case& c : cases) {
        TMessageBoxRequest request;
        request.Text = c.Text;
        request.Title = MsgDlgTitle(TMsgDlgType::mtWarning);
        request.Type = TMsgDlgType::mtWarning;
        request.Buttons = {mbOK};
        const std::unique_ptr<QMessageBox> box = MakeMessageBox(request, nullptr);
        box->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get())) << c.What;
        // Integer arithmetic: with a 1920-pixel screen the limit is 1440.
        EXPECT_LE(box->frameGeometry().width(), ScreenWidth() * 3 / 4) << c.What;
        EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(box->frameGeometry()))
            << c.What;

        // The label shows the text, with places where its overlong words
        // may break, and every line of it lies within the label, which
        // shows them all.
        const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
        // Shown replaces Text when the box alters characters. In the last case both the override
        // and the tab become spaces.
        EXPECT_EQ(QString(label->text()).remove(kZeroWidthSpace), c.Shown.isEmpty() ? c.Text : c.Shown) << c.What;
        // Intact must appear whole in the label's text, so no break place was put inside it.
        EXPECT_TRUE(label->text().contains(c.Intact)) << c.What;
        // The document the label lays its text out with, found among its children.
        const QTextDocument* text = label->findChild<QTextDocument*>();
        ASSERT_NE(text, nullptr);
        // A carriage return of a message is a line break as a line feed is.
        EXPECT_EQ(text->toPlainText(), QString(label->text()).replace(u'\r', u'\n'));
        // Counts the laid-out lines of all blocks together.
        int lines = 0;
        for (QTextBlock block = text->begin(); block.isValid(); block = block.next()) {
            const QTextLayout* layout = block.layout();
            for (int i = 0; i < layout->lineCount(); ++i, ++lines)
                EXPECT_LE(layout->lineAt(i).naturalTextWidth(), label->contentsRect().width()) << c.What;
        }
        EXPECT_GE(lines, 3) << c.What;
        // The label's content height must reach the document height rounded up, so no line is cut
        // off at the bottom.
        EXPECT_GE(label->contentsRect().height(), qCeil(text->size().height())) << c.What;
        box->hide();
    }
}

namespace {

// The paintings and layout requests that reach a window and its controls,
// and the requests for a painting to come.
class TRedrawCounter : public QObject {
public:
    // Filters events for the whole application, so it sees every object's events; the destructor
    // removes the filter. FWindow is read on each event, so the counter must go before the window
    // does, which the test ensures by declaring it after the box.
    explicit TRedrawCounter(const QWidget* window) : FWindow(window) { qApp->installEventFilter(this); }
    ~TRedrawCounter() override { qApp->removeEventFilter(this); }
    int Paints = 0;
    int LayoutRequests = 0;
    int UpdateRequests = 0;
    // Sum of the three counts; the settling loop compares it across turns.
    int All() const { return Paints + LayoutRequests + UpdateRequests; }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        const auto* widget = qobject_cast<const QWidget*>(receiver);
        // Counts only the window itself and its descendants.
        if (widget && (widget == FWindow || FWindow->isAncestorOf(widget))) {
            // A bool adds 0 or 1, so each line counts the events that match.
            Paints += event->type() == QEvent::Paint;
            LayoutRequests += event->type() == QEvent::LayoutRequest;
            // Both posted forms of a repaint request are counted as one kind.
            UpdateRequests += event->type() == QEvent::UpdateRequest || event->type() == QEvent::UpdateLater;
        }
        // Returning false lets every event go on to its receiver.
        return false;
    }

private:
    const QWidget* FWindow;
};

}  // namespace

// A box whose text wraps draws itself once it is shown and then waits at no
// cost: once a turn of the event loop has brought it nothing to draw or lay
// out, the turns that follow bring it no painting and no layout request.
TEST(UiNames, AWrappedMessageBoxIsStillOnceItHasSettled)
{
    const QString texts[] = {
        QString::fromUtf8("Format de fichier non supporté par cette version (utilisez une version plus récente "
                          "de Quintavore)."),
        QString::fromUtf8("Impossible d'ouvrir le fichier « /un/dossier/") + LongName(300) + QString::fromUtf8(" »."),
    };
    for (const QString& text : texts) {
        TMessageBoxRequest request;
        request.Text = text;
        request.Title = MsgDlgTitle(TMsgDlgType::mtError);
        request.Type = TMsgDlgType::mtError;
        request.Buttons = {mbOK};
        const std::unique_ptr<QMessageBox> box = MakeMessageBox(request, nullptr);
        TRedrawCounter counter(box.get());
        box->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get()));
        const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->wordWrap()) << "the text wraps";
        int turns = 0;
        // Runs turns until one leaves the total unchanged, at most 100. before starts at -1 so the
        // first turn always runs. Take a total of 0 before the first turn and 4, 6, 6 after
        // successive turns: the loop stops with turns at 3.
        for (int before = -1; before != counter.All() && turns < 100; ++turns) {
            before = counter.All();
            QCoreApplication::processEvents();
        }
        // A hundred turns that each brought something means the box keeps redrawing itself.
        ASSERT_LT(turns, 100) << "never settles: " << counter.Paints << " paintings";
        EXPECT_GT(counter.Paints, 0);
        // Counts restart so the twenty further turns are judged alone. Update requests are reset
        // but not checked afterwards.
        counter.Paints = counter.LayoutRequests = counter.UpdateRequests = 0;
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(counter.Paints, 0);
        EXPECT_EQ(counter.LayoutRequests, 0);
        box->hide();
    }
}

// Settings reach the service as set. A cancelled run leaves FileName as it was, while an accepted
// one takes the answer with the default extension added. OnShow runs on each Execute, cancelled or
// not.
TEST(UiDialogService, ScriptedFileDialogReceivesTheSettingsAndAnswers)
{
    ScriptedScope scripted;
    TSaveDialog spd;
    spd.Title = "Exportation GIF";
    spd.Filter = "Image Gif (*.gif)|*.gif";
    spd.DefaultExt = "gif";
    spd.InitialDir = "/tmp/bannières";
    spd.FileName = "ma bannière";
    spd.Options = ofOverwritePrompt | ofHideReadOnly | ofEnableSizing;
    int shown = 0;
    spd.OnShow = [&](TOpenDialog* sender) {
        EXPECT_EQ(sender, &spd);
        ++shown;
    };

    scripted.Service->AnswerFile(false);
    EXPECT_FALSE(spd.Execute());
    EXPECT_EQ(spd.FileName, QString("ma bannière")) << "a cancelled dialog changes nothing";

    scripted.Service->AnswerFile(true, "/tmp/out/banner");
    ASSERT_TRUE(spd.Execute());
    // "/tmp/out/banner" has no extension, so ".gif" is appended.
    EXPECT_EQ(spd.FileName, QString("/tmp/out/banner.gif")) << "the default extension is added";
    EXPECT_EQ(shown, 2);

    const auto calls = scripted.Service->CallsOf(TScriptedDialogService::TCallKind::FileDialog);
    ASSERT_EQ(calls.size(), 2u);
    // The first call shows the settings before any answer changed FileName.
    const TFileDialogRequest& asked = calls[0].File;
    EXPECT_EQ(asked.Kind, TFileDialogKind::Save);
    EXPECT_EQ(asked.Title, QString("Exportation GIF"));
    EXPECT_EQ(asked.Filter, QString("Image Gif (*.gif)|*.gif"));
    EXPECT_EQ(asked.InitialDir, QString("/tmp/bannières"));
    EXPECT_EQ(asked.FileName, QString("ma bannière"));
    EXPECT_EQ(asked.DefaultExt, QString("gif"));
    EXPECT_TRUE(asked.Options & ofOverwritePrompt);
}

// FilterToQt reads the filter as pairs of description and patterns separated by '|' and joins Qt's
// forms with ";;". "Tous|*.bmp;*.jpg" gives "Tous (*.bmp *.jpg)", the ';' turned into a space.
// "Image Gif (*.gif)" already shows its pattern and is kept as it is.
TEST(UiDialogService, FiltersAndDefaultExtensions)
{
    struct Case {
        const char* Filter;
        const char* Qt;
    };
    const Case filters[] = {
        {"Image Gif (*.gif)|*.gif", "Image Gif (*.gif)"},
        {"Fichier Quintavore (*.qvnt)|*.qvnt", "Fichier Quintavore (*.qvnt)"},
        {"Tous|*.bmp;*.jpg|Bitmaps|*.bmp", "Tous (*.bmp *.jpg);;Bitmaps (*.bmp)"},
        {"", ""},
    };
    for (const Case& c : filters)
        EXPECT_EQ(FilterToQt(c.Filter), QString(c.Qt)) << c.Filter;

    struct ExtCase {
        const char* Name;
        const char* Ext;
        const char* Result;
    };
    // ApplyDefaultExt appends the extension only to a name without one, whatever the case of an
    // existing one. A dot in a folder name does not count, and a trailing dot is not doubled, so
    // "a." gives "a.gif". An empty name or extension leaves the name unchanged.
    const ExtCase exts[] = {
        {"a", "gif", "a.gif"},
        {"a.gif", "gif", "a.gif"},
        {"a.GIF", "gif", "a.GIF"},
        {"dir.v2/a", "qvnt", "dir.v2/a.qvnt"},
        {"a.", "gif", "a.gif"},
        {"a", "", "a"},
        {"", "gif", ""},
    };
    for (const ExtCase& c : exts)
        EXPECT_EQ(ApplyDefaultExt(c.Name, c.Ext), QString(c.Result)) << c.Name;
}

// The modal answer runs on the form itself, and its return value is the result. With the queue
// empty, ShowModal gives mrCancel. Each call is recorded with the form's object name as Text and
// its window title as Title.
TEST(UiDialogService, ModalFormsColoursShellAndCursor)
{
    ScriptedScope scripted;
    QDialog form;
    form.setObjectName("NewForm");
    form.setWindowTitle("Nouvelle bannière");
    scripted.Service->AnswerModal([](QDialog* f) {
        f->setProperty("filled", true);
        return int(mrOk);
    });
    EXPECT_EQ(ShowModal(&form), mrOk);
    EXPECT_TRUE(form.property("filled").toBool());
    EXPECT_EQ(ShowModal(&form), mrCancel) << "no answer left: the user cancels";
    const auto modal = scripted.Service->CallsOf(TScriptedDialogService::TCallKind::Modal);
    ASSERT_EQ(modal.size(), 2u);
    EXPECT_EQ(modal[0].Text, QString("NewForm"));
    EXPECT_EQ(modal[0].Title, QString("Nouvelle bannière"));

    // The queued answer sets Color. The second Execute has no answer, returns false and leaves
    // Color unchanged. The first recorded call holds clBlack, the colour the dialog had before its
    // first run.
    TColorDialog cd;
    scripted.Service->AnswerColor(true, 0x00123456);
    ASSERT_TRUE(cd.Execute());
    EXPECT_EQ(cd.Color, 0x00123456);
    EXPECT_FALSE(cd.Execute());
    EXPECT_EQ(cd.Color, 0x00123456);
    EXPECT_EQ(scripted.Service->CallsOf(TScriptedDialogService::TCallKind::ColorDialog)[0].Color, clBlack);

    ShellOpen("https://example.org/contact.html");
    EXPECT_EQ(scripted.Service->CallsOf(TScriptedDialogService::TCallKind::ShellOpen)[0].Text,
              QString("https://example.org/contact.html"));

    // The screen's pixels per inch come from the installed service, so a test can set them.
    scripted.Service->ScreenPPI = 120;
    EXPECT_EQ(ScreenPixelsPerInch(), 120);

    // The cursor starts at crDefault and reads back whatever was set.
    EXPECT_EQ(ScreenCursor(), crDefault);
    SetScreenCursor(crHourGlass);
    EXPECT_EQ(ScreenCursor(), crHourGlass);
    SetScreenCursor(crDefault);
    EXPECT_EQ(ScreenCursor(), crDefault);

    // The clipboard also goes through the service. It starts with no bitmap, and a set image comes
    // back with its size.
    EXPECT_FALSE(DialogService().ClipboardHasBitmap());
    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(Qt::red);
    DialogService().SetClipboardBitmap(image);
    ASSERT_TRUE(DialogService().ClipboardHasBitmap());
    EXPECT_EQ(DialogService().ClipboardBitmap().size(), QSize(3, 2));
}

// The desktop's launcher (xdg-open) as a script of the test's own, in a
// folder that is the whole PATH, timed by the test's clock: the launcher is
// read at its start and at its end, and Now moves on between the two by the
// time the test says the launcher ran.
class DesktopLauncher : public ::testing::Test {
protected:
    // PATH becomes the temporary folder alone, so the only launcher to be found is the one the
    // test writes, or none. BROWSER is unset. The launcher clock is replaced by one that reads
    // Now, and the previous clock is kept for TearDown.
    void SetUp() override
    {
        ASSERT_TRUE(FBin.isValid());
        qputenv("PATH", QFile::encodeName(FBin.path()));
        qunsetenv("BROWSER");
        FPreviousClock = SetLauncherClock([this] { return Now; });
    }
    // Puts back the clock, PATH and BROWSER. When BROWSER was not set before, it stays unset.
    void TearDown() override
    {
        SetLauncherClock(FPreviousClock);
        qputenv("PATH", FPath);
        if (FHadBrowser)
            qputenv("BROWSER", FBrowser);
    }

    // The launcher: a shell script with the given body.
    void WriteLauncher(const QByteArray& body)
    {
        // Given the launcher's name in the folder PATH points at. It is truncated so each call
        // replaces the script.
        QFile launcher(FBin.filePath(QStringLiteral("xdg-open")));
        ASSERT_TRUE(launcher.open(QIODevice::WriteOnly | QIODevice::Truncate));
        launcher.write(body);
        launcher.close();
        // Made executable for its owner so it can be run.
        ASSERT_TRUE(launcher.setPermissions(launcher.permissions() | QFile::ExeOwner));
    }
    // A launcher that writes down what it is given and ends as the file
    // "status" says: with its number, or killed when it holds "kill".
    void WriteStatusLauncher()
    {
        WriteLauncher("#!/bin/sh\n"
                      "printf '%s\\n' \"$1\" >> \"${0%/*}/opened\"\n"
                      "read status < \"${0%/*}/status\"\n"
                      "[ \"$status\" = kill ] && kill -KILL $$\n"
                      "exit \"$status\"\n");
    }
    // The newline lets the script's read take the whole line. The file closes when it leaves
    // scope, before any launcher reads it.
    void SetStatus(const QByteArray& status)
    {
        QFile file(FBin.filePath(QStringLiteral("status")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(status + '\n');
    }
    // Opens target through the Qt service and runs the program's events
    // until the launcher has gone, the clock moving on by runsMs meanwhile;
    // returns how many times the failure ran.
    int FailuresOpening(const QString& target, int64_t runsMs)
    {
        // The callback writes to this local by reference, so the wait below must end before the
        // function returns.
        int failures = 0;
        // ShellOpen on a temporary service starts the launcher and returns without waiting for it.
        TQtDialogService().ShellOpen(target, [&failures] { ++failures; });
        // Moved on after the start and before the launcher's end is seen, so the end reads a clock
        // runsMs later than the start did.
        Now += runsMs;
        // The launcher's end reaches the program through its event loop.
        EXPECT_TRUE(QTest::qWaitFor(
            [] { return qApp->findChildren<QProcess*>(Qt::FindDirectChildrenOnly).isEmpty(); }, test::HangGuardMs));
        return failures;
    }
    // What the launcher was given, in order.
    QStringList Opened() const
    {
        QFile opened(FBin.filePath(QStringLiteral("opened")));
        if (!opened.open(QIODevice::ReadOnly))
            return {};
        // SkipEmptyParts drops the empty piece after the last newline.
        return QString::fromUtf8(opened.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    // The test's clock in milliseconds; each case moves it further on.
    int64_t Now = 1000;

private:
    QTemporaryDir FBin;
    // Read when the fixture is built, before SetUp changes them, so TearDown can put them back.
    const QByteArray FPath = qgetenv("PATH"), FBrowser = qgetenv("BROWSER");
    const bool FHadBrowser = qEnvironmentVariableIsSet("BROWSER");
    TLauncherClock FPreviousClock;
};

TEST_F(DesktopLauncher, TheDesktopsOpenReportsALauncherThatFailsOrIsMissing)
{
    // Nothing to open an address with: the failure comes at once.
    int failures = 0;
    // With an empty folder as PATH nothing can open the address, and the failure runs before
    // ShellOpen returns, without the event loop.
    TQtDialogService().ShellOpen(QStringLiteral("https://example.org/"), [&failures] { ++failures; });
    EXPECT_EQ(failures, 1);

    WriteStatusLauncher();
    // A local path reaches the launcher as a file URL with the space written %20. Any nonzero
    // status reported at once counts as one failure.
    const struct {
        QString Target;
        int Status;
        QString Given;
    } cases[] = {
        {QStringLiteral("https://example.org/contact.html"), 0, QStringLiteral("https://example.org/contact.html")},
        {QStringLiteral("/aide/page d'aide.html"), 3, QStringLiteral("file:///aide/page%20d'aide.html")},
        {QStringLiteral("mailto:contact@example.org"), 4, QStringLiteral("mailto:contact@example.org")},
    };
    QStringList given;
    for (const auto& c : cases) {
        SetStatus(QByteArray::number(c.Status));
        EXPECT_EQ(FailuresOpening(c.Target, 0), c.Status == 0 ? 0 : 1) << c.Target.toStdString();
        given << c.Given;
    }
    // The launcher ran once per case, given each target in its converted form.
    EXPECT_EQ(Opened(), given);
}

// With no desktop environment the launcher runs the browser and ends with
// its status: a browser closed or killed long after it showed the page is
// no failure to open it.
TEST_F(DesktopLauncher, OnlyALauncherThatFailsSoonAfterItsStartHasFailed)
{
    // At LauncherVerdictMs - 1, status 3 still counts as a failure; at LauncherVerdictMs it no
    // longer does. A kill counts the same way: a failure after 100 ms, none after an hour. Status
    // 0 is no failure even an hour on.
    WriteStatusLauncher();
    const int64_t hour = 3600 * 1000;
    const struct {
        const char* Status;
        int64_t RunsMs;
        int Failures;
    } cases[] = {
        {"3", 0, 1},
        {"3", LauncherVerdictMs - 1, 1},
        {"3", LauncherVerdictMs, 0},
        {"3", hour, 0},
        {"0", hour, 0},
        {"kill", 100, 1},
        {"kill", hour, 0},
    };
    for (const auto& c : cases) {
        SetStatus(c.Status);
        EXPECT_EQ(FailuresOpening(QStringLiteral("https://example.org/"), c.RunsMs), c.Failures)
            << c.Status << " after " << c.RunsMs << " ms";
    }
    // Every case ran the launcher, so seven targets were written down.
    EXPECT_EQ(Opened().size(), std::size(cases));

    // A launcher that cannot start has failed, however long the start took.
    WriteLauncher("#!/nonexistent/sh\nexit 0\n");
    EXPECT_EQ(FailuresOpening(QStringLiteral("https://example.org/"), hour), 1);
}

// Answers are used in the order queued. The first call fails and the second opens; the third finds
// the queue empty and opens too. Every call is recorded.
TEST(UiDialogService, ScriptedShellOpenFailsWhenTold)
{
    ScriptedScope scripted;
    scripted.Service->AnswerShellOpen(false);
    scripted.Service->AnswerShellOpen(true);
    std::vector<QString> failed;
    for (const char* target : {"/aide/index.html", "https://example.org/", "mailto:a@example.org"})
        ShellOpen(target, [&failed, target] { failed.push_back(target); });
    EXPECT_EQ(failed, std::vector<QString>{"/aide/index.html"}) << "an empty queue opens";
    EXPECT_EQ(scripted.Service->CallsOf(TScriptedDialogService::TCallKind::ShellOpen).size(), 3u);
    scripted.Service->AnswerShellOpen(false);
    // The queued failure is used up even with no callback to run.
    ShellOpen("/sans/suite.html");  // a failure with no one to tell
    EXPECT_TRUE(scripted.Service->ShellOpenAnswers.empty());
}

// HandleException shows each error as an error box under the application title, with OK alone. A
// period is added unless the message ends in '.' or '!', so "Question ?" gets one, and so does the
// text of a std::runtime_error.
TEST(UiErrorBox, ShowsTheMessageUnderTheApplicationTitle)
{
    ScriptedScope scripted;
    struct Case {
        std::exception_ptr Error;
        const char* Text;
    };
    const Case cases[] = {
        {std::make_exception_ptr(EConvertError("'x' n'est pas une valeur entière correcte")),
         "'x' n'est pas une valeur entière correcte."},
        {std::make_exception_ptr(Exception("Déjà un point.")), "Déjà un point."},
        {std::make_exception_ptr(Exception("Fin!")), "Fin!"},
        {std::make_exception_ptr(Exception("Question ?")), "Question ?."},
        {std::make_exception_ptr(std::runtime_error("Invalid image dimensions")), "Invalid image dimensions."},
    };
    for (const Case& c : cases)
        HandleException(c.Error);
    const auto calls = scripted.Service->CallsOf(TScriptedDialogService::TCallKind::Message);
    ASSERT_EQ(calls.size(), std::size(cases));
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].Text, QString(cases[i].Text));
        EXPECT_EQ(calls[i].Title, QString("Quintavore"));
        EXPECT_EQ(calls[i].Type, TMsgDlgType::mtError);
        EXPECT_EQ(calls[i].Buttons, (std::vector<QString>{"OK"}));
    }
}

// ActivateHint with a text and a time, 60 here, shows a hint headed "Info" and withdraws it once
// the time is up. A time of 0 keeps it shown until CancelHint.
TEST(UiBalloonHint, ShowsForItsTimeThenWithdraws)
{
    QWidget window;
    auto* target = new QLabel("Txt", &window);
    window.show();
    TBalloonHint bh;
    // No header is given, so "Info" is used.
    bh.ActivateHint(target, "Modifiez les textes de la bannière.", 60);
    EXPECT_TRUE(test::TipShowing(bh));
    EXPECT_EQ(bh.LastHeader(), QString("Info"));
    EXPECT_EQ(bh.LastControl(), target);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !test::TipShowing(bh); }, test::HangGuardMs));
    // The text stays available after the hint has gone.
    EXPECT_EQ(bh.LastText(), QString("Modifiez les textes de la bannière."));

    // A lone carriage return is shown as a line feed.
    bh.ActivateHint(target, "ligne 1\rligne 2", 0);
    auto labels = bh.Window()->findChildren<QLabel*>();
    bool found = false;
    for (QLabel* l : labels)
        found = found || l->text() == QString("ligne 1\nligne 2");
    EXPECT_TRUE(found) << "a lone CR breaks the line";
    // Past the time that withdrew the first hint, this one stays.
    ASSERT_TRUE(test::ReferenceTimerFiredTwice(60));
    EXPECT_TRUE(test::TipShowing(bh)) << "no time limit";
    bh.CancelHint();
    EXPECT_FALSE(test::TipShowing(bh));
    // Both activations count.
    EXPECT_EQ(bh.ShowCount(), 2);
}

// The tracker reports the hint of the innermost watched control under the mouse. Over the box it
// reports only the box's hint, and over the panel's free area the panel's. Over a watched control
// without a hint it reports an empty text.
TEST(UiHintTracker, ReportsTheInnermostWatchedControl)
{
    QWidget window;
    window.resize(300, 200);
    auto* panel = new QFrame(&window);
    panel->setGeometry(0, 0, 300, 200);
    SetHintOf(panel, "Ce panneau est pour spécifier les paramètres de bordure de la bannière. ");
    auto* box = new QLabel("Gauche", panel);
    box->setGeometry(10, 10, 80, 20);
    SetHintOf(box, "Cochez cette case pour ajouter une bordure sur la gauche.");
    auto* noHint = new QLabel("x", panel);
    noHint->setGeometry(10, 50, 80, 20);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, test::HangGuardMs));

    THintTracker tracker;
    std::vector<QString> shown;
    tracker.OnHint = [&](QObject*, const QString& hint) { shown.push_back(hint); };
    tracker.Watch(panel);
    tracker.Watch(box);
    tracker.Watch(noHint);

    // In the box's coordinates; the box is watched along with the panel beneath it.
    QTest::mouseMove(box, QPoint(5, 5));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.empty(); }, test::HangGuardMs));
    EXPECT_EQ(shown.back(), HintOf(box));
    for (const QString& s : shown)
        EXPECT_EQ(s, HintOf(box)) << "the panel under the box does not report";
    shown.clear();
    QTest::mouseMove(panel, QPoint(200, 150));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.empty(); }, test::HangGuardMs));
    EXPECT_EQ(shown.back(), HintOf(panel));
    shown.clear();
    QTest::mouseMove(noHint, QPoint(5, 5));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.empty(); }, test::HangGuardMs));
    EXPECT_EQ(shown.back(), QString()) << "a control without a hint empties the text";
}

// SetSubItem past the end pads with empty strings: two subitems plus index 4 give five. Reading a
// missing subitem, in the padding or past the end, gives an empty string. Item and Delete with a
// bad index throw EListError.
TEST(UiListView, HoldsRowsOfStrings)
{
    TListView tlv;
    TListItem& row = tlv.Add();
    row.Caption = "Texte 1 - alternance 1\r";
    row.SubItems << "clBlack" << "Arial";
    tlv.SetSubItem(0, 4, "1");
    EXPECT_EQ(tlv.Item(0).SubItems.size(), 5);
    EXPECT_EQ(tlv.SubItem(0, 4), QString("1"));
    EXPECT_EQ(tlv.SubItem(0, 2), QString());
    EXPECT_EQ(tlv.SubItem(0, 9), QString());
    tlv.Add().Caption = "second";
    tlv.Delete(0);
    EXPECT_EQ(tlv.Count(), 1);
    EXPECT_EQ(tlv[0].Caption, QString("second"));
    // Index 1 is out of range once one row is left.
    EXPECT_THROW(tlv.Item(1), EListError);
    EXPECT_THROW(tlv.Delete(-1), EListError);
    tlv.Clear();
    EXPECT_EQ(tlv.Count(), 0);
}

namespace {

// Each of up to five Synchronize calls counts itself, and adds to ranOnMain only when it runs on
// the main thread. Execute then sets ReturnValue to 7, which WaitFor returns.
class CountingThread : public TThread {
public:
    explicit CountingThread(std::atomic<int>& ranOnMain) : TThread(true), FRanOnMain(ranOnMain) {}
    ~CountingThread() override
    {
        // Lets a test see when FreeOnTerminate deletes the thread.
        if (Freed)
            *Freed = true;
    }
    int Calls = 0;
    // Set when the object is freed.
    bool* Freed = nullptr;

protected:
    void Execute() override
    {
        // Terminated() is checked before each call, so a stop request cuts the loop short.
        for (int i = 0; i < 5 && !Terminated(); ++i)
            Synchronize([this] {
                if (IsMainThread())
                    ++FRanOnMain;
                ++Calls;
            });
        ReturnValue = 7;
    }

private:
    // Held by reference, so the test reads the count from its own atomic even after the thread
    // object is gone.
    std::atomic<int>& FRanOnMain;
};

class FailingThread : public TThread {
public:
    FailingThread() : TThread(true) {}
    bool Caught = false;

protected:
    void Execute() override
    {
        try {
            // The exception thrown in the synchronised call is caught here, in the thread.
            Synchronize([] { throw EInvalidOperation("refusé"); });
        } catch (const EInvalidOperation&) {
            Caught = true;
        }
    }
};

}  // namespace

// WaitFor, called on the main thread, must serve the thread's synchronised calls while it waits.
// So all five run on the main thread, and it returns the ReturnValue set at the end of Execute.
// OnTerminate runs once, on the main thread.
TEST(UiThreads, SynchronizeRunsOnTheMainThreadWhileItWaits)
{
    std::atomic<int> ranOnMain{0};
    CountingThread thread(ranOnMain);
    int terminated = 0;
    thread.OnTerminate = [&](TThread*) {
        EXPECT_TRUE(IsMainThread());
        ++terminated;
    };
    thread.Resume();
    EXPECT_EQ(thread.WaitFor(), 7);
    EXPECT_EQ(ranOnMain.load(), 5);
    EXPECT_EQ(thread.Calls, 5);
    EXPECT_EQ(terminated, 1);
    EXPECT_TRUE(thread.Finished());

    FailingThread failing;
    failing.Resume();
    failing.WaitFor();
    EXPECT_TRUE(failing.Caught) << "the synchronised call's error is raised in the thread";

    // Synchronize on the main thread runs at once.
    int direct = 0;
    // Called on the main thread, it runs before returning.
    Synchronize([&] { ++direct; });
    EXPECT_EQ(direct, 1);
}

// With FreeOnTerminate the thread deletes itself. qWaitFor keeps the event loop turning, and that
// alone serves the calls.
TEST(UiThreads, FreeOnTerminateAndTheEventLoop)
{
    std::atomic<int> ranOnMain{0};
    auto* thread = new CountingThread(ranOnMain);
    bool terminated = false;
    bool freed = false;
    thread->FreeOnTerminate = true;
    thread->Freed = &freed;
    thread->OnTerminate = [&](TThread*) {
        // OnTerminate must run before the object is freed.
        EXPECT_FALSE(freed);
        terminated = true;
    };
    thread->Resume();
    // The event loop alone serves the synchronised calls and frees the thread.
    ASSERT_TRUE(QTest::qWaitFor([&] { return freed; }, test::HangGuardMs));
    EXPECT_TRUE(terminated);
    EXPECT_EQ(ranOnMain.load(), 5);

    // An event that starts unset, so a 10 ms wait times out. Setting it lets one wait through,
    // after which it is unset again.
    TSimpleEvent event;
    EXPECT_FALSE(event.WaitFor(10));
    event.SetEvent();
    EXPECT_TRUE(event.WaitFor(0));
    EXPECT_FALSE(event.WaitFor(0)) << "auto-reset";
    // Sleep(15) must take at least 15 ms by TimeGetTime's clock.
    const int64_t t0 = TimeGetTime();
    Sleep(15);
    EXPECT_GE(TimeGetTime() - t0, 15);
}
