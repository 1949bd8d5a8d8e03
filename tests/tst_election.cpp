// Election files: the publisher's command on a folder, the voter opening a
// file (sound, and every kind of bad one, the database unchanged to the
// byte), the offer of a new list at sign-in, and a start with a newer
// shipped file.
#include "TestKit.h"

#include "data/Connection.h"
#include "data/Elections.h"
#include "data/Schema.h"
#include "lib/Vars.h"
#include "pages/ElectionOpen.h"
#include "report/Report.h"
#include "tools/election/ElectionFolder.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <sqlite3.h>

namespace {

const QString Example = QStringLiteral(GOZIDAR_SOURCE_DIR "/docs/election-example");
const QString Made = QStringLiteral("2027-01-01T10:00:00Z");

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

void copyFolder(const QString& from, const QString& to) {
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(file));
        QDir().mkpath(QFileInfo(target).absolutePath());
        QVERIFY(QFile::copy(file, target));
    }
}

ElectionFile::Election example() {
    const ElectionFolder::Result r = ElectionFolder::read(Example, Made);
    if (!r.faults.isEmpty())
        qWarning("%s", qPrintable(r.faults.join(u'\n')));
    return r.election;
}

QByteArray fileOf(const ElectionFile::Election& e) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("e.gozidar"));
    const QString failure = ElectionFile::write(path, e);
    if (!failure.isEmpty())
        qWarning("%s", qPrintable(failure));
    return bytesOf(path);
}

// The sound example file changed by statements run on it as on any SQLite file.
QByteArray tampered(const QByteArray& sound, const char* sql) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.gozidar"));
    writeBytes(path, sound);
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK)
        qWarning("%s: %s", sql, error);
    sqlite3_free(error);
    sqlite3_close(db);
    return bytesOf(path);
}

QByteArray picture(int width, int height, const char* format) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkYellow);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The message dialog's text, then a press of its Yes button or of Enter
// (its default: No, or the OK of a message); then the answer to the dialog
// after it, if any.
void answerMessage(QString* text, bool yes, const std::function<void()>& then = {}) {
    answerDialog([text, yes, then](QWidget* dialog) {
        if (auto* label = dialog->findChild<QLabel*>(QStringLiteral("Label1")))
            *text = label->text();
        auto* yesButton = dialog->findChild<QPushButton*>(QStringLiteral("bitbtn2"));
        QVERIFY2(yesButton, qPrintable(dialog->objectName()));
        if (then)
            then();
        if (yes)
            yesButton->click();
        else
            QTest::keyClick(focusIn(dialog), Qt::Key_Return);
    });
}

// The file dialog choosing path; then the answer to the dialog after it.
void answerFileDialog(const QString& path, const std::function<void()>& then) {
    answerDialog([path, then](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        QVERIFY2(dialog, qPrintable(w->objectName()));
        // The name typed in full, as a voter may: the dialog's own selection
        // waits on its view of the folder, read on a thread of its own.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(path);
        then();
        QMetaObject::invokeMethod(dialog, "accept");
    });
}

QStringList column(const QString& sql, const QVariantList& values = {}) {
    Query q(sql, values);
    QStringList out;
    while (q.next())
        out << q.at(0).toString();
    return out;
}

QByteArray database() {
    return bytesOf(Connection::databasePath());
}

} // namespace

