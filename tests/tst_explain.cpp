// The explanation of a ranking: a mark criterion by criterion, and how firm the
// first place is on each weight.
#include "TestSupport.h"

#include "data/Connection.h"
#include "ranking/Explain.h"

#include <QRandomGenerator>

namespace {

// Inputs from text: weights "5,3" name the criteria A, B ...; scores "1,4|2,3"
// give the candidates x, y ... with keys 1, 2 ... unless keys says otherwise.
Ranking::Inputs inputs(const QString& weights, const QString& scores, const QString& keys = {}) {
    // The scores end up flat, candidate by candidate: the score of candidate c on criterion k is
    // at c * criteria + k. Each row of the text therefore needs as many numbers as there are
    // weights, or the later candidates shift.
    Ranking::Inputs in;
    const QStringList w = weights.split(u',');
    for (qsizetype k = 0; k < w.size(); ++k)
        in.criteria.append(
            criterion(int(k) + 100, QString(QChar(char16_t(u'A' + k))), w[k].toInt()));
    // Splitting an empty text gives one empty string, not none, which would make a single
    // candidate with the score 0. An empty text has to mean no candidates.
    const QStringList rows = scores.isEmpty() ? QStringList() : scores.split(u'|');
    // When keys are given there must be one for each row, since they are looked up by the row's
    // index.
    const QStringList ids = keys.isEmpty() ? QStringList() : keys.split(u',');
    for (qsizetype c = 0; c < rows.size(); ++c) {
        const int id = ids.isEmpty() ? int(c) + 1 : ids[c].toInt();
        in.candidates.append({id, QString(QChar(char16_t(u'x' + c)))});
        for (const QString& s : rows[c].split(u','))
            in.scores << s.toInt();
    }
    return in;
}

QString names(const Ranking::Inputs& in, const QList<qsizetype>& order) {
    QString out;
    for (qsizetype c : order)
        out += in.candidates[c].name;
    return out;
}

// "B:5:1,A:3:4"
QString parts(const QList<Explain::Part>& parts) {
    QStringList out;
    for (const Explain::Part& p : parts)
        out << QStringLiteral("%1:%2:%3").arg(p.criteria).arg(p.weight).arg(p.score);
    return out.join(u',');
}

// A negative index stands for nobody and is written "-", as in the expected columns of the tables
// below.
QString nameOf(const Ranking::Inputs& in, qsizetype c) {
    return c < 0 ? QStringLiteral("-") : in.candidates[c].name;
}

// The first place with every mark worked out and compared, the plain way.
qsizetype firstByMarks(const Ranking::Inputs& in) {
    const qint64 w = in.weights();
    // Stays -1 when there are no candidates.
    qsizetype first = -1;
    for (qsizetype c = 0; c < in.candidates.size(); ++c) {
        if (first < 0)
            first = c;
        // The rounded marks are compared, not the totals: 3000 / 300 and 3001 / 300 both give 10,
        // so the keys decide between them.
        const double m = Ranking::mark(in.total(c), w), best = Ranking::mark(in.total(first), w);
        // On equal marks the lower id wins, wherever the candidate stands in the list.
        if (m > best || (m == best && in.candidates[c].id < in.candidates[first].id))
            first = c;
    }
    return first;
}

// Firmness by trying every weight on a copy, nearest first, the lower one first.
Explain::Firmness firmnessByTrying(Ranking::Inputs in, qsizetype k) {
    // Only first is filled in here. If no weight changes the leader, the other fields keep their
    // defaults, which have to match the -1 and "-" of the firmness table.
    Explain::Firmness f;
    f.first = firstByMarks(in);
    // Kept before the loop overwrites the weight; an empty weight counts as 0.
    const int present = in.criteria[k].weightOrZero();
    // Weights run from 0 to 20, so a distance of 20 reaches each of them from any start, even 20
    // from 0.
    for (int d = 1; d <= 20; ++d)
        for (int w : {present - d, present + d}) {
            if (w < 0 || w > 20)
                continue;
            // The parameter is a copy, so the caller's inputs stay as they were. Each try replaces
            // the one before, and the other criteria keep their weights.
            in.criteria[k].weight = w;
            if (const qsizetype first = firstByMarks(in); first != f.first)
                return {f.first, w, first};
        }
    return f;
}

// Sixteen criteria, W = 300: x has the total 3000 and y 3001, both the mark 10.
Ranking::Inputs equalMarksUnequalTotals() {
    // 13 * 20 + 20 + 19 + 1 = 300. With two decimals in a mark, one point of the total moves it by
    // 1 / W, which is less than 0.01 only when W is over 100; a smaller sum could not give this
    // tie.
    QStringList weights(13, QStringLiteral("20"));
    weights << QStringLiteral("20") << QStringLiteral("19") << QStringLiteral("1");
    QStringList x(16, QStringLiteral("10")), y = x;
    // The last criterion has the weight 1, so one more point of score adds exactly 1 to the total.
    y.last() = QStringLiteral("11");
    return inputs(weights.join(u','), x.join(u',') + u'|' + y.join(u','));
}

} // namespace

