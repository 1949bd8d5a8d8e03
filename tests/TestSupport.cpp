#include "TestSupport.h"

#include "data/Connection.h"
#include "data/Schema.h"
#include "lib/Page.h"
#include "lib/Vars.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

TestDb::TestDb(const QString& seedSql) {
    // QTemporaryDir makes only its own root, so the subfolder has to exist before the database
    // file can be created in it.
    QDir().mkpath(folder());
    Schema::createDatabase(QDir(folder()).filePath(QStringLiteral("gozidar.db")), seedSql);
    Connection::setFolder(folder());
    // These two are globals that outlive a TestDb; without the reset a test would start as the
    // user signed in by the one before.
    CurrentUserId = 0;
    CurrentUserPresident = false;
}

// The body runs before m_dir is destroyed, so the connection is closed while its folder still
// exists; on Windows an open file would keep the folder from being removed.
TestDb::~TestDb() {
    endAnswers();
    Connection::close();
}

QString TestDb::folder() const {
    return m_dir.filePath(QStringLiteral("DB"));
}

QString TestDb::delivered() {
    QFile f(QStringLiteral(GOZIDAR_SUGGESTIONS));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read the delivered suggestions");
    return QString::fromUtf8(f.readAll());
}

// The reporter holds this, so the object has to stay in place until its destructor puts the
// previous reporter back. Nested catchers must therefore end in reverse order.
ErrorCatcher::ErrorCatcher()
    : m_previous(Application::setErrorReporter([this](const QString& e) { errors << e; })) {
    // Every error is caught where its handler is connected, never in the event dispatch.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("escaped the handler")));
}

ErrorCatcher::~ErrorCatcher() {
    Application::setErrorReporter(m_previous);
}

Host::Host() : m_window(new QWidget) {
    m_window->resize(800, 610);
    m_panel = new QWidget(m_window.get());
    m_panel->setObjectName(QStringLiteral("Panel1"));
    m_panel->setFixedSize(800, 610);
    m_panel->setLayoutDirection(Qt::RightToLeft);
    m_window->show();
    QApplication::setActiveWindow(m_window.get());
    // Keyboard focus goes only to an active window, so tests that read the focus depend on this
    // wait; a failure is only warned about.
    if (!QTest::qWaitForWindowActive(m_window.get()))
        qWarning("the host window did not become active");
}

Host::~Host() {
    endAnswers();
    // The window goes before settle(), so that deletions and events its destruction leaves behind
    // run here and not in the next test.
    m_window.reset();
    settle();
}

QWidget* Host::panel() const {
    return m_panel;
}

// Children are listed in the order they were added, so the search runs from the end and skips
// hidden pages. A page counts as visible only while the host window is shown too.
QWidget* Host::page() const {
    const QList<TPage*> pages =
        m_panel->findChildren<TPage*>(QString(), Qt::FindDirectChildrenOnly);
    for (auto it = pages.rbegin(); it != pages.rend(); ++it)
        if ((*it)->isVisible())
            return *it;
    return nullptr;
}

namespace {

// The answers waiting for a dialog, each with the test function that asked for it.
struct Pending {
    QTimer* timer;
    QString owner;
};
QList<Pending> g_pending;

// Names the test function running now, with its data row.
QString runningTest() {
    // Both are null outside a test function, which gives "()". The data row is part of the name:
    // row "emoji, typed" of a function f gives "f(emoji, typed)", so an answer does not carry over
    // from one row to the next.
    const char* fn = QTest::currentTestFunction();
    const char* tag = QTest::currentDataTag();
    return QString::fromLatin1(fn ? fn : "") + QLatin1Char('(') +
           QString::fromLatin1(tag ? tag : "") + QLatin1Char(')');
}

// The failure is reported at this place, not at a line of the test, so the message has to carry
// the detail.
void fail(const QString& message) {
    QTest::qFail(qPrintable(message), __FILE__, __LINE__);
}

// The texts a dialog shows, for a failure message.
QString textsOf(QWidget* dialog) {
    QStringList texts;
    for (const QLabel* label : dialog->findChildren<QLabel*>())
        if (!label->text().isEmpty())
            texts << label->text();
    return texts.join(QStringLiteral(" | "));
}

// Closes dialog without an answer: its exec() returns.
void dismiss(QWidget* dialog) {
    if (qobject_cast<QDialog*>(dialog))
        QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
    else
        QMetaObject::invokeMethod(dialog, "close", Qt::QueuedConnection);
}

class DialogWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show || !g_pending.isEmpty() || !watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        if (!w->isWindow() || !w->isModal())
            return false;
        const QString message = QStringLiteral("an unexpected dialog was shown: ") + textsOf(w);
        qCritical("%s", qPrintable(message));
        fail(message);
        dismiss(w);
        return false;
    }
};

} // namespace

void failOnUnexpectedDialogs() {
    qApp->installEventFilter(new DialogWatch(qApp));
}

int pendingAnswers() {
    return int(g_pending.size());
}

