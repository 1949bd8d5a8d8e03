#include "TestKit.h"
#include "TestSupport.h"

#include "data/Candidates.h"
#include "data/Connection.h"
#include "data/Criteria.h"
#include "data/Users.h"
#include "lib/AMessageDlg.h"
#include "lib/Fonts.h"
#include "lib/Lib.h"
#include "lib/ReportPainter.h"
#include "lib/Vars.h"
#include "pages/ResultList.h"
#include "ranking/Report.h"

#include <QDir>
#include <QFileDialog>
#include <QFontInfo>
#include <QLabel>
#include <QPrintDialog>
#include <QProcess>
#include <QRegularExpression>

#include <numeric>

// Set GOZIDAR_REPORT_DOCS to the source folder's docs/ to write the example
// report there, with pictures of its pages in docs/screenshots/.

namespace {

const QDate NewYear1405(2026, 3, 21); // 1 Farvardin 1405

// A new user with the delivered suggestions, all chosen, weighted (the one
// without a weight gets 9) and scored on every criterion but the last
// candidate on the last criterion; at step 5.
int deliveredUser(const QString& name) {
    Seed user(name, 5);
    const QList<Criteria::Criterion> criteria = Criteria::ofUser(user.id());
    const QList<Candidates::Candidate> candidates = Candidates::ofUser(user.id());
    for (const auto& k : criteria) {
        if (!k.weight)
            user.weigh(k.id, 9);
        for (const auto& c : candidates)
            if (k.id != criteria.last().id || c.id != candidates.last().id)
                user.score(k.id, c.id, (k.id * 7 + c.id * 11) % 13 + 8);
    }
    return user.id();
}

// A user with a list of his own: count candidates on four criteria, the
// first two with equal scores.
int longListUser(int count) {
    Seed user(QStringLiteral("کاربر فهرست بلند"), 5);
    for (const auto& k : Criteria::ofUser(user.id()))
        user.leaveOut(k.id);
    user.ownList();
    const QStringList titles{QStringLiteral("سابقه"), QStringLiteral("برنامه"),
                             QStringLiteral("صداقت"), QStringLiteral("توان گفت\u200Cوگو")};
    QList<int> criteria, candidates;
    for (int k = 0; k < titles.size(); ++k)
        criteria << user.criterion(titles[k], 20 - 3 * k);
    for (int i = 1; i <= count; ++i)
        candidates << user.candidate(QStringLiteral("نامزد شماره %1").arg(i));
    for (int k : criteria)
        for (int c : candidates)
            user.score(k, c, c - candidates.first() < 2 ? 17 : (k * 5 + c * 3) % 17);
    return user.id();
}

// The pages of a file as Qt's writer lays them out; read without poppler, whose
// tools are not there under Windows.
int pageCount(const QString& pdf) {
    QFile file(pdf);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
    return int(QString::fromLatin1(file.readAll()).count(page));
}

// Under Windows the report is written and its pages counted; poppler's tools,
// Linux programs, read it back in the Linux run.
#ifdef Q_OS_WIN
#define READ_BACK_WITH_POPPLER() QSKIP("poppler's tools read the file back in the Linux run")
#else
#define READ_BACK_WITH_POPPLER()
#endif

QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("(%1 failed: %2)")
            .arg(program, QString::fromUtf8(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Text without its spaces. The text reader puts the letters and digits of a
// right-to-left line in their order, but a space between a number and a word
// may land on the number's other side.
QString squeezed(const QString& text) {
    static const QRegularExpression spaces(QStringLiteral("[\\s\u202A-\u202E]"));
    return QString(text).remove(spaces);
}

// The text of the file as it is laid out, a line for each row of text: its
// cells (apart by more than a space) from right to left, squeezed, with "|"
// between them.
QStringList textRows(const QString& pdf) {
    static const QRegularExpression gap(QStringLiteral("\\s{2,}"));
    QStringList rows;
    const QString text =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    for (const QString& line : text.split(u'\n')) {
        QStringList cells;
        for (const QString& cell : line.split(gap, Qt::SkipEmptyParts))
            if (!squeezed(cell).isEmpty())
                cells.prepend(squeezed(cell));
        if (!cells.isEmpty())
            rows << cells.join(u'|');
    }
    return rows;
}

// Where each of wanted (squeezed) is a row, in order; -1 where it is not.
QList<qsizetype> inOrder(const QStringList& rows, const QStringList& wanted) {
    QList<qsizetype> out;
    qsizetype from = 0;
    for (const QString& w : wanted) {
        const qsizetype at = rows.indexOf(squeezed(w), from);
        out << at;
        if (at >= 0)
            from = at + 1;
    }
    return out;
}

// Writes the report of userId. When GOZIDAR_REPORT_DOCS names the docs folder,
// pictures of its pages go to its screenshots as picture-N.png, and the file
// beside them when it has a name.
QString writeReport(const QTemporaryDir& dir, int userId, const QString& picture,
                    const QString& docsName = QString()) {
    Ranking::compute(userId);
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    QString error;
    if (!ReportPainter::writePdf(Report::of(userId, NewYear1405), path, &error))
        return error;
    const QString docs = qEnvironmentVariable("GOZIDAR_REPORT_DOCS");
    if (!docs.isEmpty() && !picture.isEmpty()) {
        run(QStringLiteral("pdftoppm"),
            {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"), path,
             docs + QStringLiteral("/screenshots/") + picture});
        if (!docsName.isEmpty()) {
            QFile::remove(docs + u'/' + docsName);
            QFile::copy(path, docs + u'/' + docsName);
        }
    }
    return path;
}

} // namespace

class TestReport : public QObject {
    Q_OBJECT
private slots:
    void deliveredExample();
    void longList_data();
    void longList();
    void tiesAndMissingScoresInWords();
    void paginate_data();
    void paginate();
    void fileName_data();
    void fileName();
    void unwritableFile();
    void resultPageSavesAndOffers();
};

// The ranking, the weights and the chart read back from the file in the
// order the result page shows them, the day in the Iranian calendar, the
// joined letters and their non-joiners as written, the fonts in the file.
void TestReport::deliveredExample() {
    TestDb db;
    QTemporaryDir dir;
    const int id = deliveredUser(QStringLiteral("سارا امینی"));
    const QString pdf = writeReport(dir, id, QStringLiteral("32-report-example"),
                                    QStringLiteral("gozidar-report-example.pdf"));
    QCOMPARE(pageCount(pdf), 1);
    READ_BACK_WITH_POPPLER();
    const QStringList rows = textRows(pdf);
    const QString all = rows.join(u'\n');

    QStringList wanted{QStringLiteral("نرم افزار گزیدار"),
                       QStringLiteral("نام کاربر: سارا امینی|۱ فروردین ۱۴۰۵"),
                       QStringLiteral("رتبه و نمره نهایی گزینه\u200Cها")};
    const QList<Ranking::Row> ranking = Results::read();
    QCOMPARE(ranking.size(), 7);
    for (qsizetype i = 0; i < ranking.size(); ++i)
        wanted << QStringLiteral("رتبه %1|%2|%3")
                      .arg(i + 1)
                      .arg(ranking[i].name, Report::markText(ranking[i].result));
    QVERIFY(all.contains(squeezed(QStringLiteral("مهرداد روشن\u200Cضمیر"))));
    wanted << QStringLiteral("وزن معیارها");
    for (const Criteria::Criterion& c : Criteria::chosen(id, Criteria::Order::Heaviest))
        wanted << c.title + u'|' + QString::number(c.weightOrZero());
    QVERIFY(all.contains(squeezed(QStringLiteral("توان گفت\u200Cوگو و اقناع"))));
    wanted << QStringLiteral("سهم هر معیار در نمره هر گزینه (وزن × امتیاز ÷ جمع وزن\u200Cها)");
    for (const Ranking::Row& r : ranking)
        wanted << r.name + u'|' + Report::markText(r.result);
    wanted << QStringLiteral("• به «آرش نوآور» در معیار «سلامت جسمی و توان کاری» امتیازی داده "
                             "نشده است؛ صفر شمرده شده است.")
           << QStringLiteral("صفحه ۱ از ۱");
    const QList<qsizetype> found = inOrder(rows, wanted);
    QVERIFY2(!found.contains(-1),
             qPrintable(wanted.value(found.indexOf(-1)) + QStringLiteral(" not in\n") + all));

    const QString fonts = run(QStringLiteral("pdffonts"), {pdf});
    const QStringList fontRows = fonts.split(u'\n', Qt::SkipEmptyParts).mid(2);
    QVERIFY2(!fontRows.isEmpty(), qPrintable(fonts));
    static const QRegularExpression embedded(QStringLiteral("\\s+yes\\s+(yes|no)\\s+yes\\s+"));
    for (const QString& f : fontRows)
        QVERIFY2(f.contains(embedded), qPrintable(fonts));
    const QString persian = QFontInfo(Fonts::yekan(16)).family().remove(u' ');
    QVERIFY2(fonts.contains(persian), qPrintable(persian + u'\n' + fonts));
}

void TestReport::longList_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("pages"); // at least
    QTest::addColumn<QString>("picture");
    QTest::newRow("40") << 40 << 3 << QStringLiteral("33-report-40");
    QTest::newRow("200") << 200 << 10 << QString();
}

// Rows run on over pages, none cut at a page's foot: every rank row stands
// whole between the header and the footer of its page.
void TestReport::longList() {
    QFETCH(int, count);
    QFETCH(int, pages);
    QFETCH(QString, picture);
    TestDb db;
    QTemporaryDir dir;
    const QString pdf = writeReport(dir, longListUser(count), picture);
    QVERIFY2(pageCount(pdf) >= pages, qPrintable(QString::number(pageCount(pdf))));
    READ_BACK_WITH_POPPLER();
    // The rank boxes, each between its page's header and footer (54 and 1083 of 1123
    // pixels at 96 dots per inch; the reader gives points, at 72).
    // The reader gives a right-to-left span's words as they are seen.
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"[\\d.]+\" yMin=\"([\\d.]+)\" xMax=\"[\\d.]+\" yMax=\"([\\d.]+)\">([^<]*)"));
    static const QRegularExpression rank(QStringLiteral("^(\\d+)هبتر$|^رتبه(\\d+)$"));
    const QString boxes =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    QList<int> ranks;
    for (const QString& line : boxes.split(u'\n')) {
        const auto m = word.match(line);
        const auto r = rank.match(squeezed(m.captured(3)));
        if (!m.hasMatch() || !r.hasMatch())
            continue;
        QVERIFY2(m.captured(1).toDouble() > 54 * 0.75 &&
                     m.captured(2).toDouble() < (1123 - 40) * 0.75,
                 qPrintable(line));
        ranks << (r.captured(1) + r.captured(2)).toInt();
    }
    std::sort(ranks.begin(), ranks.end()); // each once
    QList<int> all(count);
    std::iota(all.begin(), all.end(), 1);
    QCOMPARE(ranks, all);
}

