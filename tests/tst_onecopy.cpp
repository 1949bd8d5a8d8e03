// One copy of the program for each DB folder: real copies of the program,
// started side by side in folders of their own.
#include "Names.h"
#include "TestSupport.h"

#include "app/OneCopy.h"
#include "data/Schema.h"

#include "lib/Lib.h"

#include <fcntl.h>
#include <memory>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostInfo>
#include <QLabel>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <sys/file.h>
#include <sys/fsuid.h>
#include <unistd.h>

namespace {

bool heldByAnother(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

// The program copied into a folder of its own, beside a DB folder of its own.
class Installed {
public:
    Installed() {
        QDir().mkpath(db());
        Schema::createDatabase(QDir(db()).filePath(QStringLiteral("gozidar.db")),
                               TestDb::delivered());
        QFile::copy(QStringLiteral(GOZIDAR_PROGRAM), program());
    }
    QString db() const { return m_dir.filePath(QStringLiteral("DB")); }
    QString program() const { return m_dir.filePath(QStringLiteral("gozidar")); }

    // Starts a copy; it has taken the folder once its lock is there.
    std::unique_ptr<QProcess> start() const {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->setStandardOutputFile(QProcess::nullDevice());
        p->start(program(), {});
        p->waitForStarted();
        return p;
    }
    QString lockFile() const { return QDir(db()).filePath(QStringLiteral("gozidar.lock")); }
    // Whether a live process holds the lock: the test's own try fails.
    bool locked() const { return heldByAnother(lockFile()); }

private:
    QTemporaryDir m_dir;
};

void write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Files are tried with an unprivileged user's rights while it lives, where
// root would see through every permission.
class Unprivileged {
public:
    Unprivileged() {
        if (geteuid() == 0) {
            setfsgid(65534);
            setfsuid(65534);
        }
    }
    ~Unprivileged() {
        if (geteuid() == 0) {
            setfsuid(0);
            setfsgid(0);
        }
    }
};

// The texts of the dialog, then key pressed on it.
void answerNoting(QString* shown, Qt::Key key) {
    answerDialog([shown, key](QWidget* dialog) {
        for (QLabel* l : dialog->findChildren<QLabel*>())
            *shown += l->text();
        if (key == Qt::Key_Y)
            QTest::mouseClick(dialog->findChild<QWidget*>(Names::YesButton), Qt::LeftButton);
        else
            QTest::keyClick(focusIn(dialog), key);
    });
}

// A folder any user may enter and read, and only its owner write.
void openToAll(const QString& path) {
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                            QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                            QFile::ExeOther));
}

void stop(QProcess& p) {
    p.kill();
    p.waitForFinished();
}

} // namespace

class TestOneCopy : public QObject {
    Q_OBJECT
private slots:
    // A second start on the folder reaches the first, which comes to the
    // front, and ends at once; the first runs on. A start in another folder
    // runs beside both.
    void secondStartEndsAndFirstRunsOn() {
        Installed here, elsewhere;
        auto first = here.start();
        QTRY_VERIFY_WITH_TIMEOUT(here.locked(), 10000);
        auto second = here.start();
        QVERIFY2(second->waitForFinished(10000), "the second copy is still running");
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QCOMPARE(second->exitCode(), 0);
        QCOMPARE(first->state(), QProcess::Running);

        auto other = elsewhere.start();
        QTRY_VERIFY_WITH_TIMEOUT(elsewhere.locked(), 10000);
        QVERIFY(!other->waitForFinished(1500));
        QCOMPARE(first->state(), QProcess::Running);
        stop(*other);
        stop(*first);
    }

