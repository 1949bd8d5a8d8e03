#include "TestSupport.h"

#include "data/Connection.h"
#include "ranking/Ranking.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <QRandomGenerator>
#include <QSet>

namespace {

// A user's criteria, candidates and scores, written straight into the tables.
struct Fixture {
    int user;

    // The user's row is written first, and the other methods file their rows under the same id.
    explicit Fixture(int id) : user(id) {
        exec(QStringLiteral("INSERT INTO Users (UserId, Name) VALUES (?, ?)"),
             {id, QStringLiteral("user %1").arg(id)});
    }
    // Returns the new row's key, which score() needs. The weight is a QVariant so that an empty
    // one can be stored as NULL. The column names are spelled as the tables have them.
    int criterion(const QVariant& weight, bool show = true) const {
        return Query(QStringLiteral("INSERT INTO UserCriteria (UserId, Criteria, Weghit, Show) "
                                    "VALUES (?, 'c', ?, ?)"),
                     {user, weight, show ? 1 : 0})
            .lastInsertId()
            .toInt();
    }
    int candidate(const QString& name, bool show = true) const {
        return Query(QStringLiteral(
                         "INSERT INTO UserCandidates (UserId, Name, Show) VALUES (?, ?, ?)"),
                     {user, name, show ? 1 : 0})
            .lastInsertId()
            .toInt();
    }
    // An empty QVariant stores a row with a NULL score, which is a different case from having no
    // row at all.
    void score(int criterion, int candidate, const QVariant& s) const {
        exec(QStringLiteral("INSERT INTO Assessment (UserId, UserCriteriaId, Usercanditaeid, "
                            "Assessment) VALUES (?, ?, ?, ?)"),
             {user, criterion, candidate, s});
    }
};

// "5,-" -> 5 and an empty value; "x" in scores: no Assessment row.
QVariant cell(const QString& text) {
    // "x" would turn into 0 here, so the caller has to sort it out first.
    return text == u'-' ? QVariant() : QVariant(text.toInt());
}

// The read takes no user: it returns what the last computation left in the result table, so the
// two calls belong together.
QList<Ranking::Row> rankingOf(const Fixture& f) {
    Ranking::compute(f.user);
    return Results::read();
}

// Doubles compared bit for bit (QCOMPARE on doubles is fuzzy).
quint64 bits(double d) {
    // This also tells 0.0 from -0.0, which compare equal as doubles.
    return std::bit_cast<quint64>(d);
}

QStringList names(const QList<Ranking::Row>& rows) {
    QStringList out;
    for (const Ranking::Row& r : rows)
        out << r.name;
    return out;
}

} // namespace

class TestRanking : public QObject {
    Q_OBJECT
private slots:
    void roundingTable_data();
    void roundingTable();
    void roundingMatchesExtendedPrecision();
    void marks_data();
    void marks();
    void equalMarksByKeyAndOnlyChosenOnes();
    void emptySelections_data();
    void emptySelections();
    void resultTableHoldsTheLastUserOnly();
    void failedComputationKeepsThePreviousRanking();
    void weightsColumnOrder();
    void marksWhateverTheKeys();
    void weightChangeFromBeforeAsComputedAnew();
    void weightChangeFromBeforeAfterAnotherRanking_data();
    void weightChangeFromBeforeAfterAnotherRanking();
};