void TestReport::tiesAndMissingScoresInWords() {
    Ranking::Inputs in;
    in.criteria = {criterion(1, QStringLiteral("الف"), 3), criterion(2, QStringLiteral("ب"), 1)};
    in.candidates = {
        {10, QStringLiteral("x")}, {11, QStringLiteral("y")}, {12, QStringLiteral("z")}};
    in.scores = {12, 4, 12, 4, 0, 0}; // z has none: both 0
    const QList<Ranking::Row> rows{
        {QStringLiteral("x"), 10, 10}, {QStringLiteral("y"), 10, 11}, {QStringLiteral("z"), 0, 12}};
    const Report::Content c =
        Report::build(QStringLiteral("u"), NewYear1405, in, rows, {{12, {1, 2}}});
    QCOMPARE(c.notes,
             (QStringList{QStringLiteral("رتبه 1، «x»: هم\u200Cنمره با رتبه بعد («y»)، ولی "
                                         "زودتر ثبت شده است."),
                          QStringLiteral("به «z» در معیارهای «الف»، «ب» امتیازی داده نشده است؛ "
                                         "صفر شمرده شده است.")}));
    QCOMPARE(c.entries[0].shares, (QList<double>{9, 1}));
    QCOMPARE(c.entries[2].mark, QStringLiteral("0"));
    QCOMPARE(Report::jalaliDate(QDate(2027, 3, 20)), QStringLiteral("۲۹ اسفند ۱۴۰۵"));
}

