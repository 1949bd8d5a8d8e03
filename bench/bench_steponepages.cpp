// How long the step-one pages take to build and paint with long lists:
// bench_steponepages [criteria] [candidates]   (offscreen or on a display)
#include "data/Connection.h"
#include "data/Schema.h"
#include "lib/Application.h"
#include "lib/Lib.h"
#include "lib/Vars.h"
#include "pages/CandidaEdit.h"
#include "pages/CriteriaEdit.h"

#include <cstdio>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Builds the script for user 1, who must match the CurrentUserId set in main. Every third row,
// from i = 0, gets Show 0: of 500 criteria 167 are hidden and 333 shown. The first arg call fills
// both places of %1 with the same number.
QString seed(int criteria, int candidates) {
    QString sql = QStringLiteral(
        "INSERT INTO Users (UserId, Name, Step, President) VALUES (1, 'b', 5, 1);\n");
    for (int i = 0; i < criteria; ++i)
        sql += QStringLiteral(
                   "INSERT INTO UserCriteria (UserId, Criteria, SubCriteria, Show) VALUES "
                   "(1, 'معیار شماره %1', 'زیر معیارهای معیار %1، متنی که در سطر می\u200Cشکند "
                   "و بیش از یک خط را می\u200Cگیرد', %2);\n")
                   .arg(i)
                   .arg(i % 3 ? 1 : 0);
    for (int i = 0; i < candidates; ++i)
        sql += QStringLiteral(
                   "INSERT INTO UserCandidates (UserId, Name, Show) VALUES (1, 'نامزد %1', %2);\n")
                   .arg(i)
                   .arg(i % 3 ? 1 : 0);
    return sql;
}

// Returns the time for building, painting and the events left pending; the line it prints gives
// the building alone. grab forces the paint without waiting for the window system.
template <class P> double showMs(QWidget* host) {
    QElapsedTimer t;
    t.start();
    TLib::show<P>(host, -1);
    const double built = t.nsecsElapsed() / 1e6;
    host->window()->grab(); // paints what is visible
    std::printf("  (built and shown in %.1f ms)\n", built);
    QCoreApplication::processEvents();
    const double ms = t.nsecsElapsed() / 1e6;
    // The time has already been read, so deleting the page is not counted. The host is left
    // without a page for the next call.
    for (QWidget* w : host->findChildren<TPage*>(QString(), Qt::FindDirectChildrenOnly))
        delete w;
    return ms;
}

} // namespace

int main(int argc, char** argv) {
    Application app(argc, argv);
    const int criteria = argc > 1 ? atoi(argv[1]) : 500;
    const int candidates = argc > 2 ? atoi(argv[2]) : 1000;
    QTemporaryDir dir;
    // The file must carry this name in the folder handed to Connection, and must exist before the
    // pages query it.
    Schema::createDatabase(dir.filePath(QStringLiteral("gozidar.db")), seed(criteria, candidates));
    Connection::setFolder(dir.path());
    // Set directly in place of signing in, since the pages are shown without the login page.
    CurrentUserId = 1;
    CurrentUserPresident = true;

    QWidget window;
    window.resize(800, 610);
    auto* host = new QWidget(&window);
    host->setFixedSize(800, 610);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;

    // The rounds are printed one by one and not averaged, so costs that only the first showing
    // bears remain visible.
    for (int round = 0; round < 3; ++round) {
        const double c = showMs<TCriteriaEditForm>(host);
        const double d = showMs<TCandidaEditForm>(host);
        std::printf("criteria page, %d rows: %.1f ms; candidate page, %d candidates: %.1f ms\n",
                    criteria, c, candidates, d);
    }

    // An addition on the long criteria page: insert, tear down, rebuild, paint.
    TLib::show<TCriteriaEditForm>(host, -1);
    QWidget* page = host->findChild<TCriteriaEditForm*>();
    // Filled before the clock starts, so only the addition itself is timed.
    page->findChild<QLineEdit*>(QStringLiteral("RzEdit1"))->setText(QStringLiteral("تازه"));
    QElapsedTimer t;
    t.start();
    // The key is handled before keyClick returns, so its work falls within the time. The page may
    // be torn down by it, so page must not be used afterwards.
    QTest::keyClick(page->findChild<QPlainTextEdit*>(QStringLiteral("RzMemo1")), Qt::Key_Return);
    window.grab();
    std::printf("adding a criterion to %d rows: %.1f ms\n", criteria, t.nsecsElapsed() / 1e6);
    return 0;
}