void TestRanking::roundingTable_data() {
    QTest::addColumn<qint64>("total");
    QTest::addColumn<qint64>("weights");
    QTest::addColumn<double>("mark");
    // 17 / 8 = 2.125, and times 100 that is exactly 212.5. The tie goes to the even 212, so 2.12.
    QTest::newRow("exact half to even") << qint64(17) << qint64(8) << 2.12;
    // 19 / 8 = 2.375 gives 237.5, and here the even neighbour is the upper one, 238.
    QTest::newRow("exact half up to even") << qint64(19) << qint64(8) << 2.38;
    // On paper 47 / 40 gives 117.5, and the tie would go to 118. The stored quotient lies just
    // under 1.175, so the result is 117.
    QTest::newRow("q just below the half") << qint64(47) << qint64(40) << 1.17;
    // The opposite case: 202.5 on paper would go to the even 202, but the stored quotient is just
    // over 2.025 and gives 203.
    QTest::newRow("q just above the half") << qint64(81) << qint64(40) << 2.03;
    QTest::newRow("thirds") << qint64(1) << qint64(3) << 0.33;
    QTest::newRow("sixths") << qint64(10) << qint64(6) << 1.67;
    QTest::newRow("whole") << qint64(420) << qint64(30) << 14.0;
    QTest::newRow("top") << qint64(8000) << qint64(400) << 20.0;
    QTest::newRow("zero total") << qint64(0) << qint64(7) << 0.0;
    // With no weight there is nothing to divide by: the mark is 0, not the NaN of 0 / 0.
    QTest::newRow("zero weights") << qint64(0) << qint64(0) << 0.0;
}

void TestRanking::roundingTable() {
    QFETCH(qint64, total);
    QFETCH(qint64, weights);
    QFETCH(double, mark);
    QCOMPARE(bits(Ranking::mark(total, weights)), bits(mark));
}

// The mark is defined by 64-bit-significand arithmetic; where long double is
// that format (x87), every pair the program can meet up to 400 weight points
// must come out the same bit for bit.
void TestRanking::roundingMatchesExtendedPrecision() {
#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64
    const long double hundredth = 0.01L;
    // The reference is worth something only if the constant carries all 64 bits. One rounded to
    // double first would shift the products below.
    QCOMPARE(hundredth, std::ldexp(static_cast<long double>(0xA3D70A3D70A3D70Au), -70));
    qint64 differing = 0;
    for (qint64 w = 1; w <= 400; ++w) {
        // A score is at most 20, so the total is at most 20 times the weights. Up to 400 points
        // that makes 1,604,400 pairs.
        for (qint64 t = 0; t <= 20 * w; ++t) {
            // volatile makes each step store its result, so that quotient, product, whole number
            // and final double are each rounded on their own, in this order.
            volatile long double q = static_cast<long double>(t) / static_cast<long double>(w);
            volatile long double p = q * 100.0L;
            // Rounds by the current mode, which by default sends ties to the even number.
            volatile long double n = std::rint(p);
            volatile double expected = static_cast<double>(n * hundredth);
            const double got = Ranking::mark(t, w);
            // The count goes up for each difference, but the first five alone are printed.
            if (bits(got) != bits(expected) && differing++ < 5)
                qWarning("%lld / %lld: %.17g, extended %.17g", t, w, got, double(expected));
        }
    }
    QCOMPARE(differing, qint64(0));
#else
    // With another format the reference itself would round differently, so there is nothing to
    // compare with.
    QSKIP("long double has no 64-bit significand here");
#endif
}

void TestRanking::marks_data() {
    QTest::addColumn<QString>("weights"); // per criterion, "-" empty
    QTest::addColumn<QString>("scores");  // per criterion, "-" empty, "x" no row
    QTest::addColumn<double>("mark");
    // (20 * 15 + 10 * 12) / 30 = 420 / 30 = 14.
    QTest::newRow("whole mark") << "20,10"
                                << "15,12" << 14.0;
    QTest::newRow("half mark") << "2,2"
                               << "12,13" << 12.5;
    QTest::newRow("17/8") << "5,3"
                          << "1,4" << 2.12;
    QTest::newRow("19/8") << "5,3"
                          << "2,3" << 2.38;
    // 20 * 2 + 13 * 0 + 7 * 1 = 47 over 40 points: the case just below the half, this time through
    // the tables.
    QTest::newRow("47/40") << "20,13,7"
                           << "2,0,1" << 1.17;
    QTest::newRow("81/40") << "20,13,7"
                           << "2,1,4" << 2.03;
    QTest::newRow("all weights zero") << "0,0"
                                      << "20,20" << 0.0;
    QTest::newRow("all weights empty") << "-,-"
                                       << "20,20" << 0.0;
    // The empty weight adds to neither sum: 4 * 10 / 4 = 10.
    QTest::newRow("empty weight counts 0") << "-,4"
                                           << "20,10" << 10.0;
    // The criterion without a score keeps its weight in the divisor: 4 * 10 / 8 = 5, not 10.
    QTest::newRow("empty score counts 0") << "4,4"
                                          << "-,10" << 5.0;
    QTest::newRow("missing score counts 0") << "4,4"
                                            << "x,10" << 5.0;
    // The candidate still gets a row in the ranking, with mark 0.
    QTest::newRow("no score at all") << "4,4"
                                     << "x,x" << 0.0;
}

