// The database as the program meets it: missing, damaged, and errors reported.
#include "TestKit.h"

#include "data/Connection.h"
#include "data/DbFolder.h"
#include "data/Schema.h"
#include "data/Users.h"
#include "lib/Lib.h"
#include "lib/Widgets.h"
#include "pages/Login.h"

#include <functional>
#include <memory>
#include <QAbstractButton>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <sqlite3.h>
#include <unistd.h>

namespace {

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The sentences the user reads first.
const QString FileMissing = QStringLiteral("فایل پایگاه داده پیدا نشد.");
const QString FolderMissing = QStringLiteral("پوشه DB که پایگاه داده در آن است پیدا نشد.");
const QString FileReadOnly = QStringLiteral(
    "فایل پایگاه داده فقط‌خواندنی است و نمی‌توان چیزی "
    "در آن ذخیره کرد.");
const QString FolderReadOnly =
    QStringLiteral("پوشه DB فقط‌خواندنی است و نمی‌توان چیزی در "
                   "پایگاه داده درون آن ذخیره کرد.");
const QString Locked = QStringLiteral("برنامه دیگری پایگاه داده را در دست دارد و آن را قفل کرده "
                                      "است. آن برنامه را ببندید و دوباره امتحان کنید.");
const QString Damaged =
    QStringLiteral("فایل پایگاه داده آسیب دیده است یا پایگاه داده این برنامه نیست.");
const QString Newer = QStringLiteral(
    "این پایگاه داده را نسخه تازه‌تری از برنامه ساخته "
    "است "
    "و "
    "این نسخه نمی‌تواند با آن کار کند.");

// A message reads: the sentence, the file, and the engine's own words when it has any.
void checkMessage(const QString& message, const QString& sentence, bool engineWords) {
    const QStringList lines = message.split(u'\n');
    QVERIFY2(lines.size() == (engineWords ? 3 : 2), qPrintable(message));
    QCOMPARE(lines.at(0), sentence);
    QCOMPARE(lines.at(1), Connection::databasePath());
    if (engineWords)
        QVERIFY2(!lines.at(2).trimmed().isEmpty(), qPrintable(message));
}

DbError errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const DbError& e) {
        return e;
    }
    return DbError(QStringLiteral("no error"));
}

// Runs the statements of a script (one a line or ending with ";\n") on a new file.
// Every row of the tables, column by column as the engine quotes them, read
// on a connection of its own: what the program's opening would change shows.
QStringList wholeTables(const QString& path, const QStringList& tables) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    QStringList out;
    for (const QString& table : tables) {
        sqlite3_stmt* stmt = nullptr;
        const QByteArray sql = "SELECT * FROM " + table.toUtf8() + " ORDER BY 1, 2, 3";
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK)
            out << table + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(db));
        while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
            QStringList row{table};
            for (int i = 0; i < sqlite3_column_count(stmt); ++i)
                row << (sqlite3_column_type(stmt, i) == SQLITE_NULL
                            ? QStringLiteral("NULL")
                            : QString::fromUtf8(
                                  reinterpret_cast<const char*>(sqlite3_column_text(stmt, i))));
            out << row.join(u'|');
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return out;
}

void makeDatabase(const QString& path, const QString& script) {
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    for (const QString& statement : script.split(QStringLiteral(";\n"))) {
        QString sql = statement;
        sql.remove(
            QRegularExpression(QStringLiteral("^--[^\n]*\n"), QRegularExpression::MultilineOption));
        if (!sql.trimmed().isEmpty() &&
            sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            const QString error = QString::fromUtf8(sqlite3_errmsg(db)) + sql;
            sqlite3_close(db);
            QFAIL(qPrintable(error));
        }
    }
    sqlite3_close(db);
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

// Gives the unprivileged user of the fault child what lies under path, as a
// user owns his home.
void giveAway(const QString& path) {
    if (geteuid() != 0)
        return;
    QStringList all{path};
    QDirIterator it(path, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        all << it.next();
    for (const QString& p : all)
        QVERIFY(chown(QFile::encodeName(p).constData(), 65534, 65534) == 0);
}

// What the fault child's start in root/program says, root/data its data
// folder: "folder <path>", "told <why>" when the voter is told, "stored".
QString startIn(const QString& root) {
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), QDir(root).filePath(QStringLiteral("data")));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(GOZIDAR_FAULTCHILD),
                  {QStringLiteral("start"), QDir(root).filePath(QStringLiteral("program"))});
    program.waitForFinished(20000);
    return QString::fromUtf8(program.readAllStandardOutput());
}

