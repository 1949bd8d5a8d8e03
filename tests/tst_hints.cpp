// The texts of the result page's hints, from the figures of a ranking.
#include "ranking/Explain.h"
#include "ranking/Hints.h"
#include "TestSupport.h"

#include <QTest>
#include <QTextDocument>

namespace {

// Criteria A, B ... with these weights (keys 100, 101 ...); candidates x, y ...
// (keys 1, 2 ...) with their scores, "1,4|2,3".
Ranking::Inputs inputs(const QList<int>& weights, const QString& scores) {
    // The scores lie row by row in one flat list, a candidate's scores side by side in the order
    // of the criteria: "4,2|2,3" becomes 4, 2, 2, 3. A row therefore needs as many numbers as
    // there are weights.
    Ranking::Inputs in;
    for (qsizetype k = 0; k < weights.size(); ++k)
        in.criteria.append(criterion(int(k) + 100, QString(QChar(char16_t(u'A' + k))), weights[k]));
    // Splitting an empty string would still give one row, and so one candidate; no scores has to
    // mean no candidates.
    const QStringList rows = scores.isEmpty() ? QStringList() : scores.split(u'|');
    for (qsizetype c = 0; c < rows.size(); ++c) {
        in.candidates.append({int(c) + 1, QString(QChar(char16_t(u'x' + c)))});
        for (const QString& s : rows[c].split(u','))
            in.scores << s.toInt();
    }
    return in;
}

// The hint as the balloon shows it: plain lines, a table's cells one a line,
// without the isolates around the voter's texts, which show nothing.
QStringList lines(const QString& html) {
    QTextDocument doc;
    doc.setHtml(html);
    QStringList out;
    for (const QString& line :
         doc.toPlainText().remove(QChar(0x2068)).remove(QChar(0x2069)).split(u'\n'))
        if (!line.trimmed().isEmpty())
            out << line.trimmed();
    return out;
}

// The column captions in the order score, weight, criterion; the cells wanted after them go the
// same way, as in "4", "3", "A".
const QStringList Heading{QStringLiteral("امتیاز"), QStringLiteral("وزن"), QStringLiteral("معیار")};

} // namespace

class TestHints : public QObject {
    Q_OBJECT
private slots:
    void breakdown_data();
    void breakdown();
    void firmness_data();
    void firmness();
    void namesAreText();
    void voterTextsTurnNothingRound_data();
    void voterTextsTurnNothingRound();
};

// place counts from 0 in the ranking, and missing holds criterion keys: 101 is B, whose cell then
// becomes "2*" and brings the footnote.
void TestHints::breakdown_data() {
    QTest::addColumn<QString>("scores");
    QTest::addColumn<int>("place");
    QTest::addColumn<QList<int>>("missing");
    QTest::addColumn<QStringList>("wanted");
    // A 3, B 1: x (4 x 3 + 2) / 4 = 3.5, y (2 x 3 + 2) / 4 = 2, z as y.
    const QString scores = QStringLiteral("4,2|2,2|2,2");
    QTest::newRow("gap to the next")
        << scores << 0 << QList<int>{}
        << (QStringList{QStringLiteral("نمره 3.5 از 20")} + Heading +
            QStringList{"4", "3", "A", "2", "1", "B",
                        QStringLiteral("فاصله تا رتبه بعد («y»): 1.5 نمره")});
    QTest::newRow("equal to the next, no score on B")
        << scores << 1 << QList<int>{101}
        << (QStringList{QStringLiteral("نمره 2 از 20")} + Heading +
            QStringList{"2", "3", "A", "2*", "1", "B",
                        QStringLiteral("هم\u200Cنمره با رتبه بعد («z»)، ولی زودتر ثبت شده است."),
                        QStringLiteral("* امتیاز داده نشده و صفر حساب شده است.")});
    // No one follows the last place, so no line about a gap is wanted.
    QTest::newRow("the last") << scores << 2 << QList<int>{}
                              << (QStringList{QStringLiteral("نمره 2 از 20")} + Heading +
                                  QStringList{"2", "3", "A", "2", "1", "B"});
}

void TestHints::breakdown() {
    QFETCH(QString, scores);
    QFETCH(int, place);
    QFETCH(QList<int>, missing);
    QFETCH(QStringList, wanted);
    const Ranking::Inputs in = inputs({3, 1}, scores);
    QCOMPARE(lines(Hints::breakdown(in, Explain::order(in), place, missing)), wanted);
}

