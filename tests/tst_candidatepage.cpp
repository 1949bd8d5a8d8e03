/*
 * Drives the candidate page as a voter would, with clicks and keys, and compares what the page
 * shows with what the database holds. A test builds its database from seed(), reaches the page
 * mostly through open(), acts on it, then reads rows back with count() and boxes back with
 * boxes(). The page has two modes, chosen by Users.President and mirrored in the global
 * CurrentUserPresident: with 1 it offers the link Label11, with 0 the name box RzEdit1 and the
 * link Label10. Both links open a question, so answer() has to be called before the click that
 * raises it. Rows of a second voter are there to show that changes stay within one voter's data.
 */
#include "TestKit.h"

#include "data/Connection.h"
#include "lib/Lib.h"
#include "lib/Vars.h"
#include "pages/CandidaEdit.h"
#include "pages/RowCheckBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>

namespace {

// Ali (UserId 1) has `candidates` candidates, the second unticked, and scores
// of his first two candidates on two criteria; Other has a candidate and a score.
QString seed(int candidates, bool president = true) {
    // The arg() belongs to the literal alone, as the call binds tighter than the plus, so a
    // percent sign in the delivered script is not touched. Other's ids, 13 and 90, lie outside the
    // range given to Ali's candidates.
    QString sql =
        TestDb::delivered() +
        QStringLiteral(
            "INSERT INTO Users (UserId, Name, Step, President) VALUES (1, 'Ali', 2, %1);\n"
            "INSERT INTO Users (UserId, Name, Step, President) VALUES (2, 'Other', 2, 1);\n"
            "INSERT INTO UserCriteria (UserCriteriaId, UserId, Criteria, Show) VALUES (11, 1, 'A', "
            "1);\n"
            "INSERT INTO UserCriteria (UserCriteriaId, UserId, Criteria, Show) VALUES (12, 1, 'B', "
            "1);\n"
            "INSERT INTO UserCriteria (UserCriteriaId, UserId, Criteria, Show) VALUES (13, 2, 'X', "
            "1);\n"
            "INSERT INTO UserCandidates (UserCandidateId, UserId, Name, Show) VALUES (90, 2, 'Z', "
            "1);\n"
            "INSERT INTO Assessment VALUES (2, 13, 90, 5);\n")
            .arg(president ? 1 : 0);
    // Ids run from 100: seed(3) gives 100 ticked, 101 unticked and 102 ticked. With a single
    // candidate none is unticked.
    for (int i = 0; i < candidates; ++i)
        sql += QStringLiteral("INSERT INTO UserCandidates (UserCandidateId, UserId, Name, Show) "
                              "VALUES (%1, 1, 'name %2', %3);\n")
                   .arg(100 + i)
                   .arg(i)
                   .arg(i == 1 ? 0 : 1);
    // Scores need both candidates, so seed(0) and seed(1) leave Ali without any. From two upwards
    // he has three rows: two for candidate 100, one of them NULL, and one for 101. The tests below
    // count on these numbers.
    if (candidates >= 2)
        sql += QStringLiteral("INSERT INTO Assessment VALUES (1, 11, 100, 10);\n"
                              "INSERT INTO Assessment VALUES (1, 12, 100, NULL);\n"
                              "INSERT INTO Assessment VALUES (1, 11, 101, 3);\n");
    return sql;
}

// Reads any single number, not just a COUNT(*): the tests also fetch a Show or President flag with
// it.
qint64 count(const QString& sql) {
    return scalar(sql);
}

using Kit::click;

// The check boxes in reading order: row by row, right before left.
QList<RowCheckBox*> boxes(QWidget* page) {
    // Only boxes already made are found, so a long list can give fewer than it has candidates.
    return Kit::checkBoxes<RowCheckBox>(page);
}

// Answers the next question: Yes by a click, else the key; keeps its text and
// whether it fits its label and holds the focus on No.
struct Answer {
    QString asked;
    bool fits = false;
    bool noFocused = false;
};
// The callback runs later, when the click opens the dialog: the key is captured by value, while
// the Answer is written through its reference and must outlive the dialog.
void answer(Answer& a, int key = 0) {
    answerDialog([&a, key](QWidget* dialog) {
        auto* label = dialog->findChild<QLabel*>(QStringLiteral("Label1"));
        a.asked = label->text();
        // two lines: what the label holds
        a.fits = label->heightForWidth(label->width()) < 3 * label->fontMetrics().lineSpacing();
        // Read before any key or click is sent, since that answers the question and may move the
        // focus.
        a.noFocused = focusIn(dialog)->objectName() == QLatin1String("bitbtn1");
        // A key goes to whatever holds the focus, as from a real keyboard, so Return and Space
        // test the default button. 0 stands for a click on Yes.
        if (key)
            QTest::keyClick(focusIn(dialog), Qt::Key(key));
        else
            QTest::mouseClick(dialog->findChild<QWidget*>(QStringLiteral("bitbtn2")),
                              Qt::LeftButton);
    });
}

// isVisible() is true only if the parents are visible too, so the page must be on screen. The name
// must exist on the page, as the result of the search is used unchecked.
bool shown(QWidget* page, const char* name) {
    return page->findChild<QWidget*>(QString::fromLatin1(name))->isVisible();
}

} // namespace