// Each slot runs once for each row of the _data slot of the same name. QFETCH finds a column by
// the variable's name, so the two must be renamed together.
class TestExplain : public QObject {
    Q_OBJECT
private slots:
    void order_data();
    void order();
    void breakdown_data();
    void breakdown();
    void firmness_data();
    void firmness();
    void firmnessAgreesWithTryingEveryWeight();
    void inputsAreWhatWasRanked();
};

void TestExplain::order_data() {
    QTest::addColumn<Ranking::Inputs>("in");
    QTest::addColumn<QString>("order");
    QTest::newRow("by mark") << inputs("5,3", "1,4|2,3|0,0") << "yxz";
    // All three have the mark 12 / 4 = 3, so only the keys 3, 5, 9 order them.
    QTest::newRow("equal marks by key") << inputs("2,2", "4,2|3,3|2,4", "9,3,5") << "yzx";
    // With no weight at all every mark is 0, whatever the scores, and the key alone decides.
    QTest::newRow("zero weights by key") << inputs("0,0", "20,20|1,1", "7,2") << "yx";
    QTest::newRow("the rounded mark decides, not the total") << equalMarksUnequalTotals() << "xy";
}

void TestExplain::order() {
    QFETCH(Ranking::Inputs, in);
    QFETCH(QString, order);
    QCOMPARE(names(in, Explain::order(in)), order);
}

void TestExplain::breakdown_data() {
    QTest::addColumn<Ranking::Inputs>("in");
    QTest::addColumn<int>("place");
    QTest::addColumn<QString>("parts");
    QTest::addColumn<double>("mark");
    QTest::addColumn<QString>("next");
    QTest::addColumn<double>("gap");
    // (3 * 4 + 5 * 1 + 0 * 20) / 8 = 2.125, shown as 2.12. A criterion of weight 0 adds nothing
    // but is still listed.
    QTest::newRow("heaviest first")
        << inputs("3,5,0", "4,1,20|0,0,0") << 0 << "B:5:1,A:3:4,C:0:20" << 2.12 << "y" << 2.12;
    QTest::newRow("equal weights as given")
        << inputs("4,7,4", "1,2,3") << 0 << "B:7:2,A:4:1,C:4:3" << 2.0 << "-" << 0.0;
    // 2.375 and 2.125 are 0.25 apart, the marks 2.38 and 2.12 0.26.
    QTest::newRow("gap of the rounded marks")
        << inputs("5,3", "1,4|2,3") << 0 << "A:5:2,B:3:3" << 2.38 << "x" << 0.26;
    // The place counts from 0 in the ranking, not in the list of candidates: y leads, so place 1
    // is x.
    QTest::newRow("last has no next")
        << inputs("5,3", "1,4|2,3") << 1 << "A:5:1,B:3:4" << 2.12 << "-" << 0.0;
    QTest::newRow("tie: no gap, the later key next")
        << inputs("2,2", "4,2|3,3|0,0", "9,3,5") << 0 << "A:2:3,B:2:3" << 3.0 << "x" << 0.0;
    QTest::newRow("zero weights") << inputs("0,0", "20,20|1,1") << 0 << "A:0:20,B:0:20" << 0.0
                                  << "y" << 0.0;
    QTest::newRow("equal marks of unequal totals") << equalMarksUnequalTotals() << 0
                                                   << "A:20:10,B:20:10,C:20:10,D:20:10,E:20:10,"
                                                      "F:20:10,G:20:10,H:20:10,I:20:10,J:20:10,"
                                                      "K:20:10,L:20:10,M:20:10,N:20:10,O:19:10,"
                                                      "P:1:10"
                                                   << 10.0 << "y" << 0.0;
}

