// Copies of the database, and a damaged or lost database put back from one.
#include "TestKit.h"

#include "app/Safekeeping.h"
#include "data/Backups.h"
#include "data/Connection.h"
#include "data/Users.h"
#include "lib/Lib.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {

const QDate Today(2026, 12, 21);
const QDateTime Noon(Today, QTime(12, 0));

void setTime(const QString& path, const QDateTime& time) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(time, QFileDevice::FileModificationTime));
}

// A copy made at made, whatever its name says.
void placeCopy(const QString& name, const QDateTime& made) {
    QDir().mkpath(Backups::folder());
    const QString path = QDir(Backups::folder()).filePath(name);
    Connection::close();
    QVERIFY(QFile::copy(Connection::databasePath(), path));
    setTime(path, made);
}

// The database as last changed at changed.
void changedAt(const QDateTime& changed) {
    Connection::close();
    setTime(Connection::databasePath(), changed);
}

// The first column of sql's one row in the database file at path.
int countIn(const QString& path, const QString& sql) {
    Connection::close();
    const QString folder = Connection::folder();
    QTemporaryDir other;
    QFile::copy(path, other.filePath(QStringLiteral("gozidar.db")));
    Connection::setFolder(other.path());
    const int n = int(scalar(sql));
    Connection::close();
    Connection::setFolder(folder);
    return n;
}

QStringList users() {
    Query q(QStringLiteral("SELECT Name FROM Users ORDER BY UserId"));
    QStringList out;
    while (q.next())
        out << q.text("Name");
    return out;
}

QStringList backups() {
    return QDir(Backups::folder()).entryList(QDir::Files, QDir::Name);
}

QStringList putAside() {
    return QDir(Connection::folder())
        .entryList({QStringLiteral("gozidar.db.damaged-*")}, QDir::Files);
}

enum class Damage { Truncate, ZeroPage, Delete };

void damage(Damage how) {
    Connection::close();
    QFile f(Connection::databasePath());
    switch (how) {
    case Damage::Truncate:
        QVERIFY(f.resize(f.size() / 2));
        break;
    case Damage::ZeroPage: // the second page: the first table's
        QVERIFY(f.open(QIODevice::ReadWrite));
        f.seek(4096);
        f.write(QByteArray(4096, '\0'));
        f.close();
        break;
    case Damage::Delete:
        QVERIFY(f.remove());
        break;
    }
}

// Answers the offer with key (Return: the default), then the note after it.
void answerOffer(Qt::Key key, QString* offered) {
    answerDialog([key, offered](QWidget* dialog) {
        *offered = dialog->findChild<QLabel*>(Names::DialogText)->text();
        if (key == Qt::Key_Y)
            QTest::mouseClick(dialog->findChild<QWidget*>(Names::YesButton), Qt::LeftButton);
        else
            QTest::keyClick(focusIn(dialog), key);
    });
}

} // namespace

class TestBackups : public QObject {
    Q_OBJECT
private slots:
    // A copy after the voter's work, never before it: when a page is left
    // after a change, at most one an hour, and on closing, where it takes the
    // place of the day's newest. A copy dated in the future counts for nothing.
    void aCopyAfterWork_data() {
        QTest::addColumn<int>("newestMinutesAgo"); // none: 0
        QTest::addColumn<bool>("changedSince");
        QTest::addColumn<bool>("closing");
        QTest::newRow("the first copy") << 0 << true << false;
        QTest::newRow("a change, half an hour after the last copy") << 30 << true << false;
        QTest::newRow("a change, an hour and a half after") << 90 << true << false;
        QTest::newRow("no change, an hour and a half after") << 90 << false << false;
        QTest::newRow("closing after a change, half an hour after") << 30 << true << true;
        QTest::newRow("closing after no change") << 30 << false << true;
        QTest::newRow("no change since a copy from the future") << -3 * 24 * 60 << false << false;
    }
    void aCopyAfterWork() {
        QFETCH(int, newestMinutesAgo);
        QFETCH(bool, changedSince);
        QFETCH(bool, closing);
        TestDb db;
        Users::create(QStringLiteral("sara"));
        // Nothing at the start: the voter has done nothing yet.
        keepSafe(Noon);
        QCOMPARE(backups(), QStringList());
        const QDateTime newest = Noon.addSecs(-60 * newestMinutesAgo);
        if (newestMinutesAgo != 0)
            placeCopy(QStringLiteral("gozidar-last.db"), newest);
        changedAt(newest.addSecs(changedSince ? 60 : -60));
        const QString made =
            Backups::makeIfDue(Noon, closing ? Backups::When::Closing : Backups::When::PageLeft);
        const bool expectMade = newestMinutesAgo == 0 || newestMinutesAgo < 0 ||
                                (changedSince && (closing || newestMinutesAgo >= 60));
        QCOMPARE(!made.isEmpty(), expectMade);
        // One a day: a copy made takes the place of the day's earlier one.
        QCOMPARE(backups().size(), 1);
        if (expectMade) {
            QCOMPARE(Backups::madeAt(made), Noon);
            QVERIFY(Backups::sound(made));
        }
    }

