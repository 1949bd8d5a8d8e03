// Signing in, creating and deleting users on the login page.
#include "TestKit.h"

#include "data/Connection.h"
#include "data/Users.h"
#include "lib/Lib.h"
#include "lib/Vars.h"
#include "pages/Login.h"

#include <QLabel>

#include <QLineEdit>
#include <QListView>
#include <QScrollBar>

class TestLogin : public QObject {
    Q_OBJECT

    struct LoginPage {
        // Members are initialised in the order they are declared: the driver needs the host, and
        // the box and the list are fetched through the driver. Moving host or login down would use
        // them before they exist.
        Host host;
        LoginDriver login{host};
        QLineEdit* edit = login.nameBox();
        QListView* list = login.list();
        QModelIndex row(int i) const { return login.row(i); }
        QStringList rows() const { return login.rows(); }
        QStringList shown() const { return login.suggestions(); }
    };

    // Gathers the first column of the result as text, a row an entry, and drops further columns.
    // Tests that need several columns therefore join them with || in the SQL.
    static QStringList column(const QString& sql, const QVariantList& values = {}) {
        Query q(sql, values);
        QStringList out;
        while (q.next())
            out << q.at(0).toString();
        return out;
    }

private slots:
    void newUserGetsCopiesInOrder() {
        // The defaults go in against the order of their keys, 2 before 1 and 5 before 3, so the
        // copies wanted below show that the key decides and not the order of entry. One weight is
        // NULL, which must be copied as such and not turned into 0.
        TestDb db(
            QStringLiteral("INSERT INTO DefaultCriteria VALUES (2, 'دوم', NULL, 'ب');\n"
                           "INSERT INTO DefaultCriteria VALUES (1, 'یکم', 7, 'الف');\n"
                           "INSERT INTO DefaultCandidates (CandidateId, Name) VALUES (5, 'ج');\n"
                           "INSERT INTO DefaultCandidates (CandidateId, Name) VALUES (3, 'د');\n"));
        Host host;
        QWidget* menu = Voter(host, QStringLiteral("سارا")).page();
        QCOMPARE(menu->objectName(), QStringLiteral("TMainMenuForm"));
        // The Users table starts empty here, so the first voter gets id 1.
        QCOMPARE(CurrentUserId, 1);
        QVERIFY(CurrentUserPresident);
        // Signing in and seeing the menu leave the step at 0; it is the gated pages that raise it.
        QCOMPARE(column(QStringLiteral("SELECT Step || '/' || President FROM Users")),
                 QStringList{"0/1"});
        // In SQL a NULL joined with || makes the whole text NULL, so the missing weight is spelled
        // out as 'null' first.
        QCOMPARE(column(QStringLiteral("SELECT Criteria || '/' || IFNULL(Weghit, 'null') || '/' || "
                                       "SubCriteria || '/' || Show FROM UserCriteria WHERE "
                                       "UserId = 1 ORDER BY UserCriteriaId")),
                 (QStringList{"یکم/7/الف/1", "دوم/null/ب/1"}));
        QCOMPARE(column(QStringLiteral("SELECT Name FROM UserCandidates ORDER BY UserCandidateId")),
                 (QStringList{"د", "ج"}));
    }

