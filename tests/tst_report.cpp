#include "TestKit.h"
#include "TestSupport.h"

#include "data/Candidates.h"
#include "data/Connection.h"
#include "data/Criteria.h"
#include "data/Users.h"
#include "lib/AMessageDlg.h"
#include "lib/Fonts.h"
#include "lib/Lib.h"
#include "lib/Vars.h"
#include "pages/ResultList.h"
#include "report/Report.h"
#include "report/ReportPainter.h"

#include <QDir>
#include <QFileDialog>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>

#include <numeric>

// Set GOZIDAR_REPORT_DOCS to the source folder's docs/ to write the example
// report there, with pictures of its pages in docs/screenshots/.

namespace {

const QDate NewYear1405(2026, 3, 21); // 1 Farvardin 1405
const QDateTime Made(NewYear1405, QTime(9, 5));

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

// Text without the invisible marks of direction a reader adds (or the file
// holds) to keep right-to-left and left-to-right runs in their order.
QString unmarked(const QString& text) {
    static const QRegularExpression marks(QStringLiteral("[\u200E\u200F\u202A-\u202E\f]"));
    return QString(text).remove(marks);
}

// Text without its spaces and marks, for readers that give a line's runs in
// the order they are seen.
QString squeezed(const QString& text) {
    static const QRegularExpression spaces(QStringLiteral("\\s"));
    return unmarked(text).remove(spaces);
}

// The text of the file as it is laid out, a line for each row of text: its
// cells (apart by more than a space) from right to left, each as read, with
// "|" between them.
QStringList textRows(const QString& pdf) {
    static const QRegularExpression gap(QStringLiteral("\\s{2,}"));
    QStringList rows;
    const QString text =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    for (const QString& line : unmarked(text).split(u'\n')) {
        QStringList cells;
        for (const QString& cell : line.split(gap, Qt::SkipEmptyParts))
            if (!cell.trimmed().isEmpty())
                cells.prepend(cell.trimmed());
        if (!cells.isEmpty())
            rows << cells.join(u'|');
    }
    return rows;
}

// Where each of wanted is a row, in order; -1 where it is not.
QList<qsizetype> inOrder(const QStringList& rows, const QStringList& wanted) {
    QList<qsizetype> out;
    qsizetype from = 0;
    for (const QString& w : wanted) {
        const qsizetype at = rows.indexOf(w, from);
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
    if (!ReportPainter::writePdf(Report::of(userId, Made), path, &error))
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
    void mixedTextsReadAsTyped();
    void longList_data();
    void longList();
    void letterPaper();
    void tiesAndMissingScoresInWords();
    void barsFollowTheirCandidates();
    void greyLevelsApart();
    void nowruz_data();
    void nowruz();
    void paginate_data();
    void paginate();
    void fileName_data();
    void fileName();
    void unwritableFile();
    void resultPageSavesAndOffers();
    void printsTheRangeToAFile();
};

// The ranking, the weights and the chart read back from the file in the
// order the result page shows them, the program's numbers in Persian digits,
// the day in the Iranian calendar, the joined letters and their non-joiners
// as written, the fonts in the file, what the file says of itself.
void TestReport::deliveredExample() {
    TestDb db;
    QTemporaryDir dir;
    const int id = deliveredUser(QStringLiteral("سارا امینی"));
    const QString pdf = writeReport(dir, id, QStringLiteral("32-report-example"),
                                    QStringLiteral("gozidar-report-example.pdf"));
    QCOMPARE(pageCount(pdf), 3); // the last: who the candidates are
    READ_BACK_WITH_POPPLER();
    const QStringList rows = textRows(pdf);
    const QString all = rows.join(u'\n');

    QStringList wanted{QStringLiteral("نرم افزار گزیدار"),
                       QStringLiteral("نام کاربر: سارا امینی|۱ فروردین ۱۴۰۵"),
                       QStringLiteral("گزارش نتیجه"),
                       QStringLiteral("انتخابات ریاست جمهوری|۱ فروردین ۱۴۰۵، ساعت ۰۹:۰۵"),
                       QStringLiteral("رتبه و نمره نهایی گزینه\u200Cها")};
    const QList<Ranking::Row> ranking = Results::read();
    QCOMPARE(ranking.size(), 7);
    for (qsizetype i = 0; i < ranking.size(); ++i)
        wanted << QStringLiteral("رتبه %1|%2|%3")
                      .arg(Report::persianNumber(i + 1), ranking[i].name,
                           Report::persianMark(ranking[i].result));
    QVERIFY(all.contains(QStringLiteral("مهرداد روشن\u200Cضمیر")));
    wanted << QStringLiteral("وزن معیارها");
    qint64 weights = 0;
    for (const Criteria::Criterion& c : Criteria::chosen(id, Criteria::Order::Heaviest)) {
        wanted << c.title + u'|' + Report::persianNumber(c.weightOrZero());
        weights += c.weightOrZero();
    }
    QVERIFY(all.contains(QStringLiteral("توان گفت\u200Cوگو و اقناع")));
    QVERIFY2(
        all.contains(QStringLiteral("جمع وزن\u200Cها: %1.").arg(Report::persianNumber(weights))),
        qPrintable(all));
    wanted << QStringLiteral("سهم هر معیار در نمره هر گزینه (وزن × امتیاز ÷ جمع وزن\u200Cها)");
    for (const Ranking::Row& r : ranking)
        wanted << r.name + u'|' + Report::persianMark(r.result);
    wanted << QStringLiteral("امتیازهای شما")
           << QStringLiteral("• به «آرش نوآور» در معیار «سلامت جسمی و توان کاری» امتیازی داده "
                             "نشده است؛ صفر شمرده شده است.")
           << QStringLiteral("نرم افزار گزیدار، نسخه %1|صفحه ۲ از ۳")
                  .arg(Report::persianDigits(QCoreApplication::applicationVersion()))
           << ReportProfiles::heading() << ranking[0].name
           << QStringLiteral("نرم افزار گزیدار، نسخه %1|صفحه ۳ از ۳")
                  .arg(Report::persianDigits(QCoreApplication::applicationVersion()));
    QVERIFY(!QCoreApplication::applicationVersion().isEmpty());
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

    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    QVERIFY2(info.contains(QStringLiteral("گزارش نتیجه: سارا امینی")), qPrintable(info));
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Author:\\s+سارا امینی"))),
             qPrintable(info));
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.contains("/Lang <FEFF00660061002D00490052>")); // fa-IR
    QVERIFY(bytes.contains("/ViewerPreferences << /Direction /R2L >>"));
}

