#include "bench/BenchCases.h"
#include "bench/BenchData.h"
#include "bench/BenchPages.h"
#include "bench/BenchSupport.h"
#include "data/Connection.h"
#include "lib/Vars.h"
#include "ranking/Ranking.h"

#include <QTest>

namespace BenchCases {

namespace {

using BenchSupport::settle;
using BenchSupport::timed;

struct Size {
    int userId, candidates, criteria;
};

QString sizeText(const Size& s) {
    return QStringLiteral("%L1 x %L2").arg(s.candidates).arg(s.criteria);
}

// The page opened: in this process again and again, and in a fresh process;
// and the page deleted again, beside its opening.
QList<BenchRow> opening(BenchSupport::Host& host, const Size& s, bool large) {
    CurrentUserId = s.userId;
    const QString name = QStringLiteral("2. result page opened, %1").arg(sizeText(s));
    BenchRow warm{
        name + QStringLiteral(", again / its database work"), {}, {}, BenchRow::Target::None, 0};
    BenchRow first{name + QStringLiteral(", first visit / warm"),
                   {},
                   {},
                   large ? BenchRow::Target::None : BenchRow::Target::Milliseconds,
                   100};
    BenchRow closed{QString(name).replace(QStringLiteral("opened"), QStringLiteral("deleted")) +
                        QStringLiteral(" / its opening"),
                    {},
                    {},
                    BenchRow::Target::None,
                    0};
    if (!large) { // once, for this process's caches; the large size comes after
        BenchPages::show(QStringLiteral("result"), host.panel);
        settle();
        host.clear();
    }
    for (int i = 0; i < BenchSupport::runsFor(median(warm.samples), 7); ++i) {
        warm.baseline << timed([&] {
            Ranking::compute(s.userId);
            Results::read();
        });
        warm.samples << timed([&] {
            BenchPages::show(QStringLiteral("result"), host.panel);
            settle();
        });
        closed.samples << timed([&] { host.clear(); });
    }
    closed.baseline = warm.samples;
    const QStringList args{QStringLiteral("--first"), QStringLiteral("result"),
                           Connection::folder(), QString::number(s.userId)};
    Connection::close();
    for (int i = 0; i < BenchSupport::runsFor(median(warm.samples), 5); ++i)
        first.samples << BenchSupport::child(args).at(0);
    first.baseline = warm.samples;
    return {warm, first, closed};
}

// A weight typed into a box of the real page and the box left by Tab, until
// the weight is stored, the ranking computed, both columns rebuilt, the old
// rows deleted and the page painted; beside it the same change without the
// page, from the ranking before, as the page makes it. Under it, the database
// work as the code before did it, every figure read again. For the small
// sizes also the same Tab out of a box whose weight did not change: the
// page's part that any move of the focus costs. The small sizes are held to
// a time of their own: there a change costs a few milliseconds, most of them
// the paint, and a ratio to the database work says little.
QList<BenchRow> weightChange(const Size& s, int runs, bool tabAlone = false) {
    const qint64 pairs = qint64(s.candidates) * s.criteria;
    CurrentUserId = s.userId;
    BenchSupport::Host host;
    BenchPages::show(QStringLiteral("result"), host.panel);
    settle();
    BenchRow r{
        QStringLiteral("2. result page weight changed, %1 / its database work").arg(sizeText(s)),
        {},
        {},
        pairs < 60000 || pairs >= 1000000 ? BenchRow::Target::Milliseconds
                                          : BenchRow::Target::Ratio,
        pairs < 60000      ? 8
        : pairs >= 1000000 ? 16
                           : 1.5};
    BenchRow anew{QStringLiteral("     [compare] the database work, all read again / from before"),
                  {},
                  {},
                  BenchRow::Target::None,
                  0};
    const QList<Criteria::Criterion> criteria =
        Criteria::chosen(s.userId, Criteria::Order::Heaviest);
    Ranking::Inputs before = Ranking::compute(s.userId);
    for (int i = 0; i < BenchSupport::runsFor(median(r.samples), runs); ++i) {
        QWidget* box = BenchSupport::typeNewWeight(host.panel, i);
        r.samples << timed([box] {
            QTest::keyClick(box, Qt::Key_Tab);
            settle();
        });
        const Criteria::Criterion& c = criteria.at(i % criteria.size());
        r.baseline << timed([&] {
            before = Ranking::reweigh(std::move(before), c.id, (i * 3) % 21);
            Criteria::chosen(s.userId, Criteria::Order::Heaviest);
        });
        anew.samples << timed([&] {
            Criteria::setWeight(c.id, (i * 3) % 21);
            Ranking::compute(s.userId);
            Criteria::chosen(s.userId, Criteria::Order::Heaviest);
        });
    }
    anew.baseline = r.baseline;
    QList<BenchRow> out{r, anew};
    if (tabAlone) {
        BenchRow t{QStringLiteral("     [compare] Tab out of a box, no change / the change"),
                   {},
                   r.samples};
        for (int i = 0; i < r.samples.size(); ++i) {
            QWidget* box = BenchSupport::typeNewWeight(host.panel, i);
            QTest::keyClick(box, Qt::Key_Tab); // stored, ranked; the next box has the focus
            settle();
            QWidget* next = QApplication::focusWidget();
            t.samples << timed([next] {
                QTest::keyClick(next, Qt::Key_Tab);
                settle();
            });
        }
        out << t;
    }
    return out;
}

} // namespace

QList<BenchRow> result(const QString& root) {
    BenchData::makeFolder(BenchSupport::folder(root, "result"));
    const Size small{1, 20, 15}, mid{2, 2000, 30}, few{3, 20, 100}, many{4, 20, 1000},
        large{5, 10000, 30}, huge{6, 10000, 100};
    QList<BenchData::User> users;
    for (const Size& s : {small, mid, few, many, large, huge})
        users << BenchData::User{s.userId, s.candidates, s.criteria};
    for (int id = 10; id < 30; ++id) // other users' rows among theirs
        users << BenchData::User{id, 100, 20};
    BenchData::addUsers(users);

    QList<BenchRow> rows;
    {
        BenchSupport::Host host;
        const QList<BenchRow> a = opening(host, mid, false);
        const QList<BenchRow> b = opening(host, large, true);
        rows << a << b;
        rows << growthRow(QStringLiteral("first visit 2,000 -> 10,000 candidates"), a.at(1),
                          b.at(1), 5);
    }
    const QList<BenchRow> two = weightChange(mid, 11);
    const QList<BenchRow> ten = weightChange(large, 3);
    rows << weightChange(small, 21, true) << two << ten
         << growthRow(QStringLiteral("weight change 2,000 -> 10,000 candidates"), two.at(0),
                      ten.at(0), 5)
         << weightChange(huge, 3);
    const QList<BenchRow> a = weightChange(few, 11, true);
    const QList<BenchRow> b = weightChange(many, 3);
    rows << a << b
         << growthRow(QStringLiteral("weight change 100 -> 1,000 criteria"), a.at(0), b.at(0), 10,
                      10);
    Connection::close();
    return rows;
}

} // namespace BenchCases
