#include "TestKit.h"

#include "data/Connection.h"
#include "lib/Lib.h"
#include "lib/Vars.h"
#include "pages/CandidaEdit.h"
#include "pages/CriteriaEdit.h"
#include "pages/RowCheckBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// Ali (UserId 1, at step one) has three criteria, B unticked; a criterion of
// another user and scores of Ali on A and B.
QString seed(int extraCriteria = 0) {
    // The delivered script goes first because the inserts need its tables. Fixed keys let the
    // tests name a row directly, such as 11 for A, and row 14 of user 2 is there to show up if the
    // page forgets to filter by user.
    QString sql =
        TestDb::delivered() +
        QStringLiteral(
            "INSERT INTO Users (UserId, Name, Step, President) VALUES (1, 'Ali', 1, 1);\n"
            "INSERT INTO Users (UserId, Name, Step, President) VALUES (2, 'Other', 1, 1);\n"
            "INSERT INTO UserCriteria (UserCriteriaId, UserId, Criteria, SubCriteria, Weghit, "
            "Show) "
            "VALUES (11, 1, 'A', 'about A', 7, 1);\n"
            "INSERT INTO UserCriteria (UserCriteriaId, UserId, Criteria, SubCriteria, Weghit, "
            "Show) "
            "VALUES (12, 1, 'B', 'about B', NULL, 0);\n"
            "INSERT INTO UserCriteria (UserCriteriaId, UserId, Criteria, SubCriteria, Weghit, "
            "Show) "
            "VALUES (13, 1, 'C', '', 3, 1);\n"
            "INSERT INTO UserCriteria (UserCriteriaId, UserId, Criteria, SubCriteria, Weghit, "
            "Show) "
            "VALUES (14, 2, 'X', 'not his', 1, 1);\n"
            "INSERT INTO UserCandidates (UserCandidateId, UserId, Name, Show) VALUES (21, 1, 'K', "
            "1);\n"
            "INSERT INTO Assessment VALUES (1, 11, 21, 12);\n"
            "INSERT INTO Assessment VALUES (1, 12, 21, NULL);\n"
            // Every write to a criterion is logged, to see that loading writes nothing.
            "CREATE TABLE Writes (What TEXT);\n"
            "CREATE TRIGGER LogUpdates AFTER UPDATE ON UserCriteria BEGIN "
            "INSERT INTO Writes VALUES ('update'); END;\n");
    // These rows leave the key to the engine and name no weight. They come on top of Ali's three:
    // seed(7) gives him ten.
    for (int i = 0; i < extraCriteria; ++i)
        sql += QStringLiteral("INSERT INTO UserCriteria (UserId, Criteria, SubCriteria, Show) "
                              "VALUES (1, 'extra %1', 'sub %1', 1);\n")
                   .arg(i);
    return sql;
}

// Reads one number of any kind: besides counts, the tests fetch stored values such as Show and
// Weghit with it.
qint64 count(const QString& sql, const QVariantList& values = {}) {
    return scalar(sql, values);
}

// The tests take index i to be row i from the top. Ask again after an addition, since a list
// fetched earlier lacks the new box.
QList<RowCheckBox*> boxes(QWidget* page) {
    return Kit::checkBoxes<RowCheckBox>(page);
}

using Kit::click;

} // namespace

class TestCriteriaPage : public QObject {
    Q_OBJECT