// A voter's texts that mix Persian with Latin letters, digits and signs read
// back as typed, joiners, spaces and signs in their places: by poppler, as
// laid out and in the order drawn; MuPDF and pdfminer find at least what they
// find in LibreOffice Writer's own file of the same texts.
void TestReport::mixedTextsReadAsTyped() {
    READ_BACK_WITH_POPPLER();
    const QStringList texts{QStringLiteral("علی Rezaei (2)"),
                            QStringLiteral("سابقه 20 ساله"),
                            QStringLiteral("John Smith"),
                            QStringLiteral("توان گفت\u200Cوگو"),
                            QStringLiteral("نامزد 3، «بی\u200Cطرف»: شماره ۷"),
                            QStringLiteral("سهم 12.5% از کل")};
    TestDb db;
    QTemporaryDir dir;
    Seed user(texts[0], 5);
    for (const auto& k : Criteria::ofUser(user.id()))
        user.leaveOut(k.id);
    user.ownList();
    const int a = user.criterion(texts[1], 12), b = user.criterion(texts[3], 7);
    for (qsizetype i = 2; i < texts.size(); ++i) {
        const int c = user.candidate(texts[i]);
        user.score(a, c, int(i) * 3);
        user.score(b, c, 20 - int(i));
    }
    const QString pdf = writeReport(dir, user.id(), QString());
    if (qEnvironmentVariableIsSet("KEEP_MIXED"))
        QFile::copy(pdf, qEnvironmentVariable("KEEP_MIXED"));
    // As laid out, in reading order (what viewers copy and search), and in
    // the order drawn, where the reader breaks the line between the runs.
    const auto poppler = [&](const QString& mode) {
        QStringList args{pdf, QStringLiteral("-")};
        if (!mode.isEmpty())
            args.prepend(mode);
        QString text = unmarked(run(QStringLiteral("pdftotext"), args));
        if (mode == QStringLiteral("-raw")) // a word's span ends with its space
            return text.remove(u'\n');
        if (mode == QStringLiteral("-layout")) { // the room between cells as one space
            static const QRegularExpression room(QStringLiteral(" {2,}"));
            text.replace(room, QStringLiteral(" "));
        }
        return text;
    };
    const QString layout = poppler(QStringLiteral("-layout"));
    for (const QString& mode : {QStringLiteral("-layout"), QString(), QStringLiteral("-raw")}) {
        const QString text = poppler(mode);
        for (const QString& t : texts)
            QVERIFY2(text.contains(t),
                     qPrintable(mode + u' ' + t + QStringLiteral(" not in\n") + text));
    }
    QVERIFY2(layout.contains(QStringLiteral("نام کاربر: علی Rezaei (2)")), qPrintable(layout));

    // Writer's file of the same texts, a paragraph each, right to left.
    const QString writer = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    const QString mutool = QStandardPaths::findExecutable(QStringLiteral("mutool"));
    const QString pdfminer = QStandardPaths::findExecutable(QStringLiteral("pdf2txt"));
    if (writer.isEmpty() || mutool.isEmpty() || pdfminer.isEmpty())
        QSKIP("LibreOffice, mutool or pdfminer is not installed");
    QFile html(dir.filePath(QStringLiteral("texts.html")));
    QVERIFY(html.open(QIODevice::WriteOnly));
    QString body;
    for (const QString& t : texts)
        body += QStringLiteral("<p>%1</p>\n").arg(t.toHtmlEscaped());
    html.write(QStringLiteral("<html dir=\"rtl\"><meta charset=\"utf-8\"><body>%1</body></html>")
                   .arg(body)
                   .toUtf8());
    html.close();
    QProcess office;
    office.start(writer, {QStringLiteral("-env:UserInstallation=file://") + dir.filePath("office"),
                          QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                          QStringLiteral("pdf:writer_pdf_Export"), QStringLiteral("--outdir"),
                          dir.path(), html.fileName()});
    QVERIFY(office.waitForFinished(120000));
    const QString theirs = dir.filePath(QStringLiteral("texts.pdf"));
    QVERIFY2(QFile::exists(theirs), office.readAllStandardError().constData());
    const auto read = [&](const QString& tool, const QString& file) {
        return tool == mutool ? unmarked(run(mutool, {QStringLiteral("draw"), QStringLiteral("-F"),
                                                      QStringLiteral("txt"), file}))
                              : unmarked(run(pdfminer, {file}));
    };
    // Each finds a text as typed, or as it is seen: its right-to-left letters
    // backwards, the line's or each word's, as these readers give them;
    // spaces and joiners aside.
    const auto seen = [](const QString& text) {
        QString out = squeezed(text).remove(QChar(0x200C));
        for (qsizetype i = 0; i < out.size();) {
            qsizetype end = i;
            while (end < out.size() &&
                   (out[end].direction() == QChar::DirR || out[end].direction() == QChar::DirAL))
                ++end;
            std::reverse(out.begin() + i, out.begin() + end);
            i = std::max(end, i + 1);
        }
        return out;
    };
    const auto finds = [&](const QString& output, const QString& t) {
        QString words;
        for (const QString& w : t.split(u' '))
            words += seen(w);
        const QString plain = squeezed(output).remove(QChar(0x200C));
        return output.contains(t) || plain.contains(seen(t)) || plain.contains(words);
    };
    // Not the percentage: after Persian letters Qt lays "12.5%" out as "%12.5"
    // (a number after Arabic letters is an Arabic number, which takes no sign
    // after it), Writer as "12.5%", and these readers give what they see.
    const QStringList compared = texts.mid(0, texts.size() - 1);
    int theirsFound = 0;
    for (const QString& tool : {mutool, pdfminer}) {
        const QString ours = read(tool, pdf), writers = read(tool, theirs);
        for (const QString& t : compared)
            if (finds(writers, t)) {
                ++theirsFound;
                QVERIFY2(finds(ours, t),
                         qPrintable(tool + u' ' + t + QStringLiteral(" not in\n") + ours));
            }
    }
    QVERIFY(theirsFound > 0); // the comparison says something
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
    // The rank boxes, the word "رتبه" and its number, each between its page's
    // header and the footer's rule (54 and 1089 of 1123 pixels at 96 dots per
    // inch; the reader gives points, at 72).
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)"));
    static const QRegularExpression number(QStringLiteral("^[۰-۹]+$"));
    const QString boxes =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    QList<QRegularExpressionMatch> words;
    for (const QString& line : boxes.split(u'\n'))
        if (const auto m = word.match(line); m.hasMatch())
            words << m;
    // The box lists a right-to-left span's letters as they are seen.
    const auto rankWord = [&](qsizetype i, const QRegularExpressionMatch& beside) {
        return i >= 0 && i < words.size() &&
               squeezed(words[i].captured(5)) == QStringLiteral("هبتر") &&
               words[i].captured(2) == beside.captured(2);
    };
    QList<int> ranks;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QRegularExpressionMatch& m = words[i];
        const QString text = squeezed(m.captured(5));
        if (!number.match(text).hasMatch() || !(rankWord(i - 1, m) || rankWord(i + 1, m)))
            continue;
        QVERIFY2(m.captured(2).toDouble() > 54 * 0.75 && m.captured(4).toDouble() < 1089 * 0.75,
                 qPrintable(m.captured(0)));
        QString digits = text;
        for (QChar& c : digits)
            c = QChar(u'0' + (c.unicode() - 0x06F0));
        ranks << digits.toInt();
    }
    std::sort(ranks.begin(), ranks.end()); // each once
    QList<int> all(count);
    std::iota(all.begin(), all.end(), 1);
    QCOMPARE(ranks, all);
}