void TestRanking::marks() {
    QFETCH(QString, weights);
    QFETCH(QString, scores);
    QFETCH(double, mark);
    TestDb db{QString()};
    Fixture f(1);
    const int candidate = f.candidate(QStringLiteral("a"));
    const QStringList w = weights.split(u','), s = scores.split(u',');
    // The n-th weight and the n-th score belong to the same criterion, so both lists need the same
    // length.
    for (qsizetype i = 0; i < w.size(); ++i) {
        const int c = f.criterion(cell(w[i]));
        if (s[i] != u'x')
            f.score(c, candidate, cell(s[i]));
    }
    const QList<Ranking::Row> rows = rankingOf(f);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].name, QStringLiteral("a"));
    QCOMPARE(rows[0].userCandidateId, candidate);
    QCOMPARE(bits(rows[0].result), bits(mark));
}

void TestRanking::equalMarksByKeyAndOnlyChosenOnes() {
    TestDb db{QString()};
    Fixture f(1);
    const int heavy = f.criterion(10), light = f.criterion(5);
    // Its scores run against the others. If it counted, d would lead with 415 / 35 = 11.86 and b
    // would come last.
    const int hidden = f.criterion(20, false);
    // Keys grow in the order of insertion, so a has a lower key than c and comes first when they
    // tie.
    const int a = f.candidate(QStringLiteral("a")), b = f.candidate(QStringLiteral("b"));
    const int c = f.candidate(QStringLiteral("c")), d = f.candidate(QStringLiteral("d"));
    const int away = f.candidate(QStringLiteral("away"), false);
    // a and c tie at 10, b is best, d worst; the unchosen criterion and
    // candidate change nothing.
    for (auto [cand, h, l] : {std::tuple{a, 10, 10}, {b, 20, 20}, {c, 10, 10}, {d, 0, 3}})
        f.score(heavy, cand, h), f.score(light, cand, l), f.score(hidden, cand, 20 - h);
    // If it were ranked, this one score would give 200 / 15 = 13.33 and second place.
    f.score(heavy, away, 20);
    const QList<Ranking::Row> rows = rankingOf(f);
    QCOMPARE(names(rows), (QStringList{"b", "a", "c", "d"}));
    QCOMPARE(rows[1].result, rows[2].result);
    // d has (10 * 0 + 5 * 3) / 15 = 1.
    QCOMPARE(rows[3].result, 1.0);
}

void TestRanking::emptySelections_data() {
    QTest::addColumn<bool>("criterion");
    QTest::addColumn<bool>("candidate");
    QTest::newRow("no chosen criterion") << false << true;
    QTest::newRow("no chosen candidate") << true << false;
}

void TestRanking::emptySelections() {
    QFETCH(bool, criterion);
    QFETCH(bool, candidate);
    TestDb db{QString()};
    Fixture other(1), f(2);
    other.score(other.criterion(5), other.candidate(QStringLiteral("old")), 5);
    // Fills the result table for another user first, so that an empty result at the end shows that
    // the old rows were cleared.
    Ranking::compute(other.user);
    QCOMPARE(Results::read().size(), 1);
    // One of the two is stored unchosen, with its score in place: the score alone must not bring
    // it into the ranking.
    f.score(f.criterion(5, criterion), f.candidate(QStringLiteral("a"), candidate), 5);
    QVERIFY(rankingOf(f).isEmpty());
}

