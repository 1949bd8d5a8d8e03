// The rows of the list pages: placed one under the other in blocks, shown
// once built, a row added to a list already shown shown too, emptied whole;
// a planned list made in order, as it comes into view and while idle, and
// only the rows around the view kept.
#include "lib/RowBlocks.h"

#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {

// A view 100 px high on a host 280 px wide, shown.
struct ListView {
    ListView() {
        view.resize(300, 100);
        host->resize(280, 0);
        view.setWidget(host);
        view.show();
    }
    QScrollArea view;
    QWidget* host = new QWidget;
};

} // namespace

class TestRowBlocks : public QObject {
    Q_OBJECT
private slots:
    void placesShowsAndClears();
    void aPlannedListIsMadeInOrder();
    void plannedRowsOnDemand();
    void aFarJumpMakesTheRowsInViewFirst();
    void aLongListKeepsTheRowsAroundTheView();
};

void TestRowBlocks::placesShowsAndClears() {
    QWidget host;
    host.resize(300, 10);
    host.show();
    RowBlocks rows(&host, 20);
    for (int i = 0; i < 120; ++i)
        rows.add(5, 200);
    QVERIFY(!rows.last()->isVisible()); // the last block waits for finish()
    rows.finish();
    QCOMPARE(host.minimumHeight(), 120 * 20);
    for (int i : {0, 49, 50, 119}) {
        auto* row = host.findChild<QWidget*>(QStringLiteral("PA%1").arg(i));
        QVERIFY(row);
        QVERIFY(row->isVisible());
        QCOMPARE(row->mapTo(&host, QPoint()), QPoint(5, 20 * i));
        QCOMPARE(row->parentWidget()->children().size(), i < 100 ? 50 : 20);
    }

    QPointer<QWidget> added = rows.add(5, 200); // into the last block, already shown
    auto* child = new QWidget(added);
    rows.finish();
    QVERIFY(added->isVisible() && child->isVisible());
    QCOMPARE(added->objectName(), QStringLiteral("PA120"));

    QPointer<QWidget> first = host.findChild<QWidget*>(QStringLiteral("PA0"));
    rows.clear();
    QVERIFY(!first);
    QCOMPARE(rows.count(), 0);
    QVERIFY(host.findChildren<QWidget*>().isEmpty());
    rows.add(0, 10);
    rows.finish();
    QVERIFY(host.findChild<QWidget*>(QStringLiteral("PA0"))->isVisible());
}

// As many rows of 20 px as a list keeps made, seen through a view 100 px
// high: every one is made, in order.
void TestRowBlocks::aPlannedListIsMadeInOrder() {
    ListView list;
    QScrollArea& view = list.view;
    QWidget* host = list.host;
    RowBlocks rows(host, 20);
    const int n = RowBlocks::KeptBlocks * RowBlocks::PerBlock;
    const int at = (n - 40) * 20; // well before the end
    QList<int> made;
    rows.plan(
        n,
        [&](int i) {
            made << i;
            rows.add(5, 200);
        },
        &view);
    QCOMPARE(rows.count(), n);
    QCOMPARE(host->minimumHeight(), n * 20);
    QCOMPARE(rows.made(), 200 / 20 + 1); // the view, and a view more
    QVERIFY(host->findChild<QWidget*>(QStringLiteral("PA10"))->isVisible());
    QVERIFY(!host->findChild<QWidget*>(QStringLiteral("PA11")));
    QVERIFY(RowBlocks::anyPlanned());

    host->resize(280, rows.height());
    view.verticalScrollBar()->setValue(at);
    QCOMPARE(rows.made(), (at + 200) / 20 + 1);
    QVERIFY(host->findChild<QWidget*>(QStringLiteral("PA%1").arg((at + 200) / 20))->isVisible());

    QTRY_VERIFY(rows.complete()); // the rest while idle
    QVERIFY(!RowBlocks::anyPlanned());
    QCOMPARE(made.size(), n);
    for (int i = 0; i < n; ++i)
        QCOMPARE(made[i], i);
    auto* last = host->findChild<QWidget*>(QStringLiteral("PA%1").arg(n - 1));
    QVERIFY(last->isVisible());
    QCOMPARE(last->mapTo(host, QPoint()), QPoint(5, (n - 1) * 20));
}

