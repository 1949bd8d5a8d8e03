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
        Host host;
        LoginDriver login{host};
        QLineEdit* edit = login.nameBox();
        QListView* list = login.list();
        QModelIndex row(int i) const { return login.row(i); }
        QStringList rows() const { return login.rows(); }
        QStringList shown() const { return login.suggestions(); }
    };

    static QStringList column(const QString& sql, const QVariantList& values = {}) {
        Query q(sql, values);
        QStringList out;
        while (q.next())
            out << q.at(0).toString();
        return out;
    }

private slots:
    void newUserGetsCopiesInOrder() {
        TestDb db(
            QStringLiteral("INSERT INTO DefaultCriteria VALUES (2, 'دوم', NULL, 'ب');\n"
                           "INSERT INTO DefaultCriteria VALUES (1, 'یکم', 7, 'الف');\n"
                           "INSERT INTO DefaultCandidates (CandidateId, Name) VALUES (5, 'ج');\n"
                           "INSERT INTO DefaultCandidates (CandidateId, Name) VALUES (3, 'د');\n"));
        Host host;
        QWidget* menu = Voter(host, QStringLiteral("سارا")).page();
        QCOMPARE(menu->objectName(), QStringLiteral("TMainMenuForm"));
        QCOMPARE(CurrentUserId, 1);
        QVERIFY(CurrentUserPresident);
        QCOMPARE(column(QStringLiteral("SELECT Step || '/' || President FROM Users")),
                 QStringList{"0/1"});
        QCOMPARE(column(QStringLiteral("SELECT Criteria || '/' || IFNULL(Weghit, 'null') || '/' || "
                                       "SubCriteria || '/' || Show FROM UserCriteria WHERE "
                                       "UserId = 1 ORDER BY UserCriteriaId")),
                 (QStringList{"یکم/7/الف/1", "دوم/null/ب/1"}));
        QCOMPARE(column(QStringLiteral("SELECT Name FROM UserCandidates ORDER BY UserCandidateId")),
                 (QStringList{"د", "ج"}));
    }

    void knownUserKeepsHisRow() {
        TestDb db;
        const int first = Users::create(QStringLiteral("a"));
        // The name as the login page keeps it: with the Arabic yeh.
        const int id = Users::create(QStringLiteral("\u0639\u0644\u064A"));
        Users::setStep(id, 5);
        Users::setPresident(id, false);
        Host host;
        Voter(host, QStringLiteral("\u0639\u0644\u064A"));
        QCOMPARE(CurrentUserId, id);
        QVERIFY(id > first);
        QVERIFY(!CurrentUserPresident);
        QCOMPARE(Users::step(id), 5);
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Users")), 2);
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM UserCriteria WHERE UserId = ?"), {id}),
                 scalar(QStringLiteral("SELECT COUNT(*) FROM DefaultCriteria")));
    }

    void emptyNameIsAUser() {
        TestDb db;
        Host host;
        Voter(host, QString());
        QCOMPARE(column(QStringLiteral("SELECT '[' || Name || ']' FROM Users")), QStringList{"[]"});
    }

    void suggestions_data() {
        QTest::addColumn<QStringList>("users");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<int>("height");
        const QStringList some{"Ali", "Alireza", "Amir", "Admin2"};
        QTest::newRow("none match") << some << "B" << QStringList{} << 0;
        QTest::newRow("one entry") << some << "Am" << QStringList{"Amir"} << 30;
        QTest::newRow("exactly the only entry") << some << "Amir" << QStringList{} << 0;
        QTest::newRow("two entries") << some << "Ali" << QStringList{"Ali", "Alireza"} << 44;
        // In the order of the names, whoever came first.
        QTest::newRow("three entries scroll")
            << some << "A" << QStringList{"Admin2", "Ali", "Alireza", "Amir"} << 62;
        QTest::newRow("Admin first hides all")
            << QStringList{"Ali", "Admin"} << "A" << QStringList{} << 0;
        QTest::newRow("Admin not first is listed")
            << QStringList{"Admin", "Abbas"} << "A" << QStringList{"Abbas", "Admin"} << 44;
        QTest::newRow("percent is literal")
            << QStringList{"50%", "500"} << "50%" << QStringList{} << 0;
        QTest::newRow("underscore is literal")
            << QStringList{"a_b", "axb", "a_bc"} << "a_" << QStringList{"a_b", "a_bc"} << 44;
        QTest::newRow("quote") << QStringList{"O'Neil", "O'Brien"} << "O'"
                               << QStringList{"O'Brien", "O'Neil"} << 44;
    }
    void suggestions() {
        QFETCH(QStringList, users);
        QFETCH(QString, typed);
        QFETCH(QStringList, shown);
        QFETCH(int, height);
        TestDb db{QString()};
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
        Transaction t;
        for (int i = 0; i < names.size(); ++i) // the newest first in the order of names
            exec(QStringLiteral("INSERT INTO Users (UserId, Name) VALUES (?, ?)"),
                 {int(names.size()) - i, names.at(i)});
        exec(QStringLiteral("INSERT INTO Users (UserId, Name) VALUES (200, 'm'), (201, 'o')"));
        t.commit();
        LoginPage page;
        page.login.typeName(QStringLiteral("n"));
        QCOMPARE(page.list->height(), 62);
        QScrollBar* bar = page.list->verticalScrollBar();
        for (int i = 0; i < names.size() && page.list->model()->canFetchMore({}); ++i) {
            bar->setValue(bar->maximum()); // the thumb dragged to the bottom
            QCoreApplication::processEvents();
        }
        QCOMPARE(page.rows(), names);

        page.edit->clear();
        page.login.typeName(QStringLiteral("n"));
        QTest::keyClick(page.edit, Qt::Key_Down);
        for (int i = 1; i < names.size(); ++i)
            QTest::keyClick(page.list, Qt::Key_Down);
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
        QCOMPARE(QApplication::focusWidget(), page.list);
        QCOMPARE(page.list->currentIndex(), page.row(0));
        QTest::keyClick(page.list, Qt::Key_Return);
        QCOMPARE(page.edit->text(), QStringLiteral("Maryam"));
        QVERIFY(!page.list->isVisible());
        QCOMPARE(QApplication::focusWidget(), page.edit);
    }

    void mousePressTakesASuggestion() {
        TestDb db{QString()};
        exec(QStringLiteral("INSERT INTO Users (UserId, Name) VALUES (1, 'Maryam'), (2, 'Mina')"));
        LoginPage page;
        page.login.typeName(QStringLiteral("M"));
        page.login.takeSuggestion(1);
        QCOMPARE(page.edit->text(), QStringLiteral("Mina"));
        QVERIFY(!page.list->isVisible());
    }

    // Persian yeh and keheh become the Arabic letters, typed or pasted: the
    // same name either way is one user.
    void lettersAreNormalised() {
        TestDb db;
        int id = 0;
        for (bool pasted : {false, true}) {
            LoginPage page;
            enterText(page.edit, QStringLiteral("کوچکی"), pasted);
            QCOMPARE(page.edit->text(), QStringLiteral("\u0643\u0648\u0686\u0643\u064A"));
            QTest::keyClick(page.edit, Qt::Key_Return);
            settle();
            if (!pasted)
                id = CurrentUserId;
            QCOMPARE(CurrentUserId, id);
        }
        QCOMPARE(Users::find(QStringLiteral("\u0643\u0648\u0686\u0643\u064A")).id, id);
        QCOMPARE(Users::find(QStringLiteral("کوچکی")).id, -1);
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Users")), 1);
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
        for (int user : {keep, id})
            exec(QStringLiteral(
                     "INSERT INTO Assessment SELECT ?, c.UserCriteriaId, d.UserCandidateId, 5 "
                     "FROM UserCriteria c, UserCandidates d "
                     "WHERE c.UserId = ? AND d.UserId = ?"),
                 {user, user, user});
        LoginPage page;
        QString asked;
        answerDialog([&](QWidget* dialog) {
            asked = dialog->findChild<QLabel*>(Names::DialogText)->text();
            if (key)
                QTest::keyClick(focusIn(dialog), Qt::Key(key));
            else
                QTest::mouseClick(dialog->findChild<QWidget*>(Names::YesButton), Qt::LeftButton);
        });
        page.login.deleteUser(QStringLiteral("gone"));
        QCOMPARE(asked, QStringLiteral("آیا می\u200Cخواهید این کاربر را حذف کنید ؟"));
        QCOMPARE(page.edit->text(), QString());
        const int rows = yes ? 0 : 1;
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Users WHERE UserId = ?"), {id}), rows);
        for (const char* table : {"UserCriteria", "UserCandidates", "Assessment"}) {
            const QString sql = QStringLiteral("SELECT COUNT(*) > 0 FROM %1 WHERE UserId = ?")
                                    .arg(QLatin1String(table));
            QCOMPARE(scalar(sql, {id}), rows);
            QCOMPARE(scalar(sql, {keep}), 1);
        }
        if (yes) {
            // The next user takes the freed id and meets none of the old rows.
            QCOMPARE(Users::create(QStringLiteral("new")), id);
            QCOMPARE(
                scalar(QStringLiteral("SELECT COUNT(*) FROM Assessment WHERE UserId = ?"), {id}),
                0);
        }
    }

    void deleteOnUnknownNameDeletesACharacter() {
        TestDb db;
        LoginPage page;
        page.edit->setText(QStringLiteral("abc"));
        page.edit->setCursorPosition(1);
        QTest::keyClick(page.edit, Qt::Key_Delete);
        QCOMPARE(page.edit->text(), QStringLiteral("ac"));
        QVERIFY(!QApplication::activeModalWidget());
    }

    void newUserAfterADeletionTakesOneAboveTheLargest() {
        TestDb db;
        for (const char* name : {"a", "b", "c"})
            Users::create(QString::fromLatin1(name));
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