    // Kept: the newest copy of each of the last seven days with copies,
    // however they are named; one dated in the future goes.
    void theLastSevenDaysKept() {
        TestDb db;
        Users::create(QStringLiteral("sara"));
        QStringList kept;
        for (int day = 10; day >= 1; --day) {
            for (int hour : {9, 15}) {
                // Names that sort against their times: the order is the copies' own.
                const QString name = QStringLiteral("gozidar-%1-%2.db").arg(day).arg(24 - hour);
                placeCopy(name, Noon.addDays(-day).addSecs(3600 * (hour - 12)));
                if (hour == 15 && day <= 6)
                    kept << name;
            }
        }
        placeCopy(QStringLiteral("gozidar-0000-future.db"), Noon.addDays(400));
        changedAt(Noon.addSecs(-60));
        const QString made = Backups::makeIfDue(Noon, Backups::When::PageLeft);
        QVERIFY(!made.isEmpty());
        kept << QFileInfo(made).fileName();
        kept.sort();
        QCOMPARE(backups(), kept);
    }

    // The copy offered for a damaged database is the newest by its own time,
    // never one dated in the future, nor the last by its name; the question
    // names its day in the Iranian calendar, in Persian digits.
    void theNewestByItsOwnTimeIsOffered() {
        TestDb db;
        Users::create(QStringLiteral("sara"));
        placeCopy(QStringLiteral("gozidar-2026-12-20.db"), Noon.addDays(-1));
        placeCopy(QStringLiteral("gozidar-2026-12-19.db"), Noon);
        placeCopy(QStringLiteral("gozidar-2099-01-01.db"), Noon.addDays(30));
        const QString newest = Backups::newestSound(Noon.addSecs(60));
        QCOMPARE(QFileInfo(newest).fileName(), QStringLiteral("gozidar-2026-12-19.db"));
        damage(Damage::Truncate);
        QString offered;
        answerOffer(Qt::Key_Return, &offered);
        keepSafe(Noon.addSecs(60));
        QVERIFY2(offered.contains(
                     QStringLiteral("\u06F3\u06F0 \u0622\u0630\u0631 \u06F1\u06F4\u06F0\u06F5")),
                 qPrintable(offered)); // ۳۰ آذر ۱۴۰۵
    }

    // The check at start runs on its own beside the window's first paint;
    // what waits for it (the login page) comes once the offer for a damaged
    // database is answered, and after that at once.
    void theCheckAtStartComesBeforeWhatWaits() {
        TestDb db;
        Users::create(QStringLiteral("sara"));
        placeCopy(QStringLiteral("gozidar-2026-12-19.db"), Noon);
        damage(Damage::Truncate);
        QString offered;
        bool went = false, wentAsked = false;
        answerDialog([&](QWidget* dialog) {
            offered = dialog->findChild<QLabel*>(Names::DialogText)->text();
            // The splash's time is up while the question is asked: it waits on.
            afterTheCheck([&] { wentAsked = true; });
            QTest::qWait(50);
            QVERIFY2(!wentAsked, "the login page came while the offer was asked");
            QTest::keyClick(focusIn(dialog), Qt::Key_Escape); // No
        });
        checkWhileStarting(Noon.addSecs(60));
        afterTheCheck([&] {
            QVERIFY2(!offered.isEmpty(), "the login page came before the offer");
            went = true;
        });
        QTRY_VERIFY(went && wentAsked);
        bool again = false;
        afterTheCheck([&] { again = true; });
        QVERIFY(again);
    }