void TestReport::paginate_data() {
    QTest::addColumn<QList<double>>("heights");
    QTest::addColumn<QList<bool>>("headings");
    QTest::addColumn<QList<int>>("pages");
    // Room: 100 on the first page, 80 on the others.
    QTest::newRow("fits") << QList<double>{50, 50} << QList<bool>{false, false} << QList<int>{0, 0};
    QTest::newRow("runs on") << QList<double>{60, 50, 80, 1}
                             << QList<bool>{false, false, false, false} << QList<int>{0, 1, 2, 3};
    QTest::newRow("heading goes with its row")
        << QList<double>{70, 20, 20} << QList<bool>{false, true, false} << QList<int>{0, 1, 1};
    QTest::newRow("too high for any page")
        << QList<double>{10, 300, 10} << QList<bool>{false, false, false} << QList<int>{0, 1, 2};
}

void TestReport::paginate() {
    QFETCH(QList<double>, heights);
    QFETCH(QList<bool>, headings);
    QFETCH(QList<int>, pages);
    QList<Report::Block> blocks;
    for (qsizetype i = 0; i < heights.size(); ++i)
        blocks.append({heights[i], headings[i]});
    QCOMPARE(Report::paginate(blocks, 100, 80), pages);
}

void TestReport::fileName_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("expected");
    QTest::newRow("persian") << QStringLiteral("مهرداد روشن\u200Cضمیر")
                             << QStringLiteral("گزیدار - مهرداد روشن\u200Cضمیر - 1405-01-01.pdf");
    QTest::newRow("separators") << QStringLiteral("../a/b\\c:d")
                                << QStringLiteral("گزیدار - -.-a-b-c-d - 1405-01-01.pdf");
    QTest::newRow("controls") << QStringLiteral("a\u202Eb\tc")
                              << QStringLiteral("گزیدار - a-b c - 1405-01-01.pdf");
}