void setChanged(const QString& path, const QDateTime& time) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(time, QFileDevice::FileModificationTime));
}

// A program folder beside the voter's data folder, for the fault child's
// starts as an unprivileged user.
class Installation {
public:
    Installation() {
        QVERIFY(QFile::setPermissions(m_root.path(), Open));
        QVERIFY(QDir().mkpath(beside()) && QDir().mkpath(QFileInfo(own()).absolutePath()));
        Schema::createDatabase(beside() + QStringLiteral("/gozidar.db"), TestDb::delivered());
        giveAway(m_root.path());
    }
    QString beside() const { return m_root.filePath(QStringLiteral("program/DB")); }
    QString own() const { return m_root.filePath(QStringLiteral("data/gozidar/DB")); }
    void setHis(bool his) const {
        QVERIFY(QFile::setPermissions(beside(), his ? Open : Open & ~QFile::WriteOwner));
    }
    QString start() const { return startIn(m_root.path()); }

    static constexpr auto Open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                 QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                 QFile::ExeOther;

private:
    QTemporaryDir m_root;
};

int usersNamed(const QString& folder, const QString& name) {
    Connection::setFolder(folder);
    const int n = int(scalar(QStringLiteral("SELECT COUNT(*) FROM Users WHERE Name = ?"), {name}));
    Connection::close();
    return n;
}

} // namespace

class TestDatabase : public QObject {
    Q_OBJECT
private slots:
    // The program's folder as installed: portable, his to write, keeps the
    // data beside the program; a system folder he may not write gives him
    // his own copy of the delivered one in his data folder, made once and
    // never replaced by the delivered one again.
    void programFolderNotHisToWrite_data() {
        QTest::addColumn<bool>("his");
        QTest::addColumn<bool>("startedBefore");
        QTest::newRow("portable folder") << true << false;
        QTest::newRow("system folder, first start") << false << false;
        QTest::newRow("system folder, after an upgrade") << false << true;
    }
    void programFolderNotHisToWrite() {
        QFETCH(bool, his);
        QFETCH(bool, startedBefore);
        TestDb db;
        Connection::close();
        QTemporaryDir root;
        const auto open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                          QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
        QVERIFY(QFile::setPermissions(root.path(), open));
        const QString beside = root.filePath(QStringLiteral("program/DB"));
        const QString own = root.filePath(QStringLiteral("data/gozidar/DB"));
        QVERIFY(QDir().mkpath(beside) && QDir().mkpath(own));
        QVERIFY(QFile::copy(Connection::databasePath(), beside + QStringLiteral("/gozidar.db")));
        QFile text(beside + QStringLiteral("/text.data"));
        QVERIFY(text.open(QIODevice::WriteOnly) && text.write("{\\rtf1 delivered}") > 0);
        text.close();
        if (startedBefore) {
            QVERIFY(QFile::copy(Connection::databasePath(), own + QStringLiteral("/gozidar.db")));
            Connection::setFolder(own);
            Users::create(QStringLiteral("earlier"));
            Connection::close();
        }
        giveAway(root.filePath(QStringLiteral("data")));
        if (his)
            giveAway(root.filePath(QStringLiteral("program")));
        else
            QVERIFY(QFile::setPermissions(beside, open & ~QFile::WriteOwner));
        const QByteArray delivered = contents(beside + QStringLiteral("/gozidar.db"));

        const QString out = startIn(root.path());
        // Told once where his data lives, and why, when it is not beside the program.
        QCOMPARE(out, his ? QStringLiteral("folder %1\nstored\n").arg(beside)
                          : QStringLiteral("folder %1\ntold %2\nstored\n")
                                .arg(own)
                                .arg(int(DbFolder::Why::NotWritable)));

        const QString used = his ? beside : own;
        QCOMPARE(usersNamed(used, QStringLiteral("x")), 1);
        QCOMPARE(usersNamed(used, QStringLiteral("earlier")), startedBefore ? 1 : 0);
        if (!his) {
            QCOMPARE(contents(beside + QStringLiteral("/gozidar.db")), delivered);
            QCOMPARE(contents(own + QStringLiteral("/text.data")),
                     QByteArray("{\\rtf1 delivered}"));
        } else {
            QVERIFY(QDir(own).isEmpty());
        }
        QFile::setPermissions(beside, open);
        Connection::setFolder(db.folder());
    }

