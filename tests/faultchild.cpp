// A second process on a test's DB folder, started by the fault tests.
//
//   faultchild actions DB   a long series of user actions through data/; before each
//                           action "begin <action>", after it returned "done <action>"
//   faultchild lock DB      holds an exclusive lock on the database until stdin closes
//   faultchild write DB     creates one user as an unprivileged user; prints "stored" or
//                           "error" and the message
//   faultchild rewrite DB   the same, then again on the same connection for each line
//                           on stdin; prints "stored" or "error" and the message's first
//                           line, one line each time
//   faultchild start DIR    as an unprivileged user, the DB folder the program in DIR
//                           chooses ("folder <path>"), why when the voter is told ("told
//                           <DbFolder::Why>"), then as write
#include "data/Connection.h"
#include "data/Criteria.h"
#include "data/DbFolder.h"
#include "data/Users.h"

#include <cstdio>
#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <sqlite3.h>
#include <unistd.h>

namespace {

void say(const QString& line) {
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

int actions() {
    QList<int> created;
    for (int i = 1; i <= 100000; ++i) {
        const QString name = QStringLiteral("user-%1").arg(i);
        say(QStringLiteral("begin create %1").arg(name));
        const int id = Users::create(name);
        say(QStringLiteral("done create %1 %2").arg(name).arg(id));
        created << id;

        const int step = 1 + i % 5;
        say(QStringLiteral("begin step %1 %2").arg(id).arg(step));
        Users::setStep(id, step);
        say(QStringLiteral("done step %1 %2").arg(id).arg(step));

        const int criterion = int(scalar(
            QStringLiteral("SELECT MIN(UserCriteriaId) FROM UserCriteria WHERE UserId = ?"), {id}));
        const int weight = i % 21;
        say(QStringLiteral("begin weight %1 %2").arg(id).arg(weight));
        Criteria::setWeight(criterion, weight);
        say(QStringLiteral("done weight %1 %2").arg(id).arg(weight));

        // Never the newest user, so no id is given out twice.
        if (i % 3 == 0) {
            const int old = created.at(i - 3);
            say(QStringLiteral("begin remove %1").arg(old));
            Users::remove(old);
            say(QStringLiteral("done remove %1").arg(old));
        }
    }
    return 0;
}

int lock() {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(Connection::databasePath()).constData(), &db,
                        SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        say(QStringLiteral("error"));
        sqlite3_close(db);
        return 1;
    }
    say(QStringLiteral("locked"));
    char buffer[64];
    while (std::fgets(buffer, sizeof buffer, stdin)) {
    }
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return 0;
}

// Root writes to any file whatever its mode: give that up first.
bool unprivileged() {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
        say(QStringLiteral("error\ncannot drop root"));
        return false;
    }
    return true;
}

int write() {
    if (!unprivileged())
        return 1;
    try {
        Users::create(QStringLiteral("x"));
        say(QStringLiteral("stored"));
    } catch (const DbError& e) {
        say(QStringLiteral("error\n") + e.text());
    }
    return 0;
}

int rewrite() {
    if (!unprivileged())
        return 1;
    char buffer[64];
    int n = 0;
    do {
        try {
            Users::create(QStringLiteral("x%1").arg(++n));
            say(QStringLiteral("stored"));
        } catch (const DbError& e) {
            say(QStringLiteral("error ") + e.text().section(u'\n', 0, 0));
        }
    } while (std::fgets(buffer, sizeof buffer, stdin));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: faultchild actions|lock|write|rewrite DB | start DIR\n");
        return 2;
    }
    Connection::setFolder(args.at(2));
    try {
        if (args.at(1) == QLatin1String("actions"))
            return actions();
        if (args.at(1) == QLatin1String("lock"))
            return lock();
        if (args.at(1) == QLatin1String("write"))
            return write();
        if (args.at(1) == QLatin1String("rewrite"))
            return rewrite();
        if (args.at(1) == QLatin1String("start")) {
            if (!unprivileged())
                return 1;
            const DbFolder::Choice choice = DbFolder::choose(args.at(2));
            Connection::setFolder(choice.folder);
            say(QStringLiteral("folder ") + Connection::folder());
            if (choice.why != DbFolder::Why::Same)
                say(QStringLiteral("told %1").arg(int(choice.why)));
            DbFolder::remember(choice);
            return write();
        }
    } catch (const DbError& e) {
        std::fprintf(stderr, "faultchild: %s\n", e.what());
        return 1;
    }
    return 2;
}
