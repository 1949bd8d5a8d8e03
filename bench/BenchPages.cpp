#include "bench/BenchPages.h"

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
#include "lib/Page.h"
#include "lib/Route.h"
#include "lib/RowBlocks.h"
#include "lib/Vars.h"

#include <cstdio>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace BenchPages {

bool show(const QString& page, QWidget* panel) {
    // Built on the first call and kept, so the time firstVisit takes includes building it.
    static const QHash<QString, Form> pages{{QStringLiteral("criteria"), Form::Criteria},
                                            {QStringLiteral("candidates"), Form::Candidates},
                                            {QStringLiteral("weighting"), Form::Weighting},
                                            {QStringLiteral("scoring"), Form::Scoring},
                                            {QStringLiteral("result"), Form::Result}};
    const auto found = pages.constFind(page);
    // The end is tested first, so an unknown name gives false without reading through found or
    // calling TLib::show.
    return found != pages.cend() && TLib::show(*found, panel);
}

} // namespace BenchPages

namespace BenchCases {

using BenchSupport::settle;
using BenchSupport::timed;

int firstVisit(int& argc, char** argv, const QString& page, const QString& folder, int userId) {
    Application app(argc, argv);
    Connection::setFolder(folder);
    // Signed in as the login page does it: the database is open.
    CurrentUserId = userId;
    CurrentUserPresident = true;
    if (Users::step(userId) == 0)
        qFatal("no such user");
    BenchSupport::Host host;
    settle();
    QElapsedTimer clock;
    clock.start();
    if (!BenchPages::show(page, host.panel))
        qFatal("unknown page");
    settle();
    const double shown = clock.nsecsElapsed() / 1e6;
    if (!host.page())
        qFatal("the page was not shown");
    // Then until the rows its list keeps exist, made while the program is idle.
    while (RowBlocks::anyPlanned())
        QCoreApplication::processEvents();
    std::printf("%.3f %.3f\n", shown, clock.nsecsElapsed() / 1e6);
    std::fflush(stdout);
    return 0;
}

namespace {

struct PageCase {
    const char* page;
    const char* title; // %1: the number of rows
    bool freshScores;  // the criterion's score rows are made on the visit
};

// The order matters for the two scoring cases: the first deletes the user's scores before its
// runs, and the second works on what the visits left behind.
constexpr PageCase Cases[] = {
    {"criteria", "criteria page, %1 criteria", false},
    {"candidates", "candidate page, %1 candidates", false},
    {"weighting", "weighting page, %1 criteria", false},
    {"scoring", "scoring page, %1 candidates, new criterion", true},
    {"scoring", "scoring page, %1 candidates, criterion seen", false},
};

// The page's own statements, without a widget.
void statements(const QString& page, int user) {
    if (page == QLatin1String("criteria")) {
        Criteria::ofUser(user);
    } else if (page == QLatin1String("candidates")) {
        Candidates::ofUser(user);
    } else if (page == QLatin1String("weighting")) {
        Criteria::chosen(user, Criteria::Order::Created);
    } else {
        // The user needs at least one chosen criterion, because first() may not be called on an
        // empty list. In the new-criterion case the score rows have just been deleted, so
        // ensureRows must run before the criterion is read.
        const int first = Criteria::chosen(user, Criteria::Order::Created).first().id;
        Candidates::chosen(user);
        Scores::ensureRows(user, first);
        Scores::onCriterion(user, first);
    }
}

struct Measured {
    BenchRow warm, first, everyRow;
};

Measured measure(BenchSupport::Host& host, const PageCase& c, int user, int rows, bool large) {
    const QString page = QString::fromLatin1(c.page);
    const QString title = QString::fromLatin1(c.title).arg(QStringLiteral("%L1").arg(rows));
    auto before = [&] {
        if (c.freshScores)
            exec(QStringLiteral("DELETE FROM Assessment WHERE UserId = ?"), {user});
    };
    Measured m{{QStringLiteral("3. ") + title + QStringLiteral(", again / statements"),
                {},
                {},
                BenchRow::Target::None,
                0},
               {QStringLiteral("3. ") + title + QStringLiteral(", first visit / warm"),
                {},
                {},
                large ? BenchRow::Target::None : BenchRow::Target::Milliseconds,
                100},
               {QStringLiteral("     of which until the rows kept exist / first visit"),
                {},
                {},
                BenchRow::Target::None,
                0}};
    if (!large) { // once, for the caches of this process; the large size comes after
        before();
        BenchPages::show(page, host.panel);
        settle();
        host.clear();
    }
    for (int i = 0; i < BenchSupport::runsFor(median(m.warm.samples), 7); ++i) {
        before();
        m.warm.baseline << timed([&] { statements(page, user); });
        before();
        m.warm.samples << timed([&] {
            BenchPages::show(page, host.panel);
            settle();
        });
        host.clear();
    }
    const QStringList args{QStringLiteral("--first"), page, Connection::folder(),
                           QString::number(user)};
    Connection::close();
    for (int i = 0; i < BenchSupport::runsFor(median(m.warm.samples), 5); ++i) {
        before();
        Connection::close();
        const QList<double> times = BenchSupport::child(args);
        m.first.samples << times.at(0);
        m.everyRow.samples << times.at(1);
    }
    m.first.baseline = m.warm.samples;
    m.everyRow.baseline = m.first.samples;
    return m;
}

// One criterion added on the criteria page of a user with rows criteria, by
// Enter in the sub-criteria box, until the page is laid out and painted again.
// Baseline: its statement alone. Every run adds one more.
BenchRow addCriterion(BenchSupport::Host& host, int user, int rows) {
    BenchRow row{
        QStringLiteral("3. criteria page, one added to %L1 criteria / its statement").arg(rows),
        {},
        {},
        BenchRow::Target::Milliseconds,
        50};
    CurrentUserId = user;
    BenchPages::show(QStringLiteral("criteria"), host.panel);
    settle();
    // Both boxes are looked up once and used for all 15 runs, so the page must keep them while it
    // takes in a new criterion.
    auto* edit = host.page()->findChild<QLineEdit*>(QStringLiteral("RzEdit1"));
    auto* memo = host.page()->findChild<QPlainTextEdit*>(QStringLiteral("RzMemo1"));
    for (int i = 0; i < 15; ++i) {
        row.baseline << timed(
            [&] { Criteria::add(user, QStringLiteral("bench"), QStringLiteral("")); });
        edit->setText(QStringLiteral("new %1").arg(i));
        // The name is typed in before the clock starts. The time covers the Enter key in the memo
        // and all that follows from it.
        row.samples << timed([&] {
            QTest::keyClick(memo, Qt::Key_Return);
            settle();
        });
    }
    host.clear();
    return row;
}

// The introduction page opened on a text.data made to stall the layout:
// 19,000 one-word paragraphs in the largest font RTF can name.
BenchRow longIntroduction(BenchSupport::Host& host) {
    BenchRow row{QStringLiteral("3. introduction, 19,000 paragraphs at \\fs32767: shown"),
                 {},
                 {},
                 BenchRow::Target::Milliseconds,
                 1000};
    QFile text(QDir(Connection::folder()).filePath(QStringLiteral("text.data")));
    const QByteArray delivered = text.open(QIODevice::ReadOnly) ? text.readAll() : QByteArray();
    text.close();
    if (!text.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("the introduction could not be written");
    text.write("{\\rtf1\\ansi\\fs32767 " + QByteArray("word\\par ").repeated(19000) + "}");
    text.close();
    CurrentUserId = 1;
    for (int i = 0; i < 5; ++i) {
        row.samples << timed([&] {
            TLib::show(Form::About, host.panel);
            settle();
            host.page()->grab();
        });
        host.clear();
    }
    if (text.open(QIODevice::WriteOnly | QIODevice::Truncate))
        text.write(delivered);
    return row;
}

} // namespace

QList<BenchRow> pages(const QString& root) {
    BenchData::makeFolder(BenchSupport::folder(root, "pages"));
    QList<BenchData::User> users{
        {1, 2000, 2000, false}, {2, 10000, 10000, false}, {3, 1000, 1000, false}};
    for (int id = 10; id < 20; ++id) // other users' rows among theirs
        users << BenchData::User{id, 100, 20};
    BenchData::addUsers(users);
    CurrentUserPresident = true;
    BenchSupport::Host host;
    QList<BenchRow> rows;
    for (const PageCase& c : Cases) {
        CurrentUserId = 1;
        const Measured small = measure(host, c, 1, 2000, false);
        CurrentUserId = 2;
        const Measured large = measure(host, c, 2, 10000, true);
        rows << small.warm << small.first << small.everyRow << large.warm << large.first
             << large.everyRow;
        rows << growthRow(QStringLiteral("first visit 2,000 -> 10,000"), small.first, large.first,
                          5, 5);
    }
    rows << addCriterion(host, 3, 1000) << longIntroduction(host);
    Connection::close();
    return rows;
}

} // namespace BenchCases
