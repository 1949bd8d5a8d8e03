#include "TestKit.h"
#include "TestSupport.h"

#include "data/Candidates.h"
#include "data/Connection.h"
#include "data/Criteria.h"
#include "data/Users.h"
#include "lib/AMessageDlg.h"
#include "lib/Fonts.h"
#include "lib/Lib.h"
#include "lib/Look.h"
#include "lib/Vars.h"
#include "pages/CriteriaEdit.h"
#include "pages/ResultList.h"
#include "report/Report.h"
#include "report/ReportPainter.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QToolTip>

#include <array>
#include <cmath>
#include <numeric>

// Set GOZIDAR_REPORT_DOCS to the source folder's docs/ to write the example
// report there, with pictures of its pages in docs/screenshots/.

namespace {

const QDate NewYear1405(2026, 3, 21); // 1 Farvardin 1405
const QDateTime Made(NewYear1405, QTime(9, 5));

// user's list his own, with none of the delivered criteria.
void ownListOnly(Seed& user) {
    for (const auto& k : Criteria::ofUser(user.id()))
        user.leaveOut(k.id);
    user.ownList();
}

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
    ownListOnly(user);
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

// The phrases each of the readers voters open the report with does not find
// in pdf exactly as written: poppler's search (Evince, Okular), pdf.js
// (Firefox) and PDFium (Chrome, Edge), by tests/pdfreaders/readers.py; an
// entry "error" says why they could not be asked.
QMap<QString, QStringList> missedByReaders(const QString& pdf, const QStringList& phrases) {
    QFile list(pdf + QStringLiteral(".phrases"));
    if (!list.open(QIODevice::WriteOnly))
        return {{QStringLiteral("error"), {QStringLiteral("no list of phrases")}}};
    list.write(phrases.join(u'\n').toUtf8());
    list.close();
    // Debian's python3, which has poppler's bindings.
    QString python = QStandardPaths::findExecutable(QStringLiteral("python3"), {"/usr/bin"});
    if (python.isEmpty())
        python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    QProcess p;
    p.start(python, {QStringLiteral(GOZIDAR_SOURCE_DIR "/tests/pdfreaders/readers.py"), pdf,
                     list.fileName()});
    if (!p.waitForFinished(180000) || p.exitCode() != 0)
        return {{QStringLiteral("error"), {QString::fromUtf8(p.readAllStandardError())}}};
    const QJsonObject missed =
        QJsonDocument::fromJson(p.readAllStandardOutput()).object().value("missed").toObject();
    QMap<QString, QStringList> out;
    for (auto it = missed.begin(); it != missed.end(); ++it) {
        QStringList& phrasesMissed = out[it.key()];
        for (const QJsonValue& v : it.value().toArray())
            phrasesMissed << v.toString();
    }
    if (out.isEmpty() && missed.isEmpty())
        out[QStringLiteral("error")] << QStringLiteral("no answer");
    return out;
}

// How the misses of missedByReaders differ from those expected, as a message.
QString describe(const QMap<QString, QStringList>& missed,
                 const QMap<QString, QStringList>& expected = {}) {
    QString out;
    for (const QString& reader : missed.keys() + expected.keys()) {
        const QStringList got = missed.value(reader), known = expected.value(reader);
        for (const QString& p : got)
            if (!known.contains(p))
                out += reader + QStringLiteral(" missed: ") + p + u'\n';
        for (const QString& p : known)
            if (!got.contains(p))
                out += reader + QStringLiteral(" now finds: ") + p + u'\n';
    }
    return out;
}

// What poppler's search is known to miss whatever the file says: it takes
// the page's text apart into letters and marks (alef madda, "آ", as alef and
// madda) but not the phrase looked for, and it matches no phrase in which a
// Persian word is followed by Latin letters or digits.
bool popplerSearchMisses(const QString& phrase) {
    static const QRegularExpression persianThenLatin(
        QStringLiteral("[\u0600-\u06EF\u06FA-\u06FF][^\\w]*\\s+[^\\w]*[A-Za-z0-9\u06F0-\u06F9]"));
    return phrase.contains(QChar(0x0622)) || phrase.contains(persianThenLatin);
}

// The phrases of which poppler's search is known to miss some.
QStringList popplerSearchMisses(const QStringList& phrases) {
    QStringList out;
    for (const QString& p : phrases)
        if (popplerSearchMisses(p))
            out << p;
    return out;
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

// Where no printer is installed, the question before the print dialog is
// answered to go on to it ("چاپ در فایل"); returns whether it was asked.
bool goOnWithoutPrinter() {
    if (!QPrinterInfo::availablePrinters().isEmpty())
        return false;
    answerDialog([](QWidget* w) {
        QCOMPARE(w->objectName(), QStringLiteral("NoPrinter"));
        auto* onward = w->findChild<QPushButton*>(QStringLiteral("bitbtn1"));
        QVERIFY(onward);
        QCOMPARE(onward->text(), QStringLiteral("چاپ در فایل"));
        onward->click();
    });
    return true;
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
    void taggedForScreenReaders();
    void emptyReportSaysWhy_data();
    void emptyReportSaysWhy();
    void markOfDirectionStaysInItsName();
    void longTextsRunOnOverPages();
    void textBoxesHaveLimits_data();
    void textBoxesHaveLimits();
    void longList_data();
    void longList();
    void letterPaper();
    void tiesAndMissingScoresInWords();
    void barsFollowTheirCandidates();
    void greyLevelsApart();
    void coloursApartForEveryEye();
    void nowruz_data();
    void nowruz();
    void paginate_data();
    void paginate();
    void fileName_data();
    void fileName();
    void unwritableFile();
    void resultPageSavesAndOffers();
    void printsTheRangeToAFile();
    void printDialogInPersian();
    void noPrinterOffersToSave();
    void landscapePaper();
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
    // Every text of the report, found as written by each reader.
    QStringList wanted{
        QStringLiteral("نرم افزار گزیدار"),
        QStringLiteral("نام کاربر: سارا امینی"),
        QStringLiteral("۱ فروردین ۱۴۰۵"),
        QStringLiteral("گزارش نتیجه"),
        QStringLiteral("انتخابات ریاست جمهوری"),
        QStringLiteral("۱ فروردین ۱۴۰۵، ساعت ۰۹:۰۵"),
        QStringLiteral("رتبه\u200Cبندی گزینه\u200Cها بر اساس وزن\u200Cها و امتیازات"),
        QStringLiteral("رتبه و نمره نهایی گزینه\u200Cها"),
        QStringLiteral("وزن معیارها"),
        QStringLiteral("سهم هر معیار در نمره هر گزینه"),
        QStringLiteral("(وزن × امتیاز ÷ جمع وزن\u200Cها)"),
        QStringLiteral("امتیازهای شما"),
        QStringLiteral("• به «آرش نوآور» در معیار «سلامت جسمی و توان کاری» امتیازی "
                       "داده نشده است؛ صفر شمرده شده است."),
        QStringLiteral("نرم افزار گزیدار، نسخه %1")
            .arg(Report::persianDigits(QCoreApplication::applicationVersion())),
        QStringLiteral("صفحه ۲ از ۳"),
        ReportProfiles::heading(),
        QStringLiteral("صفحه ۳ از ۳")};
    const QList<Ranking::Row> ranking = Results::read();
    QCOMPARE(ranking.size(), 7);
    for (qsizetype i = 0; i < ranking.size(); ++i)
        wanted << QStringLiteral("رتبه %1").arg(Report::persianNumber(i + 1)) << ranking[i].name
               << Report::persianMark(ranking[i].result);
    QVERIFY(wanted.contains(QStringLiteral("مهرداد روشن\u200Cضمیر")));
    qint64 weights = 0;
    for (const Criteria::Criterion& c : Criteria::chosen(id, Criteria::Order::Heaviest)) {
        wanted << c.title;
        weights += c.weightOrZero();
    }
    QVERIFY(wanted.contains(QStringLiteral("توان گفت\u200Cوگو و اقناع")));
    QVERIFY(!QCoreApplication::applicationVersion().isEmpty());
    // Every one by poppler's search and pdf.js; by PDFium but for what it
    // is known to give otherwise in right-to-left text (see mixedTextsReadAsTyped):
    // brackets and quotes mirrored, a sign after a number taken before it.
    const QString sum = QStringLiteral("جمع وزن\u200Cها: %1.").arg(Report::persianNumber(weights));
    const QMap<QString, QStringList> known{
        {QStringLiteral("poppler search"), popplerSearchMisses(wanted + QStringList{sum})},
        {QStringLiteral("pdf.js"), {}},
        {QStringLiteral("PDFium"), {wanted[5], wanted[10], wanted[12], sum}}};
    const QMap<QString, QStringList> missed = missedByReaders(pdf, wanted << sum);
    QVERIFY2(describe(missed, known).isEmpty(), qPrintable(describe(missed, known)));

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
    QVERIFY(bytes.contains("/ViewerPreferences << /Direction /R2L"));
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
    ownListOnly(user);
    const int a = user.criterion(texts[1], 12), b = user.criterion(texts[3], 7);
    for (qsizetype i = 2; i < texts.size(); ++i) {
        const int c = user.candidate(texts[i]);
        user.score(a, c, int(i) * 3);
        user.score(b, c, 20 - int(i));
    }
    const QString pdf = writeReport(dir, user.id(), QString());
    if (qEnvironmentVariableIsSet("KEEP_MIXED"))
        QFile::copy(pdf, qEnvironmentVariable("KEEP_MIXED"));
    // Each text found as typed by the readers voters open the report with,
    // but where a reader's own way with text written right to left is known
    // to give it otherwise, whatever the file says (the pages as drawn, each
    // glyph's text): PDFium turns round the order of runs within a run of
    // the other direction ("(2) Rezaei"), mirrors brackets and quotes in
    // right-to-left text, and takes the signs at the edge of a number to the
    // wrong side; pdf.js leaves out the space where a line's direction turns
    // ("علیRezaei"); poppler's search (popplerSearchMisses). Any change of
    // these shows.
    QStringList phrases = texts;
    phrases << Report::title() << Report::electionKind(false) << QStringLiteral("نرم افزار گزیدار")
            << QStringLiteral("رتبه و نمره نهایی گزینه\u200Cها");
    const QMap<QString, QStringList> known{
        {QStringLiteral("poppler search"), popplerSearchMisses(phrases)},
        {QStringLiteral("pdf.js"), {texts[0]}},
        {QStringLiteral("PDFium"), {texts[0], texts[2], texts[4], texts[5]}}};
    const QMap<QString, QStringList> missed = missedByReaders(pdf, phrases);
    QVERIFY2(describe(missed, known).isEmpty(), qPrintable(describe(missed, known)));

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
    // Or the whole line as it is seen, right to left, a run of Latin letters
    // and digits in it from left to right: these readers apply no bidi.
    const auto seenWhole = [](const QString& text) {
        QString out = squeezed(text).remove(QChar(0x200C));
        std::reverse(out.begin(), out.end());
        const auto rtl = [](QChar c) {
            return c.direction() == QChar::DirR || c.direction() == QChar::DirAL;
        };
        for (qsizetype i = 0; i < out.size();) {
            qsizetype end = i;
            while (end < out.size() && !rtl(out[end]))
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
        return output.contains(t) || plain.contains(seen(t)) || plain.contains(words) ||
               plain.contains(seenWhole(t));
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

// A mark that turns the direction of what follows (U+202E), typed into a
// candidate's name, turns only the name: the sentence around it in the notes
// reads as written, and no mark of direction is in the file's text.
void TestReport::markOfDirectionStaysInItsName() {
    READ_BACK_WITH_POPPLER();
    TestDb db;
    QTemporaryDir dir;
    Seed user(QStringLiteral("کاربر"), 5);
    ownListOnly(user);
    const int k = user.criterion(QStringLiteral("سابقه"), 10);
    for (const QString& name : {QStringLiteral("\u202Eعلی"), QStringLiteral("رضا 12")})
        user.score(k, user.candidate(name), 12);
    const QString pdf = writeReport(dir, user.id(), QString());
    const QString tie = QStringLiteral("رتبه\u200Cهای ۱ و ۲ هم\u200Cنمره\u200Cاند (۱۲):");
    const QString end = QStringLiteral("«رضا 12»؛ به ترتیب ثبت آمده\u200Cاند.");
    const QString mark(QChar(0x202E));
    const QMap<QString, QStringList> missed = missedByReaders(pdf, {tie, end, mark});
    // pdf.js finds both in a file that has the name isolated; neither it nor
    // PDFium finds the mark in the text.
    QVERIFY2(missed.value(QStringLiteral("pdf.js")) == QStringList{mark} &&
                 missed.value(QStringLiteral("PDFium")).contains(mark),
             qPrintable(describe(missed)));
}

// A criterion's title and a name each taller than a page run on over pages,
// or are cut with "…" where they stand whole elsewhere: no word drawn over
// another (a text over the footer), none off its page.
void TestReport::longTextsRunOnOverPages() {
    TestDb db;
    QTemporaryDir dir;
    Seed user(QStringLiteral("کاربر"), 5);
    ownListOnly(user);
    const QString title = QStringLiteral("معیاری با عنوانی بسیار بلند ").repeated(104).trimmed();
    const QString name = QStringLiteral("نامزدی با نامی بلند ").repeated(500).left(10000);
    QCOMPARE(title.size(), 2911);
    const int k = user.criterion(title, 12), other = user.criterion(QStringLiteral("سابقه"), 8);
    for (const QString& n : {name, QStringLiteral("رضا")}) {
        const int c = user.candidate(n);
        user.score(k, c, 14);
        user.score(other, c, 9);
    }
    const QString pdf = writeReport(dir, user.id(), QStringLiteral("32-report-long"));
    QVERIFY2(pageCount(pdf) >= 4, qPrintable(QString::number(pageCount(pdf))));
    READ_BACK_WITH_POPPLER();
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)"));
    const QString boxes =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    const QStringList pages = boxes.split(QStringLiteral("<page "), Qt::SkipEmptyParts).mid(1);
    QCOMPARE(pages.size(), pageCount(pdf));
    for (qsizetype n = 0; n < pages.size(); ++n) {
        QList<QRectF> seen;
        QStringList texts;
        for (auto it = word.globalMatch(pages[n]); it.hasNext();) {
            const auto m = it.next();
            const QRectF r(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                           QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
            QVERIFY2(QRectF(0, 0, 595.3, 841.9).contains(r), qPrintable(m.captured(0)));
            for (qsizetype i = 0; i < seen.size(); ++i) {
                const QRectF both = seen[i].intersected(r);
                // The words are many: the message is made only for an overlap.
                if (both.width() * both.height() >=
                    0.3 * std::min(r.width() * r.height(), seen[i].width() * seen[i].height()))
                    QFAIL(qPrintable(QStringLiteral("page %1: %2 over %3")
                                         .arg(n + 1)
                                         .arg(m.captured(5), texts[i])));
            }
            seen << r;
            texts << m.captured(5);
        }
    }
    // The title whole in the table of weights: as many of its words as typed.
    const QString text = unmarked(run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}));
    QVERIFY2(text.count(QStringLiteral("بسیار")) >= 104,
             qPrintable(QString::number(text.count(QStringLiteral("بسیار")))));
}

void TestReport::textBoxesHaveLimits_data() {
    QTest::addColumn<int>("page"); // 1 the criteria, 2 the candidates
    QTest::addColumn<int>("length");
    QTest::newRow("a criterion's title") << 1 << 150;
    QTest::newRow("a candidate's name") << 2 << 100;
}

// The boxes whose texts the report shows take a sane length, and say so
// when the voter types past it.
void TestReport::textBoxesHaveLimits() {
    QFETCH(int, page);
    QFETCH(int, length);
    TestDb db;
    Host host;
    Voter(host, QStringLiteral("v"), Stage::Chosen); // on the candidate page
    if (page == 1)
        TLib::show<TCriteriaEditForm>(host.panel());
    auto* box = host.page()->findChild<QLineEdit*>(QStringLiteral("RzEdit1"));
    QVERIFY(box);
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("b").repeated(length + 5));
    QCOMPARE(box->text().size(), length);
    QVERIFY2(QToolTip::isVisible() && QToolTip::text().contains(Report::persianNumber(length)),
             qPrintable(QToolTip::text()));
}

// The file tagged for a screen reader: its title and headings, the ranking
// as a table, the chart a figure told in words, the language of the whole
// and of Latin runs, and what it is in XMP metadata.
void TestReport::taggedForScreenReaders() {
    TestDb db;
    QTemporaryDir dir;
    Seed user(QStringLiteral("سارا"), 5);
    ownListOnly(user);
    const int k = user.criterion(QStringLiteral("سابقه"), 10);
    user.score(k, user.candidate(QStringLiteral("John Smith")), 12);
    user.score(k, user.candidate(QStringLiteral("رضا")), 9);
    const QString pdf = writeReport(dir, user.id(), QString());
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    for (const QByteArray& wanted :
         {QByteArray("/MarkInfo << /Marked true >>"), QByteArray("/StructTreeRoot"),
          QByteArray("/Lang <FEFF00660061002D00490052>"), QByteArray("/Type /Metadata"),
          QByteArray("/S /Figure"), QByteArray("/Alt <FEFF")})
        QVERIFY2(bytes.contains(wanted), wanted.constData());
    // The chart in words: each candidate with his mark.
    const auto utf16 = [](const QString& text) {
        QByteArray out;
        for (QChar c : text)
            out += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
        return out;
    };
    QVERIFY(bytes.contains(utf16(QStringLiteral("John Smith\u2069»: ۱۲"))));
    // A Latin run marked as English in the page's contents.
    bool english = false;
    for (qsizetype at = bytes.indexOf("/Filter /FlateDecode /Length "); at >= 0;
         at = bytes.indexOf("/Filter /FlateDecode /Length ", at + 1)) {
        const qsizetype length = bytes.mid(at + 29, 12).split(' ').value(0).toLongLong();
        const qsizetype data = bytes.indexOf("stream\n", at) + 7;
        QByteArray zipped = bytes.mid(data, length);
        zipped.prepend(QByteArray("\0\0\0\1", 4)); // qUncompress wants a size; it grows
        english = english || qUncompress(zipped).contains("/Lang (en)");
    }
    QVERIFY(english);
    READ_BACK_WITH_POPPLER();
    QStringList tree;
    for (const QString& line :
         run(QStringLiteral("pdfinfo"), {QStringLiteral("-struct"), pdf}).split(u'\n'))
        if (const QString tag = line.trimmed().section(u' ', 0, 0); !tag.isEmpty())
            tree << tag;
    for (const QString& tag : {QStringLiteral("Document"), QStringLiteral("H1"),
                               QStringLiteral("H2"), QStringLiteral("Table"), QStringLiteral("TR"),
                               QStringLiteral("TD"), QStringLiteral("Figure")})
        QVERIFY2(tree.contains(tag), qPrintable(tag + u' ' + tree.join(u' ')));
    QCOMPARE(tree.count(QStringLiteral("TR")), 2);
    const QString meta = run(QStringLiteral("pdfinfo"), {QStringLiteral("-meta"), pdf});
    QVERIFY2(meta.contains(QStringLiteral("<rdf:li>fa-IR</rdf:li>")) &&
                 meta.contains(QStringLiteral("گزارش نتیجه: سارا")),
             qPrintable(meta));
}

void TestReport::emptyReportSaysWhy_data() {
    QTest::addColumn<bool>("criteria");
    QTest::addColumn<bool>("candidates");
    QTest::addColumn<QString>("why");
    QTest::newRow("no criterion") << false << true << QStringLiteral("هیچ معیاری انتخاب نشده است");
    QTest::newRow("no candidate") << true << false
                                  << QStringLiteral("هیچ گزینه\u200Cای انتخاب نشده است");
}

// A report with nothing to rank says why, and draws no empty tables.
void TestReport::emptyReportSaysWhy() {
    QFETCH(bool, criteria);
    QFETCH(bool, candidates);
    QFETCH(QString, why);
    Ranking::Inputs in;
    if (criteria)
        in.criteria = {criterion(1, QStringLiteral("الف"), 3)};
    QList<Ranking::Row> rows;
    if (candidates) {
        in.candidates = {{10, QStringLiteral("x")}};
        rows = {{QStringLiteral("x"), 0, 10}};
    }
    const Report::Content c = Report::build(QStringLiteral("u"), true, Made, in, rows);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("empty.pdf"));
    QString error;
    QVERIFY(ReportPainter::writePdf(c, pdf, &error));
    QCOMPARE(pageCount(pdf), 1);
    READ_BACK_WITH_POPPLER();
    const QMap<QString, QStringList> missed =
        missedByReaders(pdf, {why, QStringLiteral("وزن معیارها"), QStringLiteral("امتیازهای شما")});
    QVERIFY2(missed.value(QStringLiteral("pdf.js")) ==
                 (QStringList{QStringLiteral("وزن معیارها"), QStringLiteral("امتیازهای شما")}),
             qPrintable(describe(missed)));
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
    // The names and titles isolated in the sentence.
    const auto q = [](const char16_t* name) {
        return Report::quoted(Report::isolated(QString::fromUtf16(name)));
    };
    QCOMPARE(c.notes,
             (QStringList{QStringLiteral("رتبه\u200Cهای ۱ تا ۳ هم\u200Cنمره\u200Cاند (۱۰): %1، "
                                         "%2 و %3؛ به ترتیب ثبت آمده\u200Cاند.")
                              .arg(q(u"x"), q(u"y"), q(u"z")),
                          QStringLiteral("به %1 در معیارهای %2، %3 امتیازی داده نشده است؛ "
                                         "صفر شمرده شده است.")
                              .arg(q(u"w"), q(u"الف"), q(u"ب"))}));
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
    ownListOnly(user);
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
    QCOMPARE(c.notes, QStringList{QStringLiteral("به %1 در معیار %2 امتیازی داده نشده است؛ "
                                                 "صفر شمرده شده است.")
                                      .arg(Report::quoted(Report::isolated(QStringLiteral("اول"))),
                                           Report::quoted(Report::isolated(QStringLiteral("ب"))))});
}

// The legend's swatches, printed in grey, stay at least 20 levels apart,
// neighbours on a bar 40.
void TestReport::greyLevelsApart() {
    READ_BACK_WITH_POPPLER();
    TestDb db;
    QTemporaryDir dir;
    Seed user(QStringLiteral("u"), 5);
    ownListOnly(user);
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
    for (qsizetype i = 0; i < levels.size(); ++i) // neighbours on a bar, the last beside a ninth
        QVERIFY2(std::abs(levels[i] - levels[(i + 1) % levels.size()]) >= 40,
                 qPrintable(QStringLiteral("criteria %1 and %2: %3 and %4")
                                .arg(i + 1)
                                .arg((i + 1) % levels.size() + 1)
                                .arg(levels[i])
                                .arg(levels[(i + 1) % levels.size()])));
    for (qsizetype i = 0; i < levels.size(); ++i)
        for (qsizetype j = i + 1; j < levels.size(); ++j)
            QVERIFY2(std::abs(levels[i] - levels[j]) >= 20,
                     qPrintable(QStringLiteral("criteria %1 and %2: %3 and %4")
                                    .arg(i + 1)
                                    .arg(j + 1)
                                    .arg(levels[i])
                                    .arg(levels[j])));
}

// The chart's colours told apart with each common deficiency of colour
// vision, simulated by the matrices of Machado, Oliveira and Fernandes (2009)
// at full severity on linear RGB: every two at least ΔE 10 apart (CIE76, in
// CIELAB under D65); past them the colours come round with a pattern.
void TestReport::coloursApartForEveryEye() {
    using Matrix = std::array<std::array<double, 3>, 3>;
    const QList<std::pair<const char*, Matrix>> eyes{
        {"normal", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
        {"protanopia",
         {{{0.152286, 1.052583, -0.204868},
           {0.114503, 0.786281, 0.099216},
           {-0.003882, -0.048116, 1.051998}}}},
        {"deuteranopia",
         {{{0.367322, 0.860646, -0.227968},
           {0.280085, 0.672501, 0.047413},
           {-0.011820, 0.042940, 0.968881}}}},
        {"tritanopia",
         {{{1.255528, -0.076749, -0.178779},
           {-0.078411, 0.930809, 0.147602},
           {0.004733, 0.691367, 0.303900}}}}};
    const auto linear = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const auto lab = [&](const QColor& colour, const Matrix& m) {
        const double in[3] = {linear(colour.redF()), linear(colour.greenF()),
                              linear(colour.blueF())};
        double rgb[3];
        for (int i = 0; i < 3; ++i)
            rgb[i] = std::clamp(m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2], 0.0, 1.0);
        const double x = (0.4124 * rgb[0] + 0.3576 * rgb[1] + 0.1805 * rgb[2]) / 0.95047,
                     y = 0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2],
                     z = (0.0193 * rgb[0] + 0.1192 * rgb[1] + 0.9505 * rgb[2]) / 1.08883;
        const auto f = [](double t) {
            return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116;
        };
        return std::array<double, 3>{116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
    };
    constexpr qsizetype n = std::size(ChartColours);
    for (const auto& [eye, m] : eyes)
        for (qsizetype i = 0; i < n; ++i)
            for (qsizetype j = i + 1; j < n; ++j) {
                const auto a = lab(ReportPainter::criterionColour(i), m),
                           b = lab(ReportPainter::criterionColour(j), m);
                const double e = std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
                QVERIFY2(e >= 10, qPrintable(QStringLiteral("%1: criteria %2 and %3, ΔE %4")
                                                 .arg(QLatin1String(eye))
                                                 .arg(i + 1)
                                                 .arg(j + 1)
                                                 .arg(e, 0, 'f', 1)));
            }
    // Criterion n + 1 is drawn as the first with a pattern over it.
    QCOMPARE(ReportPainter::criterionColour(n), ReportPainter::criterionColour(0));
    QVERIFY(ReportPainter::criterionPattern(n) != ReportPainter::criterionPattern(0));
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
    // The file's name, until the next key or click; the whole path in its hint.
    QCOMPARE(message->text(), QStringLiteral("نتیجه در فایل «%1» ذخیره شد.")
                                  .arg(Report::isolated(QFileInfo(path).fileName())));
    QVERIFY2(message->toolTip().contains(QDir::toNativeSeparators(path)),
             qPrintable(message->toolTip()));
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
    goOnWithoutPrinter();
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
    goOnWithoutPrinter();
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
    // The range reaches the last page on Letter paper too, on its side too.
    const Report::Content content = Report::of(CurrentUserId, Made);
    QVERIFY(maximum >= ReportPainter::pageCount(content, QPageSize(QPageSize::Letter)));
    QVERIFY(maximum >=
            ReportPainter::pageCount(content, QPageSize(QPageSize::A4), QPageLayout::Landscape));
    QCOMPARE(pageCount(path), 2);
    READ_BACK_WITH_POPPLER();
    // Its text as the saved file's: found by each reader, but page 1's footer.
    const QString total = Report::persianNumber(pages);
    const QString first = QStringLiteral("صفحه ۱ از ") + total;
    const QStringList phrases{QStringLiteral("صفحه ۲ از ") + total,
                              QStringLiteral("صفحه ۳ از ") + total,
                              QStringLiteral("نام کاربر: کاربر فهرست بلند"), first};
    const QMap<QString, QStringList> known{
        {QStringLiteral("poppler search"), popplerSearchMisses(phrases)},
        {QStringLiteral("pdf.js"), {first}},
        {QStringLiteral("PDFium"), {first}}};
    const QMap<QString, QStringList> missed = missedByReaders(path, phrases);
    QVERIFY2(describe(missed, known).isEmpty(), qPrintable(describe(missed, known)));
}

// Every text of the print dialog and of its properties in Persian: no word
// of Latin letters but the names of formats and papers.
void TestReport::printDialogInPersian() {
#ifdef Q_OS_WIN
    QSKIP("the print dialog of Windows is the system's own, in the system's language");
#endif
    TestDb db;
    Host host;
    CurrentUserId = longListUser(3);
    QVERIFY(TLib::show<TResultListForm>(host.panel(), Step::Result));
    QWidget* page = host.page();
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]{2,}"));
    static const QRegularExpression names(
        QStringLiteral("^(PDF|ANSI|Legal|Letter|Tabloid|Ledger|"
                       "Executive|Folio|Quarto|Envelope|A\\d|B\\d|"
                       "C\\d|DL|JIS|ISO|mm|in|pt)$"));
    QStringList english;
    const auto look = [&](QWidget* dialog) {
        for (QWidget* w : dialog->findChildren<QWidget*>()) {
            QStringList texts;
            if (auto* l = qobject_cast<QLabel*>(w))
                texts << l->text();
            else if (auto* b = qobject_cast<QAbstractButton*>(w))
                texts << b->text();
            else if (auto* g = qobject_cast<QGroupBox*>(w))
                texts << g->title();
            else if (auto* t = qobject_cast<QTabWidget*>(w))
                for (int i = 0; i < t->count(); ++i)
                    texts << t->tabText(i);
            for (const QString& text : texts)
                for (auto it = latin.globalMatch(text); it.hasNext();)
                    if (const QString word = it.next().captured(0); !names.match(word).hasMatch())
                        english << text;
        }
    };
    goOnWithoutPrinter();
    answerDialog([&](QWidget* w) {
        look(w);
        auto* properties = w->findChild<QPushButton*>(QStringLiteral("properties"));
        QVERIFY(properties);
        answerDialog([&](QWidget* p) {
            look(p);
            p->close();
        });
        properties->click();
        QTest::keyClick(w, Qt::Key_Escape);
    });
    QApplication::setActiveWindow(page->window());
    QTest::keyClick(page, Qt::Key_P, Qt::ControlModifier);
    QVERIFY2(english.isEmpty(), qPrintable(english.join(u'\n')));
}