    void knownUserKeepsHisRow() {
        TestDb db;
        // Another user comes first, so that the id checked below cannot be right merely by being
        // that of the first row.
        const int first = Users::create(QStringLiteral("a"));
        // The name as the login page keeps it: with the Arabic yeh.
        const int id = Users::create(QStringLiteral("\u0639\u0644\u064A"));
        // Step 5 and president false both differ from what a new user gets (0 and 1), so a row
        // made anew at sign-in would show.
        Users::setStep(id, 5);
        Users::setPresident(id, false);
        Host host;
        Voter(host, QStringLiteral("\u0639\u0644\u064A"));
        QCOMPARE(CurrentUserId, id);
        QVERIFY(id > first);
        QVERIFY(!CurrentUserPresident);
        QCOMPARE(Users::step(id), 5);
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Users")), 2);
        // As many criteria as there are defaults: signing in again must not copy a second set.
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM UserCriteria WHERE UserId = ?"), {id}),
                 scalar(QStringLiteral("SELECT COUNT(*) FROM DefaultCriteria")));
    }

    // A name of nothing or of spaces only signs in no one: the page says so.
    void emptyNameSignsInNoOne_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("nothing") << QString();
        QTest::newRow("spaces") << QStringLiteral("   ");
    }
    void emptyNameSignsInNoOne() {
        QFETCH(QString, typed);
        TestDb db;
        LoginPage page;
        page.login.typeName(typed);
        page.login.signIn();
        QCOMPARE(page.login.form(), std::optional<Form>(Form::Login));
        QCOMPARE(page.login.message(),
                 QStringLiteral("نامی نوشته نشده است. نام خود را بنویسید و کلید Enter را بزنید."));
        // The message alone would not show that a user with a blank name was left behind in the
        // table.
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Users")), 0);
    }

    void suggestions_data() {
        QTest::addColumn<QStringList>("users");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("shown");
        // The list's height in pixels by the number of entries: 30 for one, 44 for two, and 62 for
        // the four here, which have to scroll. 0 stands for no suggestions, and the height is then
        // not compared.
        QTest::addColumn<int>("height");
        const QStringList some{"Ali", "Alireza", "Amir", "Admin2"};
        QTest::newRow("none match") << some << "B" << QStringList{} << 0;
        QTest::newRow("one entry") << some << "Am" << QStringList{"Amir"} << 30;
        // The only match is already written in full, so there is nothing left to suggest. "Ali" in
        // the next row is also a whole name, but Alireza matches too, and both are listed.
        QTest::newRow("exactly the only entry") << some << "Amir" << QStringList{} << 0;
        QTest::newRow("two entries") << some << "Ali" << QStringList{"Ali", "Alireza"} << 44;
        // In the order of the names, whoever came first.
        QTest::newRow("three entries scroll")
            << some << "A" << QStringList{"Admin2", "Ali", "Alireza", "Amir"} << 62;
        // By name Admin sorts before Ali, and as the first match it empties the whole list. In the
        // next row Abbas sorts before it, and both are shown. Admin2 above is another name and
        // hides nothing.
        QTest::newRow("Admin first hides all")
            << QStringList{"Ali", "Admin"} << "A" << QStringList{} << 0;
        QTest::newRow("Admin not first is listed")
            << QStringList{"Admin", "Abbas"} << "A" << QStringList{"Abbas", "Admin"} << 44;
        // Were % a wildcard, 500 would match as well and two entries would show. Taken literally
        // only "50%" matches, which is exactly what was typed, so the list stays empty.
        QTest::newRow("percent is literal")
            << QStringList{"50%", "500"} << "50%" << QStringList{} << 0;
        // As a wildcard the underscore would let axb in.
        QTest::newRow("underscore is literal")
            << QStringList{"a_b", "axb", "a_bc"} << "a_" << QStringList{"a_b", "a_bc"} << 44;
        // A quote in the typed text must not end the string inside the SQL statement.
        QTest::newRow("quote") << QStringList{"O'Neil", "O'Brien"} << "O'"
                               << QStringList{"O'Brien", "O'Neil"} << 44;
    }
    void suggestions() {
        QFETCH(QStringList, users);
        QFETCH(QString, typed);
        QFETCH(QStringList, shown);
        QFETCH(int, height);
        TestDb db{QString()};
        // The ids follow the position in the list, from 1. indexOf finds the first equal name, so
        // the names of a row must differ or two users would get the same id.
        for (const QString& u : users)
            exec(QStringLiteral("INSERT INTO Users (UserId, Name) VALUES (?, ?)"),
                 {int(users.indexOf(u)) + 1, u});
        LoginPage page;
        page.login.typeName(typed);
        QCOMPARE(page.shown(), shown);
        if (height)
            QCOMPARE(page.list->height(), height);
        // Entries 20 px high: two show whole, without a scroll bar.
        for (int i = 0; i < shown.size(); ++i)
            QCOMPARE(page.list->visualRect(page.row(i)).height(), 20);
        // Beyond two entries scrolling is expected. Up to two, the last entry must lie wholly
        // inside the viewport, not only have its full height.
        if (!shown.isEmpty() && shown.size() <= 2) {
            QVERIFY(!page.list->verticalScrollBar()->isVisible());
            QVERIFY(page.list->viewport()->rect().contains(
                page.list->visualRect(page.row(int(shown.size()) - 1))));
        }
    }

    // However many names match, every one is within reach: by scrolling to
    // the end of the list, and by walking down it with the keys.
    void everyMatchWithinReach() {
        TestDb db{QString()};
        QStringList names;
        for (int i = 0; i < 150; ++i)
            names << QStringLiteral("n%1").arg(i, 3, 10, QLatin1Char('0'));
        // The inserts go in as one transaction, and need the commit below before the page looks
        // for names.
        Transaction t;
        // n000 gets id 150 and n149 gets id 1, so a list in the order of the ids would come out
        // reversed.
        for (int i = 0; i < names.size(); ++i) // the newest first in the order of names
            exec(QStringLiteral("INSERT INTO Users (UserId, Name) VALUES (?, ?)"),
                 {int(names.size()) - i, names.at(i)});
        // m and o are the neighbours of n in the order of names; neither may slip into the
        // matches.
        exec(QStringLiteral("INSERT INTO Users (UserId, Name) VALUES (200, 'm'), (201, 'o')"));
        t.commit();
        LoginPage page;
        page.login.typeName(QStringLiteral("n"));
        QCOMPARE(page.list->height(), 62);
        QScrollBar* bar = page.list->verticalScrollBar();
        // The model hands out its rows in portions, and reaching the bottom is what asks for the
        // next one. The limit on i ends the loop even if the model never stopped promising more;
        // the comparison below would then tell.
        for (int i = 0; i < names.size() && page.list->model()->canFetchMore({}); ++i) {
            bar->setValue(bar->maximum()); // the thumb dragged to the bottom
            QCoreApplication::processEvents();
        }
        QCOMPARE(page.rows(), names);

        // The second way, by the keys, starts again from an emptied box.
        page.edit->clear();
        page.login.typeName(QStringLiteral("n"));
        QTest::keyClick(page.edit, Qt::Key_Down);
        // Counts from 1, because the Down pressed in the box has already landed on entry 0: 149
        // more presses lead to entry 149, the last.
        for (int i = 1; i < names.size(); ++i)
            QTest::keyClick(page.list, Qt::Key_Down);
        // The walk must also pass the ends of the portions, where the next rows have yet to be
        // fetched.
        QCOMPARE(page.list->currentIndex().data().toString(), names.last());
        QTest::keyClick(page.list, Qt::Key_Return);
        QCOMPARE(page.edit->text(), names.last());
        QVERIFY(!page.list->isVisible());
    }

    void downAndEnterTakeASuggestion() {
        TestDb db{QString()};
        exec(QStringLiteral("INSERT INTO Users (UserId, Name) VALUES (1, 'Maryam'), (2, 'Mina')"));
        LoginPage page;
        page.login.typeName(QStringLiteral("M"));
        QTest::keyClick(page.edit, Qt::Key_Down);
        // Down moves the focus out of the box into the list, so the Return below has to be sent to
        // the list.
        QCOMPARE(QApplication::focusWidget(), page.list);
        QCOMPARE(page.list->currentIndex(), page.row(0));
        QTest::keyClick(page.list, Qt::Key_Return);
        QCOMPARE(page.edit->text(), QStringLiteral("Maryam"));
        QVERIFY(!page.list->isVisible());
        // The focus comes back to the box with the name taken, so the voter can go on with the
        // keys.
        QCOMPARE(QApplication::focusWidget(), page.edit);
    }

    void mousePressTakesASuggestion() {
        TestDb db{QString()};
        exec(QStringLiteral("INSERT INTO Users (UserId, Name) VALUES (1, 'Maryam'), (2, 'Mina')"));
        LoginPage page;
        page.login.typeName(QStringLiteral("M"));
        // Entries count from 0, so 1 is Mina, the second by name.
        page.login.takeSuggestion(1);
        QCOMPARE(page.edit->text(), QStringLiteral("Mina"));
        QVERIFY(!page.list->isVisible());
    }

    // The box shows the Persian yeh and keheh, typed or pasted, whichever
    // letters came in; the name is stored with the Arabic ones, without the
    // spaces around it, an alef maksura as yeh: every spelling is one user.
    void spellingsOfOneNameAreOneUser_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // Written with keheh (06A9) and Farsi yeh (06CC), the letters the box is to show. The rows
        // below swap in kaf (0643), Arabic yeh (064A) and alef maksura (0649).
        const QString persian = QStringLiteral("\u06A9\u0648\u0686\u06A9\u06CC");
        QTest::newRow("persian letters") << persian << persian;
        QTest::newRow("arabic letters")
            << QStringLiteral("\u0643\u0648\u0686\u0643\u064A") << persian;
        QTest::newRow("alef maksura")
            << QStringLiteral("\u0643\u0648\u0686\u0643\u0649") << persian;
        // The box leaves the spaces as they were typed; they fall away only when the name is
        // looked up or stored.
        QTest::newRow("spaces around") << QStringLiteral("  \u06A9\u0648\u0686\u06A9\u06CC ")
                                       << QStringLiteral("  \u06A9\u0648\u0686\u06A9\u06CC ");
    }
    void spellingsOfOneNameAreOneUser() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        TestDb db;
        // The user exists beforehand in the stored spelling, so signing in has to find him and not
        // create another.
        const int id = Users::create(QStringLiteral("\u0643\u0648\u0686\u0643\u064A"));
        // Keys and the clipboard reach the box by different ways, and both must change the
        // letters. A new page for each round keeps the first text out of the second.
        for (bool pasted : {false, true}) {
            LoginPage page;
            enterText(page.edit, typed, pasted);
            QCOMPARE(page.edit->text(), shown);
            page.login.signIn();
            QCOMPARE(CurrentUserId, id);
        }
        // Still one row, in the Arabic letters, after both sign-ins.
        QCOMPARE(column(QStringLiteral("SELECT Name FROM Users")),
                 QStringList{QStringLiteral("\u0643\u0648\u0686\u0643\u064A")});
    }

    // Names that differ only by what does not show are one user: the first
    // one's. The box keeps what was typed; the stored name stays as it was.
    void lookAlikesAreOneUser_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("same"); // the user made first signs in
        // "Ali Reza" in Persian, as first typed.
        QTest::newRow("as first typed")
            << QStringLiteral("\u0639\u0644\u06CC \u0631\u0636\u0627") << true;
        QTest::newRow("two spaces")
            << QStringLiteral("\u0639\u0644\u06CC  \u0631\u0636\u0627") << true;
        QTest::newRow("zwnj at a word's end")
            << QStringLiteral("\u0639\u0644\u06CC\u200C \u0631\u0636\u0627") << true;
        QTest::newRow("zwnj at a word's start")
            << QStringLiteral("\u0639\u0644\u06CC \u200C\u0631\u0636\u0627") << true;
        QTest::newRow("zwnj at the end")
            << QStringLiteral("\u0639\u0644\u06CC \u0631\u0636\u0627\u200C") << true;
        QTest::newRow("zero-width space inside")
            << QStringLiteral("\u0639\u0644\u200B\u06CC \u0631\u0636\u0627") << true;
        QTest::newRow("zero-width space between")
            << QStringLiteral("\u0639\u0644\u06CC\u200B \u0631\u0636\u0627") << true;
        QTest::newRow("tab") << QStringLiteral("\u0639\u0644\u06CC\t\u0631\u0636\u0627") << true;
        QTest::newRow("newline") << QStringLiteral("\u0639\u0644\u06CC\n\u0631\u0636\u0627")
                                 << true;
        QTest::newRow("no-break space")
            << QStringLiteral("\u0639\u0644\u06CC\u00A0\u0631\u0636\u0627") << true;
        QTest::newRow("marks at the ends")
            << QStringLiteral("\u200F\u0639\u0644\u06CC \u0631\u0636\u0627\uFEFF") << true;
        // What shows differently is another name.
        QTest::newRow("one word") << QStringLiteral("\u0639\u0644\u06CC\u0631\u0636\u0627")
                                  << false;
        QTest::newRow("zwnj inside the word")
            << QStringLiteral("\u0639\u0644\u06CC\u200C\u0631\u0636\u0627") << false;
    }
    void lookAlikesAreOneUser() {
        QFETCH(QString, typed);
        QFETCH(bool, same);
        TestDb db{QString()};
        const int first = Users::create(QStringLiteral("\u0639\u0644\u06CC \u0631\u0636\u0627"));
        LoginPage page;
        paste(page.edit, typed);
        page.login.signIn();
        QCOMPARE(CurrentUserId == first, same);
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Users")), same ? 1 : 2);
        QCOMPARE(column(QStringLiteral("SELECT Name FROM Users WHERE UserId = ?"), {first}),
                 QStringList{QStringLiteral("\u0639\u0644\u064A \u0631\u0636\u0627")});
    }

    // A look-alike name stored before the names were folded signs in still,
    // under its own row, by any of its look-alikes, and is not rewritten.
    void lookAlikeStoredBefore_data() {
        QTest::addColumn<QString>("stored");
        QTest::newRow("two spaces") << QStringLiteral("\u0639\u0644\u064A  \u0631\u0636\u0627");
        QTest::newRow("zwnj at a word's end")
            << QStringLiteral("\u0639\u0644\u064A\u200C \u0631\u0636\u0627");
        QTest::newRow("zero-width space")
            << QStringLiteral("\u0639\u0644\u064A\u200B \u0631\u0636\u0627");
        QTest::newRow("tab") << QStringLiteral("\u0639\u0644\u064A\t\u0631\u0636\u0627");
        QTest::newRow("newline and spaces around")
            << QStringLiteral(" \u0639\u0644\u064A\n\u0631\u0636\u0627 ");
    }
    void lookAlikeStoredBefore() {
        QFETCH(QString, stored);
        TestDb db{QString()};
        exec(QStringLiteral("INSERT INTO Users (UserId, Name) VALUES (1, 'x'), (7, ?)"), {stored});
        for (const QString& typed :
             {QStringLiteral("\u0639\u0644\u06CC \u0631\u0636\u0627"), stored}) {
            LoginPage page;
            paste(page.edit, typed);
            page.login.signIn();
            QCOMPARE(CurrentUserId, 7);
        }
        QCOMPARE(column(QStringLiteral("SELECT Name FROM Users ORDER BY UserId")),
                 (QStringList{QStringLiteral("x"), stored}));
    }

    // A name stored before with spaces around it signs in still, and is
    // suggested once, without them; a suggestion shows the Persian letters.
    void namesStoredBefore() {
        TestDb db{QString()};
        // Ids 1 and 2 differ only in where the space stands, so without it they are the same name;
        // id 3 ends with a space and has the Arabic yeh.
        exec(QStringLiteral("INSERT INTO Users (UserId, Name) VALUES (1, ' Sara'), (2, 'Sara '), "
                            "(3, '\u0639\u0644\u064A ')"));
        LoginPage page;
        page.login.typeName(QStringLiteral("Sa"));
        QCOMPARE(page.shown(), QStringList{QStringLiteral("Sara")});
        page.edit->clear();
        page.login.typeName(QStringLiteral("\u0639"));
        QCOMPARE(page.shown(), QStringList{QStringLiteral("\u0639\u0644\u06CC")});
        page.login.takeSuggestion(0);
        // What the box now holds differs from the stored row in both yeh and space, and signing in
        // must still reach id 3.
        QCOMPARE(page.edit->text(), QStringLiteral("\u0639\u0644\u06CC"));
        page.login.signIn();
        QCOMPARE(CurrentUserId, 3);
        // Of two rows that come to the same name, the one with id 1 is found.
        QCOMPARE(Users::find(QStringLiteral("Sara")).id, 1);
        // No fourth user was created by signing in under the cleaned name.
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Users")), 3);
    }

    // Only a click on Yes deletes: No is the default, so a Delete pressed to
    // erase a letter and then Enter keep the user.
    void deleteAsksThenRemovesEverything_data() {
        QTest::addColumn<int>("key"); // 0: a click on Yes
        QTest::newRow("yes") << 0;
        QTest::newRow("enter") << int(Qt::Key_Return);
        QTest::newRow("space") << int(Qt::Key_Space);
        QTest::newRow("escape") << int(Qt::Key_Escape);
    }
    void deleteAsksThenRemovesEverything() {
        QFETCH(int, key);
        const bool yes = key == 0;
        TestDb db;
        const int keep = Users::create(QStringLiteral("keep"));
        const int id = Users::create(QStringLiteral("gone"));
        // Pairs each of the user's criteria with each of his candidates and gives the pair a score
        // of 5, so both users have rows in the three tables checked below.
        for (int user : {keep, id})
            exec(QStringLiteral(
                     "INSERT INTO Assessment SELECT ?, c.UserCriteriaId, d.UserCandidateId, 5 "
                     "FROM UserCriteria c, UserCandidates d "
                     "WHERE c.UserId = ? AND d.UserId = ?"),
                 {user, user, user});
        LoginPage page;
        QString asked;
        // The dialog holds up the call that opens it, so its answer has to be arranged before
        // deleteUser.
        answerDialog([&](QWidget* dialog) {
            asked = dialog->findChild<QLabel*>(Names::DialogText)->text();
            if (key)
                QTest::keyClick(focusIn(dialog), Qt::Key(key));
            else
                QTest::mouseClick(dialog->findChild<QWidget*>(Names::YesButton), Qt::LeftButton);
        });
        page.login.deleteUser(QStringLiteral("gone"));
        QCOMPARE(asked, QStringLiteral("آیا می\u200Cخواهید این کاربر را حذف کنید ؟"));
        QCOMPARE(page.edit->text(), yes ? QString() : QStringLiteral("gone")); // No keeps it
        // Serves two comparisons: the count of users with this id, and COUNT(*) > 0 on the other
        // tables, which also gives 0 or 1.
        const int rows = yes ? 0 : 1;
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Users WHERE UserId = ?"), {id}), rows);
        for (const char* table : {"UserCriteria", "UserCandidates", "Assessment"}) {
            const QString sql = QStringLiteral("SELECT COUNT(*) > 0 FROM %1 WHERE UserId = ?")
                                    .arg(QLatin1String(table));
            QCOMPARE(scalar(sql, {id}), rows);
            // Deleting one user leaves the other's rows alone.
            QCOMPARE(scalar(sql, {keep}), 1);
        }
        // A new id is one above the largest: with keep at 1 and 2 deleted, the next user gets 2
        // again.
        if (yes) {
            // The next user takes the freed id and meets none of the old rows.
            QCOMPARE(Users::create(QStringLiteral("new")), id);
            QCOMPARE(
                scalar(QStringLiteral("SELECT COUNT(*) FROM Assessment WHERE UserId = ?"), {id}),
                0);
        }
    }

    // Delete means the voter only with his whole name in the box and the
    // caret after it, or all of it selected; elsewhere it erases a letter.
    void deleteInsideAKnownNameErasesALetter_data() {
        QTest::addColumn<int>("caret");
        // 0 selects the whole text, and a number above 0 selects one character from there; in both
        // cases caret is not used.
        QTest::addColumn<int>("selectFrom"); // -1: nothing selected
        QTest::addColumn<bool>("asks");
        QTest::addColumn<QString>("left");
        // The rows that ask expect the name unchanged, since the dialog is answered with Escape.
        QTest::newRow("caret at the end") << 4 << -1 << true << "gone";
        QTest::newRow("all selected") << 0 << 0 << true << "gone";
        // With the caret after the g, Delete takes the o: "gne". In the next row the selected
        // character 2, the n, goes: "goe".
        QTest::newRow("caret inside") << 1 << -1 << false << "gne";
        QTest::newRow("part selected") << 1 << 2 << false << "goe";
    }
    void deleteInsideAKnownNameErasesALetter() {
        QFETCH(int, caret);
        QFETCH(int, selectFrom);
        QFETCH(bool, asks);
        QFETCH(QString, left);
        TestDb db;
        Users::create(QStringLiteral("gone"));
        LoginPage page;
        page.edit->setText(QStringLiteral("gone"));
        if (selectFrom == 0)
            page.edit->selectAll();
        else if (selectFrom > 0)
            page.edit->setSelection(selectFrom, 1);
        else
            page.edit->setCursorPosition(caret);
        bool asked = false;
        // An answer is arranged only where a dialog is due; in the other rows asked must stay
        // false.
        if (asks)
            answerDialog([&asked](QWidget* dialog) {
                asked = true;
                QTest::keyClick(focusIn(dialog), Qt::Key_Escape);
            });
        QTest::keyClick(page.edit, Qt::Key_Delete);
        settle();
        QCOMPARE(asked, asks);
        QCOMPARE(page.edit->text(), left);
        // The user survives in all four rows, whether the dialog was refused or never came.
        QCOMPARE(Users::find(QStringLiteral("gone")).id, 1);
    }

    void deleteOnUnknownNameDeletesACharacter() {
        TestDb db;
        LoginPage page;
        page.edit->setText(QStringLiteral("abc"));
        page.edit->setCursorPosition(1);
        // No user is called abc, so Delete is plain editing: from caret 1 it takes the b, and no
        // dialog opens.
        QTest::keyClick(page.edit, Qt::Key_Delete);
        QCOMPARE(page.edit->text(), QStringLiteral("ac"));
        QVERIFY(!QApplication::activeModalWidget());
    }

    void newUserAfterADeletionTakesOneAboveTheLargest() {
        TestDb db;
        for (const char* name : {"a", "b", "c"})
            Users::create(QString::fromLatin1(name));
        // Leaves ids 2 and 3. The gap at 1 is not filled: the new user gets 3 + 1 = 4.
        Users::remove(1);
        Host host;
        Voter(host, QStringLiteral("d"));
        QCOMPARE(CurrentUserId, 4);
        QCOMPARE(column(QStringLiteral("SELECT UserId || Name FROM Users ORDER BY UserId")),
                 (QStringList{"2b", "3c", "4d"}));
    }
};

GOZIDAR_TEST_MAIN(TestLogin)
#include "tst_login.moc"