void TestRanking::resultTableHoldsTheLastUserOnly() {
    TestDb db{QString()};
    Fixture a(1), b(2);
    const int ca = a.criterion(5), cb = b.criterion(5);
    for (const char* n : {"a1", "a2", "a3"})
        a.score(ca, a.candidate(QString::fromLatin1(n)), 7);
    b.score(cb, b.candidate(QStringLiteral("b1")), 3);
    QCOMPARE(rankingOf(a).size(), 3);
    QCOMPARE(names(rankingOf(b)), QStringList{"b1"});
    // Counted in the table itself: b's single row has replaced a's three, not joined them.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM ResultTable")), 1);
    // Going back to a computes its rows anew. All three have mark 7, so their keys set the order.
    QCOMPARE(names(rankingOf(a)), (QStringList{"a1", "a2", "a3"}));
}

// A ranking is written whole or not at all: a statement that fails half way
// leaves the previous ranking in place.
void TestRanking::failedComputationKeepsThePreviousRanking() {
    TestDb db{QString()};
    Fixture f(1);
    // With a single criterion the mark equals the score: 5 * s / 5.
    const int c = f.criterion(5);
    {
        // One transaction around all the inserts, instead of a commit for each.
        Transaction t;
        for (int i = 0; i < 700; ++i) // more rows than one INSERT takes
            f.score(c, f.candidate(QStringLiteral("n%1").arg(i)), i % 21);
        t.commit();
    }
    QCOMPARE(rankingOf(f).size(), 700);
    // Turns the order round: n20 falls from 20 to 0 and n0 rises from 0 to 20, so the old and new
    // rankings can be told apart.
    exec(QStringLiteral("UPDATE Assessment SET Assessment = 20 - Assessment"));
    // n650 comes late whether rows go in by key or by mark (its new mark is 0), so many rows are
    // already written when the insert is refused.
    exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON ResultTable "
                        "WHEN NEW.Name = 'n650' BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    QVERIFY_THROWS_EXCEPTION(DbError, Ranking::compute(f.user));
    const QList<Ranking::Row> rows = Results::read();
    QCOMPARE(rows.size(), 700);
    QCOMPARE(rows[0].result, 20.0); // the marks before the scores changed
    // The name is the telling check: a top mark of 20 occurs in the new ranking too, but there n0
    // would have it. n20 is the first with i % 21 = 20.
    QCOMPARE(rows[0].name, QStringLiteral("n20"));
}

void TestRanking::weightsColumnOrder() {
    TestDb db{QString()};
    Fixture f(1);
    // The empty weight is stored before the zero one. Both count as 0, so the lower key puts the
    // empty one first.
    const int empty = f.criterion(QVariant()), five = f.criterion(5), zero = f.criterion(0);
    const int twenty = f.criterion(20), alsoFive = f.criterion(5);
    // Unchosen, so it must be missing from the inputs despite its weight.
    f.criterion(20, false);
    QList<int> keys, weights;
    for (const Criteria::Criterion& c : Ranking::inputs(f.user).criteria)
        keys << c.id, weights << c.weightOrZero();
    // Heaviest first, and equal weights by key.
    QCOMPARE(keys, (QList<int>{twenty, five, alsoFive, empty, zero}));
    QCOMPARE(weights, (QList<int>{20, 5, 5, 0, 0}));
}

