#pragma once

#include "data/Criteria.h"
#include "lib/Application.h"
#include "pages/Pages.h"

#include <functional>
#include <memory>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

// A fresh DB folder with an empty database of every table, for one test.
// seedSql (optional) runs once the tables exist; by default the delivered
// suggestions. The connection points at it while the object lives.
class TestDb {
public:
    explicit TestDb(const QString& seedSql = delivered());
    ~TestDb();

    QString folder() const;
    static QString delivered();

private:
    QTemporaryDir m_dir;
};

// Collects the errors the application would show in its message box; the
// test fails if one of them reaches the application's event dispatch.
class ErrorCatcher {
public:
    ErrorCatcher();
    ~ErrorCatcher();
    QStringList errors;

private:
    Application::ErrorReporter m_previous;
};

// The host window with its page host panel, as the program has it.
class Host {
public:
    Host();
    ~Host();
    QWidget* panel() const;
    // The page shown now (the newest child page of the host panel).
    QWidget* page() const;
    template <class T> T* pageAs() const { return qobject_cast<T*>(page()); }

private:
    std::unique_ptr<QWidget> m_window;
    QWidget* m_panel;
};

// Answers the next modal dialog from a timer: calls act(dialog) once one is
// active. Returns at once; the answer comes while the dialog runs. The answer
// belongs to the test function that asked for it: if no dialog comes within
// timeoutMs, or that test's Host or TestDb goes first, that test fails and
// act never runs. (Asked for with neither, an answer left waiting when its
// test function ends fails the test after it, naming the one that asked.)
void answerDialog(std::function<void(QWidget*)> act, int timeoutMs = 5000);
// Fails the running test for each of its answers still waiting, and drops
// them; the destructors of Host and TestDb call it.
void endAnswers();
// The widget of dialog that has the keyboard focus (the dialog itself if none).
QWidget* focusIn(QWidget* dialog);
// Presses a key on the next modal dialog.
void answerDialogWithKey(Qt::Key key, int timeoutMs = 5000);

// Fails the running test with the texts of every modal dialog shown while no
// answer waits for one, and rejects the dialog, so an unexpected question or
// error box ends in a failure with its text instead of a hang. Installed by
// GOZIDAR_TEST_MAIN.
void failOnUnexpectedDialogs();
// The answers still waiting when the test program ends; main fails on any.
int pendingAnswers();

// Types text into widget key by key (code point by code point), as a
// keyboard does; unlike QTest::keyClicks it takes any character, Persian
// letters and emoji included. The one way the tests type.
void typeText(QWidget* widget, const QString& text);
// Puts text into widget at its caret from the clipboard, by Ctrl+V.
void paste(QWidget* widget, const QString& text);

// Hostile input for every box that takes text or numbers: quotes, statement
// fragments, very long text, direction marks, emoji, control characters, Persian
// and Arabic-Indic digits, numbers out of range. addBadInputRows() adds the
// columns "text" (QString) and "pasted" (bool) and one row per kind, typed and
// pasted (text over 1,000 characters pasted only); a page test adds its own
// expectation from the text.
QList<QPair<const char*, QString>> badInputs();
void addBadInputRows();
// The rows of a number box's table of what is typed into it (columns typed,
// pasted, stored, shown, said) for the texts that are not whole numbers, a
// fraction of any script among them: refused with the message for them, the 5
// the box held kept; and a number among spaces, taken.
void addNotWholeRows();
// Puts text into box at its caret, pasted or typed (for the rows of addBadInputRows).
void enterText(QWidget* box, const QString& text, bool pasted);
// What a keyboard can put into a box: text without the control characters.
QString typeable(const QString& text);

// The letters and digits of the program's own words that a text shows turned
// round, each as "«letter» at position in «line»": text is laid out right to
// left (as rich text when it looks like it), and every letter outside the
// voter's texts named must run in its own direction, Persian right to left,
// digits and Latin left to right, as it would beside no text of the voter's.
QStringList turnedRound(const QString& text, const QStringList& voters);
// A name or title of the voter's that would turn the text after it round: it
// opens an override, an embedding or an isolate and never closes it.
QList<QPair<const char*, QString>> overridingTexts();

// Runs the program's pending deletions and events.
void settle();

// The widgets the keyboard focus comes to while it lives, in order: what a
// screen reader would name one after the other.
class FocusArrivals {
public:
    FocusArrivals();
    ~FocusArrivals();
    QList<QWidget*> widgets;

private:
    QMetaObject::Connection m_connection;
};

// A chosen criterion written by hand, for a ranking's inputs made in a test.
inline Criteria::Criterion criterion(int id, const QString& title, int weight) {
    Criteria::Criterion c;
    c.id = id, c.title = title, c.weight = weight, c.chosen = true;
    return c;
}

// The main function of a test program: the program's own application object.
#define GOZIDAR_TEST_MAIN(TestClass)                                                               \
    int main(int argc, char** argv) {                                                              \
        Application app(argc, argv);                                                               \
        Pages::install();                                                                          \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        TestClass tc;                                                                              \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        failOnUnexpectedDialogs();                                                                 \
        const int failed = QTest::qExec(&tc, argc, argv);                                          \
        if (pendingAnswers() > 0) {                                                                \
            qCritical("an answer to a dialog was still waiting when the tests ended");             \
            return failed ? failed : 1;                                                            \
        }                                                                                          \
        return failed;                                                                             \
    }