    // Signs Ali in and opens the page by the main menu's step-one tile.
    TCriteriaEditForm* open(Host& host) {
        // The name must match the seeded one: only then is the page filled with the rows of UserId
        // 1.
        Voter(host, QStringLiteral("Ali"));
        MenuDriver(host).open(Form::Criteria);
        return host.pageAs<TCriteriaEditForm>();
    }

private slots:
    void listsHisCriteriaAsStoredWithoutWriting() {
        TestDb db(seed());
        Host host;
        TCriteriaEditForm* page = open(host);
        QVERIFY(page);
        // The write log watches UserCriteria alone, so the user's step is checked separately.
        QCOMPARE(TLib::getUserStep(1), Step::Weighting);
        // Three, not four: the other user's criterion stays out.
        QCOMPARE(page->rowCount(), 3);
        const QList<RowCheckBox*> list = boxes(page);
        QCOMPARE(list.size(), 3);
        const QStringList titles{"A", "B", "C"};
        const QList<bool> ticked{true, false, true};
        const QStringList subs{"about A", "about B", ""};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(list[i]->text(), titles[i]);
            QCOMPARE(list[i]->isChecked(), ticked[i]);
            // The hint carries the database key, not the row number. The seeded keys run on from
            // 11, so row 2 has CB13.
            QCOMPARE(list[i]->property("hint").toString(), QStringLiteral("CB%1").arg(11 + i));
            QWidget* row = page->findChild<QWidget*>(QStringLiteral("PA%1").arg(i));
            // Rows are stacked without gaps: row 2 starts at y = 180.
            QCOMPARE(row->geometry(), QRect(0, i * 90, 771, 90));
            QCOMPARE(row->findChild<QLabel*>()->text(), subs[i]);
            // The title on the right, the sub-criteria text on the left.
            QVERIFY(list[i]->mapTo(row, QPoint()).x() >
                    row->findChild<QLabel*>()->mapTo(row, QPoint()).x());
        }
        // Setting the boxes to their stored state while the page loads must not run the code that
        // saves a user's click.
        QCOMPARE(count("SELECT COUNT(*) FROM Writes"), 0);
    }

    void tickingStoresShowAndKeepsWeightAndScores() {
        TestDb db(seed());
        Host host;
        TCriteriaEditForm* page = open(host);
        RowCheckBox* a = boxes(page)[0];
        RowCheckBox* b = boxes(page)[1];
        // A goes from 1 to 0 and B from 0 to 1; the later click on A brings it back to 1.
        click(a);
        click(b);
        QCOMPARE(count("SELECT Show FROM UserCriteria WHERE UserCriteriaId = 11"), 0);
        QCOMPARE(count("SELECT Show FROM UserCriteria WHERE UserCriteriaId = 12"), 1);
        click(a);
        QCOMPARE(count("SELECT Show FROM UserCriteria WHERE UserCriteriaId = 11"), 1);
        QCOMPARE(count("SELECT Weghit FROM UserCriteria WHERE UserCriteriaId = 11"), 7);
        // NULL is tested within the SQL, so that an unset weight is not mistaken for a stored 0.
        QCOMPARE(
            count("SELECT COUNT(*) FROM UserCriteria WHERE UserCriteriaId = 12 AND Weghit IS NULL"),
            1);
        // The score row of B counts too, although its value is NULL.
        QCOMPARE(count("SELECT COUNT(*) FROM Assessment WHERE UserId = 1"), 2);
        QCOMPARE(count("SELECT Assessment FROM Assessment WHERE UserCriteriaId = 11"), 12);
        QCOMPARE(count("SELECT COUNT(*) FROM Writes"), 3); // one statement a click, nothing else
        QCOMPARE(page->rowCount(), 3);
    }

    void aFailedTickIsUndoneOnScreen() {
        // The trigger aborts any update before it happens, so the stored value stays 1 whatever
        // the page sends.
        TestDb db(seed() + QStringLiteral("CREATE TRIGGER NoUpdates BEFORE UPDATE ON UserCriteria "
                                          "BEGIN SELECT RAISE(ABORT, 'refused'); END;\n"));
        ErrorCatcher errors;
        Host host;
        TCriteriaEditForm* page = open(host);
        RowCheckBox* a = boxes(page)[0];
        click(a);
        // Exactly one error: if putting the tick back tried to store it, that update would be
        // refused as well and reported as a second one.
        QCOMPARE(errors.errors.size(), 1);
        QVERIFY(a->isChecked());
        QCOMPARE(count("SELECT Show FROM UserCriteria WHERE UserCriteriaId = 11"), 1);
    }

    void addsACriterion_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("sub");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("added");
        // Only a title with no characters at all is refused. The blank one below is stored with
        // its spaces, untrimmed.
        QTest::newRow("empty title ignored") << ""
                                             << "kept" << Qt::KeyboardModifiers() << false;
        QTest::newRow("blank title") << "   "
                                     << "" << Qt::KeyboardModifiers() << true;
        // A is already there as criterion 11; titles need not be unique.
        QTest::newRow("duplicate title") << "A"
                                         << "again" << Qt::KeyboardModifiers() << true;
        // Text pasted into a statement would break on these quotes. They must come back from the
        // table and the row unchanged.
        QTest::newRow("quotes") << "O'Neil \"best\" x'; DROP TABLE Users;--"
                                << "it's \"quoted\" & <b>bold</b>" << Qt::KeyboardModifiers()
                                << true;
        // Both forms of yeh and the zero-width non-joiner must survive: nothing may be normalised
        // on the way to the table.
        QTest::newRow("persian, latin, zwnj")
            << QStringLiteral("سلامت\u200Cمالی Health ي ی")
            << QStringLiteral("می\u200Cخواهد 20 'x'") << Qt::KeyboardModifiers() << true;
        // In a plain text box Shift+Enter would normally break the line; here it must add the
        // criterion, as Enter alone does.
        QTest::newRow("shift enter") << "T"
                                     << "S" << Qt::KeyboardModifiers(Qt::ShiftModifier) << true;
        QTest::newRow("control enter") << "T"
                                       << "S" << Qt::KeyboardModifiers(Qt::ControlModifier) << true;
    }

    void addsACriterion() {
        QFETCH(QString, title);
        QFETCH(QString, sub);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, added);
        TestDb db(seed());
        Host host;
        TCriteriaEditForm* page = open(host);
        auto* edit = page->findChild<QLineEdit*>(QStringLiteral("RzEdit1"));
        auto* memo = page->findChild<QPlainTextEdit*>(QStringLiteral("RzMemo1"));
        // A QPointer turns null when its widget is destroyed, so it tells whether the page kept
        // its rows or rebuilt them.
        QPointer<QWidget> oldRow = page->findChild<QWidget*>(QStringLiteral("PA0"));

        click(edit);
        typeText(edit, title);
        QTest::keyClick(edit, Qt::Key_Return); // moves on to the sub-criteria box
        QTRY_VERIFY(memo->hasFocus());
        typeText(memo, sub);
        QTest::keyClick(memo, Qt::Key_Return, modifiers);
        settle();

        QCOMPARE(count("SELECT COUNT(*) FROM UserCriteria WHERE UserId = 1"), added ? 4 : 3);
        // A refused addition leaves the typed sub-criteria in place, and there is no new row for
        // the checks below.
        if (!added) {
            QCOMPARE(memo->toPlainText(), sub);
            QVERIFY(oldRow);
            QCOMPARE(page->rowCount(), 3);
            return;
        }
        // The highest key comes first, which is the row just added. The title could not pick it
        // out, as the duplicate case has two named A.
        Query q(QStringLiteral(
            "SELECT * FROM UserCriteria WHERE UserId = 1 ORDER BY UserCriteriaId DESC"));
        QVERIFY(q.next());
        QCOMPARE(q.text("Criteria"), title);
        QCOMPARE(q.text("SubCriteria"), sub);
        QVERIFY(q.value("Weghit").isNull());
        QCOMPARE(q.toInt("Show"), 1);

        QVERIFY(oldRow); // the rows shown stay, the new one stands under them
        QCOMPARE(page->rowCount(), 4);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(page->findChildren<QWidget*>(QStringLiteral("PA%1").arg(i)).size(), 1);
        QVERIFY(!page->findChild<QWidget*>(QStringLiteral("PA4")));
        RowCheckBox* last = boxes(page).last();
        QCOMPARE(last->text(), title);
        QVERIFY(last->isChecked());
        // The new box must carry the key the database gave, or a later tick could not reach its
        // row.
        QCOMPARE(last->key(), q.toInt("UserCriteriaId"));
        QCOMPARE(page->findChild<QWidget*>(QStringLiteral("PA3"))->findChild<QLabel*>()->text(),
                 sub);
        QVERIFY(edit->text().isEmpty());
        QVERIFY(memo->toPlainText().isEmpty());
        QTRY_VERIFY(edit->hasFocus());
    }

    // An addition to a list whose rows under the view are not made yet makes
    // them first: the new row comes under all of them.
    void addsARowUnderTheOthers_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("atOnce"); // before the event loop has turned
        QTest::newRow("ten rows") << 10 << false;
        QTest::newRow("sixty rows, at once") << 60 << true;
    }

    void addsARowUnderTheOthers() {
        QFETCH(int, rows);
        QFETCH(bool, atOnce);
        TestDb db(seed(rows - 3));
        Host host;
        TCriteriaEditForm* page = nullptr;
        // Showing the page directly skips the sign-in and menu steps, so the user has to be set by
        // hand before the page reads his rows.
        if (atOnce) {
            CurrentUserId = 1;
            TLib::show<TCriteriaEditForm>(host.panel());
            page = host.pageAs<TCriteriaEditForm>();
            // Proves that some rows are still to be made; otherwise this case would test nothing
            // beyond the first. rowCount() below already gives the full 60.
            QVERIFY(boxes(page).size() < rows);
        } else {
            page = open(host);
        }
        QCOMPARE(page->rowCount(), rows);
        auto* edit = page->findChild<QLineEdit*>(QStringLiteral("RzEdit1"));
        auto* memo = page->findChild<QPlainTextEdit*>(QStringLiteral("RzMemo1"));
        edit->setText(QStringLiteral("new"));
        // This is the keypad's Enter, a different key code from the Key_Return used elsewhere;
        // both must add.
        QTest::keyClick(memo, Qt::Key_Enter);
        settle();
        QCOMPARE(page->rowCount(), rows + 1);
        QStringList names;
        for (QWidget* w :
             page->findChildren<QWidget*>(QRegularExpression(QStringLiteral("^PA\\d+$"))))
            names << w->objectName();
        // The right number of names, with each expected one among them, rules out gaps and
        // duplicates: ten rows and one more give PA0 to PA10.
        QCOMPARE(names.size(), rows + 1);
        for (int i = 0; i <= rows; ++i)
            QVERIFY(names.contains(QStringLiteral("PA%1").arg(i)));
        QCOMPARE(boxes(page).last()->text(), QStringLiteral("new"));
        // The strip, with the box that has the focus, is scrolled into view.
        auto* area = page->findChild<QScrollArea*>(QStringLiteral("ScrollBox1"));
        QWidget* strip = page->findChild<QWidget*>(QStringLiteral("Panel5"));
        // The whole strip must lie inside the viewport, measured in the viewport's own
        // coordinates. The check is repeated for a while because scrolling may follow later.
        QTRY_VERIFY(area->viewport()->rect().contains(
            QRect(strip->mapTo(area->viewport(), QPoint()), strip->size())));
    }

    // A list longer than is read before the first paint: the rest is read in
    // idle turns, in order, each criterion once, one added meanwhile last; a
    // tick on a row read late is kept when the row is made again.
    void aLongListIsReadInTurns() {
        TestDb db(seed(700));
        Host host;
        CurrentUserId = 1;
        TLib::show<TCriteriaEditForm>(host.panel());
        auto* page = host.pageAs<TCriteriaEditForm>();
        QCOMPARE(page->rowCount(), 703);
        page->findChild<QLineEdit*>(QStringLiteral("RzEdit1"))->setText(QStringLiteral("new"));
        QTest::keyClick(page->findChild<QPlainTextEdit*>(QStringLiteral("RzMemo1")), Qt::Key_Enter);
        QCOMPARE(page->rowCount(), 704);
        auto* bar =
            page->findChild<QScrollArea*>(QStringLiteral("ScrollBox1"))->verticalScrollBar();
        auto rowBox = [page](int i) {
            QWidget* row = page->findChild<QWidget*>(QStringLiteral("PA%1").arg(i));
            return row ? row->findChild<RowCheckBox*>() : nullptr;
        };
        // Walked through a view at a time: every row shows its own criterion.
        QTRY_VERIFY(bar->maximum() > 700 * 90 - bar->pageStep());
        QStringList expected{"A", "B", "C"}, seen;
        for (int i = 0; i < 700; ++i)
            expected << QStringLiteral("extra %1").arg(i);
        expected << QStringLiteral("new");
        for (int value = 0;; value += bar->pageStep() / 2) {
            bar->setValue(value);
            const int last = std::min(703, (bar->value() + bar->pageStep()) / 90);
            QTRY_VERIFY(rowBox(last));
            for (int i = int(seen.size()); i <= last; ++i)
                seen << (rowBox(i) ? rowBox(i)->text() : QString());
            if (value >= bar->maximum())
                break;
        }
        QCOMPARE(seen, expected);
        QTRY_VERIFY(rowBox(652));
        QCOMPARE(rowBox(652)->text(), QStringLiteral("extra 649"));
        click(rowBox(652));
        QCOMPARE(count("SELECT Show FROM UserCriteria WHERE Criteria = 'extra 649'"), 0);
        bar->setValue(0);
        QTRY_VERIFY(rowBox(0));
        rowBox(0)->setFocus();
        QTRY_VERIFY(!rowBox(652)); // gone while idle, far from the view and the focus
        bar->setValue(bar->maximum());
        QTRY_VERIFY(rowBox(652));
        QVERIFY(!rowBox(652)->isChecked());
        QCOMPARE(count("SELECT COUNT(*) FROM UserCriteria WHERE UserId = 1"), 704);
    }

    void aFailedInsertKeepsRowsAndBoxes() {
        // The trigger comes after the seed, whose own inserts it would otherwise refuse.
        TestDb db(seed() + QStringLiteral("CREATE TRIGGER NoInserts BEFORE INSERT ON UserCriteria "
                                          "BEGIN SELECT RAISE(ABORT, 'refused'); END;\n"));
        ErrorCatcher errors;
        Host host;
        TCriteriaEditForm* page = open(host);
        QPointer<QWidget> oldRow = page->findChild<QWidget*>(QStringLiteral("PA0"));
        auto* edit = page->findChild<QLineEdit*>(QStringLiteral("RzEdit1"));
        auto* memo = page->findChild<QPlainTextEdit*>(QStringLiteral("RzMemo1"));
        edit->setText(QStringLiteral("t"));
        memo->setPlainText(QStringLiteral("s"));
        QTest::keyClick(memo, Qt::Key_Return);
        settle();
        QCOMPARE(errors.errors.size(), 1);
        QVERIFY(oldRow);
        QCOMPARE(page->rowCount(), 3);
        // The boxes may be emptied only once the insert has succeeded, so the user can try again
        // without retyping.
        QCOMPARE(edit->text(), QStringLiteral("t"));
        QCOMPARE(memo->toPlainText(), QStringLiteral("s"));
    }

    // The strip lies under the last row, or at the bottom of the visible area.
    void stripUnderTheRows_data() {
        QTest::addColumn<int>("criteria");
        QTest::newRow("none") << 0;
        QTest::newRow("few") << 3;
        QTest::newRow("enough to scroll") << 12;
    }

    void stripUnderTheRows() {
        QFETCH(int, criteria);
        // Twelve criteria need nine extra rows. For none, Ali's three are deleted while the other
        // user's row stays, so the page must still come up empty.
        TestDb db(seed(criteria > 3 ? criteria - 3 : 0) +
                  (criteria == 0 ? QStringLiteral("DELETE FROM UserCriteria WHERE UserId = 1;\n")
                                 : QString()));
        Host host;
        TCriteriaEditForm* page = open(host);
        QCOMPARE(page->rowCount(), criteria);
        auto* area = page->findChild<QScrollArea*>(QStringLiteral("ScrollBox1"));
        QWidget* strip = page->findChild<QWidget*>(QStringLiteral("Panel5"));
        // Twelve rows put the strip at 1080. With three, the rows end at 270 and the strip drops
        // to the bottom edge if the viewport is taller than 325.
        QTRY_COMPARE(strip->y(), std::max(criteria * 90, area->viewport()->height() - 55));
        QCOMPARE(strip->height(), 55);
        // Three rows and the strip take 325 and fit within 386, so no bar; twelve take 1135 and
        // need one.
        QCOMPARE(area->verticalScrollBar()->isVisible(), criteria * 90 + 55 > 386);
        // Measured against the viewport, which is narrower when a scroll bar takes space beside
        // it.
        QCOMPARE(strip->width(), area->viewport()->width());
    }
};

// The moc file is included after this because the Q_OBJECT class is defined in a source file, not
// in a header.
GOZIDAR_TEST_MAIN(TestCriteriaPage)
#include "tst_criteriapage.moc"