namespace {

// deleteLater and not delete, since the timeout handler calls this while the timer is still
// emitting its signal; stop() prevents another tick until then.
void dropAnswer(QTimer* timer) {
    timer->stop();
    timer->deleteLater();
    g_pending.removeIf([timer](const Pending& p) { return p.timer == timer; });
}

} // namespace

void endAnswers() {
    const QString now = runningTest();
    // A copy, because dropAnswer removes entries from g_pending during the loop. Entries of
    // another owner are left for their own timer to report.
    const QList<Pending> pending = g_pending;
    for (const Pending& p : pending) {
        if (p.owner != now)
            continue;
        dropAnswer(p.timer);
        // A failure before has told why; this one would only hide it.
        if (!QTest::currentTestFailed())
            fail(QStringLiteral("no dialog came for the answer asked for in ") + now +
                 QStringLiteral(" before its test objects went"));
    }
}

void answerDialog(std::function<void(QWidget*)> act, int timeoutMs) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    const QString owner = runningTest();
    QElapsedTimer clock;
    clock.start();
    g_pending.append({timer, owner});
    QObject::connect(timer, &QTimer::timeout, [timer, act, owner, clock, timeoutMs] {
        QString failure;
        QWidget* dialog = nullptr;
        if (runningTest() != owner)
            failure = QStringLiteral("no dialog came for the answer asked for in ") + owner +
                      QStringLiteral(" before it ended");
        else if (!(dialog = QApplication::activeModalWidget()) && clock.elapsed() > timeoutMs)
            failure = QStringLiteral("no dialog came within %1 ms for the answer asked for in ")
                          .arg(timeoutMs) +
                      owner;
        if (!dialog && failure.isEmpty())
            return;
        dropAnswer(timer);
        if (!failure.isEmpty()) {
            fail(failure);
            return;
        }
        QPointer<QWidget> shown = dialog;
        act(dialog);
        // An answer that has left the dialog open (a check of its own failed
        // before its key) closes it unanswered: the test goes on to its end
        // instead of waiting in the dialog.
        if (shown && shown->isVisible())
            dismiss(shown);
    });
    timer->start();
}

QWidget* focusIn(QWidget* dialog) {
    QWidget* focus = QApplication::focusWidget();
    if (focus && dialog->isAncestorOf(focus))
        return focus;
    // Without application focus inside the dialog, the child it remembers as its focus widget is
    // taken.
    return dialog->focusWidget() ? dialog->focusWidget() : dialog;
}

// The focus is looked up when the dialog is there, not when the answer is asked for.
void answerDialogWithKey(Qt::Key key, int timeoutMs) {
    answerDialog([key](QWidget* dialog) { QTest::keyClick(focusIn(dialog), key); }, timeoutMs);
}

void typeText(QWidget* widget, const QString& text) {
    for (const char32_t cp : text.toUcs4()) {
        // Printable ASCII, 0x20 to 0x7E, goes as real key clicks. Everything else is sent as text
        // with an unknown key, so a tab arrives as a character and does not move the focus.
        // U+1F600, two QChars long, is one event.
        if (cp < 0x7F && QChar(cp).isPrint())
            QTest::keyClick(widget, char(cp));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString::fromUcs4(&cp, 1),
                                Qt::NoModifier);
    }
}

void paste(QWidget* widget, const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(widget, Qt::Key_V, Qt::ControlModifier);
}

void settle() {
    // processEvents() alone does not carry out deferred deletions, hence the explicit call.
    // Handlers and destructors may post more, so it repeats; a chain longer than three rounds is
    // not run to its end.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

QList<QPair<const char*, QString>> badInputs() {
    return {
        {"single quote", QStringLiteral("O'Brien")},
        {"double quotes", QStringLiteral("\"x\" ''")},
        {"statement fragment", QStringLiteral("x'); DROP TABLE Users; --")},
        {"LIKE wildcards", QStringLiteral("%_\\%")},
        {"format markers", QStringLiteral("%1 %2 %s %n")},
        {"markup", QStringLiteral("<b>x</b>&amp;")},
        {"1,000 characters", QString(1000, QChar(0x0646))},
        {"10,000 characters", QString(10000, QChar(0x0646))},
        {"right-to-left marks", QStringLiteral("\u200F\u0639\u0644\u064A\u200F")},
        {"left-to-right marks", QStringLiteral("\u200Eali\u200E")},
        {"zero-width non-joiner",
         QStringLiteral("\u0645\u064A\u200C\u062E\u0648\u0627\u0647\u0645")},
        {"emoji", QStringLiteral("\U0001F600\U0001F44D\U0001F3FD")},
        {"control characters", QStringLiteral("a\tb\nc\u0001\u001B\u007F")},
        {"NUL character", QStringLiteral("a") + QChar(0) + QStringLiteral("b")},
        {"Persian digits",
         QStringLiteral("\u06F0\u06F1\u06F2\u06F3\u06F4\u06F5\u06F6\u06F7\u06F8\u06F9")},
        {"Arabic-Indic digits",
         QStringLiteral("\u0660\u0661\u0662\u0663\u0664\u0665\u0666\u0667\u0668\u0669")},
        {"Persian yeh and keheh", QStringLiteral("\u06CC\u06A9")},
        {"spaces only", QStringLiteral("   ")},
        {"negative number", QStringLiteral("-1")},
        {"number out of range", QStringLiteral("21")},
        {"fraction", QStringLiteral("7.5")},
        {"huge number", QStringLiteral("99999999999999999999")},
        {"leading zeros", QStringLiteral("007")},
    };
}

// For a test's data function. The 1,000-character text still gets both rows and the
// 10,000-character one only the pasted row, so the 23 inputs make 45 rows.
void addBadInputRows() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("pasted");
    for (const auto& [tag, text] : badInputs()) {
        // Very long text is pasted only: a box lays out its whole line again on
        // every key, so typing 10,000 keys takes most of a minute.
        if (text.size() <= 1000)
            QTest::addRow("%s, typed", tag) << text << false;
        QTest::addRow("%s, pasted", tag) << text << true;
    }
}