    // A second start given an election file (double-clicked while the program
    // runs) hands it to the running copy, whole path and all, and ends; the
    // running copy answers first and offers the file after.
    void aSecondStartHandsItsFileOn() {
        Installed here;
        const int fd = ::open(QFile::encodeName(here.lockFile()).constData(),
                              O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        QVERIFY(fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0); // the running copy's lock
        QLocalServer running;
        QVERIFY(running.listen(OneCopy::meetingName(here.db())));
        QTemporaryDir files;
        const QString file = files.filePath(QStringLiteral("انتخابات ۱۴۰۶.gozidar"));
        auto second = std::make_unique<QProcess>();
        second->setWorkingDirectory(files.path());
        second->start(here.program(), {QFileInfo(file).fileName()}); // as a file manager may
        QVERIFY(running.waitForNewConnection(10000));
        QLocalSocket* asked = running.nextPendingConnection();
        QTRY_VERIFY(asked->bytesAvailable() > 0 || asked->waitForReadyRead(100));
        const QByteArray request = asked->readAll();
        QCOMPARE(OneCopy::fileOf(request), file);
        asked->write("ok\n");
        asked->flush();
        QVERIFY2(second->waitForFinished(10000), "the second copy is still running");
        QCOMPARE(second->exitCode(), 0);
        QCOMPARE(OneCopy::fileOf(OneCopy::request(QString())), QString());
        ::close(fd);
    }

    // The lock of a copy that died is taken over: the next start runs.
    void lockOfADeadCopyIsTakenOver() {
        Installed here;
        auto first = here.start();
        QTRY_VERIFY_WITH_TIMEOUT(here.locked(), 10000);
        stop(*first);
        QVERIFY(QFile::exists(here.lockFile()));
        QVERIFY(!here.locked());
        auto next = here.start();
        QVERIFY2(!next->waitForFinished(2000), "the copy after a dead one ended");
        stop(*next);
    }

    // A lock file as a power cut, a crash or another computer left it is no
    // copy running: whatever it says, the next start runs and holds the lock.
    void aLockFileLeftBehindNeverLocksOut_data() {
        const QByteArray pid = QByteArray::number(QCoreApplication::applicationPid());
        const QByteArray host = QHostInfo::localHostName().toUtf8();
        QTest::addColumn<QByteArray>("contents");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("cut off") << QByteArray("\0\0\0\0\0\0");
        QTest::newRow("another computer's, a live pid here")
            << QByteArray(pid + "\ngozidar\nthe-first-pc\n");
        QTest::newRow("this computer's, a live pid")
            << QByteArray(pid + "\ngozidar\n" + host + '\n');
        QTest::newRow("this computer's, unreadable")
            << QByteArray(pid + "\ngozidar\n" + host + '\n');
    }
    void aLockFileLeftBehindNeverLocksOut() {
        QFETCH(QByteArray, contents);
        Installed here;
        write(here.lockFile(), contents);
        if (QByteArray(QTest::currentDataTag()).contains("unreadable"))
            QVERIFY(QFile::setPermissions(here.lockFile(), {}));
        auto first = here.start();
        QVERIFY2(!first->waitForFinished(2500), "a lock file left behind kept the program out");
        // The copy that runs is the one: a second start reaches it and ends.
        auto second = here.start();
        QVERIFY2(second->waitForFinished(10000), "the second copy is still running");
        QCOMPARE(second->exitCode(), 0);
        QCOMPARE(first->state(), QProcess::Running);
        QVERIFY(here.locked());
        stop(*first);
    }

    // A folder held by a copy that cannot be reached: the voter is told, in
    // the message dialog, and the copy does not run.
    void unreachableCopyIsReported() {
        QTemporaryDir dir;
        const int held = ::open(QFile::encodeName(dir.filePath(QStringLiteral("gozidar.lock"))),
                                O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        QVERIFY(held >= 0 && ::flock(held, LOCK_EX | LOCK_NB) == 0);
        QString shown;
        answerNoting(&shown, Qt::Key_Return);
        OneCopy copy(dir.path());
        QVERIFY(!copy.claim());
        ::close(held);
        QVERIFY2(shown.contains(OneCopy::alreadyOpen()), qPrintable(shown));
    }

    // A lock that cannot be made (no space for the file, no right to the
    // folder): the program never runs unlocked, and says why.
    void noLockNoWriting() {
        QTemporaryDir dir;
        openToAll(dir.path());
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner |
                                                      QFile::ReadOther | QFile::ExeOther));
        QString shown;
        answerNoting(&shown, Qt::Key_Return);
        bool ran = true;
        {
            Unprivileged user;
            OneCopy copy(dir.path());
            ran = copy.claim();
        }
        QVERIFY2(!ran, "the program ran without its lock");
        QVERIFY2(shown.contains(OneCopy::cannotLock()), qPrintable(shown));
    }

    // Where no lock can be known (a lock file he may not open), the voter is
    // asked whether the program is open elsewhere; No, the default, ends.
    void aLockThatCannotBeKnownIsAsked_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("runs");
        QTest::newRow("Enter: No") << int(Qt::Key_Return) << false;
        QTest::newRow("Escape: No") << int(Qt::Key_Escape) << false;
        QTest::newRow("Yes") << int(Qt::Key_Y) << true;
    }
    void aLockThatCannotBeKnownIsAsked() {
        QFETCH(int, key);
        QFETCH(bool, runs);
        QTemporaryDir dir;
        openToAll(dir.path());
        const QString lock = QDir(dir.path()).filePath(QStringLiteral("gozidar.lock"));
        write(lock, "1\n");
        QVERIFY(QFile::setPermissions(lock, {}));
        QString shown;
        answerNoting(&shown, Qt::Key(key));
        bool ran = !runs;
        {
            Unprivileged user;
            OneCopy copy(dir.path());
            ran = copy.claim();
        }
        QCOMPARE(ran, runs);
        QVERIFY2(shown.contains(OneCopy::openElsewhere()), qPrintable(shown));
    }

    // A second start while the first asks its question before the first page:
    // the question stays over everything with the keyboard, and the host
    // window, not shown yet, stays hidden.
    void aSecondStartLeavesTheQuestionOnTop() {
        Installed here;
        OneCopy copy(here.db());
        QVERIFY(copy.claim());
        QWidget host;
        copy.bringToFrontOnRequest(&host);
        bool ended = false, hostShown = true, onTop = false;
        answerDialog([&](QWidget* dialog) {
            auto second = here.start();
            ended = QTest::qWaitFor([&] { return second->state() == QProcess::NotRunning; }, 15000);
            QTest::qWait(50);
            hostShown = host.isVisible();
            onTop = QApplication::activeModalWidget() == dialog && dialog->isVisible() &&
                    QApplication::activeWindow() == dialog;
            QTest::keyClick(focusIn(dialog), Qt::Key_Return);
        });
        TLib::confirm(QStringLiteral("نسخه پشتیبان برگردانده شود؟"));
        QVERIFY2(ended, "the second copy did not end");
        QVERIFY2(!hostShown, "the host window came up over the question");
        QVERIFY2(onTop, "the question lost its place on top");
    }
};

GOZIDAR_TEST_MAIN(TestOneCopy)
#include "tst_onecopy.moc"
