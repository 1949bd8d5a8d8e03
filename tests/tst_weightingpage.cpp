// The weighting page: its weight boxes, what they store, and the way on.
#include "TestKit.h"

#include "data/Connection.h"
#include "lib/Lib.h"
#include "lib/NumericEdit.h"
#include "lib/Vars.h"
#include "pages/AssessmentEdit.h"
#include "pages/CriteriaWeighting.h"
#include "pages/MainMenu.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

namespace {

const QString weightMessage = QStringLiteral("وزن وارد شده باید بین صفر تا 20 باشد.");
const QString notWhole = QStringLiteral("وزن وارد شده باید عددی صحیح بین صفر تا 20 باشد.");
const QString notWeighted = QStringLiteral("همه معیارها وزن دهی نشده است.");

// User 1 with the criteria given as (weight or NULL, shown); returns their keys.
QList<int> criteria(const QList<std::pair<QVariant, bool>>& rows) {
    // A null QVariant becomes nullopt, a criterion not yet weighted. The keys come back in the
    // order of rows, so tests can pair ids[i] with the i-th row they gave. All titles are "c" and
    // all sub-criteria "s".
    Seed user(QStringLiteral("a"), 3);
    QList<int> ids;
    for (const auto& [weight, shown] : rows)
        ids << user.criterion(QStringLiteral("c"),
                              weight.isNull() ? std::nullopt : std::optional(weight.toInt()), shown,
                              QStringLiteral("s"));
    return ids;
}

// Three results are kept apart: the weight as an int, a null QVariant for a stored NULL, and the
// string "no row" for a missing key. A lost row can therefore never pass for an unweighted one.
// The column is spelled Weghit, in the query and in the lookups alike.
QVariant weightOf(int id) {
    Query q(QStringLiteral("SELECT Weghit FROM UserCriteria WHERE UserCriteriaId = ?"), {id});
    if (!q.next())
        return QStringLiteral("no row");
    return q.value("Weghit").isNull() ? QVariant() : QVariant(q.toInt("Weghit"));
}

// User a signs in and opens the page by the main menu's tile.
TPage* openPage(Host& host) {
    // The name is the one criteria() seeds, so criteria() has to run before this for the page to
    // have rows.
    Voter(host, QStringLiteral("a"));
    MenuDriver(host).open(Form::Weighting);
    auto* page = qobject_cast<TPage*>(host.page());
    // A widget has focus only in the active window. The warning does not stop the test, but it
    // explains the focus checks that would then fail further on.
    if (!QTest::qWaitForWindowActive(page->window()))
        qWarning("the page's window is not active");
    return page;
}

// Gives the boxes that exist at the moment of the call. Rows can be made later, so a list kept
// from before may be short; the tests that go through unmade rows ask again.
QList<NumericEdit*> boxesOf(TPage* page) {
    return page->findChildren<NumericEdit*>();
}

QLabel* messageOf(TPage* page) {
    return page->findChild<QLabel*>(Names::WeightingMessage);
}

// A successful click replaces the page, so callers then ask host.page() which page is showing
// instead of relying on the pointer they passed in.
void clickNext(TPage* page) {
    Kit::click(page->findChild<QLabel*>(Names::NextArrow));
}

} // namespace

class TestWeightingPage : public QObject {
    Q_OBJECT
private slots:
    void rowsShowTheChosenCriteria() {
        TestDb db{QString()};
        // The keys are 1, 2 and 3, and the second criterion is hidden. Two boxes remain, the
        // second belonging to key 3.
        criteria({{7, true}, {QVariant(), false}, {QVariant(), true}});
        exec(QStringLiteral("UPDATE UserCriteria SET Criteria = 'name', SubCriteria = 'subs' "
                            "WHERE UserCriteriaId = 3"));
        Host host;
        TPage* page = openPage(host);
        const QList<NumericEdit*> boxes = boxesOf(page);
        QCOMPARE(boxes.size(), 2);
        QCOMPARE(boxes[0]->text(), QStringLiteral("7"));
        QCOMPARE(boxes[1]->text(), QString());
        // The hint on the box's parent is "P" and the criterion's key, here 3, whereas the row's
        // name "PA1" counts the shown rows from 0.
        QCOMPARE(boxes[1]->parentWidget()->property("hint").toString(), QStringLiteral("P3"));
        QWidget* row = page->findChild<QWidget*>(QStringLiteral("PA1"));
        // Rows are 80 high and stacked without gaps, so row 1 starts at 1 * 80 = 80.
        QCOMPARE(row->geometry(), QRect(24, 80, 745, 80));
        QStringList texts;
        for (QLabel* l : row->findChildren<QLabel*>())
            texts << l->text();
        QVERIFY(texts.contains(QStringLiteral("name")) && texts.contains(QStringLiteral("subs")));
    }

