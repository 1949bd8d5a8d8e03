// One copy of the program for each DB folder: real copies of the program,
// started side by side in folders of their own.
#include "TestSupport.h"

#include "app/OneCopy.h"
#include "data/Schema.h"

#include <memory>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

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
    bool locked() const {
        return QFile::exists(QDir(db()).filePath(QStringLiteral("gozidar.lock")));
    }

private:
    QTemporaryDir m_dir;
};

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

    // The lock of a copy that died is taken over: the next start runs.
    void lockOfADeadCopyIsTakenOver() {
        Installed here;
        auto first = here.start();
        QTRY_VERIFY_WITH_TIMEOUT(here.locked(), 10000);
        stop(*first);
        QVERIFY(here.locked());
        auto next = here.start();
        QVERIFY2(!next->waitForFinished(2000), "the copy after a dead one ended");
        stop(*next);
    }

    // A folder held by a copy that cannot be reached: the voter is told, in
    // the message dialog, and the copy does not run.
    void unreachableCopyIsReported() {
        QTemporaryDir dir;
        QLockFile held(dir.filePath(QStringLiteral("gozidar.lock")));
        QVERIFY(held.tryLock(0));
        QString shown;
        answerDialog([&shown](QWidget* dialog) {
            for (QLabel* l : dialog->findChildren<QLabel*>())
                shown += l->text();
            QTest::keyClick(focusIn(dialog), Qt::Key_Return);
        });
        OneCopy copy(dir.path());
        QVERIFY(!copy.claim());
        QVERIFY2(shown.contains(OneCopy::alreadyOpen()), qPrintable(shown));
    }
};

GOZIDAR_TEST_MAIN(TestOneCopy)
#include "tst_onecopy.moc"