// Keys a million apart, two users' rows interleaved, unchosen criteria and
// candidates keeping their scores, the criteria heaviest first and so not in
// key order: every mark is still the one of its own candidate's scores.
void TestRanking::marksWhateverTheKeys() {
    TestDb db{QString()};
    Fixture mine(1), other(2);
    // A fixed seed gives the same rows in each run, so a failure can be repeated.
    QRandomGenerator random(11);
    QSet<int> taken;
    // Draws from 1 to 2000000 until the number is new. Criteria and candidates share the set, so a
    // mix-up of the two kinds of key cannot match by chance.
    auto freshKey = [&] {
        int k = 0;
        do
            k = 1 + int(random.bounded(2000000));
        while (taken.contains(k));
        taken.insert(k);
        return k;
    };
    // Serves for criteria and candidates alike. A weight of -1 means empty, and candidates leave
    // it at 0.
    struct Item {
        int user, key, weight;
        bool shown;
    };
    QList<Item> criteria, candidates;
    for (int i = 0; i < 40; ++i) {
        // Users 1 and 2 take turns, 20 criteria each. The weight runs from -1 to 20, and about one
        // in six is unchosen. The braces fix the order of the random draws.
        const Item c{1 + i % 2, freshKey(), int(random.bounded(22)) - 1, random.bounded(6) != 0};
        exec(QStringLiteral("INSERT INTO UserCriteria (UserCriteriaId, UserId, Weghit, Show) "
                            "VALUES (?, ?, ?, ?)"),
             {c.key, c.user, c.weight < 0 ? QVariant() : QVariant(c.weight), c.shown});
        criteria << c;
        const Item n{1 + i % 2, freshKey(), 0, random.bounded(6) != 0};
        exec(QStringLiteral("INSERT INTO UserCandidates (UserCandidateId, UserId, Name, Show) "
                            "VALUES (?, ?, ?, ?)"),
             {n.key, n.user, QStringLiteral("n%1").arg(n.key), n.shown});
        candidates << n;
    }
    QHash<QPair<int, int>, int> scores;
    for (const Item& c : criteria)
        for (const Item& n : candidates) {
            // Runs from -9 to 20, so 8 of 30 draws leave no row. It is drawn for pairs of
            // different users as well, before they are skipped.
            const int s = int(random.bounded(30)) - 9; // below -1: no row, -1: empty
            if (c.user != n.user || s < -1)
                continue;
            (c.user == 1 ? mine : other).score(c.key, n.key, s < 0 ? QVariant() : QVariant(s));
            // Kept for unchosen items too. An empty score is noted as 0, and a missing pair also
            // reads as 0 from the hash later.
            scores[{c.key, n.key}] = std::max(s, 0);
        }

    // The divisor is the same for all of the user's candidates: the chosen criteria's weights,
    // with empty ones as 0.
    qint64 weights = 0;
    for (const Item& c : criteria)
        weights += c.user == 1 && c.shown ? std::max(c.weight, 0) : 0;
    QList<Ranking::Row> expected;
    for (const Item& n : candidates) {
        if (n.user != 1 || !n.shown)
            continue;
        // Worked out from the lists in memory, without the tables, and 64 bits wide as mark() is
        // given it.
        qint64 total = 0;
        for (const Item& c : criteria)
            if (c.user == 1 && c.shown)
                total += qint64(std::max(c.weight, 0)) * scores.value({c.key, n.key});
        expected.append({QStringLiteral("n%1").arg(n.key), Ranking::mark(total, weights), n.key});
    }
    // Best mark first. Equal marks go by key, which makes the order complete, so the rows can be
    // compared one by one.
    std::sort(expected.begin(), expected.end(), [](const Ranking::Row& a, const Ranking::Row& b) {
        return a.result != b.result ? a.result > b.result : a.userCandidateId < b.userCandidateId;
    });
    // Guards the test itself: with too few chosen candidates the comparison would prove little.
    QVERIFY(expected.size() > 10);
    const QList<Ranking::Row> rows = rankingOf(mine);
    QCOMPARE(rows.size(), expected.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QCOMPARE(rows[i].name, expected[i].name);
        QCOMPARE(rows[i].userCandidateId, expected[i].userCandidateId);
        // Both sides round through mark(), so a difference here means a wrong total or wrong
        // weights, not rounding.
        QCOMPARE(bits(rows[i].result), bits(expected[i].result));
    }
}