// The slots run one by one, each on a TestDb and Host of its own, so no test relies on rows left
// by another. A slot ending in _data feeds the slot of the same name, which runs once per row.
class TestCandidatePage : public QObject {
    Q_OBJECT

    // Signs Ali in and walks from the criteria page by its next arrow.
    TCandidaEditForm* open(Host& host, const QString& name = QStringLiteral("Ali")) {
        // Going by way of the criteria page means the mode comes from the signed-in user's own row
        // and not from a value set by the test. It can be called again on the same host to sign in
        // someone else.
        Voter(host, name);
        MenuDriver(host).open(Form::Criteria);
        PageDriver(host).next();
        return host.pageAs<TCandidaEditForm>();
    }

private slots:
    // Rows are the candidates halved and rounded up: five need three rows, the last half empty.
    void twoToARow_data() {
        QTest::addColumn<int>("candidates");
        QTest::addColumn<int>("rows");
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("one") << 1 << 1;
        QTest::newRow("five") << 5 << 3;
        QTest::newRow("six") << 6 << 3;
    }

    void twoToARow() {
        QFETCH(int, candidates);
        QFETCH(int, rows);
        TestDb db(seed(candidates));
        Host host;
        TCandidaEditForm* page = open(host);
        QVERIFY(page);
        QCOMPARE(page->rowCount(), rows);
        // Rows are named from PA0, so the name with the row count is the first that must not
        // exist. For no candidates that is PA0 itself.
        QVERIFY(!page->findChild<QWidget*>(QStringLiteral("PA%1").arg(rows)));
        const QList<RowCheckBox*> list = boxes(page);
        QCOMPARE(list.size(), candidates);
        for (int k = 0; k < candidates; ++k) {
            QCOMPARE(list[k]->text(), QStringLiteral("name %1").arg(k));
            QCOMPARE(list[k]->property("hint").toString(), QStringLiteral("CB%1").arg(100 + k));
            QCOMPARE(list[k]->isChecked(), k != 1);
            // Two neighbours share a row: k = 4 belongs to PA2, whose top is at 2 * 60 = 120.
            QWidget* row = page->findChild<QWidget*>(QStringLiteral("PA%1").arg(k / 2));
            QVERIFY(row->isAncestorOf(list[k]));
            QCOMPARE(row->geometry(), QRect(24, k / 2 * 60, 742, 60));
            // 371 is half of the row's width of 742. Even places sit in the right half and odd
            // ones in the left, following the right-to-left reading order.
            QCOMPARE(list[k]->mapTo(row, QPoint()).x() >= 371, k % 2 == 0);
        }
        // Five candidates leave one box in PA2, six leave two. Skipped with no rows, where there
        // is no last row to look up.
        if (rows > 0)
            QCOMPARE(page->findChild<QWidget*>(QStringLiteral("PA%1").arg(rows - 1))
                         ->findChildren<QCheckBox*>()
                         .size(),
                     candidates % 2 ? 1 : 2);
        // President mode: the council link only.
        QVERIFY(shown(page, "Label11"));
        QVERIFY(!shown(page, "Label8") && !shown(page, "RzEdit1") && !shown(page, "Label10"));
    }