    // Through the real pages: leaving a page after a change makes the copy
    // once the next page is up, and closing puts the last work in it.
    void theVotersWorkIsInTheCopy() {
        TestDb db;
        keepCopiesOfWork();
        {
            // A page left before any change: no copy.
            TLib::pageLeft();
            QTest::qWait(AfterPageLeftMs * 2);
            QCOMPARE(backups(), QStringList());
            Host host;
            Voter voter(host, QStringLiteral("sara"), Stage::Weighted);
            QTRY_COMPARE_WITH_TIMEOUT(backups().size(), 1, AfterPageLeftMs * 5);
            const QString copy = QDir(Backups::folder()).filePath(backups().first());
            QCOMPARE(
                countIn(copy, QStringLiteral("SELECT COUNT(*) FROM Users WHERE Name = 'sara'")), 1);
            Users::create(QStringLiteral("after the copy"));
            copyOnClosing();
        }
        TLib::setAfterPageLeft({});
        QCOMPARE(backups().size(), 1);
        const QString copy = QDir(Backups::folder()).filePath(backups().first());
        QCOMPARE(countIn(copy, QStringLiteral("SELECT COUNT(*) FROM Users")),
                 int(scalar(QStringLiteral("SELECT COUNT(*) FROM Users"))));
    }

    // A damaged or lost database: the newest sound copy is offered, and Yes
    // puts it back, the voter's rows as of the copy; the damaged file is kept
    // aside, never overwritten.
    void aDamagedDatabaseIsPutBack_data() {
        QTest::addColumn<int>("how");
        QTest::newRow("truncated") << int(Damage::Truncate);
        QTest::newRow("a page zeroed") << int(Damage::ZeroPage);
        QTest::newRow("deleted") << int(Damage::Delete);
    }
    void aDamagedDatabaseIsPutBack() {
        QFETCH(int, how);
        TestDb db;
        Users::create(QStringLiteral("sara"));
        QVERIFY(!Backups::makeIfDue(Noon, Backups::When::Closing).isEmpty());
        Users::create(QStringLiteral("after the copy"));
        Connection::close();
        QFile::copy(Connection::databasePath(),
                    Connection::databasePath() + QStringLiteral(".was"));
        damage(Damage(how));
        QVERIFY(!Backups::sound(Connection::databasePath()));
        QByteArray damaged;
        if (QFile f(Connection::databasePath()); f.open(QIODevice::ReadOnly))
            damaged = f.readAll();

        // No is the default: Enter keeps everything as it is.
        QString offered;
        answerOffer(Qt::Key_Return, &offered);
        keepSafe(Noon.addDays(1));
        QVERIFY(!offered.isEmpty());
        QCOMPARE(putAside(), QStringList());

        answerOffer(Qt::Key_Y, &offered);
        answerDialogWithKey(Qt::Key_Return); // the note of what was done
        keepSafe(Noon.addDays(1));
        QCOMPARE(users(), QStringList{QStringLiteral("sara")});
        const QStringList aside = putAside();
        QCOMPARE(aside.size(), how == int(Damage::Delete) ? 0 : 1);
        if (!aside.isEmpty()) {
            QFile f(QDir(Connection::folder()).filePath(aside.first()));
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), damaged);
        }
    }

    // A write cut off leaves its journal beside the file: the database is
    // sound once the journal is rolled back, and no copy is offered for it.
    void aWriteCutOffIsNoDamage() {
        TestDb db;
        Users::create(QStringLiteral("sara"));
        Connection::close();
        // The files as a crash inside a transaction leaves them, copied while
        // a connection of its own holds the transaction open.
        QTemporaryDir crashed;
        const QString path = crashed.filePath(QStringLiteral("gozidar.db"));
        {
            Transaction t;
            exec(QStringLiteral("PRAGMA cache_size = 1"));
            for (int i = 0; i < 500; ++i)
                exec(QStringLiteral("INSERT INTO Users (UserId, Name) VALUES (?, ?)"),
                     {100 + i, QString(200, u'x') + QString::number(i)});
            for (const char* tail : {"", "-journal"})
                QVERIFY(QFile::copy(Connection::databasePath() + QLatin1String(tail),
                                    path + QLatin1String(tail)));
        }
        QVERIFY(Backups::sound(path));
        QVERIFY(!QFile::exists(path + QStringLiteral("-journal")));
    }

    // A database that cannot be read is said once, as the login page opens,
    // not on every key; the page then says what happened and what to do, and
    // the name is typed whole.
    void aDamagedDatabaseIsSaidOnce() {
        TestDb db;
        ErrorCatcher errors;
        damage(Damage::Truncate);
        Host host;
        LoginDriver login(host);
        QCOMPARE(errors.errors.size(), 1); // as the page opens, before a key
        login.typeName(QStringLiteral("علی"));
        QCOMPARE(login.nameBox()->text(), QStringLiteral("علی"));
        QCOMPARE(errors.errors.size(), 1);
        QVERIFY2(login.message().contains(QStringLiteral("DB/backups")),
                 qPrintable(login.message()));
    }
};

GOZIDAR_TEST_MAIN(TestBackups)
#include "tst_backups.moc"
