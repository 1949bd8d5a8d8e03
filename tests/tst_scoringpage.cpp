// The scoring page: one criterion at a time, a score box per chosen candidate.
#include "TestKit.h"

#include "data/Connection.h"
#include "data/Users.h"
#include "lib/Lib.h"
#include "lib/NumericEdit.h"
#include "lib/Vars.h"
#include "pages/AssessmentEdit.h"

#include <QAbstractButton>
#include <QLabel>

namespace {

const QString scoreMessage = QStringLiteral("وزن وارد شده باید بین صفر تا 20 باشد.");
const QString notWhole = QStringLiteral("وزن وارد شده باید عددی صحیح بین صفر تا 20 باشد.");
const QString nextRefused = QStringLiteral("به همه گزینه ها امتیاز داده نشده است.");
const QString arrowRefused = QStringLiteral("همه گزینه ها امتیازدهی نشده است.");

// User 1 at step 3; also a second user whose rows must stay out of sight.
void user(int step = 3) {
    Seed a(QStringLiteral("a"), step);
    Seed(QStringLiteral("b"), 0);
    a.signIn();
}

int criterion(const QString& name, bool shown = true, int userId = 1) {
    return Seed::existing(userId).criterion(name, 10, shown, QStringLiteral("sub ") + name);
}

int candidate(const QString& name, bool shown = true, int userId = 1) {
    return Seed::existing(userId).candidate(name, shown);
}

QVariant scoreOf(int criterionId, int candidateId) {
    Query q(QStringLiteral("SELECT Assessment FROM Assessment WHERE UserId = 1 AND "
                           "UserCriteriaId = ? AND Usercanditaeid = ?"),
            {criterionId, candidateId});
    if (!q.next())
        return QStringLiteral("no row");
    return q.value("Assessment").isNull() ? QVariant() : QVariant(q.toInt("Assessment"));
}

int rows() {
    return int(scalar(QStringLiteral("SELECT COUNT(*) FROM Assessment")));
}

struct Page {
    Host host;
    TPage* page;
    // User a signs in and goes to the page by the route.
    Page() {
        Voter(host, QStringLiteral("a"));
        PageDriver(host).walkTo(Form::Scoring);
        page = qobject_cast<TPage*>(host.page());
        if (!QTest::qWaitForWindowActive(page->window()))
            qWarning("the page's window is not active");
    }
    template <class T = QWidget> T* get(const QString& name) const {
        return page->findChild<T*>(name);
    }
    NumericEdit* box(int candidateId) const {
        return get<NumericEdit>(QStringLiteral("NE%1").arg(candidateId));
    }
    QString criterion() const { return get<QLabel>(QStringLiteral("Label9"))->text(); }
    QString message() const {
        auto* line = get<QLabel>(QStringLiteral("Label16"));
        return line->isVisible() ? line->text() : QString();
    }
    void hideMessage() const { get<QLabel>(QStringLiteral("Label16"))->hide(); }
    void click(const QString& name) const { Kit::click(get(name)); }
    // Types into the box as a user does, then leaves it with Tab.
    void score(int candidateId, const QString& text) {
        ScoringDriver(host).score(candidateId, text);
    }
    // Which of next, back and the next arrow are offered now.
    QString navigation() const {
        QString shown;
        auto mark = [&](const char* c, bool on) { shown += QLatin1Char(on ? *c : '-'); };
        mark("N", get(QStringLiteral("nextButton"))->isVisible());
        mark("n", get(QStringLiteral("Label8"))->isVisible() &&
                      get(QStringLiteral("Label11"))->isVisible());
        mark("B", get(QStringLiteral("BackButton"))->isVisible());
        mark("b", get(QStringLiteral("Label10"))->isVisible() &&
                      get(QStringLiteral("Label12"))->isVisible());
        mark("A", get(QStringLiteral("Label3"))->isEnabled());
        return shown;
    }
};

} // namespace