    // What a box holding weight 5 stores and shows once the user leaves it: the
    // stored weight, whatever was typed. A refusal moves the focus nowhere, not
    // even on and back, and leaves the weight selected, so typing replaces it.
    void leavingABox_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("pasted");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("said"); // the refusal, if any
        QTest::newRow("0") << "0" << false << QVariant(0) << "0" << QString();
        QTest::newRow("20") << "20" << false << QVariant(20) << "20" << QString();
        QTest::newRow("21") << "21" << false << QVariant(5) << "5" << weightMessage;
        QTest::newRow("-1") << "-1" << false << QVariant(5) << "5" << weightMessage;
        QTest::newRow("minus alone") << "-" << false << QVariant(5) << "5" << weightMessage;
        QTest::newRow("ten digits") << "1000000005" << false << QVariant(5) << "5" << weightMessage;
        QTest::newRow("twenty digits")
            << "18446744073709551621" << false << QVariant(5) << "5" << weightMessage;
        QTest::newRow("emptied") << "" << false << QVariant(5) << "5" << QString();
        QTest::newRow("persian digits")
            << QStringLiteral("۱۲") << false << QVariant(12) << "12" << QString();
        QTest::newRow("leading zero") << "07" << false << QVariant(7) << "7" << QString();
        QTest::newRow("pasted digits") << "13" << true << QVariant(13) << "13" << QString();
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
        const int id = criteria({{5, true}, {1, true}}).first();
        Host host;
        TPage* page = openPage(host);
        NumericEdit* box = boxesOf(page).first();
        QTest::mouseClick(box, Qt::LeftButton);
        QVERIFY(box->hasFocus());
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        if (pasted) {
            QGuiApplication::clipboard()->setText(typed);
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        } else {
            typeText(box, typed);
        }
        FocusArrivals arrivals;
        QTest::keyClick(box, Qt::Key_Tab);
        QCOMPARE(weightOf(id), stored);
        QCOMPARE(box->text(), shown);
        QCOMPARE(arrivals.widgets, refused ? QList<QWidget*>() : QList<QWidget*>{boxesOf(page)[1]});
        QCOMPARE(box->hasFocus(), refused);
        QCOMPARE(messageOf(page)->isVisible(), refused);
        QCOMPARE(weightOf(id + 1), QVariant(1));
        if (refused) {
            QCOMPARE(messageOf(page)->text(), said);
            typeText(box, QStringLiteral("8"));
            QTest::keyClick(box, Qt::Key_Return);
            QCOMPARE(weightOf(id), QVariant(8));
        }
    }

    // Left by a click on the next box: the box shows the stored weight again;
    // a refused one takes the focus back.
    void leftByAClick_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        QTest::newRow("21") << "21" << true;
        QTest::newRow("emptied") << "" << false;
    }
    void leftByAClick() {
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        TestDb db{QString()};
        const int id = criteria({{5, true}, {1, true}}).first();
        Host host;
        TPage* page = openPage(host);
        const QList<NumericEdit*> boxes = boxesOf(page);
        QTest::mouseClick(boxes[0], Qt::LeftButton);
        QTest::keyClick(boxes[0], Qt::Key_Backspace);
        typeText(boxes[0], typed);
        QTest::mouseClick(boxes[1], Qt::LeftButton);
        // Both rows end with the stored 5 in the box. They differ in where the focus ends and
        // whether the message shows; the path of the focus is not tested here.
        QCOMPARE(boxes[0]->text(), QStringLiteral("5"));
        QCOMPARE(boxes[0]->hasFocus(), refused);
        QCOMPARE(messageOf(page)->isVisible(), refused);
        QCOMPARE(weightOf(id), QVariant(5));
    }

    // A click selects the number shown, so what is typed replaces it whole,
    // spaces and all; a fraction typed so is refused, never stored tenfold.
    void typedOverAClickedNumber_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("space and 7") << " 7" << QVariant(7);
        QTest::newRow("7 and space") << "7 " << QVariant(7);
        QTest::newRow("persian 7 in spaces") << QStringLiteral(" ۷ ") << QVariant(7);
        QTest::newRow("1.5") << "1.5" << QVariant(20);
        QTest::newRow("persian 1/5") << QStringLiteral("۱/۵") << QVariant(20);
    }
    void typedOverAClickedNumber() {
        QFETCH(QString, typed);
        QFETCH(QVariant, stored);
        TestDb db{QString()};
        const int id = criteria({{20, true}, {1, true}}).first();
        Host host;
        TPage* page = openPage(host);
        NumericEdit* box = boxesOf(page).first();
        QCOMPARE(box->text(), QStringLiteral("20"));
        QTest::mouseClick(box, Qt::LeftButton);
        typeText(box, typed);
        QTest::keyClick(box, Qt::Key_Tab);
        QCOMPARE(weightOf(id), stored);
        QCOMPARE(box->text(), stored.toString());
        QCOMPARE(messageOf(page)->isVisible(), stored != QVariant(7));
    }

    void enterMovesOnAndStores() {
        TestDb db{QString()};
        const QList<int> ids = criteria({{QVariant(), true}, {QVariant(), true}});
        Host host;
        TPage* page = openPage(host);
        const QList<NumericEdit*> boxes = boxesOf(page);
        // Both criteria start without a weight, so the boxes are empty and need no clearing before
        // typing.
        boxes[0]->setFocus();
        typeText(boxes[0], QStringLiteral("4"));
        QTest::keyClick(boxes[0], Qt::Key_Return);
        QVERIFY(boxes[1]->hasFocus());
        typeText(boxes[1], QStringLiteral("9"));
        // Key_Return is the main key and Key_Enter the one on the number pad. This is the last
        // box, so its weight has to be stored although no further box follows.
        QTest::keyClick(boxes[1], Qt::Key_Enter);
        QCOMPARE(weightOf(ids[0]), QVariant(4));
        QCOMPARE(weightOf(ids[1]), QVariant(9));
    }

    void theWayOn_data() {
        QTest::addColumn<QVariantList>("weights"); // of shown criteria; NULL: not weighted
        QTest::addColumn<bool>("hiddenUnweighted");
        QTest::addColumn<bool>("passes");
        QTest::newRow("no criteria") << QVariantList{} << false << true;
        QTest::newRow("all weighted, 0 counts") << QVariantList{0, 20} << false << true;
        QTest::newRow("one missing") << QVariantList{3, QVariant()} << false << false;
        QTest::newRow("hidden ones are not tested") << QVariantList{3} << true << true;
    }
    void theWayOn() {
        QFETCH(QVariantList, weights);
        QFETCH(bool, hiddenUnweighted);
        QFETCH(bool, passes);
        TestDb db{QString()};
        QList<std::pair<QVariant, bool>> rows;
        for (const QVariant& w : weights)
            rows << std::pair{w, true};
        // The hidden criterion is added last so that ids.last() is its key in the check at the
        // end.
        if (hiddenUnweighted)
            rows << std::pair{QVariant(), false};
        const QList<int> ids = criteria(rows);
        Host host;
        TPage* page = openPage(host);
        clickNext(page);
        // The name of the page now showing tells whether the arrow moved on. Only when it did not
        // is the old page asked for its message.
        QCOMPARE(host.page()->objectName(), passes ? QStringLiteral("TAssessmentEditForm")
                                                   : QStringLiteral("TCriteriaWeightingForm"));
        if (!passes)
            QCOMPARE(messageOf(page)->text(), notWeighted);
        // Moving on must leave the hidden criterion's weight NULL, not fill in a number for it.
        if (hiddenUnweighted)
            QCOMPARE(weightOf(ids.last()), QVariant());
    }

    // The arrow takes no focus, but the weight still in its box is stored
    // before the arrow tests that all are weighted.
    void theArrowStoresTheTypedWeightFirst() {
        TestDb db{QString()};
        // The only criterion starts unweighted: if the arrow tested before storing, it would find
        // NULL and the page would stay.
        const int id = criteria({{QVariant(), true}}).first();
        Host host;
        TPage* page = openPage(host);
        NumericEdit* box = boxesOf(page).first();
        QTest::mouseClick(box, Qt::LeftButton);
        typeText(box, QStringLiteral("8"));
        clickNext(page);
        QCOMPARE(weightOf(id), QVariant(8));
        QCOMPARE(host.page()->objectName(), QStringLiteral("TAssessmentEditForm"));
    }

    void manyRowsScroll() {
        TestDb db{QString()};
        // Six rows of 80 need a height of 480, more than the view holds.
        criteria(QList<std::pair<QVariant, bool>>(6, {1, true}));
        Host host;
        TPage* page = openPage(host);
        auto* scroll = page->findChild<QAbstractScrollArea*>(QStringLiteral("ScrollBox1"));
        // Retried, since the bar may appear only once events have been handled.
        QTRY_VERIFY(scroll->verticalScrollBar()->isVisible());
        // PA5 is the sixth row, so it stands at 5 * 80 = 400.
        QCOMPARE(page->findChild<QWidget*>(QStringLiteral("PA5"))->y(), 400);
    }

    // Rows under the view are made as the keyboard comes to them: Tab goes
    // through every box in the order of the rows, and Shift+Tab from the next
    // arrow comes back to the last box, also before those rows exist.
    void tabReachesRowsNotMadeYet_data() {
        QTest::addColumn<bool>("forward");
        QTest::newRow("Tab from the first box") << true;
        QTest::newRow("Shift+Tab from the next arrow") << false;
    }

    void tabReachesRowsNotMadeYet() {
        QFETCH(bool, forward);
        TestDb db{QString()};
        const QList<int> ids = criteria(QList<std::pair<QVariant, bool>>(30, {1, true}));
        Host host;
        // openPage is not used, because it waits for the window and so runs the event loop, in
        // which further rows could be made.
        TLib::show<TCriteriaWeightingForm>(host.panel()); // no turn of the event loop after it
        TPage* page = host.pageAs<TPage>();
        // Guards the test's premise: with all 30 boxes there from the start, neither direction
        // would show that rows are made on demand.
        QVERIFY(boxesOf(page).size() < ids.size());
        // Tells which criterion's box has the focus, as "P" and its key. It reads the parent of
        // the focused widget, so it is meant for boxes and not for the arrow.
        auto hintOfFocus = [] {
            return QApplication::focusWidget()->parentWidget()->property("hint").toString();
        };
        if (!forward) {
            // Label3 is the next arrow. One step back has to land on the last criterion, which
            // requires all the rows before it to be made as well.
            page->findChild<QWidget*>(QStringLiteral("Label3"))->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
            QCOMPARE(hintOfFocus(), QStringLiteral("P%1").arg(ids.last()));
            QCOMPARE(boxesOf(page).size(), ids.size());
            return;
        }
        boxesOf(page).first()->setFocus(Qt::OtherFocusReason);
        // Each round checks the box with the focus and then presses Tab there, asking for the
        // focused widget anew because it changes every time. A skipped or repeated row fails at
        // its own key.
        for (int id : ids) {
            QCOMPARE(hintOfFocus(), QStringLiteral("P%1").arg(id));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        // The Tab pressed in the last of the 30 boxes leaves the rows and reaches the next arrow.
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Label3"));
    }
};

GOZIDAR_TEST_MAIN(TestWeightingPage)
#include "tst_weightingpage.moc"