    // One database at a time: whichever way the folder beside the program
    // turns, a start never leaves the copy he has been using for an older
    // one, and he is told once when his data moves, and why.
    void oneDatabaseAtATime_data() {
        QTest::addColumn<bool>("usedBesideFirst");
        QTest::addColumn<QList<bool>>("his");
        // Before each start: '-' nothing, 'u' an upgrade puts a newer database
        // beside the program, 't' his copy and that one changed at one time.
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("folders");
        QTest::addColumn<QList<int>>("told");
        QTest::addColumn<int>("inOwn");
        QTest::addColumn<int>("inBeside");
        using W = DbFolder::Why;
        QTest::newRow("read-only, writable again, read-only again")
            << false << QList<bool>{false, true, false} << QStringLiteral("---")
            << QStringLiteral("ooo") << QList<int>{int(W::NotWritable), -1, -1} << 1 << 0;
        QTest::newRow("his own older, beside newer then read-only")
            << true << QList<bool>{true, false, true} << QStringLiteral("---")
            << QStringLiteral("boo") << QList<int>{int(W::BesideNewer), int(W::OwnRenewed), -1} << 1
            << 1;
        QTest::newRow("an upgrade beside a folder he may not write")
            << false << QList<bool>{false, false} << QStringLiteral("-u") << QStringLiteral("oo")
            << QList<int>{int(W::NotWritable), -1} << 1 << 0;
        QTest::newRow("writable again, both changed at one time")
            << false << QList<bool>{false, true} << QStringLiteral("-t") << QStringLiteral("oo")
            << QList<int>{int(W::NotWritable), -1} << 1 << 0;
    }
    void oneDatabaseAtATime() {
        QFETCH(bool, usedBesideFirst);
        QFETCH(QList<bool>, his);
        QFETCH(QString, before);
        QFETCH(QString, folders);
        QFETCH(QList<int>, told);
        QFETCH(int, inOwn);
        QFETCH(int, inBeside);
        TestDb db;
        Connection::close();
        Installation where;
        const QString besideDb = where.beside() + QStringLiteral("/gozidar.db");
        if (usedBesideFirst) {
            // An own copy made by an earlier version, older than the one beside it.
            QVERIFY(QDir().mkpath(where.own()));
            QVERIFY(QFile::copy(besideDb, where.own() + QStringLiteral("/gozidar.db")));
            Connection::setFolder(where.own());
            Users::create(QStringLiteral("earlier"));
            Connection::close();
            giveAway(where.own());
            setChanged(where.own() + QStringLiteral("/gozidar.db"),
                       QDateTime::currentDateTime().addDays(-2));
        }
        const QString ownDb = where.own() + QStringLiteral("/gozidar.db");
        for (int i = 0; i < his.size(); ++i) {
            const QDateTime now = QDateTime::currentDateTime();
            if (before.at(i) == u'u')
                setChanged(besideDb, now.addSecs(3600));
            if (before.at(i) == u't') {
                setChanged(besideDb, now.addSecs(-3600));
                setChanged(ownDb, now.addSecs(-3600));
            }
            where.setHis(his.at(i));
            const QString folder = folders.at(i) == u'o' ? where.own() : where.beside();
            QString expected = QStringLiteral("folder %1\n").arg(folder);
            if (told.at(i) >= 0)
                expected += QStringLiteral("told %1\n").arg(told.at(i));
            // Then the user "x" is stored, or is there already.
            const QString out = where.start();
            QVERIFY2(out.startsWith(expected) &&
                         !out.contains(QStringLiteral("told"), Qt::CaseSensitive) ==
                             (told.at(i) < 0),
                     qPrintable(out));
        }
        QCOMPARE(usersNamed(where.own(), QStringLiteral("x")), inOwn);
        QCOMPARE(usersNamed(where.beside(), QStringLiteral("x")), inBeside);
        // His older copy is kept aside, never overwritten; nothing else is.
        const QStringList aside =
            QDir(where.own()).entryList({QStringLiteral("gozidar.db.older-*")}, QDir::Files);
        QCOMPARE(aside.size(), usedBesideFirst ? 1 : 0);
        if (usedBesideFirst) {
            QCOMPARE(usersNamed(where.own(), QStringLiteral("earlier")), 0);
            QVERIFY(QFile::remove(where.own() + QStringLiteral("/gozidar.db")));
            QVERIFY(QFile::rename(where.own() + u'/' + aside.first(),
                                  where.own() + QStringLiteral("/gozidar.db")));
            QCOMPARE(usersNamed(where.own(), QStringLiteral("earlier")), 1);
        }
        where.setHis(true);
        Connection::setFolder(db.folder());
    }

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
        checkMessage(errorOf([] { Users::step(1); }).text(),
                     folderToo ? FolderMissing : FileMissing, false);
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
        QTest::newRow("file read-only") << false << FileReadOnly;
        QTest::newRow("folder read-only") << true << FolderReadOnly;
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
        checkMessage(out.mid(6).trimmed(), words, true);
        QCOMPARE(contents(path), before);
        QCOMPARE(QDir(db.folder()).entryList(QDir::Files),
                 QStringList{QStringLiteral("gozidar.db")});
        QFile::setPermissions(db.folder(), enterable | QFile::WriteOwner);
    }

    // A fault from the file is not the connection's for good: the file made
    // read-only under an open connection, then writable again, and the next
    // action on that connection is stored (the file itself stays the same).
    void aFaultOfTheFileIsLeftBehind() {
        TestDb db;
        Connection::close();
        const QString path = Connection::databasePath();
        const auto readable = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
        const auto writable = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
        const auto enterable = readable | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
        QVERIFY(QFile::setPermissions(QFileInfo(db.folder()).absolutePath(), enterable));
        QVERIFY(QFile::setPermissions(db.folder(), enterable | writable));
        QVERIFY(QFile::setPermissions(path, readable));

        QProcess writer;
        writer.start(QStringLiteral(GOZIDAR_FAULTCHILD), {QStringLiteral("rewrite"), db.folder()});
        auto reply = [&writer] {
            writer.waitForReadyRead(20000);
            return QString::fromUtf8(writer.readLine()).trimmed();
        };
        const QString refused = reply();
        QVERIFY2(refused.startsWith(QStringLiteral("error ") + FileReadOnly), qPrintable(refused));
        QVERIFY(QFile::setPermissions(path, readable | writable));
        writer.write("again\n");
        QCOMPARE(reply(), QStringLiteral("stored"));
        writer.closeWriteChannel();
        QVERIFY(writer.waitForFinished(20000));
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Users")), 1);
    }

    // The login page after a database fault that comes while the program runs:
    // one message naming the fault and the file, nothing made or overwritten,
    // the page and its links stay, and once the file is put right the same
    // page signs in.
    void loginPageGoesOnAfterADatabaseFault_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("words");
        QTest::newRow("file missing") << "missing" << FileMissing;
        QTest::newRow("folder missing") << "folder" << FolderMissing;
        QTest::newRow("garbage") << "garbage" << Damaged;
        QTest::newRow("locked") << "locked" << Locked;
    }
    void loginPageGoesOnAfterADatabaseFault() {
        QFETCH(QString, fault);
        QFETCH(QString, words);
        TestDb db;
        ErrorCatcher errors;
        Host host;
        LoginDriver driver(host);
        QWidget* login = driver.page();
        QLineEdit* edit = driver.nameBox();
        driver.typeName(QStringLiteral("name"));
        QCOMPARE(Users::find(QStringLiteral("name")).id, -1); // the connection is open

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

        driver.signIn();
        QCOMPARE(errors.errors.size(), 1);
        checkMessage(errors.errors.first(), words,
                     fault == QLatin1String("garbage") || fault == QLatin1String("locked"));
        QCOMPARE(contents(path), before);
        QCOMPARE(QFile::exists(path),
                 fault != QLatin1String("missing") && fault != QLatin1String("folder"));
        QCOMPARE(host.page(), login);
        QCOMPARE(edit->text(), QStringLiteral("name"));
        for (const QString& link : {Names::CloseX, Names::Minimise}) {
            auto* label = login->findChild<ClickLabel*>(link);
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

    // The file is deleted and put back while the program runs: an action
    // meanwhile names the missing file, and the next action works on the file
    // as it is now.
    void fileDeletedAndPutBack_data() {
        QTest::addColumn<bool>("actionWhileMissing");
        QTest::newRow("an action while it is missing") << true;
        QTest::newRow("put back between two actions") << false;
    }
    void fileDeletedAndPutBack() {
        QFETCH(bool, actionWhileMissing);
        TestDb db;
        const QString path = Connection::databasePath();
        const int first = Users::create(QStringLiteral("a"));
        const QString copy = db.folder() + QStringLiteral("/../copy.db");
        QVERIFY(QFile::copy(path, copy));
        Users::create(QStringLiteral("only in the deleted file"));
        QVERIFY(QFile::remove(path));
        if (actionWhileMissing) {
            checkMessage(errorOf([] { Users::create(QStringLiteral("b")); }).text(), FileMissing,
                         false);
            checkMessage(errorOf([] { Users::find(QStringLiteral("a")); }).text(), FileMissing,
                         false);
        }
        QVERIFY(QFile::rename(copy, path));
        QCOMPARE(Users::find(QStringLiteral("a")).id, first);
        QCOMPARE(Users::find(QStringLiteral("only in the deleted file")).id, -1);
        const int next = Users::create(QStringLiteral("b"));
        QCOMPARE(Users::find(QStringLiteral("b")).id, next);
    }

    // A database of the first release opens, keeps every row, and gets the
    // scores' covering index and the schema version, once.
    void firstReleaseDatabaseIsUpgraded() {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("DB"));
        QVERIFY(QDir().mkpath(folder));
        QFile script(QStringLiteral(GOZIDAR_SOURCE_DIR "/tests/fixtures/first-release.sql"));
        QVERIFY(script.open(QIODevice::ReadOnly));
        Connection::setFolder(folder);
        makeDatabase(Connection::databasePath(), QString::fromUtf8(script.readAll()));
        const QStringList tables{"Users",       "UserCriteria",    "UserCandidates",   "Assessment",
                                 "ResultTable", "DefaultCriteria", "DefaultCandidates"};
        const QList<int> rows{2, 4, 4, 6, 1, 2, 1};
        const QStringList before = wholeTables(Connection::databasePath(), tables);

        for (int i = 0; i < tables.size(); ++i)
            QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM ") + tables.at(i)), rows.at(i));
        QCOMPARE(scalar(QStringLiteral("PRAGMA user_version")), Schema::Version);
        Query columns(
            QStringLiteral("SELECT name FROM pragma_index_info('AssessmentByCandidate')"));
        QStringList names;
        while (columns.next())
            names << columns.at(0).toString();
        QCOMPARE(names, (QStringList{"Usercanditaeid", "UserCriteriaId", "Assessment"}));
        QCOMPARE(scalar(QStringLiteral("SELECT SUM(Assessment) FROM Assessment WHERE UserId = 1")),
                 50);
        QCOMPARE(Users::step(1), 5);
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' "
                                       "AND sql IS NOT NULL")),
                 5);
        // Every row of every table as it was: empty values and unticked rows too.
        Connection::close();
        QCOMPARE(wholeTables(Connection::databasePath(), tables), before);
        // Opened again: nothing left to do, and the program works on it.
        QVERIFY(Users::create(QStringLiteral("new")) == 3);
        Connection::close();
    }

    // A database made by a later program is refused and left as it is.
    void newerDatabaseIsRefused() {
        TestDb db;
        exec(QStringLiteral("PRAGMA user_version = %1").arg(Schema::Version + 1));
        Connection::close();
        const QByteArray before = contents(Connection::databasePath());
        const QString message = errorOf([] { Users::find(QStringLiteral("a")); }).text();
        checkMessage(message, Newer, true);
        QVERIFY2(message.contains(QString::number(Schema::Version + 1)), qPrintable(message));
        QVERIFY_THROWS_EXCEPTION(DbError, Users::create(QStringLiteral("a")));
        QCOMPARE(contents(Connection::databasePath()), before);
    }

    // The box reads from the right; the file and the engine's words keep their
    // own order, and a path with markup in it is shown as typed.
    void errorBoxShowsTheMessageAsWritten() {
        const QString path = QStringLiteral("/home/<b>x</b>/DB/gozidar.db");
        QString shown;
        QString button;
        answerDialog([&](QWidget* dialog) {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            QVERIFY(box);
            QCOMPARE(box->textFormat(), Qt::PlainText);
            shown = box->text();
            button = box->button(QMessageBox::Ok)->text();
            box->accept();
        });
        Application::reportError(FileMissing + u'\n' + path + u"\ndisk I/O error."_qs);
        const QString ltr = QStringLiteral("\u200F\u202A%1\u202C");
        QCOMPARE(shown,
                 FileMissing + u'\n' + ltr.arg(path) + u'\n' + ltr.arg(u"disk I/O error."_qs));
        QCOMPARE(button, QStringLiteral("تاييد"));
    }

    // An error in an event handler is reported once; the program goes on.
    void errorInAHandlerIsReportedAndThePageStays() {
        TestDb db;
        ErrorCatcher errors;
        Host host;
        LoginDriver driver(host);
        QWidget* login = driver.page();
        exec(QStringLiteral("DROP TABLE UserCandidates"));
        driver.typeName(QStringLiteral("new"));
        driver.signIn();
        QCOMPARE(errors.errors.size(), 1);
        QVERIFY2(errors.errors.first().contains(QStringLiteral("UserCandidates")),
                 qPrintable(errors.errors.first()));
        QCOMPARE(host.page(), login);
        // Creating the user was all or nothing.
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Users")), 0);
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM UserCriteria")), 0);
    }

    // Statements are kept prepared by their text: the same text run again
    // while the first is still read from stands apart from it, and one still
    // open when the connection closes goes with it, never into the next one.
    void sameStatementTwiceAndAcrossAClose() {
        TestDb db;
        for (const char* name : {"a", "b", "c"})
            Users::create(QString::fromLatin1(name));
        const QString sql = QStringLiteral("SELECT Name FROM Users ORDER BY UserId");
        Query outer(sql);
        QVERIFY(outer.next());
        QCOMPARE(outer.text("Name"), QStringLiteral("a"));
        {
            Query inner(sql);
            QStringList all;
            while (inner.next())
                all << inner.textAt(0);
            QCOMPARE(all, (QStringList{"a", "b", "c"}));
        }
        QVERIFY(outer.next());
        QCOMPARE(outer.textAt(0), QStringLiteral("b"));
        Connection::close();
        Query again(sql);
        QVERIFY(again.next());
        QCOMPARE(again.textAt(0), QStringLiteral("a"));
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Users")), 3);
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