class TestScoringPage : public QObject {
    Q_OBJECT
private slots:
    void rowsTwoToARow() {
        TestDb db{QString()};
        user();
        criterion(QStringLiteral("c"));
        QList<int> ids;
        for (const char* name : {"n1", "n2", "n3"})
            ids << candidate(QString::fromLatin1(name));
        candidate(QStringLiteral("hidden"), false);
        candidate(QStringLiteral("other"), true, 2);
        Page p;
        QCOMPARE(p.page->findChildren<NumericEdit*>().size(), 3);
        QWidget* row1 = p.get(QStringLiteral("PA1"));
        QCOMPARE(row1->geometry(), QRect(1, 60, 780, 60));
        QCOMPARE(p.box(ids[0])->parentWidget()->x(), 390); // right half
        QCOMPARE(p.box(ids[1])->parentWidget()->x(), 0);   // left half
        QCOMPARE(p.box(ids[2])->parentWidget()->parentWidget(), row1);
        QCOMPARE(row1->children().size(), 1); // no left half in the last row
        QCOMPARE(rows(), 3);
        QCOMPARE(p.criterion(), QStringLiteral("c"));
        QCOMPARE(p.get<QLabel>(QStringLiteral("Label13"))->text(), QStringLiteral("sub c"));
        QVERIFY(!p.get(QStringLiteral("RzComboBox1"))->isVisible());
    }

