/*
 * Times the ranking and the pages, each next to a baseline that does the bare data work without a
 * page, so that a row shows what the program adds to it. Each case makes a new database folder
 * under root, fills it through BenchData, alternates baseline and sample runs, and closes the
 * connection for the next case. Pages are shown in a Host window and driven by real key events,
 * and settle runs the event loop until layout, painting and deferred deletions are done.
 * CurrentUserId has to be set before a page that works for a user is shown. A result that cannot
 * be right ends the process through qFatal, so no time is reported for work that did not happen.
 */
#include "bench/BenchCases.h"

#include "bench/BenchData.h"
#include "data/Assessments.h"
#include "data/Candidates.h"
#include "data/Connection.h"
#include "data/Criteria.h"
#include "data/Users.h"
#include "data/Weighting.h"
#include "lib/Lib.h"
#include "lib/NumericEdit.h"
#include "lib/Vars.h"
#include "pages/AssessmentEdit.h"
#include "pages/CandidaEdit.h"
#include "pages/CriteriaEdit.h"
#include "pages/CriteriaWeighting.h"
#include "pages/Login.h"
#include "pages/ResultList.h"
#include "ranking/Ranking.h"

#include <cstdio>
#include <functional>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

namespace BenchCases {

namespace {

// Wall-clock milliseconds with their fraction: 2,500,000 ns gives 2.5.
double timed(const std::function<void()>& work) {
    QElapsedTimer clock;
    clock.start();
    work();
    return clock.nsecsElapsed() / 1e6;
}

// An active window with the 800 x 610 page host panel, as the host window has it.
class Host {
  public:
    // The panel is a child of window, which owns it; window is declared first, so it exists when
    // the panel is made.
    Host() : panel(new QWidget(&window)) {
        window.resize(800, 610);
        panel->setObjectName(QStringLiteral("Panel1"));
        panel->setFixedSize(800, 610);
        panel->setLayoutDirection(Qt::RightToLeft);
        window.show();
        // Key events and focus need an active window; if activation times out, the run goes on
        // with a warning.
        QApplication::setActiveWindow(&window);
        if (!QTest::qWaitForWindowActive(&window))
            qWarning("the bench window did not become active");
    }
    // Looks at direct children only, so a TPage nested deeper is not taken for the shown page;
    // null when the panel is empty.
    TPage* page() const { return panel->findChild<TPage*>(QString(), Qt::FindDirectChildrenOnly); }
    void clear() {
        // Deleting a page takes it out of the panel's children at once, so the loop ends when the
        // last one is gone.
        while (TPage* p = page())
            delete p;
        settle();
    }
    QWidget window;
    QWidget* const panel;
};

// Gives each case its own database: name "pages" becomes root/pages/DB.
QString folder(const QString& root, const char* name) {
    return QDir(root).filePath(QString::fromLatin1(name) + QStringLiteral("/DB"));
}

// The floor of a ranking: the user's scores and weights in one plain scan,
// the products summed in memory.
double rankingFloor(int userId) {
    return timed([userId] {
        Query q(QStringLiteral("SELECT a.Usercanditaeid, a.Assessment, k.Weghit FROM Assessment a "
                               "JOIN UserCriteria k ON k.UserCriteriaId = a.UserCriteriaId "
                               "WHERE a.UserId = ? AND k.Show = 1"),
                {userId});
        // Sums in 64 bits for each candidate; an empty score or weight reads as 0 and adds
        // nothing.
        QHash<int, qint64> totals;
        while (q.next())
            totals[q.at(0).toInt()] += q.at(1).toLongLong() * q.at(2).toLongLong();
        if (totals.isEmpty())
            qFatal("the floor found no scores");
    });
}

// The ranking computed and read back; the time of the reading alone in *read.
double rankingOnce(int userId, int candidates, double* read = nullptr) {
    // compute has to come first, since read returns what it stored. The row count is checked
    // against the chosen candidates, so a partial ranking stops the benchmark.
    const double computed = timed([=] { Ranking::compute(userId); });
    const double readBack = timed([=] {
        if (Ranking::read().size() != candidates)
            qFatal("the ranking has the wrong number of rows");
    });
    if (read)
        *read = readBack;
    return computed + readBack;
}

struct Size {
    int userId, candidates, criteria;
};
// The user ids are those ranking() fills with just these counts. The last size has up to 2000 x
// 100 = 200,000 scores to sum.
constexpr Size RankingSizes[] = {{1, 10, 10}, {2, 200, 30}, {3, 2000, 30}, {4, 2000, 100}};

QString sizeText(const Size& s) {
    return QStringLiteral("%1 x %2").arg(s.candidates).arg(s.criteria);
}

// Every size, the ranking and its floor in turns. With note, rows for comparison only.
QList<BenchRow> rankingRows(const QString& note) {
    QList<BenchRow> rows;
    for (const Size& s : RankingSizes) {
        // Only the rows without a note are held to a target, at most 1.5 times the floor.
        BenchRow r{QStringLiteral("1. ranking %1 (compute + read)%2").arg(sizeText(s), note),
                   {},
                   {},
                   note.isEmpty() ? BenchRow::Target::Ratio : BenchRow::Target::None,
                   1.5};
        BenchRow readRow{
            QStringLiteral("     of which the reading back"), {}, {}, BenchRow::Target::None, 0};
        // Fewer runs for the largest size only: 2000 x 30 = 60,000 keeps 21 runs, 2000 x 100 =
        // 200,000 gets 11.
        const int runs = s.candidates * s.criteria > 100000 ? 11 : 21;
        rankingOnce(s.userId, s.candidates); // warm the page cache and the statements
        // Floor and ranking take turns, so a slow spell of the machine falls on both and hardly
        // moves their ratio.
        for (int i = 0; i < runs; ++i) {
            r.baseline << rankingFloor(s.userId);
            double read = 0;
            r.samples << rankingOnce(s.userId, s.candidates, &read);
            readRow.samples << read;
        }
        rows << r;
        if (note.isEmpty())
            rows << readRow;
    }
    return rows;
}

void pragma(const QString& statement) {
    Query q(statement);
    while (q.next()) {
    }
}

} // namespace

// processEvents alone leaves objects passed to deleteLater alive when no event loop is running, so
// their deletion is sent explicitly. The second round takes up what the first one posted.
void settle() {
    for (int i = 0; i < 2; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QCoreApplication::processEvents(); // laid out and painted
}

// Measures the four sizes in one database that also holds other users' rows, so that finding a
// user's own scores is part of the work. The id ranges 1 to 4, 10 to 39 and from 100 on do not
// overlap.
QList<BenchRow> ranking(const QString& root) {
    BenchData::makeFolder(folder(root, "ranking"));
    for (const Size& s : RankingSizes)
        BenchData::addUser({s.userId, s.candidates, s.criteria});
    for (int id = 10; id < 40; ++id) // other users' scores in the same tables
        BenchData::addUser({id, 100, 20});
    BenchData::addUsers(100, 1000);

    QList<BenchRow> rows = rankingRows(QString());
    // For comparison only, never the program's settings: how much of it is the
    // wait for the disk, and what a write-ahead log would give.
    pragma(QStringLiteral("PRAGMA synchronous = OFF"));
    rows << rankingRows(QStringLiteral(", synchronous OFF [compare]"));
    // Full synchronisation is back before the journal changes, so the next rows differ from the
    // first ones in the journal alone.
    pragma(QStringLiteral("PRAGMA synchronous = FULL"));
    pragma(QStringLiteral("PRAGMA journal_mode = WAL"));
    rows << rankingRows(QStringLiteral(", WAL journal [compare]"));
    // Write-ahead logging is recorded in the database file and would outlast the connection,
    // unlike synchronous, which belongs to the connection.
    pragma(QStringLiteral("PRAGMA journal_mode = DELETE"));
    Connection::close();
    return rows;
}

// Prepares a weight change without timing it: picks a visible weight box, focuses it and puts in a
// new number. The caller then times the key that leaves the box.
QWidget* typeNewWeight(QWidget* panel, int round) {
    QList<NumericEdit*> boxes;
    for (NumericEdit* box : panel->findChildren<NumericEdit*>())
        if (box->objectName().startsWith(QLatin1String("NE")) && box->isVisible())
            boxes << box;
    if (boxes.isEmpty())
        qFatal("no weight box on the result page");
    // Successive rounds walk through the boxes and start again after the last one.
    NumericEdit* box = boxes.at(round % boxes.size());
    box->setFocus(Qt::MouseFocusReason);
    settle();
    // Adding 7 modulo 21 gives a different weight that stays within 0 to 20: 5 becomes 12, 18
    // becomes 4, and an empty box becomes 7.
    box->setText(QString::number((box->value().value_or(0) + 7) % 21));
    return box;
}

namespace {

BenchRow weightRow(const Size& s, double target) {
    // Set before the page is made, so that it shows this user's result.
    CurrentUserId = s.userId;
    Host host;
    TLib::show<TResultListForm>(host.panel, -1);
    settle();
    BenchRow r{QStringLiteral("2. result page, weight changed, %1 (store, rank, rebuild, paint)")
                   .arg(sizeText(s)),
               {},
               {},
               BenchRow::Target::Milliseconds,
               target};
    const int runs = s.candidates > 100 ? 11 : 31;
    const QList<Ranking::Criterion> criteria = Ranking::chosenCriteria(s.userId);
    for (int i = 0; i < runs; ++i) {
        // Typing and focusing happen outside the clock; the sample starts at the Tab that leaves
        // the box and ends when the page has settled.
        QWidget* box = typeNewWeight(host.panel, i);
        r.samples << timed([box] {
            QTest::keyClick(box, Qt::Key_Tab);
            settle();
        });
        // The same without the page: store, rank, read both columns' data.
        const Ranking::Criterion& c = criteria.at(i % criteria.size());
        // Goes through the criteria in turn with weights in steps of 3, back to 0 after 18: round
        // 6 stores 18, round 7 stores 0.
        r.baseline << timed([&] {
            Ranking::reweigh(s.userId, c.userCriteriaId, (i * 3) % 21);
            Ranking::read();
            Ranking::chosenCriteria(s.userId);
        });
    }
    return r;
}

// The time runs from the call of show until the page is laid out and painted. Clearing the panel
// comes after the clock has stopped, so the cost of deleting a page is not counted.
template <class P> double showPage(Host& host) {
    const double ms = timed([&] {
        TLib::show<P>(host.panel, -1);
        settle();
    });
    if (!host.page())
        qFatal("the page was not shown");
    host.clear();
    return ms;
}

// Seven rounds, each timing the page's data calls alone and then the whole page. The optional
// before puts the database into its starting state and is not timed.
template <class P>
BenchRow pageRow(Host& host, const QString& name, const std::function<void()>& statements,
                 const std::function<void()>& before = {}) {
    BenchRow r{QStringLiteral("3. ") + name, {}, {}, BenchRow::Target::Milliseconds, 200};
    for (int i = 0; i < 7; ++i) {
        if (before)
            before();
        r.baseline << timed(statements);
        // Needed a second time, because the statements may have written rows that would make the
        // page's visit no longer a first one.
        if (before)
            before();
        r.samples << showPage<P>(host);
    }
    return r;
}

} // namespace

// The small user has to stay within 16 ms, about one frame at 60 Hz; the large one is allowed 250
// ms.
QList<BenchRow> weightChange(const QString& root) {
    BenchData::makeFolder(folder(root, "result"));
    const Size small{1, 20, 15}, large{2, 2000, 30};
    BenchData::addUser({small.userId, small.candidates, small.criteria});
    BenchData::addUser({large.userId, large.candidates, large.criteria});
    QList<BenchRow> rows{weightRow(small, 16), weightRow(large, 250)};
    Connection::close();
    return rows;
}

QList<BenchRow> pages(const QString& root) {
    BenchData::makeFolder(folder(root, "pages"));
    const int user = 1;
    // 2,000 candidates and 1,000 criteria, with no scores, so the scoring page starts from an
    // unvisited state.
    BenchData::addUser({user, 2000, 1000, false});
    CurrentUserId = user;
    CurrentUserPresident = true;
    Host host;
    // Read once and untimed; first() needs a non-empty list, which the user made above guarantees.
    const int first = Assessments::criteria(user).first().id;
    auto unscored = [] { exec(QStringLiteral("DELETE FROM Assessment")); };
    QList<BenchRow> rows;
    rows << pageRow<TCriteriaEditForm>(host, QStringLiteral("criteria page, 1,000 criteria"),
                                       [] { Criteria::ofUser(user); });
    rows << pageRow<TCandidaEditForm>(host, QStringLiteral("candidate page, 2,000 candidates"),
                                      [] { Candidates::ofUser(user); });
    rows << pageRow<TCriteriaWeightingForm>(host, QStringLiteral("weighting page, 1,000 criteria"),
                                            [] { Weighting::chosen(user); });
    // Passing unscored as before empties the Assessment table ahead of both timings, so ensureRows
    // meets a criterion without rows each time.
    rows << pageRow<TAssessmentEditForm>(
        host, QStringLiteral("scoring page, 2,000 candidates (first visit of the criterion)"),
        [first] {
            Assessments::candidates(user);
            Assessments::criteria(user);
            Assessments::ensureRows(user, first);
            Assessments::subCriteria(first);
            Assessments::scores(user, first);
        },
        unscored);
    // Without a before step the rows stay: each round's own ensureRows call has run by the time
    // the page is shown.
    rows << pageRow<TAssessmentEditForm>(
        host, QStringLiteral("scoring page, 2,000 candidates (criterion visited before)"), [first] {
            Assessments::candidates(user);
            Assessments::criteria(user);
            Assessments::ensureRows(user, first);
            Assessments::subCriteria(first);
            Assessments::scores(user, first);
        });
    Connection::close();
    return rows;
}

// Types one letter into the login box with 100,000 users in the table and times it until the
// suggestions are painted. The baseline is the prefix lookup alone.
QList<BenchRow> loginSuggestions(const QString& root) {
    BenchData::makeFolder(folder(root, "login"));
    BenchData::addUsers(1, 100000);
    Host host;
    TLib::show<TLoginForm>(host.panel, -1);
    settle();
    auto* edit = host.panel->findChild<QLineEdit*>(QStringLiteral("RzEdit1"));
    auto* list = host.panel->findChild<QListWidget*>(QStringLiteral("RzListBox1"));
    BenchRow r{QStringLiteral("4. login suggestions, 1 character typed, 100,000 users"),
               {},
               {},
               BenchRow::Target::Milliseconds,
               10};
    const QString typed = QStringLiteral("ب");
    for (int i = 0; i < 31; ++i) {
        // Emptied and settled outside the clock, so each round types the first character again.
        edit->clear();
        settle();
        r.samples << timed([&] {
            // The letter travels as the event's text, because Qt has no key code for it; hence
            // Key_unknown.
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, typed, Qt::NoModifier);
            settle();
        });
        // Checked in each round: a list that stayed hidden or empty would give a time for work not
        // done.
        if (!list->isVisible() || list->count() == 0)
            qFatal("no suggestions were shown");
        r.baseline << timed([&] { Users::withPrefix(typed); });
    }
    std::printf("  (%d suggestions for one character)\n", int(list->count()));
    Connection::close();
    return {r};
}

} // namespace BenchCases
