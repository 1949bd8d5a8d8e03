// Faults from outside: a writer killed in the middle of its work, hostile text
// in the name box.
#include "TestKit.h"

#include "data/Connection.h"
#include "data/Users.h"
#include "data/VoterText.h"
#include "lib/Lib.h"
#include "lib/Vars.h"
#include "pages/Login.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QProcess>
#include <QThread>

namespace {

// Many suggestions, pictures included, so that creating a user is a long write
// and a kill is likely to land inside one.
QString largeSuggestions() {
    return QStringLiteral(
        "INSERT INTO DefaultCriteria (DefaultCriteriaId, Criteria, Weight, SubCriteria) "
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
        "SELECT i, 'criterion ' || i, NULLIF(i % 21, 1), 'sub-criteria ' || i FROM n;\n"
        "INSERT INTO DefaultCandidates (CandidateId, Name, Family, Pic) "
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
        "SELECT i, 'candidate ' || i, 'family', randomblob(3000) FROM n;\n");
}

// The users as the writer reported them: id -> "id name step weight", where
// weight is that of the user's first criterion.
class Reported {
public:
    explicit Reported(const QString& firstWeight) : m_firstWeight(firstWeight) {}

    // Applies one "begin ..." or "done ..." line; a begun create takes the next id.
    void apply(const QString& line) {
        const QStringList w = line.split(QLatin1Char(' '));
        const QString& what = w.at(1);
        if (what == QLatin1String("create")) {
            const int id =
                w.size() > 3 ? w.at(3).toInt() : (m_users.isEmpty() ? 1 : m_users.lastKey() + 1);
            m_users[id] = {id, w.at(2), 0, m_firstWeight};
        } else if (what == QLatin1String("step")) {
            m_users[w.at(2).toInt()].step = w.at(3).toInt();
        } else if (what == QLatin1String("weight")) {
            m_users[w.at(2).toInt()].weight = w.at(3);
        } else if (what == QLatin1String("remove")) {
            m_users.remove(w.at(2).toInt());
        }
    }

    QStringList rows() const {
        QStringList out;
        for (const User& u : m_users)
            out << QStringLiteral("%1 %2 %3 %4").arg(u.id).arg(u.name).arg(u.step).arg(u.weight);
        return out;
    }

private:
    struct User {
        int id = 0;
        QString name;
        int step = 0;
        QString weight;
    };
    QString m_firstWeight;
    QMap<int, User> m_users;
};

QStringList storedUsers() {
    Query q(QStringLiteral(
        "SELECT u.UserId, u.Name, u.Step, (SELECT IFNULL(c.Weghit, 'null') FROM UserCriteria c "
        "WHERE c.UserId = u.UserId ORDER BY c.UserCriteriaId LIMIT 1) AS W "
        "FROM Users u ORDER BY u.UserId"));
    QStringList out;
    while (q.next())
        out << QStringLiteral("%1 %2 %3 %4")
                   .arg(q.text("UserId"), q.text("Name"), q.text("Step"), q.text("W"));
    return out;
}

} // namespace

class TestFaults : public QObject {
    Q_OBJECT

    static void killWriterAndCheck(int finished, const QString& during, bool& cut) {
        TestDb db(largeSuggestions());
        const QString firstWeight = QString::number(scalar(QStringLiteral(
            "SELECT IFNULL(Weight, -1) FROM DefaultCriteria ORDER BY DefaultCriteriaId LIMIT 1")));
        Connection::close();

        QProcess writer;
        writer.start(QStringLiteral(GOZIDAR_FAULTCHILD), {QStringLiteral("actions"), db.folder()});
        QVERIFY2(writer.waitForStarted(), qPrintable(writer.errorString()));
        // The kill comes halfway through the action, timed by the last one of its
        // kind, and only when the writer has not run ahead of what was read.
        const QString begin = QStringLiteral("begin ") + during + QLatin1Char(' ');
        const QString end = QStringLiteral("done ") + during + QLatin1Char(' ');
        QStringList lines;
        QElapsedTimer clock;
        qint64 lasted = -1;
        int done = 0;
        bool killed = false;
        while (!killed && writer.waitForReadyRead(10000)) {
            while (!killed && writer.canReadLine()) {
                lines << QString::fromUtf8(writer.readLine()).trimmed();
                const QString& line = lines.last();
                done += line.startsWith(QLatin1String("done ")) ? 1 : 0;
                if (line.startsWith(end) && clock.isValid())
                    lasted = clock.nsecsElapsed();
                if (!line.startsWith(begin))
                    continue;
                clock.start();
                if (done >= finished && lasted >= 0 && !writer.canReadLine()) {
                    QThread::usleep(lasted / 2000);
                    killed = true;
                }
            }
        }
        QVERIFY2(killed, qPrintable(writer.readAllStandardError()));
        writer.kill(); // SIGKILL
        QVERIFY(writer.waitForFinished(10000));
        QCOMPARE(writer.exitStatus(), QProcess::CrashExit);
        for (const QByteArray& l : writer.readAllStandardOutput().split('\n'))
            if (!l.isEmpty())
                lines << QString::fromUtf8(l);

        cut = QFile::exists(db.folder() + QStringLiteral("/gozidar.db-journal"));
        // The reported state, and the same with the action under way.
        Reported reported(firstWeight == QLatin1String("-1") ? QStringLiteral("null")
                                                             : firstWeight);
        Reported withPending = reported;
        for (const QString& line : lines) {
            if (line.startsWith(QLatin1String("done ")))
                reported.apply(line);
            withPending.apply(line);
        }

        Query check(QStringLiteral("PRAGMA integrity_check"));
        QVERIFY(check.next());
        QCOMPARE(check.at(0).toString(), QStringLiteral("ok"));
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM pragma_foreign_key_check")), 0);
        const QStringList stored = storedUsers();
        QVERIFY2(stored == reported.rows() || stored == withPending.rows(),
                 qPrintable(QStringLiteral("stored:\n%1\nreported:\n%2\nlast line: %3")
                                .arg(stored.join('\n'), reported.rows().join('\n'), lines.last())));
        // Nobody without his whole copy of the suggestions.
        QCOMPARE(scalar(QStringLiteral(
                     "SELECT COUNT(*) FROM Users u WHERE "
                     "(SELECT COUNT(*) FROM UserCriteria c WHERE c.UserId = u.UserId) <> "
                     "(SELECT COUNT(*) FROM DefaultCriteria) OR "
                     "(SELECT COUNT(*) FROM UserCandidates c WHERE c.UserId = u.UserId "
                     "AND length(c.Pic) = 3000) <> (SELECT COUNT(*) FROM DefaultCandidates)")),
                 0);
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM UserCriteria WHERE UserId NOT IN "
                                       "(SELECT UserId FROM Users)")),
                 0);
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM UserCandidates WHERE UserId NOT IN "
                                       "(SELECT UserId FROM Users)")),
                 0);
    }