void TestReport::fileName() {
    QFETCH(QString, user);
    QFETCH(QString, expected);
    QCOMPARE(Report::fileName(user, NewYear1405), expected);
}

void TestReport::unwritableFile() {
    TestDb db;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("no such folder/report.pdf"));
    QString error;
    QVERIFY(!ReportPainter::writePdf(Report::of(deliveredUser(QStringLiteral("u")), NewYear1405),
                                     path, &error));
    QCOMPARE(
        error.remove(QChar(0x200B)),
        QStringLiteral("فایل «\u202A%1\u202C» نوشته نشد.").arg(QDir::toNativeSeparators(path)));
    QVERIFY(!QFile::exists(path));
}

// On the result page Ctrl+S saves the file where the dialog says, under the
// name it offers, and changes nothing in the database; the link offers to
// save or print, and Escape there does neither.
void TestReport::resultPageSavesAndOffers() {
    // Qt's own file dialog, which the test can answer, also under Windows.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    TestDb db;
    QTemporaryDir dir;
    Host host;
    CurrentUserId = deliveredUser(QStringLiteral("سارا امینی"));
    QVERIFY(TLib::show<TResultListForm>(host.panel(), Step::Result));
    QWidget* page = host.page();
    auto* link = page->findChild<QLabel*>(QStringLiteral("ReportLink"));
    QVERIFY(link && link->isVisible());
    QCOMPARE(link->text(), QStringLiteral("ذخیره و چاپ نتیجه"));
    const qint64 changes = scalar(QStringLiteral("SELECT total_changes()"));

    const QString path = dir.filePath(QStringLiteral("نتیجه.pdf"));
    QString offered;
    answerDialog([&](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        if (!dialog) {
            w->close();
            return;
        }
        offered = QFileInfo(dialog->selectedFiles().value(0)).fileName();
        dialog->selectFile(path);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    QTest::keyClick(page, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(offered, Report::fileName(QStringLiteral("سارا امینی"), QDate::currentDate()));
    QVERIFY(QFile::exists(path));
    QCOMPARE(scalar(QStringLiteral("SELECT total_changes()")), changes);

    QString asked;
    answerDialog([&](QWidget* w) {
        asked = w->objectName();
        QTest::keyClick(w, Qt::Key_Escape);
    });
    QTest::mouseClick(link, Qt::LeftButton);
    QCOMPARE(asked, QStringLiteral("ReportChoice"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);

#ifdef Q_OS_WIN
    QSKIP("the print dialog of Windows is the system's own, which no test can answer");
#endif
    answerDialog([&](QWidget* w) {
        asked = QString::fromLatin1(w->metaObject()->className());
        QTest::keyClick(w, Qt::Key_Escape);
    });
    QApplication::setActiveWindow(page->window());
    QTest::keyClick(page, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(asked, QStringLiteral("QPrintDialog"));
}

GOZIDAR_TEST_MAIN(TestReport)
#include "tst_report.moc"
