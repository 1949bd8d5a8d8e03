// However the session ends the program, a number typed but not yet left is
// stored: the program's pages in a process of their own, ended from outside.
#include "TestKit.h"

#include "data/Connection.h"

#include <csignal>
#include <QProcess>

class TestEnding : public QObject {
    Q_OBJECT
private slots:
    void aTypedNumberIsStoredAsTheSessionEnds_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM: a shutdown") << SIGTERM;
        QTest::newRow("SIGHUP: the terminal closed") << SIGHUP;
        QTest::newRow("SIGINT: Ctrl+C") << SIGINT;
    }
    void aTypedNumberIsStoredAsTheSessionEnds() {
        QFETCH(int, signal);
        TestDb db;
        Seed user(QStringLiteral("a"), 3);
        user.criterion(QStringLiteral("c"), std::nullopt);
        const QString sevens = QStringLiteral("SELECT COUNT(*) FROM UserCriteria WHERE Weghit = 7");
        const qint64 before = scalar(sevens);
        Connection::close();

        QProcess pages;
        pages.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        pages.start(QStringLiteral(GOZIDAR_ENDCHILD), {db.folder()});
        QVERIFY(pages.waitForReadyRead(20000));
        QCOMPARE(pages.readLine().trimmed(), QByteArray("typed"));
        QVERIFY(::kill(pid_t(pages.processId()), signal) == 0);
        QVERIFY(pages.waitForFinished(10000));
        QCOMPARE(pages.exitStatus(), QProcess::NormalExit);
        QCOMPARE(pages.exitCode(), 0);
        QCOMPARE(scalar(sevens), before + 1);
    }
};

GOZIDAR_TEST_MAIN(TestEnding)
#include "tst_ending.moc"