void TestExplain::breakdown() {
    QFETCH(Ranking::Inputs, in);
    QFETCH(int, place);
    QFETCH(QString, parts);
    QFETCH(double, mark);
    QFETCH(QString, next);
    QFETCH(double, gap);
    const Explain::Breakdown b = Explain::breakdown(in, Explain::order(in), place);
    // The fetched variable hides the helper of the same name, hence the leading colons.
    QCOMPARE(::parts(b.parts), parts);
    QCOMPARE(b.mark, mark);
    QCOMPARE(nameOf(in, b.next), next);
    QCOMPARE(b.gap, gap);
    // QCOMPARE allows doubles a tiny relative difference, so a gap a few bits away from 0.26 would
    // pass above. Comparing the shortest exact text catches it. A gap of 0 needs no such check, as
    // nothing but 0 compares equal to 0.
    if (b.gap != 0) // shown as it is, with no tail of binary digits
        QCOMPARE(QString::number(b.gap, 'g', QLocale::FloatingPointShortest),
                 QString::number(gap, 'g', QLocale::FloatingPointShortest));
}

void TestExplain::firmness_data() {
    QTest::addColumn<Ranking::Inputs>("in");
    QTest::addColumn<int>("criterion");
    QTest::addColumn<QString>("first");
    QTest::addColumn<int>("weight"); // -1: no weight can
    QTest::addColumn<QString>("rival");
    // x 10, y 9. A at 9 ties them at 9.47 and x keeps his place by his key; at 8 y leads.
    const Ranking::Inputs close = inputs("10,10", "20,0|0,18");
    QTest::newRow("lowering flips") << close << 0 << "x" << 8 << "y";
    // B at 11 still leaves x ahead, 200 / 21 = 9.52 against 198 / 21 = 9.43; at 12 it is 9.09
    // against 9.82.
    QTest::newRow("raising flips") << close << 1 << "x" << 12 << "y";
    QTest::newRow("a tie goes to the older key")
        << inputs("10,10", "20,0|0,18", "5,2") << 0 << "x" << 9 << "y";
    QTest::newRow("no weight can") << inputs("10,10", "20,20|10,10") << 0 << "x" << -1 << "-";
    QTest::newRow("one candidate") << inputs("10,10", "3,4") << 1 << "x" << -1 << "-";
    QTest::newRow("no candidate") << inputs("10,10", "") << 0 << "-" << -1 << "-";
    // All at 10, x first by his key; K at 9 puts z first, at 11 y: the lower one counts.
    QTest::newRow("equal distance, the lower weight")
        << inputs("10,10", "10,10|20,0|0,20") << 0 << "x" << 9 << "z";
    QTest::newRow("zero weights: raising one") << inputs("0,0", "3,9|5,1") << 0 << "x" << 1 << "y";
    // Both have 1 on B, so they tie at any weight of it, and x stays first by his key.
    QTest::newRow("zero weights: no weight of B")
        << inputs("0,0", "3,1|5,1") << 1 << "x" << -1 << "-";
    // At any weight above 0 y has 20 and x 10. At 0 both marks are 0 and the lower key puts x
    // first.
    QTest::newRow("to zero, all weights zero") << inputs("5", "10|20") << 0 << "y" << 0 << "x";
    // x leads by his key alone; P at 2 gives y 3012 / 301 = 10.01 against x's 10.
    QTest::newRow("equal marks of unequal totals")
        << equalMarksUnequalTotals() << 15 << "x" << 2 << "y";
}

void TestExplain::firmness() {
    QFETCH(Ranking::Inputs, in);
    QFETCH(int, criterion);
    QFETCH(QString, first);
    QFETCH(int, weight);
    QFETCH(QString, rival);
    const Explain::Firmness f = Explain::firmness(in, criterion);
    QCOMPARE(nameOf(in, f.first), first);
    QCOMPARE(f.weight, weight);
    QCOMPARE(nameOf(in, f.rival), rival);
    // Without candidates the order is empty and has no first element to take.
    if (f.first >= 0)
        QCOMPARE(f.first, Explain::order(in).first());
}