// A weight changed from the inputs of the last ranking gives, change after
// change, the criteria order, the scores and the marks (bit for bit) of a
// ranking computed anew from the database; equal weights and empty ones among them.
void TestRanking::weightChangeFromBeforeAsComputedAnew() {
    TestDb db{QString()};
    Fixture f(1);
    QRandomGenerator random(7);
    QList<int> criteria;
    for (int k = 0; k < 9; ++k)
        criteria << f.criterion(k % 3 == 0 ? QVariant() : QVariant(int(random.bounded(21))),
                                k != 4);
    for (int n = 0; n < 30; ++n) {
        const int candidate = f.candidate(QStringLiteral("n%1").arg(n), n % 7 != 3);
        for (int c : criteria)
            if (random.bounded(9) != 0)
                f.score(c, candidate,
                        random.bounded(8) == 0 ? QVariant() : QVariant(int(random.bounded(21))));
    }
    Ranking::Inputs in = Ranking::compute(f.user);
    for (int change = 0; change < 60; ++change) {
        const int key = criteria[int(random.bounded(criteria.size()))];
        const int weight = int(random.bounded(4)) * 5 + int(random.bounded(2)); // equal ones often
        in = Ranking::reweigh(in, key, weight);
        const Ranking::Inputs anew = Ranking::inputs(f.user);
        QCOMPARE(in.criterionKeys(), anew.criterionKeys());
        QCOMPARE(in.candidateKeys(), anew.candidateKeys());
        QCOMPARE(in.scores, anew.scores);
        QVERIFY(in.scored == anew.scored);
        const QList<Ranking::Row> rows = Results::read();
        QCOMPARE(in.ranks.size(), rows.size());
        for (qsizetype c = 0; c < anew.candidates.size(); ++c) {
            const auto row = std::find_if(rows.begin(), rows.end(), [&](const Ranking::Row& r) {
                return r.userCandidateId == anew.candidates[c].id;
            });
            QVERIFY(row != rows.end());
            QCOMPARE(bits(row->result), bits(Ranking::mark(anew.total(c), anew.weights())));
        }
        for (qsizetype i = 0; i < rows.size(); ++i) {
            QCOMPARE(in.ranks[i].userCandidateId, rows[i].userCandidateId);
            QCOMPARE(bits(in.ranks[i].result), bits(rows[i].result));
        }
    }
}

void TestRanking::weightChangeFromBeforeAfterAnotherRanking_data() {
    QTest::addColumn<int>("others");
    QTest::newRow("as many rows as his") << 3;
    QTest::newRow("fewer rows") << 2;
    QTest::newRow("more rows") << 5;
}

// ResultTable holding someone else's ranking when a weight changes: the
// change writes the user's own rows, none of the other's left.
void TestRanking::weightChangeFromBeforeAfterAnotherRanking() {
    QFETCH(int, others);
    TestDb db{QString()};
    Fixture f(1), other(2);
    const int c = f.criterion(5), d = f.criterion(10), o = other.criterion(5);
    for (int n = 0; n < 3; ++n) {
        const int candidate = f.candidate(QStringLiteral("n%1").arg(n));
        f.score(c, candidate, n), f.score(d, candidate, 10 - n);
    }
    for (int n = 0; n < others; ++n)
        other.score(o, other.candidate(QStringLiteral("o%1").arg(n)), 20);
    Ranking::Inputs in = Ranking::compute(f.user);
    Ranking::compute(other.user);
    in = Ranking::reweigh(in, c, 20);
    QCOMPARE(names(Results::read()), (QStringList{"n2", "n1", "n0"}));
    QCOMPARE(names(in.ranks), (QStringList{"n2", "n1", "n0"}));
}

GOZIDAR_TEST_MAIN(TestRanking)
#include "tst_ranking.moc"
