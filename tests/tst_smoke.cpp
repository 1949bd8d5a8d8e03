/*
 * Constructs a TestDb and lets it close again, with no checks of its own.
 */
#include "TestSupport.h"

class TestSmoke : public QObject {
    Q_OBJECT
private slots:
    void opens() { TestDb db; }
};

GOZIDAR_TEST_MAIN(TestSmoke)
#include "tst_smoke.moc"