void enterText(QWidget* box, const QString& text, bool pasted) {
    if (pasted)
        paste(box, text);
    else
        typeText(box, text);
}

QString typeable(const QString& text) {
    QString out;
    for (const QChar ch : text)
        if (ch.category() != QChar::Other_Control)
            out += ch;
    return out;
}

// An entry is null when the focus leaves the program's widgets. The pointers are not tracked, so
// they must not be followed once their page is deleted.
FocusArrivals::FocusArrivals() {
    m_connection = QObject::connect(qApp, &QApplication::focusChanged,
                                    [this](QWidget*, QWidget* now) { widgets << now; });
}

FocusArrivals::~FocusArrivals() {
    // qApp outlives this object and the lambda holds this, so the connection has to be cut here.
    QObject::disconnect(m_connection);
}

QStringList turnedRound(const QString& text, const QStringList& voters) {
    QTextDocument doc;
    QTextOption option = doc.defaultTextOption();
    option.setTextDirection(Qt::RightToLeft);
    doc.setDefaultTextOption(option);
    if (Qt::mightBeRichText(text))
        doc.setHtml(text);
    else
        doc.setPlainText(text);
    doc.size(); // laid out
    QStringList turned;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QString line = block.text();
        QList<bool> voters_(line.size(), false);
        for (const QString& v : voters)
            for (qsizetype at = line.indexOf(v); at >= 0 && !v.isEmpty();
                 at = line.indexOf(v, at + 1))
                for (qsizetype i = at; i < at + v.size(); ++i)
                    voters_[i] = true;
        QTextLayout* layout = block.layout();
        for (int i = 0; i < line.size(); ++i) {
            if (voters_[i])
                continue;
            const QChar::Direction d = line.at(i).direction();
            const bool rtl = d == QChar::DirR || d == QChar::DirAL;
            if (!rtl && d != QChar::DirL && d != QChar::DirEN && d != QChar::DirAN)
                continue; // spaces and signs take the direction around them
            const QTextLine l = layout->lineForTextPosition(i);
            int at = i;
            const qreal leading = l.cursorToX(&at, QTextLine::Leading);
            at = i;
            const qreal trailing = l.cursorToX(&at, QTextLine::Trailing);
            // A letter's own edges: its start stands right of its end in Persian.
            if ((leading > trailing) != rtl && leading != trailing)
                turned << QStringLiteral("«%1» at %2 in «%3»").arg(line.at(i)).arg(i).arg(line);
        }
    }
    return turned;
}

QList<QPair<const char*, QString>> overridingTexts() {
    return {
        {"right-to-left override", QStringLiteral("\u202E\u0639\u0644\u06CC")},
        {"left-to-right override", QStringLiteral("\u202D\u0639\u0644\u06CC")},
        {"right-to-left embedding", QStringLiteral("\u202Bali")},
        {"left-to-right isolate", QStringLiteral("\u2066ali")},
        {"pop directional isolate", QStringLiteral("ali\u2069\u202E")},
    };
}

void addNotWholeRows() {
    const QString notWhole = QStringLiteral("وزن وارد شده باید عددی صحیح بین صفر تا 20 باشد.");
    // Never a number made of the digits around a separator or a letter.
    QTest::newRow("point") << "1.5" << false << QVariant(5) << "5" << notWhole;
    QTest::newRow("persian slash")
        << QStringLiteral("۱/۵") << false << QVariant(5) << "5" << notWhole;
    QTest::newRow("persian decimal separator")
        << QStringLiteral("۱٫۵") << false << QVariant(5) << "5" << notWhole;
    QTest::newRow("comma") << "1,5" << false << QVariant(5) << "5" << notWhole;
    QTest::newRow("exponent") << "1e1" << false << QVariant(5) << "5" << notWhole;
    QTest::newRow("fifteen and a half") << "15.5" << false << QVariant(5) << "5" << notWhole;
    QTest::newRow("pasted fraction") << "1.5" << true << QVariant(5) << "5" << notWhole;
    QTest::newRow("spaces around") << " 7 " << false << QVariant(7) << "7" << QString();
}