// On Letter paper, the rows laid out again: none cut at the foot of a page.
void TestReport::letterPaper() {
    TestDb db;
    QTemporaryDir dir;
    const int id = longListUser(40);
    Ranking::compute(id);
    const QString pdf = dir.filePath(QStringLiteral("letter.pdf"));
    QString error;
    QVERIFY(
        ReportPainter::writePdf(Report::of(id, Made), pdf, &error, QPageSize(QPageSize::Letter)));
    READ_BACK_WITH_POPPLER();
    QVERIFY(run(QStringLiteral("pdfinfo"), {pdf}).contains(QStringLiteral("612 x 792 pts")));
    const QString text = unmarked(run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}));
    for (int i = 1; i <= 40; ++i)
        QVERIFY2(text.contains(QStringLiteral("نامزد شماره %1").arg(i)), qPrintable(text));
}

void TestReport::tiesAndMissingScoresInWords() {
    Ranking::Inputs in;
    in.criteria = {criterion(1, QStringLiteral("الف"), 3), criterion(2, QStringLiteral("ب"), 1)};
    in.candidates = {{10, QStringLiteral("x")},
                     {11, QStringLiteral("y")},
                     {12, QStringLiteral("z")},
                     {13, QStringLiteral("w")}};
    in.scores = {12, 4, 12, 4, 12, 4, 0, 0}; // x, y, z tie at 10; w has none: both 0
    in.scored = {true, true, true, true, true, true, false, false};
    const QList<Ranking::Row> rows{{QStringLiteral("x"), 10, 10},
                                   {QStringLiteral("y"), 10, 11},
                                   {QStringLiteral("z"), 10, 12},
                                   {QStringLiteral("w"), 0, 13}};
    const Report::Content c = Report::build(QStringLiteral("u"), false, Made, in, rows);
    QCOMPARE(c.notes,
             (QStringList{QStringLiteral("رتبه\u200Cهای ۱ تا ۳ هم\u200Cنمره\u200Cاند (۱۰): «x»، "
                                         "«y» و «z»؛ به ترتیب ثبت آمده\u200Cاند."),
                          QStringLiteral("به «w» در معیارهای «الف»، «ب» امتیازی داده نشده است؛ "
                                         "صفر شمرده شده است.")}));
    QCOMPARE(c.entries[0].shares, (QList<double>{9, 1}));
    QCOMPARE(c.entries[3].mark, QStringLiteral("۰"));
    QCOMPARE(c.entries[3].scores, (QList<std::optional<int>>{std::nullopt, std::nullopt}));
    QCOMPARE(c.weights, 4);
    QCOMPARE(c.time, QStringLiteral("۰۹:۰۵"));
    QVERIFY(!c.president);
}

