// The database as the program meets it: missing, damaged, and errors reported.
#include "TestSupport.h"

#include "data/Connection.h"
#include "data/Schema.h"
#include "data/Users.h"
#include "lib/Lib.h"
#include "lib/Widgets.h"
#include "pages/Login.h"

#include <memory>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <unistd.h>

namespace {

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Another program that holds an exclusive lock on the database while it lives.
class Locker {
  public:
    explicit Locker(const QString& folder) {
        m_process.start(QStringLiteral(GOZIDAR_FAULTCHILD), {QStringLiteral("lock"), folder});
        if (!m_process.waitForReadyRead(10000) || m_process.readLine().trimmed() != "locked")
            qWarning("the database could not be locked");
    }
    ~Locker() { release(); }
    // Returns whether the other program ended well (the sanitizers report there too).
    bool release() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.closeWriteChannel();
            m_process.waitForFinished(10000);
        }
        return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
    }

  private:
    QProcess m_process;
};

} // namespace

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

    // Written by another (unprivileged) program: root writes to any file. A
    // read-only folder lets the file be opened but no journal be made beside it.
    void readOnlyDatabaseIsReportedAndKept_data() {
        QTest::addColumn<bool>("folderOnly");
        QTest::addColumn<QString>("words");
        QTest::newRow("file read-only") << false << "file is read-only";
        QTest::newRow("folder read-only") << true << "DB folder";
    }
    void readOnlyDatabaseIsReportedAndKept() {
        QFETCH(bool, folderOnly);
        QFETCH(QString, words);
        TestDb db;
        Connection::close();
        const QString path = Connection::databasePath();
        const QByteArray before = contents(path);
        const auto readable = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
        const auto enterable = readable | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
        QVERIFY(QFile::setPermissions(QFileInfo(db.folder()).absolutePath(),
                                      enterable | QFile::WriteOwner));
        if (folderOnly) {
            QVERIFY(QFile::setPermissions(path, readable | QFile::WriteOwner));
            // The unprivileged writer owns the file, as a user owns his own.
            if (geteuid() == 0)
                QCOMPARE(chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
            QVERIFY(QFile::setPermissions(db.folder(), enterable));
        } else {
            QVERIFY(QFile::setPermissions(path, readable));
            QVERIFY(QFile::setPermissions(db.folder(), enterable | QFile::WriteOwner));
        }

        QProcess writer;
        writer.start(QStringLiteral(GOZIDAR_FAULTCHILD), {QStringLiteral("write"), db.folder()});
        QVERIFY(writer.waitForFinished(20000));
        QCOMPARE(writer.exitCode(), 0);
        const QString out = QString::fromUtf8(writer.readAllStandardOutput());
        QVERIFY2(out.startsWith(QLatin1String("error\n")),
                 qPrintable(out + QString::fromUtf8(writer.readAllStandardError())));
        QVERIFY2(out.contains(words) && out.contains(path), qPrintable(out));
        QCOMPARE(contents(path), before);
        QCOMPARE(QDir(db.folder()).entryList(QDir::Files),
                 QStringList{QStringLiteral("gozidar.db")});
        QFile::setPermissions(db.folder(), enterable | QFile::WriteOwner);
    }

    // The login page after a database fault: one message naming the fault and
    // the file, nothing made or overwritten, the page and its links stay, and
    // once the file is put right the same page signs in.
    void loginPageGoesOnAfterADatabaseFault_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("words");
        QTest::newRow("file missing") << "missing"
                                      << "database file is missing";
        QTest::newRow("folder missing") << "folder"
                                        << "DB folder is missing";
        QTest::newRow("garbage") << "garbage"
                                 << "damaged";
        QTest::newRow("locked") << "locked"
                                << "locked";
    }
    void loginPageGoesOnAfterADatabaseFault() {
        QFETCH(QString, fault);
        QFETCH(QString, words);
        TestDb db;
        ErrorCatcher errors;
        Host host;
        TLib::show<TLoginForm>(host.panel(), -1);
        QWidget* login = host.page();
        auto* edit = login->findChild<QLineEdit*>(QStringLiteral("RzEdit1"));
        edit->setText(QStringLiteral("name"));
        Connection::close();

        const QString path = Connection::databasePath();
        std::unique_ptr<Locker> locker;
        if (fault == QLatin1String("missing"))
            QFile::remove(path);
        else if (fault == QLatin1String("folder"))
            QDir(db.folder()).removeRecursively();
        else if (fault == QLatin1String("garbage")) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(QByteArray(8192, '\x5A'));
        } else
            locker = std::make_unique<Locker>(db.folder());
        const QByteArray before = contents(path);

        QTest::keyClick(edit, Qt::Key_Return);
        settle();
        QCOMPARE(errors.errors.size(), 1);
        const QString& message = errors.errors.first();
        QVERIFY2(message.contains(words) && message.contains(path), qPrintable(message));
        QCOMPARE(contents(path), before);
        QCOMPARE(QFile::exists(path),
                 fault != QLatin1String("missing") && fault != QLatin1String("folder"));
        QCOMPARE(host.page(), login);
        QCOMPARE(edit->text(), QStringLiteral("name"));
        for (const char* link : {"Label5", "Label6"}) {
            auto* label = login->findChild<ClickLabel*>(QString::fromLatin1(link));
            QVERIFY(label && label->isVisible());
            QSignalSpy clicked(label, &ClickLabel::clicked);
            QTest::mouseClick(label, Qt::LeftButton);
            QCOMPARE(clicked.count(), 1);
        }
        settle();

        // Put right: the same page goes on.
        if (locker)
            QVERIFY(locker->release());
        else {
            QFile::remove(path);
            QDir().mkpath(db.folder());
            Schema::createDatabase(path, TestDb::delivered());
        }
        errors.errors.clear();
        QTest::keyClick(edit, Qt::Key_Return);
        settle();
        QCOMPARE(errors.errors, QStringList());
        QCOMPARE(host.page()->objectName(), QStringLiteral("TMainMenuForm"));
        QCOMPARE(Users::find(QStringLiteral("name")).id, 1);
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