void TestRowBlocks::plannedRowsOnDemand() {
    QScrollArea view;
    view.resize(300, 100);
    auto* host = new QWidget;
    view.setWidget(host);
    view.show();
    auto* other = new QWidget(host);
    RowBlocks a(host, 20, QStringLiteral("A"));
    RowBlocks b(other, 20, QStringLiteral("B"));
    a.plan(
        300, [&](int) { a.add(0, 10); }, &view);
    b.plan(
        300, [&](int) { b.add(0, 10); }, &view);
    QTRY_VERIFY(!RowBlocks::anyPlanned()); // the rows around the view made
    QVERIFY(!a.complete());
    RowBlocks::makeAllPlanned(); // for lookups by name
    QVERIFY(a.complete() && b.complete() && !RowBlocks::anyPlanned());
    QVERIFY(host->findChild<QWidget*>(QStringLiteral("A299")));
    QVERIFY(other->findChild<QWidget*>(QStringLiteral("B299")));

    // A plan given up, emptied or gone before its rows are made, is forgotten.
    a.clear();
    a.plan(
        300, [&](int) { a.add(0, 10); }, &view);
    a.clear();
    QCOMPARE(a.count(), 0);
    {
        RowBlocks gone(host, 20, QString());
        gone.plan(
            300, [&](int) { gone.add(0, 10); }, &view);
    }
    QVERIFY(!RowBlocks::anyPlanned());
    view.verticalScrollBar()->setValue(50);
    QTest::qWait(20);
    QVERIFY(!host->findChild<QWidget*>(QStringLiteral("A0")));
}

// 2,000 rows of 20 px seen through a view 100 px high, the view dragged to
// the end at once: the rows it shows are made first, the others while idle;
// the blocks stand in the host in the order of their rows, and every row is
// found again by its index.
void TestRowBlocks::aFarJumpMakesTheRowsInViewFirst() {
    ListView list;
    QScrollArea& view = list.view;
    QWidget* host = list.host;
    RowBlocks rows(host, 20);
    rows.plan(
        2000, [&](int) { new QWidget(rows.add(5, 200)); }, &view);
    host->resize(280, rows.height());
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    QVERIFY(rows.made() < 100);
    QVERIFY(host->findChild<QWidget*>(QStringLiteral("PA1999"))->isVisible());
    QVERIFY(!host->findChild<QWidget*>(QStringLiteral("PA1000")));
    QCOMPARE(host->findChild<QWidget*>(QStringLiteral("PA1999"))->mapTo(host, QPoint()),
             QPoint(5, 1999 * 20));

    QTRY_VERIFY(!RowBlocks::anyPlanned());
    int top = -1;
    for (QWidget* block : host->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        const int y = block->y();
        QVERIFY(y > top);
        top = y;
    }
    for (int i : {0, 49, 50, 1000, 1999}) {
        QWidget* row = rows.row(i);
        QCOMPARE(host->findChild<QWidget*>(QStringLiteral("PA%1").arg(i)), row);
        QCOMPARE(rows.rowOf(row->findChild<QWidget*>()), i);
    }
}

// 2,000 rows of 20 px seen through a view 100 px high, each showing its
// record: the rows far from the view go while idle, but for the row with the
// focus, and come again from their records as the view comes back.
void TestRowBlocks::aLongListKeepsTheRowsAroundTheView() {
    ListView list;
    QScrollArea& view = list.view;
    QWidget* host = list.host;
    QStringList records;
    for (int i = 0; i < 2000; ++i)
        records << QString::number(i);
    RowBlocks rows(host, 20);
    rows.plan(
        2000, [&](int i) { new QLineEdit(records.at(i), rows.add(5, 200)); }, &view);
    host->resize(280, rows.height());
    auto shown = [&](int i) {
        auto* row = host->findChild<QWidget*>(QStringLiteral("PA%1").arg(i));
        return row ? row->findChild<QLineEdit*>()->text() : QString();
    };
    QTRY_VERIFY(!RowBlocks::anyPlanned());
    const int kept = RowBlocks::KeptBlocks * RowBlocks::PerBlock;
    QCOMPARE(rows.made(), kept);
    rows.row(3)->findChild<QLineEdit*>()->setFocus();

    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    QTRY_VERIFY(!RowBlocks::anyPlanned());
    QCOMPARE(rows.made(), kept + RowBlocks::PerBlock); // the focus keeps its block
    QCOMPARE(shown(3), QStringLiteral("3"));
    QCOMPARE(shown(1999), QStringLiteral("1999"));
    QVERIFY(!host->findChild<QWidget*>(QStringLiteral("PA50")));
    QVERIFY(!host->findChild<QWidget*>(QStringLiteral("PA1000")));

    rows.row(1999)->findChild<QLineEdit*>()->setFocus();
    records[60] = QStringLiteral("stored meanwhile");
    view.verticalScrollBar()->setValue(0);
    QTRY_VERIFY(!RowBlocks::anyPlanned());
    QCOMPARE(rows.made(), kept + RowBlocks::PerBlock);
    QCOMPARE(shown(60), QStringLiteral("stored meanwhile"));
    QCOMPARE(shown(1999), QStringLiteral("1999"));
    int top = -1;
    for (QWidget* block : host->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        QVERIFY(block->y() > top);
        top = block->y();
    }
}

QTEST_MAIN(TestRowBlocks)
#include "tst_rowblocks.moc"