// In "a rival" only B's weight changes. At 5 both have 10, y by (110 + 40) / 15, and x, entered
// first, keeps the place; at 4 y has 142 / 14, about 10.14, which is the 6 units less of the
// wanted text.
void TestHints::firmness_data() {
    QTest::addColumn<QString>("scores");
    QTest::addColumn<QStringList>("wanted");
    QTest::newRow("no candidates") << QString() << QStringList{};
    // A 10, B 10: x 10 against y 9.5; from B 8 down y is first.
    QTest::newRow("a rival")
        << QStringLiteral("10,10|11,8")
        << QStringList{
               QStringLiteral("رتبه اول: «x»"),
               QStringLiteral("اگر وزن این معیار 4 شود (6 واحد کمتر)، «y» اول می\u200Cشود.")};
    // x has 20 on both criteria and y 0, so their averages stay 20 and 0 whatever B weighs.
    QTest::newRow("firm") << QStringLiteral("20,20|0,0")
                          << QStringList{QStringLiteral("رتبه اول: «x»"),
                                         QStringLiteral("تغییر وزن این معیار به\u200Cتنهایی (از "
                                                        "صفر تا 20)، رتبه اول را از او "
                                                        "نمی\u200Cگیرد.")};
}

void TestHints::firmness() {
    QFETCH(QString, scores);
    QFETCH(QStringList, wanted);
    QCOMPARE(lines(Hints::firmness(inputs({10, 10}, scores), 1)), wanted);
}

void TestHints::namesAreText() {
    Ranking::Inputs in = inputs({1}, QStringLiteral("5|4"));
    in.criteria[0].title = QStringLiteral("<b>A</b>");
    in.candidates[1].name = QStringLiteral("<y> & co");
    const QStringList shown = lines(Hints::breakdown(in, Explain::order(in), 0, {}));
    // Unescaped, the title would be read as bold markup and come back as a plain A.
    QVERIFY(shown.contains(QStringLiteral("<b>A</b>")));
    QCOMPARE(shown.last(), QStringLiteral("فاصله تا رتبه بعد («<y> & co»): 1 نمره"));
}

// A name or a title that opens an override or an isolate and never closes it
// leaves the hint's own words and numbers as they are: «از صفر تا 20», not 02.
void TestHints::voterTextsTurnNothingRound_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("candidate"); // else the criterion's title
    for (const auto& [kind, text] : overridingTexts()) {
        QTest::newRow(qPrintable(QStringLiteral("%1 as a candidate").arg(kind))) << text << true;
        QTest::newRow(qPrintable(QStringLiteral("%1 as a criterion").arg(kind))) << text << false;
    }
}

void TestHints::voterTextsTurnNothingRound() {
    QFETCH(QString, text);
    QFETCH(bool, candidate);
    // x first on A and B whatever the weights; y first from B 4 down; z last.
    for (const QString& scores :
         {QStringLiteral("20,20|0,0|0,0"), QStringLiteral("10,10|11,8|1,1")}) {
        Ranking::Inputs in = inputs({10, 10}, scores);
        if (candidate) {
            for (Candidates::Candidate& c : in.candidates)
                c.name = text + c.name;
        } else {
            for (Criteria::Criterion& k : in.criteria)
                k.title = text + k.title;
        }
        // The voter's texts, as given or less the isolate they close unopened.
        QStringList voters;
        for (const Candidates::Candidate& c : in.candidates)
            voters << c.name << QString(c.name).remove(QChar(0x2069));
        for (const Criteria::Criterion& k : in.criteria)
            voters << k.title << QString(k.title).remove(QChar(0x2069));
        const QList<qsizetype> order = Explain::order(in);
        const QStringList texts{Hints::firmness(in, 1), Hints::breakdown(in, order, 0, {101}),
                                Hints::breakdownText(in, order, 0, {101}),
                                Hints::breakdown(in, order, 1, {})};
        for (const QString& hint : texts) {
            const QStringList turned = turnedRound(hint, voters);
            QVERIFY2(turned.isEmpty(), qPrintable(turned.join(u'\n')));
        }
    }
}

QTEST_MAIN(TestHints)
#include "tst_hints.moc"