class TestElection : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QByteArray m_sound;

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        m_sound = fileOf(example());
        QVERIFY(!m_sound.isEmpty());
    }

    void publisherReadsTheExample() {
        const ElectionFolder::Result r = ElectionFolder::read(Example, Made);
        QCOMPARE(r.faults, QStringList());
        const ElectionFile::Election& e = r.election;
        QCOMPARE(e.meta.title, QStringLiteral("انتخابات نمونه شورای شهر"));
        QCOMPARE(e.meta.kind, ElectionFile::Kind::Council);
        QCOMPARE(e.candidates.size(), 3);
        QCOMPARE(e.criteria.size(), 3);
        // A quoted field holds its comma, its doubled quotes and its line break;
        // Persian digits are a year as well; an empty weight stays empty.
        QVERIFY(e.candidates[0].biography.contains(u'\n'));
        QCOMPARE(e.candidates[1].birthYear, std::optional<int>(1360));
        QCOMPARE(e.candidates[2].biography, QStringLiteral("کاسب محله، عضو شورای محله \"امید\""));
        QCOMPARE(e.candidates[2].birthYear, std::nullopt);
        QCOMPARE(e.criteria[2].weight, std::nullopt);
        // The PNG is kept as a JPEG; each picture reads back.
        for (int i : {0, 1})
            QVERIFY(ElectionFile::soundPicture(e.candidates[i].picture));
        QVERIFY(e.candidates[2].picture.isEmpty());

        const ElectionFile::Read back = ElectionFile::readBytes(m_sound);
        QVERIFY2(back.election, qPrintable(back.refusal));
        QCOMPARE(back.election->candidates[0].biography, e.candidates[0].biography);
        QCOMPARE(back.election->meta.made, Made);
    }

    void publisherFaults_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("find"); // replaced in file; empty: the whole file
        QTest::addColumn<QByteArray>("with");
        QTest::addColumn<QString>("fault");
        const auto row = [](const char* name, const char* file, const QString& find,
                            const QByteArray& with, const QString& fault) {
            QTest::newRow(name) << QString::fromLatin1(file) << find << with << fault;
        };
        row("missing column", "candidates.csv", QStringLiteral("education,"), "",
            QStringLiteral("candidates.csv:1: the column \"education\" is missing"));
        row("unknown column", "criteria.csv", QStringLiteral("weight"), "wieght",
            QStringLiteral("criteria.csv:1: unknown column \"wieght\""));
        row("year not a year", "candidates.csv", QStringLiteral("1352"), "13x2",
            QStringLiteral("candidates.csv:2: the birth year \"13x2\" is not a year"));
        row("year out of range", "candidates.csv", QStringLiteral("1352"), "1973",
            QStringLiteral("candidates.csv:2: the birth year \"1973\""));
        row("weight above 20", "criteria.csv", QStringLiteral(",20,"), ",21,",
            QStringLiteral("criteria.csv:3: the weight \"21\" is not a whole number from 0 to 20"));
        row("weight below 0", "criteria.csv", QStringLiteral(",16,"), ",-1,",
            QStringLiteral("criteria.csv:2: the weight \"-1\""));
        row("picture not a picture", "pictures/sepehr.jpg", QString(), "not a picture",
            QStringLiteral(
                "candidates.csv:2: the picture pictures/sepehr.jpg is not a JPEG or PNG"));
        row("picture too large", "pictures/mina.png", QString(), picture(8200, 16, "PNG"),
            QStringLiteral("candidates.csv:4: the picture pictures/mina.png is larger than 8000"));
        row("picture missing", "candidates.csv", QStringLiteral("mina.png"), "gone.png",
            QStringLiteral("candidates.csv:4: the picture pictures/gone.png is missing"));
        row("picture outside its folder", "candidates.csv", QStringLiteral("mina.png"),
            "../election.ini",
            QStringLiteral("candidates.csv:4: the picture \"../election.ini\" is not a file name"));
        row("duplicate name", "candidates.csv", QStringLiteral("داوود نیکوکار"), "مینا آبادگر",
            QStringLiteral(
                "candidates.csv:5: the name \"مینا آبادگر\" is given on line 4 already"));
        row("duplicate criterion", "criteria.csv", QStringLiteral("محیط زیست"), "پاکی و شفافیت",
            QStringLiteral("criteria.csv:4: the title \"پاکی و شفافیت\" is given on line 3"));
        row("control character", "candidates.csv", QStringLiteral("مینا آبادگر"), "مینا\tآبادگر",
            QStringLiteral("candidates.csv:4: the name holds a control character"));
        row("control character in a biography", "candidates.csv", QStringLiteral("عضو انجمن"),
            "عضو\x1b انجمن",
            QStringLiteral("candidates.csv:4: the biography holds a control character"));
        row("fields missing", "criteria.csv",
            QStringLiteral(",گزارش دارایی و هزینه‌های ستاد"), "",
            QStringLiteral("criteria.csv:3: 2 fields where the header has 3"));
        row("unclosed quote", "criteria.csv", QStringLiteral("پسماند\""), "پسماند",
            QStringLiteral("criteria.csv:4: a quoted field is not closed"));
        row("not UTF-8", "criteria.csv", QString(), "title,weight,subcriteria\n\xff\xfe,1,\n",
            QStringLiteral("criteria.csv: the file is not UTF-8 text"));
        row("kind unknown", "election.ini", QStringLiteral("council"), "mayor",
            QStringLiteral("election.ini: the kind is \"mayor\""));
        row("title missing", "election.ini", QStringLiteral("title ="),
            "# title =", QStringLiteral("election.ini: \"title\" is missing"));
        row("date not a date", "election.ini", QStringLiteral("1405/02/15"), "next spring",
            QStringLiteral("election.ini: the date \"next spring\" is not of the form"));
        row("ini line", "election.ini", QStringLiteral("publisher ="),
            "publisher:", QStringLiteral("election.ini:5: not a line of the form key = value"));
        row("file missing", "criteria.csv", QString(), QByteArray(), QString());
    }

    void publisherFaults() {
        QFETCH(QString, file);
        QFETCH(QString, find);
        QFETCH(QByteArray, with);
        QFETCH(QString, fault);
        QTemporaryDir dir;
        copyFolder(Example, dir.path());
        const QString path = dir.filePath(file);
        if (fault.isEmpty()) { // the file is not there at all
            QVERIFY(QFile::remove(path));
            fault = file + QStringLiteral(": the file is missing or cannot be read");
        } else if (find.isEmpty()) {
            writeBytes(path, with);
        } else {
            QString text = QString::fromUtf8(bytesOf(path));
            QVERIFY2(text.contains(find), qPrintable(find));
            writeBytes(path, text.replace(find, QString::fromUtf8(with)).toUtf8());
        }
        const QStringList faults = ElectionFolder::read(dir.path(), Made).faults;
        QVERIFY2(faults.size() >= 1 && faults.first().startsWith(fault),
                 qPrintable(faults.join(u'\n')));
    }

    // A picture larger than the file keeps is scaled down, never stretched.
    void publisherScalesALargePicture() {
        QTemporaryDir dir;
        copyFolder(Example, dir.path());
        writeBytes(dir.filePath(QStringLiteral("pictures/mina.png")), picture(2400, 1800, "PNG"));
        const ElectionFolder::Result r = ElectionFolder::read(dir.path(), Made);
        QCOMPARE(r.faults, QStringList());
        const QImage kept = QImage::fromData(r.election.candidates[1].picture, "JPEG");
        QCOMPARE(kept.size(), QSize(600, 450));
    }

    // The command itself: one file from a sound folder; from a faulty one
    // every fault on its line, and nothing written.
    void publisherCommand() {
        QTemporaryDir dir;
        copyFolder(Example, dir.filePath(QStringLiteral("shura")));
        QProcess tool;
        tool.setWorkingDirectory(dir.path());
        tool.start(QStringLiteral(GOZIDAR_ELECTION_TOOL), {QStringLiteral("shura")});
        QVERIFY(tool.waitForFinished(30000));
        QCOMPARE(tool.exitCode(), 0);
        const ElectionFile::Read read =
            ElectionFile::read(dir.filePath(QStringLiteral("shura.gozidar")));
        QVERIFY2(read.election, qPrintable(read.refusal));
        QCOMPARE(read.election->candidates.size(), 3);

        const QString csv = dir.filePath(QStringLiteral("shura/criteria.csv"));
        writeBytes(csv, QString::fromUtf8(bytesOf(csv)).replace(u",16,"_qs, u",30,"_qs).toUtf8() +
                            "برنامه حمل‌ونقل,5,\n");
        const QString out = dir.filePath(QStringLiteral("out.gozidar"));
        tool.start(QStringLiteral(GOZIDAR_ELECTION_TOOL), {QStringLiteral("shura"), out});
        QVERIFY(tool.waitForFinished(30000));
        QCOMPARE(tool.exitCode(), 1);
        const QString said = QString::fromUtf8(tool.readAllStandardError());
        QVERIFY2(said.contains(u"criteria.csv:2: the weight \"30\""_qs), qPrintable(said));
        QVERIFY2(
            said.contains(
                u"criteria.csv:5: the title \"برنامه حمل‌ونقل\" is given on line 2"_qs),
            qPrintable(said));
        QVERIFY(!QFile::exists(out));
        QVERIFY(!QFile::exists(out + QStringLiteral(".new")));
    }

    void badFiles_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("says");
        const QString notOurs = QStringLiteral("این فایل، فایل انتخابات گزیدار نیست.");
        const QString foreign = QStringLiteral("این فایل پایگاه داده برنامه دیگری است");
        const QString damaged = QStringLiteral("فایل انتخابات آسیب دیده یا ناقص است.");
        const QString wrong = QStringLiteral("فایل انتخابات درست نیست: ");
        const QByteArray s = m_sound;
        QTest::newRow("empty") << QByteArray() << notOurs;
        QTest::newRow("zip") << QByteArray("PK\x03\x04\x14\x00\x00\x00", 8) + QByteArray(2000, 'z')
                             << notOurs;
        QTest::newRow("text") << QByteArray(4096, 'a') << notOurs;
        QTest::newRow("truncated") << s.left(s.size() / 2) << damaged;
        QTest::newRow("a page longer") << s + QByteArray(4096, '\0') << damaged;
        QByteArray flipped = s;
        for (int i = 4096; i < 4096 + 64; ++i) // the first page of the first table
            flipped[i] = char(0xA5);
        QTest::newRow("damaged page") << flipped << damaged;
        {
            QTemporaryDir dir;
            Schema::createDatabase(dir.filePath(QStringLiteral("gozidar.db")));
            QTest::newRow("the program's database")
                << bytesOf(dir.filePath(QStringLiteral("gozidar.db"))) << foreign;
        }
        QTest::newRow("another application id")
            << tampered(s, "PRAGMA application_id = 1") << foreign;
        QTest::newRow("a newer format")
            << tampered(s, "PRAGMA user_version = 2")
            << QStringLiteral("این فایل انتخابات را نسخه تازه\u200Cتری از برنامه ساخته است.");
        QTest::newRow("a view") << tampered(s, "CREATE VIEW Extra AS SELECT 1") << damaged;
        QTest::newRow("a trigger")
            << tampered(s, "CREATE TRIGGER t AFTER INSERT ON Criteria BEGIN DELETE FROM "
                           "Candidates; END")
            << damaged;
        QTest::newRow("a table as a view")
            << tampered(s, "DROP TABLE Criteria; CREATE VIEW Criteria AS SELECT 1 AS Position, "
                           "'x' AS Title, 1 AS Weight, '' AS SubCriteria")
            << damaged;
        QTest::newRow("an index") << tampered(s, "CREATE INDEX i ON Candidates (Name)") << damaged;
        QTest::newRow("two elections")
            << tampered(s, "INSERT INTO Election SELECT * FROM Election") << wrong;
        QTest::newRow("a kind unknown")
            << tampered(s, "UPDATE Election SET Kind = 'mayor'") << wrong;
        QTest::newRow("a name as bytes")
            << tampered(s, "UPDATE Candidates SET Name = x'41' WHERE Position = 1") << wrong;
        QTest::newRow("a name not UTF-8")
            << tampered(s, "UPDATE Candidates SET Name = CAST(x'C328' AS TEXT) WHERE Position = 2")
            << wrong;
        QTest::newRow("a control character")
            << tampered(s, "UPDATE Criteria SET Title = 'a' || char(7) WHERE Position = 1")
            << wrong;
        QTest::newRow("a direction override")
            << tampered(s, "UPDATE Candidates SET Name = 'abc' || char(0x202E) WHERE Position = 3")
            << wrong;
        QTest::newRow("a weight off the scale")
            << tampered(s, "UPDATE Criteria SET Weight = 99 WHERE Position = 2") << wrong;
        QTest::newRow("a weight as text")
            << tampered(s, "UPDATE Criteria SET Weight = 'ten' WHERE Position = 2") << wrong;
        QTest::newRow("a year not a year")
            << tampered(s, "UPDATE Candidates SET BirthYear = 99999 WHERE Position = 1") << wrong;
        QTest::newRow("a picture not a picture")
            << tampered(s, "UPDATE Candidates SET Picture = x'FFD8FFE000104A464946' WHERE "
                           "Position = 1")
            << wrong;
        QTest::newRow("a long text")
            << tampered(s, "UPDATE Candidates SET Family = printf('%.300c', 'x')") << wrong;
        ElectionFile::Election e = example();
        e.candidates[0].picture = picture(1200, 900, "JPEG");
        QTest::newRow("a picture too large") << fileOf(e) << wrong;
        e = example();
        e.candidates[1].name = e.candidates[0].name;
        QTest::newRow("a name twice") << fileOf(e) << wrong;
        e = example();
        e.criteria.clear();
        QTest::newRow("no criteria") << fileOf(e) << wrong;
        e = example();
        while (e.candidates.size() <= ElectionFile::Limits::Candidates)
            e.candidates << ElectionFile::Candidate{
                QString::number(e.candidates.size()), {}, {}, {}, {}, {}};
        QTest::newRow("too many candidates") << fileOf(e) << wrong;
    }

    // Each is refused, said so in Persian, and the database is as it was to
    // the byte.
    void badFiles() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, says);
        const ElectionFile::Read read = ElectionFile::readBytes(bytes);
        QVERIFY(!read.election);
        QVERIFY2(read.refusal.startsWith(says), qPrintable(read.refusal));

        TestDb db;
        Seed voter(QStringLiteral("رضا"));
        const QString path = db.folder() + QStringLiteral("/bad.gozidar");
        writeBytes(path, bytes);
        const QByteArray before = database();
        QString told;
        answerMessage(&told, false);
        QVERIFY(!ElectionOpen::offer(path));
        QCOMPARE(told, read.refusal + QStringLiteral(" چیزی تغییر نکرد."));
        QCOMPARE(database(), before);
    }

    // A file far larger than any election is refused by its size, unread.
    void hugeFile() {
#ifdef Q_OS_WIN
        QSKIP("a file of 2 GB is no sparse file there: writing it takes long");
#endif
        TestDb db;
        const QString path = db.folder() + QStringLiteral("/huge.gozidar");
        QFile huge(path);
        QVERIFY(huge.open(QIODevice::WriteOnly));
        huge.write(m_sound.left(100));
        QVERIFY(huge.resize(2LL * 1024 * 1024 * 1024 + 5)); // sparse: no disk taken
        huge.close();
        const QByteArray before = database();
        QElapsedTimer clock;
        clock.start();
        const ElectionFile::Read read = ElectionFile::read(path);
        QVERIFY(clock.elapsed() < 2000);
        QCOMPARE(read.refusal,
                 QStringLiteral("این فایل بزرگ\u200Cتر از آن است که فایل انتخابات باشد."));
        QCOMPARE(database(), before);
    }

    // From the login page's link: the file dialog, the question with what the
    // file brings; No changes nothing, Yes replaces the suggestions.
    void openFromTheLoginPage() {
        TestDb db;
        Seed before(QStringLiteral("پیشین"));
        const QString path = db.folder() + QStringLiteral("/shura.gozidar");
        writeBytes(path, m_sound);
        Host host;
        LoginDriver login(host);
        const QByteArray unchanged = database();

        QString asked;
        answerFileDialog(path, [&] { answerMessage(&asked, false); });
        login.click(QStringLiteral("ElectionLink"));
        QCOMPARE(asked, QStringLiteral("فایل انتخابات «انتخابات نمونه شورای شهر» (انتخابات شورا، "
                                       "۱۴۰۵/۰۲/۱۵) ۳ نامزد و ۳ معیار دارد. آن\u200Cها جای نامزدها "
                                       "و معیارهای پیشنهادی برنامه را بگیرند؟"));
        QCOMPARE(database(), unchanged);

        QString told;
        answerFileDialog(
            path, [&] { answerMessage(&asked, true, [&] { answerMessage(&told, false); }); });
        // The window active again after the dialogs, the focus back in the box.
        QApplication::setActiveWindow(host.page()->window());
        login.nameBox()->setFocus();
        QTest::keyClick(login.nameBox(), Qt::Key_O, Qt::ControlModifier);

        QVERIFY(told.startsWith(QStringLiteral("فهرست تازه جای پیشنهادها را گرفت.")));
        QCOMPARE(column(QStringLiteral("SELECT Name FROM DefaultCandidates ORDER BY CandidateId")),
                 (QStringList{u"سپهر راستین"_qs, u"مینا آبادگر"_qs, u"داوود نیکوکار"_qs}));
        QCOMPARE(column(QStringLiteral("SELECT Criteria || '/' || IFNULL(Weight, '-') FROM "
                                       "DefaultCriteria ORDER BY DefaultCriteriaId")),
                 (QStringList{u"برنامه حمل‌ونقل/16"_qs, u"پاکی و شفافیت/20"_qs,
                              u"محیط زیست/-"_qs}));
        QCOMPARE(Elections::current()->title, QStringLiteral("انتخابات نمونه شورای شهر"));
        QVERIFY(Elections::offered(before.id()));
        QCOMPARE(Report::of(before.id(), QDateTime::currentDateTime()).election,
                 QStringLiteral("«انتخابات نمونه شورای شهر»، ۱۴۰۵/۰۲/۱۵"));

        // A new voter starts from the new list, is asked nothing, and sees
        // the election on the main menu.
        login.typeName(QStringLiteral("تازه"));
        login.signIn();
        QCOMPARE(column(QStringLiteral("SELECT Name FROM UserCandidates WHERE UserId = ?"),
                        {CurrentUserId})
                     .size(),
                 3);
        QVERIFY(!Elections::offered(CurrentUserId));
        auto* title = host.page()->findChild<QLabel*>(QStringLiteral("ElectionTitle"));
        QVERIFY(title && title->isVisible());
        QCOMPARE(title->text(), QStringLiteral("«انتخابات نمونه شورای شهر»، ۱۴۰۵/۰۲/۱۵"));
    }

    // The main menu's Ctrl+O takes a file as the login page does, and shows
    // the new election at once.
    void openFromTheMainMenu() {
        TestDb db;
        const QString path = db.folder() + QStringLiteral("/shura.gozidar");
        writeBytes(path, m_sound);
        Host host;
        Voter voter(host, QStringLiteral("سارا"));
        auto* title = host.page()->findChild<QLabel*>(QStringLiteral("ElectionTitle"));
        QVERIFY(title && title->text().isEmpty());
        QString asked, told, offered;
        answerFileDialog(path, [&] {
            answerMessage(&asked, true, [&] {
                answerMessage(&told, false, [&] { answerMessage(&offered, true); });
            });
        });
        QApplication::setActiveWindow(host.page()->window());
        QTest::keyClick(host.page(), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(title->text(), QStringLiteral("«انتخابات نمونه شورای شهر»، ۱۴۰۵/۰۲/۱۵"));
        QVERIFY2(offered.startsWith(QStringLiteral("فهرست تازه\u200Cای از نامزدها")),
                 qPrintable(offered));
        QCOMPARE(column(QStringLiteral("SELECT COUNT(*) FROM UserCandidates WHERE UserId = ?"),
                        {voter.id()}),
                 QStringList{"3"});
        QVERIFY(!Elections::offered(voter.id()));
    }

    // A file given on the command line is offered once the login page shows.
    void openGivenAtStart() {
        TestDb db;
        const QString path = db.folder() + QStringLiteral("/shura.gozidar");
        writeBytes(path, m_sound);
        QString asked, told;
        answerMessage(&asked, true, [&] { answerMessage(&told, false); });
        ElectionOpen::atStart(path, db.folder() + QStringLiteral("/none.gozidar"));
        Host host;
        LoginDriver login(host);
        settle();
        QVERIFY(asked.startsWith(QStringLiteral("فایل انتخابات «انتخابات نمونه شورای شهر»")));
        QCOMPARE(column(QStringLiteral("SELECT COUNT(*) FROM DefaultCandidates")),
                 QStringList{"3"});
    }

    // At his next sign-in a voter who signed up before is told what the new
    // list changes and asked; Yes takes it: former suggestions not in it go
    // with their scores, his own criterion and the weights and scores of what
    // stays are kept, the new ones come chosen.
    void signInOfferYes() {
        TestDb db;
        Seed old(QStringLiteral("رضا"));
        old.criterion(QStringLiteral("معیار خودم"), 9);
        const QStringList keptCriterion = column(
            QStringLiteral("SELECT UserCriteriaId FROM UserCriteria WHERE UserId = ? ORDER BY "
                           "UserCriteriaId LIMIT 1"),
            {old.id()});
        exec(QStringLiteral("UPDATE UserCriteria SET Weghit = 3 WHERE UserCriteriaId = ?"),
             {keptCriterion.first()});
        old.scoreAll(11);
        ElectionFile::Election e = newList();
        Elections::replaceSuggestions(e);
        QCOMPARE(column(QStringLiteral("SELECT COUNT(*) FROM Assessment")), QStringList{"77"});

        Host host;
        LoginDriver login(host);
        login.typeName(QStringLiteral("رضا"));
        QString asked;
        answerMessage(&asked, true);
        login.signIn();
        QCOMPARE(
            asked,
            QStringLiteral("فهرست تازه\u200Cای از نامزدها و معیارها آمده است: «تازه». آن "
                           "را می\u200Cگیرید؟ ۱ نامزد و ۱ معیار افزوده می\u200Cشود. ۶ "
                           "نامزد و ۹ معیار پیشین با ۷۵ امتیازی که به آن\u200Cها داده\u200Cاید حذف "
                           "می\u200Cشود. "
                           "معیارهای خودتان و وزن\u200Cها می\u200Cماند."));
        QCOMPARE(Kit::formOf(host.page()), Form::MainMenu);
        QCOMPARE(
            column(QStringLiteral("SELECT Criteria || '/' || IFNULL(Weghit, '-') || '/' || Show "
                                  "FROM UserCriteria WHERE UserId = ? ORDER BY UserCriteriaId"),
                   {old.id()}),
            (QStringList{e.criteria[0].title + u"/3/1"_qs, u"معیار خودم/9/1"_qs,
                         u"معیار تازه/7/1"_qs}));
        QCOMPARE(column(QStringLiteral("SELECT Name FROM UserCandidates WHERE UserId = ? ORDER BY "
                                       "UserCandidateId"),
                        {old.id()}),
                 (QStringList{e.candidates[0].name, u"نامزد تازه"_qs}));
        // The scores of the kept candidate on the kept criteria stay.
        QCOMPARE(column(QStringLiteral("SELECT COUNT(*) FROM Assessment WHERE UserId = ? AND "
                                       "Assessment = 11"),
                        {old.id()}),
                 QStringList{"2"});
        QVERIFY(!Elections::offered(old.id()));
    }

    // No keeps every row of his as it was, and he is not asked again.
    void signInOfferNo() {
        TestDb db;
        Seed old(QStringLiteral("رضا"));
        old.scoreAll(8);
        Elections::replaceSuggestions(newList());
        const auto rows = [&] {
            return column(QStringLiteral("SELECT group_concat(x, ';') FROM (SELECT Criteria || "
                                         "IFNULL(Weghit, '-') || Show AS x FROM UserCriteria UNION "
                                         "ALL SELECT Name || Show FROM UserCandidates UNION ALL "
                                         "SELECT IFNULL(Assessment, '-') FROM Assessment)"));
        };
        const QStringList before = rows();
        Host host;
        LoginDriver login(host);
        login.typeName(QStringLiteral("رضا"));
        QString asked;
        answerMessage(&asked, false);
        login.signIn();
        QVERIFY(!asked.isEmpty());
        QCOMPARE(rows(), before);
        QVERIFY(!Elections::offered(old.id()));
        // Back on the login page, the next sign-in asks nothing.
        login.back();
        LoginDriver again(host);
        again.typeName(QStringLiteral("رضا"));
        again.signIn();
        QCOMPARE(Kit::formOf(host.page()), Form::MainMenu);
    }

    // A voter with a list of his own keeps it whole when he takes the list.
    void signInOfferOwnList() {
        TestDb db;
        Seed council(QStringLiteral("شورا"));
        council.ownList();
        council.candidate(QStringLiteral("همسایه"));
        Elections::replaceSuggestions(newList());
        QCOMPARE(Elections::changeFor(council.id()).candidatesIn, 0);
        Elections::take(council.id());
        QCOMPARE(column(QStringLiteral("SELECT Name FROM UserCandidates WHERE UserId = ?"),
                        {council.id()}),
                 QStringList{u"همسایه"_qs});
    }

    // A start finds the shipped file newer than the database's election and
    // offers it; one not newer, or declined once, is not offered again.
    void startWithAShippedFile() {
        TestDb db;
        Seed voter(QStringLiteral("رضا"));
        ElectionFile::Election older = example();
        older.meta.made = QStringLiteral("2026-06-01T00:00:00Z");
        Elections::replaceSuggestions(older);
        const QString shipped = db.folder() + QStringLiteral("/election.gozidar");
        ElectionFile::Election newer = example();
        newer.meta.title = QStringLiteral("دور دوم");
        writeBytes(shipped, fileOf(newer));

        QString asked;
        answerMessage(&asked, false);
        ElectionOpen::atStart(QString(), shipped);
        {
            Host host;
            LoginDriver login(host);
            settle();
        }
        QVERIFY(asked.startsWith(QStringLiteral("فایل انتخابات «دور دوم»")));
        QCOMPARE(Elections::current()->made, older.meta.made);
        // Declined: the next start says nothing (an unasked dialog fails the test).
        ElectionOpen::atStart(QString(), shipped);
        {
            Host host;
            LoginDriver login(host);
            settle();
        }

        newer.meta.made = QStringLiteral("2027-02-01T00:00:00Z");
        writeBytes(shipped, fileOf(newer));
        QString told;
        answerMessage(&asked, true, [&] { answerMessage(&told, false); });
        ElectionOpen::atStart(QString(), shipped);
        {
            Host host;
            LoginDriver login(host);
            settle();
        }
        QCOMPARE(Elections::current()->title, QStringLiteral("دور دوم"));
        QVERIFY(Elections::offered(voter.id()));
        // Now it is the database's election: not offered again.
        ElectionOpen::atStart(QString(), shipped);
        Host host;
        LoginDriver login(host);
        settle();
    }

private:
    // The delivered list, but for its first criterion and candidate, and
    // one new criterion and candidate.
    static ElectionFile::Election newList() {
        ElectionFile::Election e = Elections::suggestions();
        e.meta = {QStringLiteral("تازه"), ElectionFile::Kind::Presidential,
                  QStringLiteral("1405/01/01"), QStringLiteral("ستاد"), Made};
        e.criteria = {e.criteria.first(), {QStringLiteral("معیار تازه"), 7, QString()}};
        e.candidates = {e.candidates.first(), {QStringLiteral("نامزد تازه"), {}, {}, {}, {}, {}}};
        return e;
    }
};

GOZIDAR_TEST_MAIN(TestElection)
#include "tst_election.moc"