// Each bar and each row of scores belongs to its own candidate, found by his
// key: here the best is the one added last, with the highest key, and the
// missing scores are told in the order of the ranks.
void TestReport::barsFollowTheirCandidates() {
    TestDb db;
    Seed user(QStringLiteral("u"), 5);
    for (const auto& k : Criteria::ofUser(user.id()))
        user.leaveOut(k.id);
    user.ownList();
    const int heavy = user.criterion(QStringLiteral("الف"), 15),
              light = user.criterion(QStringLiteral("ب"), 5);
    const int first = user.candidate(QStringLiteral("اول")),
              second = user.candidate(QStringLiteral("دوم")),
              last = user.candidate(QStringLiteral("سوم"));
    user.score(heavy, first, 4);
    user.score(heavy, second, 10);
    user.score(light, second, 8);
    user.score(heavy, last, 20);
    user.score(light, last, 16);
    Ranking::compute(user.id());
    const Report::Content c = Report::of(user.id(), Made);
    QCOMPARE(c.entries.size(), 3);
    QCOMPARE(c.entries[0].name, QStringLiteral("سوم"));
    QCOMPARE(c.entries[0].shares, (QList<double>{15.0 * 20 / 20, 5.0 * 16 / 20}));
    QCOMPARE(c.entries[0].scores, (QList<std::optional<int>>{20, 16}));
    QCOMPARE(c.entries[1].shares, (QList<double>{15.0 * 10 / 20, 5.0 * 8 / 20}));
    QCOMPARE(c.entries[2].name, QStringLiteral("اول"));
    QCOMPARE(c.entries[2].scores, (QList<std::optional<int>>{4, std::nullopt}));
    QCOMPARE(c.notes, QStringList{QStringLiteral("به «اول» در معیار «ب» امتیازی داده نشده است؛ "
                                                 "صفر شمرده شده است.")});
}