    // What a box stores and shows once the user leaves it; the criterion had 5.
    // The box shows the stored score, whatever was typed. A refusal moves the
    // focus nowhere, not even on and back, and leaves the score selected, so
    // typing replaces it.
    void leavingABox_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("pasted");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("said"); // the refusal, if any
        QTest::newRow("0") << "0" << false << QVariant(0) << "0" << QString();
        QTest::newRow("20") << "20" << false << QVariant(20) << "20" << QString();
        QTest::newRow("21") << "21" << false << QVariant(5) << "5" << scoreMessage;
        QTest::newRow("-1") << "-1" << false << QVariant(5) << "5" << scoreMessage;
        QTest::newRow("minus alone") << "-" << false << QVariant(5) << "5" << scoreMessage;
        QTest::newRow("ten digits") << "1000000005" << false << QVariant(5) << "5" << scoreMessage;
        QTest::newRow("emptied") << "" << false << QVariant(5) << "5" << QString();
        QTest::newRow("persian digits")
            << QStringLiteral("۱۹") << false << QVariant(19) << "19" << QString();
        QTest::newRow("pasted letters") << "1x3" << true << QVariant(5) << "5" << notWhole;
        addNotWholeRows();
    }
    void leavingABox() {
        QFETCH(QString, typed);
        QFETCH(bool, pasted);
        QFETCH(QVariant, stored);
        QFETCH(QString, shown);
        QFETCH(QString, said);
        const bool refused = !said.isEmpty();
        TestDb db{QString()};
        user();
        const int c = criterion(QStringLiteral("c"));
        const int first = candidate(QStringLiteral("n1"));
        const int second = candidate(QStringLiteral("n2"));
        exec(QStringLiteral("INSERT INTO Assessment VALUES (1, ?, ?, 5)"), {c, first});
        Page p;
        NumericEdit* b = p.box(first);
        QCOMPARE(b->text(), QStringLiteral("5"));
        // The first box has the focus as the page opens, its score selected.
        QVERIFY(b->hasFocus());
        QCOMPARE(b->selectedText(), QStringLiteral("5"));
        QTest::keyClick(b, Qt::Key_Backspace);
        if (pasted)
            paste(b, typed);
        else
            typeText(b, typed);
        FocusArrivals arrivals;
        QTest::keyClick(b, Qt::Key_Tab);
        QCOMPARE(scoreOf(c, first), stored);
        QCOMPARE(b->text(), shown);
        QCOMPARE(arrivals.widgets, refused ? QList<QWidget*>() : QList<QWidget*>{p.box(second)});
        QCOMPARE(p.message(), said);
        QCOMPARE(scoreOf(c, second), QVariant());
        if (refused) {
            typeText(b, QStringLiteral("8"));
            QTest::keyClick(b, Qt::Key_Return);
            QCOMPARE(scoreOf(c, first), QVariant(8));
            QVERIFY(p.box(second)->hasFocus());
        }
    }

    // Moving through three criteria, and a page with a single one.
    void navigation() {
        TestDb db{QString()};
        user();
        const QList<int> c{criterion(QStringLiteral("c1")), criterion(QStringLiteral("c2")),
                           criterion(QStringLiteral("c3"))};
        const int n = candidate(QStringLiteral("n"));
        Page p;
        QCOMPARE(p.navigation(), QStringLiteral("Nn---"));
        p.click(QStringLiteral("nextButton"));
        QCOMPARE(p.criterion(), QStringLiteral("c1"));
        QCOMPARE(p.message(), nextRefused);
        p.click(QStringLiteral("Label3")); // disabled: nothing happens
        QCOMPARE(host(p), QStringLiteral("TAssessmentEditForm"));

        p.score(n, QStringLiteral("7"));
        p.click(QStringLiteral("nextButton"));
        QCOMPARE(p.criterion(), QStringLiteral("c2"));
        QCOMPARE(p.navigation(), QStringLiteral("NnBb-"));
        QCOMPARE(p.box(n)->text(), QString());
        p.click(QStringLiteral("BackButton")); // no test on the way back
        QCOMPARE(p.criterion(), QStringLiteral("c1"));
        QCOMPARE(p.box(n)->text(), QStringLiteral("7"));
        p.click(QStringLiteral("nextButton"));
        p.score(n, QStringLiteral("8"));
        p.click(QStringLiteral("nextButton"));
        QCOMPARE(p.criterion(), QStringLiteral("c3"));
        QCOMPARE(p.navigation(), QStringLiteral("--BbA"));

        p.hideMessage();
        p.click(QStringLiteral("Label3"));
        QCOMPARE(p.message(), arrowRefused);
        QCOMPARE(Users::step(1), 3);
        p.click(QStringLiteral("BackButton"));
        QCOMPARE(p.navigation(), QStringLiteral("NnBb-"));
        QCOMPARE(rows(), 3); // one row per criterion shown, never a second
        QCOMPARE(scoreOf(c[0], n), QVariant(7));
        QCOMPARE(scoreOf(c[1], n), QVariant(8));
        QCOMPARE(scoreOf(c[2], n), QVariant());
    }

    void singleCriterion() {
        TestDb db{QString()};
        user();
        criterion(QStringLiteral("only"));
        criterion(QStringLiteral("not chosen"), false);
        criterion(QStringLiteral("other user's"), true, 2);
        const int n = candidate(QStringLiteral("n"));
        Page p;
        QCOMPARE(p.navigation(), QStringLiteral("----A"));
        p.score(n, QStringLiteral("3"));
        p.click(QStringLiteral("Label3"));
        QCOMPARE(host(p), QStringLiteral("TResultListForm"));
    }

    // From the last criterion the arrow sets step 4 and opens the result page,
    // which raises it to 5.
    void theArrowLeavesStepFive_data() {
        QTest::addColumn<int>("before");
        QTest::newRow("from 3") << 3;
        QTest::newRow("from 5") << 5;
    }
    void theArrowLeavesStepFive() {
        QFETCH(int, before);
        TestDb db{QString()};
        user(before);
        criterion(QStringLiteral("c"));
        const int n = candidate(QStringLiteral("n"));
        Page p;
        p.score(n, QStringLiteral("20"));
        p.click(QStringLiteral("Label3"));
        QCOMPARE(host(p), QStringLiteral("TResultListForm"));
        QCOMPARE(Users::step(1), 5);
    }

    // A candidate chosen after scoring began gets a row on each criterion as it
    // is shown, and moving on then needs his score.
    void candidateChosenLater() {
        TestDb db{QString()};
        user();
        const int c1 = criterion(QStringLiteral("c1"));
        const int c2 = criterion(QStringLiteral("c2"));
        const int a = candidate(QStringLiteral("a"));
        exec(QStringLiteral("INSERT INTO Assessment VALUES (1, ?, ?, 4), (1, ?, ?, 6)"),
             {c1, a, c2, a});
        const int b = candidate(QStringLiteral("b"));
        Page p;
        QCOMPARE(scoreOf(c1, b), QVariant());
        QCOMPARE(scoreOf(c2, b), QStringLiteral("no row"));
        p.click(QStringLiteral("nextButton"));
        QCOMPARE(p.message(), nextRefused);
        p.score(b, QStringLiteral("9"));
        p.click(QStringLiteral("nextButton"));
        QCOMPARE(p.criterion(), QStringLiteral("c2"));
        QCOMPARE(scoreOf(c2, b), QVariant());
        QCOMPARE(p.box(a)->text(), QStringLiteral("6"));
        QCOMPARE(rows(), 4);
    }

    void criteriaOfTheSameName() {
        TestDb db{QString()};
        user();
        const int c1 = criterion(QStringLiteral("same"));
        const int c2 = criterion(QStringLiteral("same"));
        const int n = candidate(QStringLiteral("n"));
        Page p;
        p.score(n, QStringLiteral("1"));
        p.click(QStringLiteral("nextButton"));
        QCOMPARE(p.box(n)->text(), QString());
        QVERIFY(p.get(QStringLiteral("BackButton"))->isVisible());
        p.score(n, QStringLiteral("2"));
        p.click(QStringLiteral("BackButton"));
        QCOMPARE(p.box(n)->text(), QStringLiteral("1"));
        QCOMPARE(scoreOf(c1, n), QVariant(1));
        QCOMPARE(scoreOf(c2, n), QVariant(2));
    }

    // Enter moves on; after the last box has stored its score the focus goes
    // straight to nextButton, where Enter or Space presses it. At the last
    // criterion the focus follows the tab order, on to the next page's arrow.
    void keyboard_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    void keyboard() {
        QFETCH(int, key);
        TestDb db{QString()};
        user();
        const int c1 = criterion(QStringLiteral("c1"));
        criterion(QStringLiteral("c2"));
        const int a = candidate(QStringLiteral("a"));
        const int b = candidate(QStringLiteral("b"));
        Page p;
        QTest::mouseClick(p.box(a), Qt::LeftButton);
        typeText(p.box(a), QStringLiteral("5"));
        QTest::keyClick(p.box(a), Qt::Key_Return);
        QVERIFY(p.box(b)->hasFocus());
        typeText(p.box(b), QStringLiteral("6"));
        FocusArrivals arrivals;
        QTest::keyClick(p.box(b), Qt::Key_Return);
        auto* next = p.get(QStringLiteral("nextButton"));
        QCOMPARE(arrivals.widgets, QList<QWidget*>{next}); // nothing named on the way
        QCOMPARE(scoreOf(c1, b), QVariant(6));
        QTest::keyClick(next, Qt::Key(key));
        QCOMPARE(p.criterion(), QStringLiteral("c2"));
        QVERIFY(!next->isVisible());

        QTest::mouseClick(p.box(a), Qt::LeftButton);
        typeText(p.box(a), QStringLiteral("7"));
        QTest::keyClick(p.box(a), Qt::Key_Return);
        typeText(p.box(b), QStringLiteral("8"));
        QTest::keyClick(p.box(b), Qt::Key_Return);
        QVERIFY(p.get(QStringLiteral("Label3"))->hasFocus());
    }

    // Two scores typed by keys alone, then Enter on the wedge and the next two
    // on the criterion it moves to: the wedge gives the focus to its first box
    // with its text selected, on the last criterion as on any other.
    void keysAcrossTheWedge_data() {
        QTest::addColumn<int>("criteria");
        QTest::newRow("to a middle criterion") << 3;
        QTest::newRow("to the last criterion") << 2;
    }
    void keysAcrossTheWedge() {
        QFETCH(int, criteria);
        TestDb db{QString()};
        user();
        QList<int> c;
        for (int i = 0; i < criteria; ++i)
            c << criterion(QStringLiteral("c%1").arg(i + 1));
        const int a = candidate(QStringLiteral("a"));
        const int b = candidate(QStringLiteral("b"));
        exec(QStringLiteral("INSERT INTO Assessment VALUES (1, ?, ?, 18), (1, ?, ?, 18)"),
             {c[1], a, c[1], b});
        Page p;
        QTest::mouseClick(p.box(a), Qt::LeftButton);
        for (const char* keys : {"5", "6"}) {
            typeText(QApplication::focusWidget(), keys);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        QCOMPARE(QApplication::focusWidget(), p.get(QStringLiteral("nextButton")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(p.criterion(), QStringLiteral("c2"));
        QCOMPARE(QApplication::focusWidget(), p.box(a)); // the criterion's first box
        QCOMPARE(p.box(a)->selectedText(), p.box(a)->text());
        for (const char* keys : {"3", "4"}) {
            typeText(QApplication::focusWidget(), keys);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        QCOMPARE(scoreOf(c[0], a), QVariant(5));
        QCOMPARE(scoreOf(c[0], b), QVariant(6));
        QCOMPARE(scoreOf(c[1], a), QVariant(3));
        QCOMPARE(scoreOf(c[1], b), QVariant(4));
        QCOMPARE(p.message(), QString());
    }

    // A refused score keeps the focus; the box it was going to is not left.
    void refusedBeforeTheLastBox() {
        TestDb db{QString()};
        user();
        const int c = criterion(QStringLiteral("c1"));
        criterion(QStringLiteral("c2"));
        const int a = candidate(QStringLiteral("a"));
        const int b = candidate(QStringLiteral("b"));
        exec(QStringLiteral("INSERT INTO Assessment VALUES (1, ?, ?, 6)"), {c, b});
        Page p;
        QTest::mouseClick(p.box(a), Qt::LeftButton);
        typeText(p.box(a), QStringLiteral("25"));
        QTest::keyClick(p.box(a), Qt::Key_Return);
        QVERIFY(p.box(a)->hasFocus());
        QCOMPARE(p.message(), scoreMessage);
        p.hideMessage();
        typeText(p.box(a), QStringLiteral("2"));
        QTest::keyClick(p.box(a), Qt::Key_Return);
        QVERIFY(p.box(b)->hasFocus());
        QCOMPARE(p.message(), QString());
        QCOMPARE(scoreOf(c, a), QVariant(2));
        QCOMPARE(p.criterion(), QStringLiteral("c1"));
    }

    // A click on a wedge leaves the focus where it was; only Tab reaches them.
    void wedgesTakeNoFocus() {
        TestDb db{QString()};
        user();
        const int c1 = criterion(QStringLiteral("c1"));
        criterion(QStringLiteral("c2"));
        const int a = candidate(QStringLiteral("a"));
        Page p;
        QTest::mouseClick(p.box(a), Qt::LeftButton);
        typeText(p.box(a), QStringLiteral("5"));
        p.click(QStringLiteral("nextButton")); // the score typed is stored first
        QCOMPARE(p.message(), QString());
        QCOMPARE(scoreOf(c1, a), QVariant(5));
        QCOMPARE(p.criterion(), QStringLiteral("c2"));
        QVERIFY(p.box(a)->hasFocus());
        typeText(p.box(a), QStringLiteral("25"));
        p.click(QStringLiteral("BackButton")); // a refused one keeps the criterion
        QCOMPARE(p.message(), scoreMessage);
        QCOMPARE(p.criterion(), QStringLiteral("c2"));
        QVERIFY(p.box(a)->hasFocus());
        QCOMPARE(p.get<QAbstractButton>(QStringLiteral("nextButton"))->focusPolicy(), Qt::TabFocus);
    }

    void noCandidates() {
        TestDb db{QString()};
        user();
        criterion(QStringLiteral("c1"));
        criterion(QStringLiteral("c2"));
        Page p;
        QVERIFY(p.page->findChildren<NumericEdit*>().isEmpty());
        p.click(QStringLiteral("nextButton"));
        QCOMPARE(p.criterion(), QStringLiteral("c2"));
        p.click(QStringLiteral("Label3"));
        QCOMPARE(host(p), QStringLiteral("TResultListForm"));
        QCOMPARE(rows(), 0);
    }

    // No chosen criterion: chrome and headings, no boxes, no statement that
    // needs a criterion; the arrow and the links work.
    void noCriteria_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("next");
        QTest::newRow("next arrow") << "Label3"
                                    << "TResultListForm";
        QTest::newRow("previous arrow") << "Label4"
                                        << "TCriteriaWeightingForm";
        QTest::newRow("back link") << "Label14"
                                   << "TMainMenuForm";
    }
    void noCriteria() {
        QFETCH(QString, link);
        QFETCH(QString, next);
        TestDb db{QString()};
        ErrorCatcher errors;
        user();
        criterion(QStringLiteral("not chosen"), false);
        candidate(QStringLiteral("n"));
        Page p;
        QCOMPARE(p.navigation(), QStringLiteral("----A"));
        QVERIFY(p.get(QStringLiteral("Label7"))->isVisible());
        QVERIFY(!p.get(QStringLiteral("ScrollBox1"))->isVisible());
        QCOMPARE(p.criterion(), QString());
        p.click(link);
        QCOMPARE(host(p), next);
        QCOMPARE(rows(), 0);
        QVERIFY(errors.errors.isEmpty());
    }

    // A score whose row went while the page was open (another copy switched
    // to the council list) is reported, not taken as stored.
    void aScoreWithoutItsRowIsReported() {
        TestDb db{QString()};
        ErrorCatcher errors;
        user();
        const int c1 = criterion(QStringLiteral("c1"));
        const int a = candidate(QStringLiteral("a"));
        Page p;
        exec(QStringLiteral("DELETE FROM Assessment WHERE UserId = 1"));
        p.score(a, QStringLiteral("7"));
        QCOMPARE(errors.errors.size(), 1);
        QVERIFY2(errors.errors.first().contains(QStringLiteral("چیزی ذخیره نشد")),
                 qPrintable(errors.errors.first()));
        QCOMPARE(scoreOf(c1, a), QVariant(QStringLiteral("no row")));
    }

    // Back on a criterion already scored: its scores are shown again, and
    // nothing is written twice.
    void backToAScoredCriterion() {
        TestDb db{QString()};
        ErrorCatcher errors;
        user();
        const int c1 = criterion(QStringLiteral("c1"));
        criterion(QStringLiteral("c2"));
        const int a = candidate(QStringLiteral("a"));
        const int b = candidate(QStringLiteral("b"));
        Page p;
        p.score(a, QStringLiteral("5"));
        p.score(b, QStringLiteral("6"));
        p.click(QStringLiteral("nextButton"));
        QCOMPARE(p.criterion(), QStringLiteral("c2"));
        p.click(QStringLiteral("BackButton"));
        QCOMPARE(p.criterion(), QStringLiteral("c1"));
        QCOMPARE(p.box(a)->text(), QStringLiteral("5"));
        QCOMPARE(p.box(b)->text(), QStringLiteral("6"));
        QCOMPARE(scoreOf(c1, a), QVariant(5));
        QCOMPARE(scoreOf(c1, b), QVariant(6));
        QCOMPARE(rows(), 4);
        QCOMPARE(p.message(), QString());
        QVERIFY(errors.errors.isEmpty());
    }

    // The boxes under the view are made as Enter comes to them, showing the
    // scores stored; after the last box has stored its score the focus is on
    // the next-criterion button.
    void enterThroughBoxesNotMadeYet() {
        TestDb db{QString()};
        user();
        const int first = criterion(QStringLiteral("c1"));
        criterion(QStringLiteral("c2"));
        QList<int> ids;
        for (int i = 0; i < 60; ++i)
            ids << candidate(QStringLiteral("n%1").arg(i));
        exec(QStringLiteral("INSERT INTO Assessment VALUES (1, ?, ?, 4)"), {first, ids.last()});
        Host host;
        TLib::show<TAssessmentEditForm>(host.panel()); // no turn of the event loop after it
        TPage* page = host.pageAs<TPage>();
        QVERIFY(page->findChildren<NumericEdit*>().size() < ids.size());
        page->findChild<QWidget*>(QStringLiteral("NE%1").arg(ids[0]))
            ->setFocus(Qt::OtherFocusReason);
        for (int id : ids) {
            auto* box = qobject_cast<NumericEdit*>(QApplication::focusWidget());
            QVERIFY(box);
            QCOMPARE(box->objectName(), QStringLiteral("NE%1").arg(id));
            QCOMPARE(box->text(), id == ids.last() ? QStringLiteral("4") : QString());
            box->selectAll();
            QTest::keyClicks(box, "7");
            QTest::keyClick(box, Qt::Key_Return);
        }
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("nextButton"));
        QCOMPARE(scoreOf(first, ids.last()), QVariant(7));
    }

private:
    static QString host(const Page& p) { return p.host.page()->objectName(); }
};

GOZIDAR_TEST_MAIN(TestScoringPage)
#include "tst_scoringpage.moc"
