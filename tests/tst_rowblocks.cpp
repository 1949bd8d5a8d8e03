// The rows of the list pages: placed one under the other in blocks, shown
// once built, a row added to a list already shown shown too, emptied whole.
#include "lib/RowBlocks.h"

#include <QPointer>
#include <QTest>

class TestRowBlocks : public QObject {
    Q_OBJECT
private slots:
    void placesShowsAndClears();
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

QTEST_MAIN(TestRowBlocks)
#include "tst_rowblocks.moc"