// The legend's swatches, printed in grey, stay at least 20 levels apart.
void TestReport::greyLevelsApart() {
    READ_BACK_WITH_POPPLER();
    TestDb db;
    QTemporaryDir dir;
    Seed user(QStringLiteral("u"), 5);
    for (const auto& k : Criteria::ofUser(user.id()))
        user.leaveOut(k.id);
    user.ownList();
    QList<int> criteria;
    for (int k = 0; k < 8; ++k)
        criteria << user.criterion(QStringLiteral("معیار %1").arg(QChar(0x0627 + k)), 20 - k);
    const int c = user.candidate(QStringLiteral("نامزد"));
    for (int k : criteria)
        user.score(k, c, 15);
    const QString pdf = writeReport(dir, user.id(), QString());
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-gray"), QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-f"),
         QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), pdf,
         dir.filePath(QStringLiteral("page"))});
    const QImage page(dir.filePath(QStringLiteral("page-1.pgm")));
    QVERIFY(!page.isNull());
    // The legend, two to a line: each number at the right of its column (737
    // and 388 pixels across the page at 96 dots per inch), its swatch 21
    // pixels to its left.
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)"));
    const QString boxes =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    QMap<int, int> byNumber; // criterion number: its swatch's grey level
    for (const QString& line : boxes.split(u'\n')) {
        const auto m = word.match(line);
        const QString digit = squeezed(m.captured(5));
        const double x = (m.captured(1).toDouble() + m.captured(3).toDouble()) / 2 / 0.75;
        const double y = (m.captured(2).toDouble() + m.captured(4).toDouble()) / 2 / 0.75;
        if (m.hasMatch() && digit.size() == 1 && digit[0] >= QChar(0x06F1) &&
            digit[0] <= QChar(0x06F9) && (std::abs(x - 737) < 6 || std::abs(x - 388) < 6))
            byNumber.insert(digit[0].unicode() - 0x06F0, qGray(page.pixel(int(x - 21), int(y))));
    }
    QCOMPARE(byNumber.keys(), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    const QList<int> levels = byNumber.values();
    for (qsizetype i = 0; i < levels.size(); ++i)
        for (qsizetype j = i + 1; j < levels.size(); ++j)
            QVERIFY2(std::abs(levels[i] - levels[j]) >= 20,
                     qPrintable(QStringLiteral("criteria %1 and %2: %3 and %4")
                                    .arg(i + 1)
                                    .arg(j + 1)
                                    .arg(levels[i])
                                    .arg(levels[j])));
}