    // Unticking clears Show and deletes that candidate's scores; ticking sets Show again and
    // brings no score back. The counts for candidate 101 and for user 2 catch a delete that
    // reaches too far.
    void untickingDeletesHisScoresAndTickingRestoresShowOnly() {
        TestDb db(seed(3));
        Host host;
        TCandidaEditForm* page = open(host);
        RowCheckBox* first = boxes(page)[0];
        click(first);
        QCOMPARE(count("SELECT Show FROM UserCandidates WHERE UserCandidateId = 100"), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM Assessment WHERE Usercanditaeid = 100"), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM Assessment WHERE Usercanditaeid = 101"), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM Assessment WHERE UserId = 2"), 1);
        click(first);
        QVERIFY(first->isChecked());
        QCOMPARE(count("SELECT Show FROM UserCandidates WHERE UserCandidateId = 100"), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM Assessment WHERE Usercanditaeid = 100"), 0);
        // Ticking the unticked one keeps his scores: only leaving out deletes.
        click(boxes(page)[1]);
        // Candidate 101 starts unticked but with a score of 3, so the row still there afterwards
        // shows that ticking deletes nothing.
        QCOMPARE(count("SELECT Show FROM UserCandidates WHERE UserCandidateId = 101"), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM Assessment WHERE Usercanditaeid = 101"), 1);
        QCOMPARE(page->rowCount(), 2);
    }

    void untickingIsAllOrNothing() {
        // The trigger makes the deletion of scores fail, so the change of Show that goes with it
        // must be undone as well. The catcher has to exist before the click to collect the error.
        TestDb db(seed(2) + QStringLiteral("CREATE TRIGGER KeepScores BEFORE DELETE ON Assessment "
                                           "BEGIN SELECT RAISE(ABORT, 'refused'); END;\n"));
        ErrorCatcher errors;
        Host host;
        TCandidaEditForm* page = open(host);
        RowCheckBox* first = boxes(page)[0];
        click(first);
        QCOMPARE(errors.errors.size(), 1);
        QCOMPARE(count("SELECT Show FROM UserCandidates WHERE UserCandidateId = 100"), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM Assessment WHERE Usercanditaeid = 100"), 2);
        // The box has to follow the database back: left unticked, it would contradict the Show of
        // 1 still stored.
        QVERIFY(first->isChecked());
    }

    // Only an empty name is refused. Blanks count as a name, and a name already in the list may be
    // added again.
    void addsACandidate_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("added");
        QTest::newRow("empty ignored") << "" << false;
        QTest::newRow("blank") << "  " << true;
        QTest::newRow("duplicate") << "Zahra" << true;
        // Quotes, an ampersand, markup and a piece of SQL in one name: it must come back from the
        // table and from the box character for character, which a name pasted into the statement's
        // text would not.
        QTest::newRow("quotes") << "O'Neil \"the\" & <i>x</i>'); DELETE FROM Users;--" << true;
        // Arabic and Persian forms of yeh and kaf stand side by side, so folding one form into the
        // other would fail the comparison.
        QTest::newRow("persian, latin, zwnj")
            << QStringLiteral("علی\u200Cاکبر Smith ي ی ك ک") << true;
    }

    void addsACandidate() {
        QFETCH(QString, name);
        QFETCH(bool, added);
        // The voter already has one unticked candidate, so the old box and the new, ticked one can
        // be told apart even when both read Zahra.
        TestDb db(seed(0, false) + QStringLiteral("INSERT INTO UserCandidates (UserId, Name, Show) "
                                                  "VALUES (1, 'Zahra', 0);\n"));
        Host host;
        TCandidaEditForm* page = open(host);
        QVERIFY(shown(page, "Label8") && shown(page, "RzEdit1") && shown(page, "Label10"));
        QVERIFY(!shown(page, "Label11"));
        auto* edit = page->findChild<QLineEdit*>(QStringLiteral("RzEdit1"));
        // The QPointer turns null if the row is destroyed, which tells a row that was kept from
        // one rebuilt under the same name.
        QPointer<QWidget> oldRow = page->findChild<QWidget*>(QStringLiteral("PA0"));
        click(edit);
        typeText(edit, name);
        QTest::keyClick(edit, Qt::Key_Return);
        settle();
        QCOMPARE(count("SELECT COUNT(*) FROM UserCandidates WHERE UserId = 1"), added ? 2 : 1);
        if (!added) {
            QVERIFY(oldRow);
            return;
        }
        // The highest id comes first, which is the row just added.
        Query q(QStringLiteral(
            "SELECT * FROM UserCandidates WHERE UserId = 1 ORDER BY UserCandidateId DESC"));
        QVERIFY(q.next());
        QCOMPARE(q.text("Name"), name);
        QCOMPARE(q.toInt("Show"), 1);
        QVERIFY(q.value("Family").isNull() && q.value("Pic").isNull());
        QCOMPARE(count("SELECT COUNT(*) FROM Assessment WHERE UserId = 1"), 0);

        QVERIFY(oldRow); // the row shown stays, the new name beside the old one
        QCOMPARE(page->rowCount(), 1);
        const QList<RowCheckBox*> list = boxes(page);
        QCOMPARE(list.size(), 2);
        QCOMPARE(list[0]->text(), QStringLiteral("Zahra"));
        QVERIFY(!list[0]->isChecked());
        QCOMPARE(list[1]->text(), name);
        QVERIFY(list[1]->isChecked());
        // The new box must carry the id the database gave the row, or a later click on it would
        // change some other candidate or none.
        QCOMPARE(list[1]->key(), q.toInt("UserCandidateId"));
        // Emptied and still focused, the box takes the next name without a click.
        QVERIFY(edit->text().isEmpty());
        QVERIFY(edit->hasFocus());
    }

    // On a list whose rows under the view are not made yet, the new name
    // still takes the left half of the last row.
    void addsToTheLastRowOfALongList() {
        // 61 candidates fill 30 rows and the right half of PA30. The new one has index 61, and 61
        // / 2 = 30 puts it in the same row, so the count stays at 31.
        TestDb db(seed(61, false));
        Host host;
        // Set by hand in place of signing in, because the walk through the pages would let the
        // event loop turn and the remaining rows be made.
        CurrentUserId = 1;
        CurrentUserPresident = false;
        TLib::show<TCandidaEditForm>(host.panel()); // no turn of the event loop after it
        auto* page = host.pageAs<TCandidaEditForm>();
        // Guards the premise of the test: if all boxes existed by now, the rest would prove
        // nothing about unmade rows.
        QVERIFY(boxes(page).size() < 61);
        auto* edit = page->findChild<QLineEdit*>(QStringLiteral("RzEdit1"));
        typeText(edit, QStringLiteral("new"));
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(page->rowCount(), 31);
        const QList<RowCheckBox*> list = boxes(page);
        // Adding has to make the missing rows first; otherwise the new name would land beside the
        // wrong neighbour.
        QCOMPARE(list.size(), 62);
        QCOMPARE(list.last()->text(), QStringLiteral("new"));
        QCOMPARE(list.last()->parentWidget()->parentWidget()->objectName(), QStringLiteral("PA30"));
        QCOMPARE(list[60]->text(), QStringLiteral("name 60"));
    }

    // The link deletes the voter's candidates and scores and turns President to 0, in the table as
    // well as in the global. The page must change mode on the spot and again after a new sign-in.
    void councilLinkEmptiesHisListForGood() {
        TestDb db(seed(5));
        {
            // The block ends the first host before the second is made, so what the second shows
            // can't come from the first page's widgets.
            Host host;
            TCandidaEditForm* page = open(host);
            QVERIFY(CurrentUserPresident);
            Answer yes;
            answer(yes);
            click(page->findChild<QWidget*>(QStringLiteral("Label11")));
            QCOMPARE(count("SELECT COUNT(*) FROM UserCandidates WHERE UserId = 1"), 0);
            QCOMPARE(count("SELECT COUNT(*) FROM Assessment WHERE UserId = 1"), 0);
            QCOMPARE(count("SELECT President FROM Users WHERE UserId = 1"), 0);
            QCOMPARE(count("SELECT COUNT(*) FROM UserCandidates WHERE UserId = 2"), 1);
            QCOMPARE(count("SELECT COUNT(*) FROM Assessment WHERE UserId = 2"), 1);
            QVERIFY(!CurrentUserPresident);
            QCOMPARE(page->rowCount(), 0);
            QVERIFY(!page->findChild<QWidget*>(QStringLiteral("PA0")));
            QVERIFY(!shown(page, "Label11"));
            QVERIFY(shown(page, "Label8") && shown(page, "RzEdit1") && shown(page, "Label10"));
        }
        // Other signs in, then Ali again: his page opens in council mode at once.
        Host host;
        // Other has President 1, so signing in sets the global back to true. The false seen after
        // Ali's return must therefore come from his stored row.
        QVERIFY(open(host, QStringLiteral("Other")));
        QVERIFY(CurrentUserPresident);
        TCandidaEditForm* page = open(host);
        QVERIFY(!CurrentUserPresident);
        QVERIFY(shown(page, "RzEdit1") && !shown(page, "Label11"));
    }

    void councilSwitchIsAllOrNothing() {
        // Only the change of President is refused. Deletions made in the same step must be rolled
        // back, or the voter would lose his list and still be in the old mode.
        TestDb db(seed(3) +
                  QStringLiteral("CREATE TRIGGER KeepFlag BEFORE UPDATE OF President ON Users "
                                 "BEGIN SELECT RAISE(ABORT, 'refused'); END;\n"));
        ErrorCatcher errors;
        Host host;
        TCandidaEditForm* page = open(host);
        QPointer<QWidget> oldRow = page->findChild<QWidget*>(QStringLiteral("PA0"));
        Answer yes;
        answer(yes);
        click(page->findChild<QWidget*>(QStringLiteral("Label11")));
        QCOMPARE(errors.errors.size(), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM UserCandidates WHERE UserId = 1"), 3);
        QCOMPARE(count("SELECT COUNT(*) FROM Assessment WHERE UserId = 1"), 3);
        QVERIFY(CurrentUserPresident);
        // The page may not be rebuilt before the database has accepted the change: the old row is
        // still the same object.
        QVERIFY(oldRow);
        QCOMPARE(page->rowCount(), 2);
        QVERIFY(shown(page, "Label11") && !shown(page, "RzEdit1"));
    }

    void deleteLinkDeletesAllHisCandidates_data() {
        QTest::addColumn<int>("candidates");
        QTest::newRow("five") << 5;
        QTest::newRow("none") << 0;
    }

    // Unlike Label11, this link leaves the mode alone: President is 0 before and after, and the
    // name box stays.
    void deleteLinkDeletesAllHisCandidates() {
        QFETCH(int, candidates);
        TestDb db(seed(candidates, false));
        Host host;
        TCandidaEditForm* page = open(host);
        Answer yes;
        answer(yes);
        click(page->findChild<QWidget*>(QStringLiteral("Label10")));
        QCOMPARE(count("SELECT COUNT(*) FROM UserCandidates WHERE UserId = 1"), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM Assessment WHERE UserId = 1"), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM UserCandidates WHERE UserId = 2"), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM Assessment WHERE UserId = 2"), 1);
        QCOMPARE(page->rowCount(), 0);
        QVERIFY(!page->findChild<QWidget*>(QStringLiteral("PA0")));
        QVERIFY(shown(page, "RzEdit1") && !shown(page, "Label11"));
        QCOMPARE(count("SELECT President FROM Users WHERE UserId = 1"), 0);
    }

    // Either link asks first, saying what goes; only Yes deletes.
    void linksAskFirst_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<int>("key"); // 0: a click on Yes
        const QList<std::pair<const char*, int>> answers{{"yes", 0},
                                                         {"enter", Qt::Key_Return},
                                                         {"space", Qt::Key_Space},
                                                         {"escape", Qt::Key_Escape}};
        // Two links by four answers make eight rows.
        for (const char* link : {"Label11", "Label10"})
            for (const auto& [name, key] : answers)
                QTest::addRow("%s, %s", link, name) << QString::fromLatin1(link) << key;
    }
    void linksAskFirst() {
        QFETCH(QString, link);
        QFETCH(int, key);
        const bool council = link == QLatin1String("Label11");
        // The mode follows from the link, as Label11 is shown only with President 1 and Label10
        // only with 0.
        TestDb db(seed(5, council));
        Host host;
        TCandidaEditForm* page = open(host);
        Answer a;
        answer(a, key);
        click(page->findChild<QWidget*>(link));
        QCOMPARE(a.asked,
                 council
                     ? QStringLiteral("گزینه\u200Cهای پیشنهادی و امتیازهایشان برای همیشه حذف شوند؟")
                     : QStringLiteral("همه گزینه\u200Cها و امتیازهایشان برای همیشه حذف شوند؟"));
        QVERIFY(a.fits);
        QVERIFY(a.noFocused);
        const bool yes = key == 0;
        QCOMPARE(count("SELECT COUNT(*) FROM UserCandidates WHERE UserId = 1"), yes ? 0 : 5);
        QCOMPARE(count("SELECT COUNT(*) FROM Assessment WHERE UserId = 1"), yes ? 0 : 3);
        // Stays 1 only where Label11 was clicked and not confirmed. For Label10 it was 0 from the
        // start.
        QCOMPARE(count("SELECT President FROM Users WHERE UserId = 1"), council && !yes ? 1 : 0);
        QCOMPARE(page->rowCount(), yes ? 0 : 3);
        // The name box belongs to council mode: there from the start for Label10, and for Label11
        // only once Yes has switched the mode.
        QCOMPARE(shown(page, "RzEdit1"), !council || yes);
    }

    void linksUnderlineUnderThePointer_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("president");
        QTest::newRow("back") << "Label14" << true;
        QTest::newRow("council") << "Label11" << true;
        QTest::newRow("delete") << "Label10" << false;
    }

    // The underline is polled for, since it may follow the pointer's move only after some events.
    // The second move goes to a point off the link.
    void linksUnderlineUnderThePointer() {
        QFETCH(QString, link);
        QFETCH(bool, president);
        TestDb db(seed(2, president));
        Host host;
        TCandidaEditForm* page = open(host);
        auto* label = page->findChild<QLabel*>(link);
        QTest::mouseMove(label, label->rect().center());
        QTRY_VERIFY(label->font().underline());
        QTest::mouseMove(page, QPoint(400, 300));
        QTRY_VERIFY(!label->font().underline());
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its moc output has to be included here,
// after the class, or the test would not link.
GOZIDAR_TEST_MAIN(TestCandidatePage)
#include "tst_candidatepage.moc"
