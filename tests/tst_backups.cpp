// Copies of the database, and a damaged or lost database put back from one.
#include "TestKit.h"

#include "app/Safekeeping.h"
#include "data/Backups.h"
#include "data/Connection.h"
#include "data/Users.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {

const QDate Today(2026, 12, 21);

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
    // One copy a day, named by its date, made from a sound database only; the
    // last seven kept.
    void aCopyADayTheLastSevenKept() {
        TestDb db;
        Users::create(QStringLiteral("sara"));
        for (int day = 0; day < 9; ++day) {
            keepSafe(Today.addDays(day));
            keepSafe(Today.addDays(day)); // a second start that day makes none
        }
        QStringList expected;
        for (int day = 2; day < 9; ++day)
            expected << Today.addDays(day).toString(QStringLiteral("'gozidar-'yyyy-MM-dd'.db'"));
        QCOMPARE(backups(), expected);
        QVERIFY(Backups::sound(QDir(Backups::folder()).filePath(expected.last())));
        damage(Damage::Truncate);
        answerDialogWithKey(Qt::Key_Escape); // the offer to put the newest back: No
        keepSafe(Today.addDays(9));          // and no copy of a damaged database
        QCOMPARE(backups(), expected);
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
        keepSafe(Today);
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
        keepSafe(Today.addDays(1));
        QVERIFY2(offered.contains(QStringLiteral("2026-12-21")), qPrintable(offered));
        QCOMPARE(putAside(), QStringList());

        answerOffer(Qt::Key_Y, &offered);
        answerDialogWithKey(Qt::Key_Return); // the note of what was done
        keepSafe(Today.addDays(1));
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