// With no printer installed, printing says so and offers to save the file.
void TestReport::noPrinterOffersToSave() {
    if (!QPrinterInfo::availablePrinters().isEmpty())
        QSKIP("a printer is installed here");
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    TestDb db;
    QTemporaryDir dir;
    Host host;
    CurrentUserId = longListUser(3);
    QVERIFY(TLib::show<TResultListForm>(host.panel(), Step::Result));
    QWidget* page = host.page();
    const QString path = dir.filePath(QStringLiteral("saved.pdf"));
    QString said;
    answerDialog([&](QWidget* w) {
        said = w->findChild<QLabel*>(QStringLiteral("Label1"))->text();
        w->findChild<QPushButton*>(QStringLiteral("bitbtn2"))->click(); // "ذخیره"
    });
    answerDialog([&](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        QVERIFY(dialog);
        dialog->selectFile(path);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    QApplication::setActiveWindow(page->window());
    QTest::keyClick(page, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(said, QStringLiteral("چاپگری پیدا نشد. نتیجه به جای چاپ در فایل ذخیره شود؟"));
    // Saved where the file dialog was told (the name it offers may stay).
    QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files).size(), 1);
}

// Paper on its side: the pages laid out across it, fewer of them, none cut.
void TestReport::landscapePaper() {
    TestDb db;
    QTemporaryDir dir;
    const int id = longListUser(40);
    Ranking::compute(id);
    const Report::Content content = Report::of(id, Made);
    const QPageSize a4(QPageSize::A4);
    const int upright = ReportPainter::pageCount(content, a4),
              across = ReportPainter::pageCount(content, a4, QPageLayout::Landscape);
    QVERIFY2(across > upright, qPrintable(QStringLiteral("%1 %2").arg(across).arg(upright)));
    const QString pdf = dir.filePath(QStringLiteral("landscape.pdf"));
    QString error;
    QVERIFY(ReportPainter::writePdf(content, pdf, &error, a4, {}, QPageLayout::Landscape));
    QCOMPARE(pageCount(pdf), across);
    READ_BACK_WITH_POPPLER();
    QVERIFY(run(QStringLiteral("pdfinfo"), {pdf}).contains(QStringLiteral("842 x 595 pts")));
    const QString total = Report::persianNumber(across);
    const QStringList phrases{
        QStringLiteral("نامزد شماره ۴۰").replace(QStringLiteral("۴۰"), QStringLiteral("40")),
        QStringLiteral("صفحه %1 از %2").arg(total, total)};
    const QMap<QString, QStringList> missed = missedByReaders(pdf, phrases);
    QVERIFY2(missed.value(QStringLiteral("pdf.js")).isEmpty() &&
                 missed.value(QStringLiteral("PDFium")).isEmpty() && !missed.contains("error"),
             qPrintable(describe(missed)));
}

GOZIDAR_TEST_MAIN(TestReport)
#include "tst_report.moc"
