// The test kit itself: a voter made through the pages reaches his stage with
// what his ballot says stored, and an answer to a dialog that never came fails
// the test that asked for it.
#include "TestKit.h"

#include "data/Candidates.h"
#include "data/Connection.h"
#include "data/Criteria.h"
#include "data/Scores.h"
#include "data/Users.h"
#include "lib/Lib.h"

class TestKit : public QObject {
    Q_OBJECT

private slots:
    void voterReachesHisStage_data() {
        QTest::addColumn<int>("stage");
        QTest::addColumn<int>("form");
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("own"); // candidates of his own
        QTest::newRow("signed in") << int(Stage::SignedIn) << int(Form::MainMenu) << 0 << false;
        QTest::newRow("chosen") << int(Stage::Chosen) << int(Form::Candidates) << 2 << false;
        QTest::newRow("weighted") << int(Stage::Weighted) << int(Form::Weighting) << 2 << false;
        QTest::newRow("scored") << int(Stage::Scored) << int(Form::Scoring) << 2 << false;
        QTest::newRow("ranked") << int(Stage::Ranked) << int(Form::Result) << 5 << false;
        QTest::newRow("ranked, own list") << int(Stage::Ranked) << int(Form::Result) << 5 << true;
    }
    // A page that will not move on stops the voter with a failure of his
    // test at once, never a test that waits for its time limit: a score out of
    // range keeps the scoring page at its first criterion.
    void voterFailsWhereThePageStays() {
        TestDb db;
        Host host;
        Ballot ballot;
        ballot.scores = {{25}};
        QEXPECT_FAIL("", "the scoring page refuses 25 and stays", Abort);
        Voter voter(host, QStringLiteral("رأی‌دهنده"), Stage::Scored, ballot);
    }
    void voterReachesHisStage() {
        QFETCH(int, stage);
        QFETCH(int, form);
        QFETCH(int, step);
        QFETCH(bool, own);
        TestDb db;
        Host host;
        Ballot ballot;
        ballot.addCriteria = {QStringLiteral("معیار من")};
        ballot.weights = {4, 5, 6};
        ballot.scores = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
        if (own)
            ballot.ownCandidates = {QStringLiteral("الف"), QStringLiteral("ب"),
                                    QStringLiteral("ج")};
        Voter voter(host, QStringLiteral("رأی‌دهنده"), Stage(stage), ballot);
        QCOMPARE(Kit::formOf(voter.page()), Form(form));
        QCOMPARE(Users::step(voter.id()), step);
        if (Stage(stage) < Stage::Chosen)
            return;
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM UserCriteria WHERE Show = 1")), 3);
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM UserCandidates WHERE Show = 1")), 3);
        if (Stage(stage) < Stage::Weighted)
            return;
        const auto criteria = Criteria::chosen(voter.id(), Criteria::Order::Created);
        QList<int> weights, keys;
        for (const auto& c : criteria)
            weights << c.weight.value_or(-1), keys << c.id;
        QCOMPARE(weights, (QList<int>{4, 5, 6}));
        QCOMPARE(criteria.last().title, QStringLiteral("معیار من"));
        if (Stage(stage) < Stage::Scored)
            return;
        QList<int> candidates;
        for (const auto& c : Candidates::chosen(voter.id()))
            candidates << c.id;
        QCOMPARE(Scores::table(voter.id(), keys, candidates),
                 (QList<int>{1, 4, 7, 2, 5, 8, 3, 6, 9}));
        if (Stage(stage) < Stage::Ranked)
            return;
        // Totals 66, 81 and 96 over the weights' sum of 15.
        QStringList names;
        for (const auto& c : Candidates::chosen(voter.id()))
            names.prepend(c.name);
        if (own)
            QCOMPARE(names, (QStringList{QStringLiteral("ج"), QStringLiteral("ب"),
                                         QStringLiteral("الف")}));
        const ResultDriver result(host);
        QCOMPARE(result.ranks(), (QStringList{QStringLiteral("رتبه 1|%1|6.4").arg(names[0]),
                                              QStringLiteral("رتبه 2|%1|5.4").arg(names[1]),
                                              QStringLiteral("رتبه 3|%1|4.4").arg(names[2])}));
        // A weight changed on the page is stored.
        result.changeWeight(keys[0], QStringLiteral("0"));
        QCOMPARE(Criteria::chosen(voter.id(), Criteria::Order::Created).first().weight, 0);
    }

    // Asked for while a Host lives, an answer no dialog came to fails its own
    // test when the host goes, and never the next.
    void anAnswerLeftWaitingFailsItsOwnTest() {
        TestDb db;
        answerDialogWithKey(Qt::Key_Return, 60000);
        QEXPECT_FAIL("", "no dialog comes for the answer", Abort);
    }
    // An answer whose own check fails (a question that starts on the wrong
    // button) ends in that failure; the question is closed, never left
    // waiting for a key.
    void anAnswerThatFailsClosesItsDialog() {
        TestDb db;
        answerDialog([](QWidget* dialog) {
            QCOMPARE(focusIn(dialog)->objectName(), Names::YesButton);
            QTest::keyClick(focusIn(dialog), Qt::Key_Return);
        });
        QEXPECT_FAIL("", "the question starts on No", Abort);
        const bool yes = TLib::confirm(QStringLiteral("پاک شود؟"));
        QVERIFY(!yes);
    }
    void theTestAfterIsClean() {
        QCOMPARE(pendingAnswers(), 0);
        settle();
    }
};

GOZIDAR_TEST_MAIN(TestKit)
#include "tst_testkit.moc"