void TestReport::nowruz_data() {
    QTest::addColumn<QDate>("day");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("dayOfMonth");
    // Nowruz, the day of the March equinox in Tehran (before noon) or the next.
    const QList<std::pair<int, QDate>> nowruz{
        {1354, {1975, 3, 21}}, {1375, {1996, 3, 20}}, {1399, {2020, 3, 20}}, {1403, {2024, 3, 20}},
        {1404, {2025, 3, 21}}, {1405, {2026, 3, 21}}, {1408, {2029, 3, 20}}, {1437, {2058, 3, 21}},
        {1438, {2059, 3, 21}}, {1470, {2091, 3, 21}}, {1471, {2092, 3, 20}}, {1479, {2100, 3, 21}}};
    for (const auto& [year, day] : nowruz) {
        QTest::addRow("1 Farvardin %d", year) << day << year << 1 << 1;
        const bool leap = Report::isJalaliLeap(year - 1);
        QTest::addRow("last of %d", year - 1)
            << day.addDays(-1) << year - 1 << 12 << (leap ? 30 : 29);
    }
    QTest::newRow("1 Mehr 1405") << QDate(2026, 9, 23) << 1405 << 7 << 1;
    QTest::newRow("31 Shahrivar 1405") << QDate(2026, 9, 22) << 1405 << 6 << 31;
}

void TestReport::nowruz() {
    QFETCH(QDate, day);
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, dayOfMonth);
    const Report::JalaliDay d = Report::jalali(day);
    QCOMPARE(QList<int>({d.year, d.month, d.day}), QList<int>({year, month, dayOfMonth}));
    QCOMPARE(Report::fromJalali(year, month, dayOfMonth), day);
}
void TestReport::paginate_data() {
    QTest::addColumn<QList<double>>("heights");
    QTest::addColumn<QList<bool>>("headings");
    QTest::addColumn<QList<int>>("sections"); // -1: none
    QTest::addColumn<QList<int>>("pages");
    // Room: 100 on the first page, 80 on the others; a section's heading takes 40 again.
    QTest::newRow("fits") << QList<double>{50, 50} << QList<bool>{false, false}
                          << QList<int>{-1, -1} << QList<int>{0, 0};
    QTest::newRow("runs on") << QList<double>{60, 50, 80, 1}
                             << QList<bool>{false, false, false, false}
                             << QList<int>{-1, -1, -1, -1} << QList<int>{0, 1, 2, 3};
    QTest::newRow("heading goes with its row")
        << QList<double>{70, 20, 20} << QList<bool>{false, true, false} << QList<int>{-1, -1, -1}
        << QList<int>{0, 1, 1};
    QTest::newRow("a section's heading again")
        << QList<double>{60, 30, 30, 30} << QList<bool>{false, false, false, false}
        << QList<int>{-1, 0, 0, 0} << QList<int>{0, 0, 1, 2};
    QTest::newRow("a page beginning with the section's heading")
        << QList<double>{60, 50, 30} << QList<bool>{false, false, false} << QList<int>{-1, 0, 0}
        << QList<int>{0, 1, 1};
    QTest::newRow("too high for any page")
        << QList<double>{10, 300, 10} << QList<bool>{false, false, false} << QList<int>{-1, -1, -1}
        << QList<int>{0, 1, 2};
}

