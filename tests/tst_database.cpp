// The database as the program meets it: missing, damaged, and errors reported.
#include "TestSupport.h"

#include "data/Connection.h"
#include "data/Users.h"
#include "lib/Lib.h"
#include "pages/Login.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>

class TestDatabase : public QObject {
    Q_OBJECT
private slots:
    void missingDatabaseCreatesNothing_data() {
        QTest::addColumn<bool>("folderToo");
        QTest::newRow("file missing") << false;
        QTest::newRow("folder missing") << true;
    }
    void missingDatabaseCreatesNothing() {
        QFETCH(bool, folderToo);
        TestDb db;
        Connection::close();
        QFile::remove(Connection::databasePath());
        if (folderToo)
            QDir(db.folder()).removeRecursively();
        try {
            Users::step(1);
            QFAIL("no error");
        } catch (const DbError& e) {
            QVERIFY2(e.text().contains(Connection::databasePath()), qPrintable(e.text()));
            QVERIFY(e.text().contains(folderToo ? QStringLiteral("folder") : QStringLiteral("file")));
        }
        QVERIFY(!QFile::exists(Connection::databasePath()));
        QCOMPARE(QDir(db.folder()).exists(), !folderToo);
    }

    void garbageFileIsReportedAndKept() {
        TestDb db;
        Connection::close();
        const QByteArray garbage(4096, 'x');
        {
            QFile f(Connection::databasePath());
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(garbage);
        }
        QVERIFY_THROWS_EXCEPTION(DbError, Users::find(QStringLiteral("x")));
        QFile f(Connection::databasePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), garbage);
    }

    // An error in an event handler is reported once; the program goes on.
    void errorInAHandlerIsReportedAndThePageStays() {
        TestDb db;
        ErrorCatcher errors;
        Host host;
        TLib::show<TLoginForm>(host.panel(), -1);
        QWidget* login = host.page();
        exec(QStringLiteral("DROP TABLE UserCandidates"));
        auto* edit = login->findChild<QLineEdit*>(QStringLiteral("RzEdit1"));
        edit->setText(QStringLiteral("new"));
        QTest::keyClick(edit, Qt::Key_Return);
        settle();
        QCOMPARE(errors.errors.size(), 1);
        QVERIFY2(errors.errors.first().contains(QStringLiteral("UserCandidates")),
                 qPrintable(errors.errors.first()));
        QCOMPARE(host.page(), login);
        // Creating the user was all or nothing.
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Users")), 0);
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM UserCriteria")), 0);
    }

    void keysRiseAndAreNeverReused() {
        TestDb db;
        const int a = Users::create(QStringLiteral("a"));
        const qint64 last = scalar(QStringLiteral("SELECT MAX(UserCriteriaId) FROM UserCriteria"));
        Users::remove(a);
        Users::create(QStringLiteral("b"));
        QVERIFY(scalar(QStringLiteral("SELECT MIN(UserCriteriaId) FROM UserCriteria")) > last);
    }

    void namesMatchInAnyCase() {
        TestDb db;
        Users::create(QStringLiteral("a"));
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(weghit) FROM usercriteria WHERE userid = 1")),
                 scalar(QStringLiteral("SELECT COUNT(Weight) FROM DefaultCriteria")));
    }
};

GOZIDAR_TEST_MAIN(TestDatabase)
#include "tst_database.moc"