private slots:
    // The writer is killed as it begins an action, once that many actions have
    // finished: every finished action is stored, the one under way is stored
    // whole or not at all. A kill may come before the action has written
    // anything; each is tried a few times, the long writes until one is cut in
    // the middle (its rollback journal is left behind).
    void killedWriterLeavesWholeActions_data() {
        QTest::addColumn<int>("finished");
        QTest::addColumn<QString>("during");
        QTest::addColumn<bool>("mustCut");
        QTest::newRow("creating the second user") << 0 << "create" << true;
        QTest::newRow("setting a step") << 5 << "step" << false;
        QTest::newRow("setting a weight") << 20 << "weight" << false;
        QTest::newRow("removing a user") << 30 << "remove" << true;
        QTest::newRow("creating a user after many actions") << 200 << "create" << true;
    }
    void killedWriterLeavesWholeActions() {
        QFETCH(int, finished);
        QFETCH(QString, during);
        QFETCH(bool, mustCut);
        bool cut = false;
        const int attempts = mustCut ? 20 : 3;
        for (int attempt = 0; attempt < attempts && !cut; ++attempt) {
            killWriterAndCheck(finished, during, cut);
            if (QTest::currentTestFailed())
                return;
        }
        QVERIFY2(cut || !mustCut, "no kill landed inside a write");
    }

    // Whatever the name box is given, typed or pasted, is stored, signs in,
    // and is found again; no statement changes.
    void hostileNameIsStoredExactly_data() { addBadInputRows(); }
    void hostileNameIsStoredExactly() {
        QFETCH(QString, text);
        QFETCH(bool, pasted);
        TestDb db;
        ErrorCatcher errors;
        // The box shows the Persian yeh and keheh, typed or pasted, on one
        // line; the name is stored with the Arabic letters, folded.
        QString shown = VoterText::oneLine(pasted ? text : typeable(text));
        shown.replace(QChar(0x064A), QChar(0x06CC)).replace(QChar(0x0643), QChar(0x06A9));
        QString stored = VoterText::folded(shown);
        stored.replace(QChar(0x06CC), QChar(0x064A)).replace(QChar(0x06A9), QChar(0x0643));

        int id = 0;
        for (int visit = 0; visit < 2; ++visit) {
            Host host;
            LoginDriver login(host);
            enterText(login.nameBox(), text, pasted);
            QCOMPARE(login.nameBox()->text(), shown);
            login.signIn();
            QCOMPARE(errors.errors, QStringList());
            if (stored.isEmpty()) { // spaces only: no one signs in
                QCOMPARE(host.page()->objectName(), QStringLiteral("TLoginForm"));
                QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Users")), 0);
                return;
            }
            QCOMPARE(host.page()->objectName(), QStringLiteral("TMainMenuForm"));
            if (visit == 0)
                id = CurrentUserId;
            QCOMPARE(CurrentUserId, id);
        }
        Query q(QStringLiteral("SELECT UserId, Name FROM Users"));
        QVERIFY(q.next());
        QCOMPARE(q.toInt("UserId"), id);
        QCOMPARE(q.text("Name"), stored);
        QVERIFY(!q.next());
        QCOMPARE(Users::find(shown).id, id);
        // The seven tables and the four of the election, none dropped.
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' "
                                       "AND name <> 'sqlite_sequence'")),
                 11);
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM UserCriteria WHERE UserId = ?"), {id}),
                 scalar(QStringLiteral("SELECT COUNT(*) FROM DefaultCriteria")));
    }
};

GOZIDAR_TEST_MAIN(TestFaults)
#include "tst_faults.moc"