void TestReport::paginate() {
    QFETCH(QList<double>, heights);
    QFETCH(QList<bool>, headings);
    QFETCH(QList<int>, sections);
    QFETCH(QList<int>, pages);
    QList<Report::Block> blocks;
    for (qsizetype i = 0; i < heights.size(); ++i)
        blocks.append({heights[i], headings[i], sections[i],
                       sections[i] >= 0 && (i == 0 || sections[i - 1] != sections[i])});
    QCOMPARE(Report::paginate(blocks, 100, 80, {40}), pages);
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
    QVERIFY(!ReportPainter::writePdf(Report::of(deliveredUser(QStringLiteral("u")), Made), path,
                                     &error));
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
    // Stored with the Arabic yeh, as the login page keeps names; the report
    // and its file name show the Persian letters.
    CurrentUserId = deliveredUser(QStringLiteral("سارا اميني"));
    QCOMPARE(Report::of(CurrentUserId, Made).user, QStringLiteral("سارا امینی"));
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
    // The message line says where it went; the focus is back on the link.
    auto* message = page->findChild<QLabel*>(Names::ResultMessage);
    QVERIFY(message && message->isVisible());
    QCOMPARE(message->text(),
             QStringLiteral("نتیجه ذخیره شد: \u202A%1\u202C").arg(QDir::toNativeSeparators(path)));
    QCOMPARE(page->window()->focusWidget(), link);

    QString asked;
    answerDialog([&](QWidget* w) {
        asked = w->objectName();
        QTest::keyClick(w, Qt::Key_Escape);
    });
    QTest::mouseClick(link, Qt::LeftButton);
    QCOMPARE(asked, QStringLiteral("ReportChoice"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);
    QCOMPARE(page->window()->focusWidget(), link);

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

// Printed to a file, pages 2 to 3 of a long report: the dialog knows how many
// there are, the file has those two, with their text as the saved file has it.
void TestReport::printsTheRangeToAFile() {
#ifdef Q_OS_WIN
    QSKIP("the print dialog of Windows is the system's own, which no test can answer");
#endif
    TestDb db;
    QTemporaryDir dir;
    Host host;
    CurrentUserId = longListUser(40);
    QVERIFY(TLib::show<TResultListForm>(host.panel(), Step::Result));
    QWidget* page = host.page();
    const int pages =
        ReportPainter::pageCount(Report::of(CurrentUserId, Made), QPageSize(QPageSize::A4));
    QVERIFY(pages >= 3);
    const QString path = dir.filePath(QStringLiteral("printed.pdf"));
    int maximum = 0;
    answerDialog([&](QWidget* w) {
        auto* dialog = qobject_cast<QPrintDialog*>(w);
        QVERIFY(dialog);
        maximum = dialog->maxPage();
        auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
        auto* range = dialog->findChild<QRadioButton*>(QStringLiteral("printRange"));
        auto* from = dialog->findChild<QSpinBox*>(QStringLiteral("from"));
        auto* to = dialog->findChild<QSpinBox*>(QStringLiteral("to"));
        QVERIFY(file && range && from && to);
        file->setText(path);
        range->setChecked(true);
        from->setValue(2);
        to->setValue(3);
        dialog->accept();
    });
    QApplication::setActiveWindow(page->window());
    QTest::keyClick(page, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(maximum, pages);
    QCOMPARE(pageCount(path), 2);
    READ_BACK_WITH_POPPLER();
    const QString text = unmarked(run(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}));
    const QString total = Report::persianNumber(pages);
    for (const QString& shown :
         {QStringLiteral("صفحه ۲ از ") + total, QStringLiteral("صفحه ۳ از ") + total,
          QStringLiteral("نام کاربر: کاربر فهرست بلند")})
        QVERIFY2(text.contains(shown), qPrintable(shown + QStringLiteral(" not in\n") + text));
    QVERIFY(!text.contains(QStringLiteral("صفحه ۱ از ")));
}

GOZIDAR_TEST_MAIN(TestReport)
#include "tst_report.moc"
