#include "app/MainForm.h"
#include "app/Safekeeping.h"
#include "bench/BenchCases.h"
#include "bench/BenchData.h"
#include "bench/BenchSupport.h"
#include "data/Candidates.h"
#include "data/Connection.h"
#include "data/Criteria.h"
#include "data/Scores.h"
#include "data/Users.h"
#include "lib/Application.h"
#include "lib/Lib.h"
#include "lib/Vars.h"
#include "pages/About.h"
#include "pages/AssessmentEdit.h"
#include "pages/CandidaEdit.h"
#include "pages/CriteriaEdit.h"
#include "pages/CriteriaWeighting.h"
#include "pages/Login.h"
#include "pages/MainMenu.h"
#include "pages/ResultList.h"

#include <cstdio>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <QTimer>

namespace BenchCases {

namespace {

using BenchSupport::settle;
using BenchSupport::timed;

// The clock belongs to the caller and is not restarted here, so the 20 seconds count from the
// clock's start and not from this call. In roadOnce both waits share that one allowance.
template <class P> P* waitForPage(QWidget* host, const QElapsedTimer& clock) {
    while (!host->findChild<P*>()) {
        if (clock.elapsed() > 20000)
            qFatal("the page did not come");
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    settle();
    // Looked up again because settle runs events and deferred deletions, after which an earlier
    // pointer might be stale.
    return host->findChild<P*>();
}

// The host window with its splash page; the splash's fixed wait is cut to
// nothing once the splash page is up and painted.
void startUp(TMainForm& mainForm, const QString& folder) {
    // Must come before FormShow, so that the form starts up with this folder already set.
    Connection::setFolder(folder); // instead of the DB folder beside the executable
    mainForm.FormShow();
    QCoreApplication::processEvents(); // the splash page painted
    auto* splash = mainForm.pageHost()->findChild<QTimer*>(QStringLiteral("Timer1"));
    if (!splash)
        qFatal("no splash timer");
    // Restarts the timer with a zero interval. It fires only when events are processed again,
    // which waitForPage does, so the caller must go on to pump events.
    splash->start(0);
}

// Takes a way of the route from the current page, as its link does.
void next(QWidget* host, const Way& way) {
    // Only a direct child of the host counts as the current page; pages are not searched for
    // deeper down.
    TPage* current = host->findChild<TPage*>(QString(), Qt::FindDirectChildrenOnly);
    if (!current || !current->go(way))
        qFatal("a page of the road was refused");
    // Carries out deferred deletions, so a page removed that way is gone before the next call
    // looks for the direct child.
    settle();
}

// Each sample is one key press up to the settled, painted list; its baseline is the bare statement
// run right after. users only labels the row, so the caller must have filled the database to that
// size first.
BenchRow suggestions(BenchSupport::Host& host, int users) {
    TLib::show<TLoginForm>(host.panel);
    settle();
    auto* edit = host.panel->findChild<QLineEdit*>(QStringLiteral("RzEdit1"));
    auto* list = host.panel->findChild<QListView*>(QStringLiteral("RzListBox1"));
    BenchRow r{QStringLiteral("4. login suggestions, 1 key, %L1 users / the statement").arg(users),
               {},
               {},
               BenchRow::Target::Milliseconds,
               10};
    const QString typed = QStringLiteral("ب");
    for (int i = 0; i < 21; ++i) {
        // Emptied outside the timed part; otherwise the text would grow by a letter each round and
        // the prefix would no longer be one letter.
        edit->clear();
        settle();
        r.samples << timed([&] {
            // The letter travels as the event's text, since no key code is given for it.
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, typed, Qt::NoModifier);
            settle();
        });
        // A hidden or empty list would make the sample meaningless, so the run stops instead of
        // recording it.
        if (!list->isVisible() || list->model()->rowCount() == 0)
            qFatal("no suggestions were shown");
        // Passes the number of rows the list has just shown, which ties the baseline to the same
        // amount of names.
        r.baseline << timed([&] { Users::withPrefix(typed, list->model()->rowCount()); });
    }
    std::printf("  (%d names read for the list, of %d users)\n", list->model()->rowCount(), users);
    host.clear();
    return r;
}

// Start-up on a real X server of the benchmark's own, where mapping the
// window and its first paint cost what they cost a voter: from the launch of
// the process until the login page is painted, beside the bare window.
QList<BenchRow> onX(const QString& folder, const QString& used = {}) {
    BenchSupport::XServer x;
    if (x.display().isEmpty()) {
        std::printf("  (no Xvfb: start-up on an X server not measured)\n");
        return {};
    }
    // With a used database the window's first paint is held to the target:
    // the database is checked meanwhile, and the splash waits for it before
    // the login page (below, beside the splash's own half second).
    const QString name = QStringLiteral("5. start-up on Xvfb%1, from %2 / bare window");
    BenchRow launched{name.arg(used, QStringLiteral("the launch")),
                      {},
                      {},
                      used.isEmpty() ? BenchRow::Target::Ratio : BenchRow::Target::None,
                      1.3};
    BenchRow fromMain{QStringLiteral("     of which from main()"), {}, {}};
    BenchRow painted{name.arg(used, QStringLiteral("the launch to the first paint")),
                     {},
                     {},
                     BenchRow::Target::Ratio,
                     1.3};
    for (int i = 0; i < 11; ++i) {
        double ms = 0;
        const QList<double> bare =
            BenchSupport::child({QStringLiteral("--bare")}, &ms, x.display());
        fromMain.baseline << bare.at(0);
        launched.baseline << ms;
        painted.baseline << ms;
        const QList<double> real =
            BenchSupport::child({QStringLiteral("--startup"), folder}, &ms, x.display());
        fromMain.samples << real.at(0);
        launched.samples << ms;
        painted.samples << ms - (real.at(0) - real.at(2)); // less the splash to the login page
    }
    if (used.isEmpty())
        return {launched, fromMain};
    launched.name = QStringLiteral("     [compare] to the login page, the check waited for");
    return {painted, launched};
}

void copyFolder(const QString& from, const QString& to) {
    // Cleared first because QFile::copy does not overwrite an existing file.
    QDir(to).removeRecursively();
    QDir().mkpath(to);
    for (const char* file : {"gozidar.db", "text.data"})
        QFile::copy(QDir(from).filePath(QString::fromLatin1(file)),
                    QDir(to).filePath(QString::fromLatin1(file)));
}

} // namespace

int startupOnce(QElapsedTimer& clock, int& argc, char** argv, const QString& folder) {
    Application app(argc, argv);
    TMainForm mainForm;
    Connection::setFolder(folder);
    checkWhileStarting(QDateTime::currentDateTime()); // as main() does
    startUp(mainForm, folder);
    BenchSupport::waitUntilPainted(&mainForm);
    const double firstPaint = clock.nsecsElapsed() / 1e6; // the splash
    waitForPage<TLoginForm>(mainForm.pageHost(), clock);
    BenchSupport::waitUntilPainted(&mainForm);
    std::printf("%.3f %.2f %.3f\n", clock.nsecsElapsed() / 1e6, BenchSupport::peakMegabytes(),
                firstPaint);
    std::fflush(stdout);
    return 0;
}

// The baseline for startupOnce: it prints the same two numbers in the same order, but uses a plain
// QApplication and a window with one label.
int bareOnce(QElapsedTimer& clock, int& argc, char** argv) {
    QApplication app(argc, argv);
    QFontDatabase::families(); // the font database loaded, as any program with text has it
    QWidget window;
    window.resize(800, 610);
    QLabel label(QStringLiteral("نرم افزار گزیدار"), &window);
    label.setGeometry(300, 280, 200, 40);
    window.show();
    BenchSupport::waitUntilPainted(&window);
    std::printf("%.3f %.2f\n", clock.nsecsElapsed() / 1e6, BenchSupport::peakMegabytes());
    std::fflush(stdout);
    return 0;
}

// Signs in a new user with the delivered suggestions and goes through every
// page: introduction, criteria, candidates, weighting, scoring (every score
// given), result with a weight changed. Prints the peak memory in MB.
int roadOnce(QElapsedTimer& clock, int& argc, char** argv, const QString& folder) {
    Application app(argc, argv);
    TMainForm mainForm;
    startUp(mainForm, folder);
    QWidget* host = mainForm.pageHost();
    auto* login = waitForPage<TLoginForm>(host, clock);
    auto* name = login->findChild<QLineEdit*>(QStringLiteral("RzEdit1"));
    // The name is typed as real key events and Return signs in; the loop further down relies on
    // CurrentUserId being set by then.
    QTest::keyClicks(name, QStringLiteral("road"));
    QTest::keyClick(name, Qt::Key_Return);
    waitForPage<TMainMenuForm>(host, clock);
    next(host, Route::tile(1)); // the introduction
    // Each way is taken from the page the previous step led to, so these calls cannot be
    // reordered.
    next(host, *Route::of(Form::About).next);
    next(host, *Route::of(Form::Criteria).next);
    next(host, *Route::of(Form::Candidates).next);
    next(host, *Route::of(Form::Weighting).next);
    // Runs on across the criteria and wraps after 20: with 5 candidates the first criterion gets 0
    // to 4, the second 5 to 9, and the fifth 20, 0, 1, 2, 3.
    int score = 0;
    for (const Criteria::Criterion& k : Criteria::chosen(CurrentUserId, Criteria::Order::Created)) {
        Scores::ensureRows(CurrentUserId, k.id);
        for (const Candidates::Candidate& c : Candidates::chosen(CurrentUserId))
            Scores::set(CurrentUserId, k.id, c.id, score++ % 21);
    }
    next(host, *Route::of(Form::Scoring).next);
    for (int i = 0; i < 3; ++i) {
        // The box is fetched anew each round because Tab rebuilds the page, which would leave an
        // older pointer dangling.
        QTest::keyClick(BenchSupport::typeNewWeight(host, i), Qt::Key_Tab);
        settle();
    }
    next(host, *Route::of(Form::Result).back);
    // The peak is a high-water mark, so reading it once at the end covers all pages visited. It is
    // the only number on the line, hence at(0) in startup.
    std::printf("%.2f\n", BenchSupport::peakMegabytes());
    std::fflush(stdout);
    return 0;
}

QList<BenchRow> login(const QString& root) {
    BenchData::makeFolder(BenchSupport::folder(root, "login"));
    BenchData::addPlainUsers(1, 100000);
    BenchSupport::Host host;
    const BenchRow small = suggestions(host, 100000);
    // Continues the numbering after the first 100,000 users, which brings the total to 1,000,000,
    // ten times the data.
    BenchData::addPlainUsers(100001, 900000);
    const BenchRow large = suggestions(host, 1000000);
    Connection::close();
    return {small, large,
            growthRow(QStringLiteral("suggestions 100,000 -> 1,000,000 users"), small, large, 10)};
}

// A database as it is after years of use, made with the benchmark's own fill
// until it is at least megabytes large: users of a hundred candidates and
// twenty criteria, all scored.
QString usedFolder(const QString& root, int megabytes) {
    const QString folder = QDir(root).filePath(QStringLiteral("used-%1MB/DB").arg(megabytes));
    BenchData::makeFolder(folder);
    const QString file = QDir(folder).filePath(QStringLiteral("gozidar.db"));
    for (int id = 1; QFileInfo(file).size() < qint64(megabytes) << 20; id += 50) {
        QList<BenchData::User> users;
        for (int u = id; u < id + 50; ++u)
            users << BenchData::User{u, 100, 20};
        BenchData::addUsers(users);
    }
    Connection::close();
    std::printf("  (a used database of %.0f MB)\n", QFileInfo(file).size() / 1048576.0);
    return folder;
}

QList<BenchRow> startup(const QString& root) {
    const QString folder = QDir(root).filePath(QStringLiteral("delivered/DB"));
    BenchData::makeFolder(folder);
    Connection::close();
    const QString name = QStringLiteral("5. start-up to the login page, from %1 / bare window");
    BenchRow fromMain{name.arg(QStringLiteral("main()")), {}, {}, BenchRow::Target::Ratio, 1.5};
    BenchRow launched{name.arg(QStringLiteral("the launch")), {}, {}, BenchRow::Target::Ratio, 1.5};
    BenchRow memory{QStringLiteral("5. peak memory of the whole road (MB) / bare window"),
                    {},
                    {},
                    BenchRow::Target::Ratio,
                    1.5};
    for (int i = 0; i < 7; ++i) {
        double ms = 0;
        const QList<double> bare = BenchSupport::child({QStringLiteral("--bare")}, &ms);
        fromMain.baseline << bare.at(0);
        launched.baseline << ms;
        memory.baseline << bare.at(1);
        const QList<double> real = BenchSupport::child({QStringLiteral("--startup"), folder}, &ms);
        fromMain.samples << real.at(0);
        launched.samples << ms;
    }
    QList<BenchRow> rows{fromMain, launched};
    rows << onX(folder);
    for (int megabytes : {15, 110}) {
        const QString used = usedFolder(root, megabytes);
        rows << onX(used, QStringLiteral(" with a used database of %1 MB").arg(megabytes));
    }
    for (int i = 0; i < 3; ++i) {
        const QString road = folder + QStringLiteral("-road%1").arg(i);
        copyFolder(folder, road);
        memory.samples << BenchSupport::child({QStringLiteral("--road"), road}).at(0);
    }
    return rows << memory;
}

} // namespace BenchCases