// Random small rankings, many with more than a hundred weight points, where
// unequal totals can share a mark: the same answer as trying every weight.
void TestExplain::firmnessAgreesWithTryingEveryWeight() {
    // The fixed seed gives the same rankings on each run, so the round named in a failure can be
    // run again.
    QRandomGenerator random(20261221);
    for (int round = 0; round < 3000; ++round) {
        Ranking::Inputs in;
        // The upper bound is exclusive: 1 to 9 criteria and 1 to 6 candidates, for which the seven
        // keys below are enough.
        const int criteria = random.bounded(1, 10), candidates = random.bounded(1, 7);
        for (int k = 0; k < criteria; ++k)
            in.criteria.append(
                criterion(k, QString(), random.bounded(2) ? random.bounded(21) : 20));
        QList<int> keys{11, 12, 13, 14, 15, 16, 17};
        // Shuffled keys keep the order of the list from standing in for the order of the keys when
        // marks are equal.
        std::shuffle(keys.begin(), keys.end(), random);
        for (int c = 0; c < candidates; ++c) {
            in.candidates.append({keys[c], QString()});
            const int base = random.bounded(21);
            for (int k = 0; k < criteria; ++k) // close scores make close marks
                in.scores << std::clamp(base + random.bounded(-2, 3), 0, 20);
        }
        for (int k = 0; k < criteria; ++k) {
            const Explain::Firmness got = Explain::firmness(in, k);
            const Explain::Firmness want = firmnessByTrying(in, k);
            if (got.first != want.first || got.weight != want.weight || got.rival != want.rival)
                QFAIL(qPrintable(QStringLiteral("round %1, criterion %2: %3 %4 %5, want %6 %7 %8")
                                     .arg(round)
                                     .arg(k)
                                     .arg(got.first)
                                     .arg(got.weight)
                                     .arg(got.rival)
                                     .arg(want.first)
                                     .arg(want.weight)
                                     .arg(want.rival)));
        }
    }
}

// What compute() hands over is what it ranked: the chosen rows only, a missing
// or empty score as 0, and in the order of the stored ranking.
void TestExplain::inputsAreWhatWasRanked() {
    // Braces, because with round brackets this line would declare a function.
    TestDb db{QString()};
    exec(QStringLiteral("INSERT INTO Users (UserId, Name) VALUES (1, 'u'), (2, 'v')"));
    auto insert = [](const QString& sql, const QVariantList& values) {
        return Query(sql, values).lastInsertId().toInt();
    };
    const QString criterion = QStringLiteral(
        "INSERT INTO UserCriteria (UserId, Criteria, Weghit, Show) VALUES (1, ?, ?, ?)");
    const QString candidate =
        QStringLiteral("INSERT INTO UserCandidates (UserId, Name, Show) VALUES (1, ?, ?)");
    // The lighter one is stored first, so finding heavy at index 0 below shows that the criteria
    // come by weight, not by insertion.
    const int light = insert(criterion, {"light", 3, 1}),
              heavy = insert(criterion, {"heavy", 9, 1});
    const int empty = insert(criterion, {"empty", QVariant(), 1});
    // Counted by mistake, its weight would raise the divisor from 12 to 32.
    const int hidden = insert(criterion, {"hidden", 20, 0});
    const int a = insert(candidate, {"a", 1}), b = insert(candidate, {"b", 1});
    const int away = insert(candidate, {"away", 0});
    const QString score = QStringLiteral("INSERT INTO Assessment VALUES (?, ?, ?, ?)");
    // b has no row for empty and a NULL for light, the two ways to a 0. The last row is another
    // user's: mixed in, it would lift b to (60 + 45) / 12 = 8.75, past a.
    for (const QVariantList& row : QList<QVariantList>{{1, light, a, 20},
                                                       {1, heavy, a, 2},
                                                       {1, empty, a, 7},
                                                       {1, hidden, a, 0},
                                                       {1, light, b, QVariant()},
                                                       {1, heavy, b, 5},
                                                       {1, heavy, away, 20},
                                                       {2, light, b, 20}})
        exec(score, row);

    const Ranking::Inputs in = Ranking::compute(1);
    QCOMPARE(in.criteria.size(), 3);
    QCOMPARE(in.criteria[0].title, QStringLiteral("heavy"));
    QCOMPARE(in.criteria[2].weightOrZero(), 0);
    QCOMPARE(in.candidates.size(), 2);
    QCOMPARE(in.scores, (QList<int>{2, 20, 7, 5, 0, 0})); // heavy, light, empty
    // Read after compute(), which stores the ranking that is compared here.
    const QList<Ranking::Row> ranked = Results::read();
    const QList<qsizetype> order = Explain::order(in);
    // Equal sizes have to be established first, as the loop indexes both lists.
    QCOMPARE(ranked.size(), order.size());
    for (qsizetype i = 0; i < order.size(); ++i) {
        QCOMPARE(in.candidates[order[i]].id, ranked[i].userCandidateId);
        QCOMPARE(Explain::breakdown(in, order, i).mark, ranked[i].result);
    }
    QCOMPARE(ranked[0].name, QStringLiteral("a")); // 78 / 12 = 6.5 against 45 / 12 = 3.75
}

GOZIDAR_TEST_MAIN(TestExplain)
#include "tst_explain.moc"
