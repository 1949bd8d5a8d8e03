// The pages at the platform's fractional scales (run once for each of 1.25,
// 1.5 and 1.75 through QT_SCALE_FACTOR): what is painted from pixels kept of
// earlier paintings is what the page paints afresh, pixel for pixel, before
// and after a weight is changed.
#include "lib/NumericEdit.h"
#include "TestKit.h"

#include <QPixmapCache>
#include <QScreen>

namespace {

// The page as shown now, then as painted afresh with nothing kept; the
// number of pixels that differ.
int keptAgainstFresh(QWidget* page, QImage* shown = nullptr) {
    settle();
    const QImage kept = page->grab().toImage();
    QPixmapCache::clear();
    const QImage fresh = page->grab().toImage();
    if (shown)
        *shown = kept;
    if (kept.size() != fresh.size())
        return kept.width() * kept.height();
    int differ = 0;
    for (int y = 0; y < kept.height(); ++y)
        for (int x = 0; x < kept.width(); ++x)
            differ += kept.pixel(x, y) != fresh.pixel(x, y);
    return differ;
}

} // namespace

class TestScales : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        qInfo("device pixel ratio %g", qApp->primaryScreen()->devicePixelRatio());
    }

    void keptAsPaintedAfresh_data() {
        QTest::addColumn<int>("stage");
        QTest::newRow("weighting") << int(Stage::Weighted);
        QTest::newRow("result") << int(Stage::Ranked);
    }
    void keptAsPaintedAfresh() {
        QFETCH(int, stage);
        TestDb db;
        Host host;
        Voter(host, QStringLiteral("v"), Stage(stage));
        QWidget* page = host.page();
        // Painted once, its looks kept; then shown from what was kept.
        keptAgainstFresh(page);
        QCOMPARE(keptAgainstFresh(page), 0);

        QList<NumericEdit*> boxes = page->findChildren<NumericEdit*>();
        QVERIFY(boxes.size() >= 2);
        NumericEdit* box = boxes.first();
        Kit::click(box);
        box->selectAll();
        typeText(box, QStringLiteral("3"));
        QTest::keyClick(box, Qt::Key_Tab);
        QCOMPARE(keptAgainstFresh(page), 0);
    }
};

GOZIDAR_TEST_MAIN(TestScales)
#include "tst_scales.moc"
