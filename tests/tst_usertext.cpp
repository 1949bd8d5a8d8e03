// Names and criteria that users type are shown as typed on every page that
// lists them: text, never markup.
#include "TestKit.h"

#include "lib/Lib.h"
#include "lib/Vars.h"
#include "pages/AssessmentEdit.h"
#include "pages/CandidaEdit.h"
#include "pages/CriteriaEdit.h"
#include "pages/CriteriaWeighting.h"
#include "pages/Login.h"
#include "pages/RankColumn.h"
#include "pages/ResultList.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

class TestUserText : public QObject {
    Q_OBJECT

    template <class P> static QStringList shownTexts(Host& host) {
        // Opens page P, gathers the texts it shows literally, and closes it again. The strings are
        // copies, so the list outlives the page.
        TLib::show<P>(host.panel());
        settle();
        QStringList texts;
        // A label that would render its text as markup is left out. A name such as "<b>x</b>" in
        // an AutoText label is therefore missing from the list, and the caller's contains() fails.
        for (QLabel* l : host.page()->findChildren<QLabel*>())
            if (l->textFormat() == Qt::PlainText ||
                (l->textFormat() == Qt::AutoText && !Qt::mightBeRichText(l->text())))
                texts << l->text();
        for (QAbstractButton* b : host.page()->findChildren<QAbstractButton*>())
            texts << b->text();
        if (const auto* ranks = host.page()->findChild<RankColumn*>()) // painted as plain text
            for (int i = 0; i < ranks->count(); ++i)
                texts << ranks->texts(i);
        // The caller opens five pages in turn on the same host, so each is closed and its events
        // are handled before the next one comes.
        host.page()->close();
        settle();
        return texts;
    }

    // The box of that name on the page of that class, shown in host.
    static QWidget* boxOn(Host& host, const QString& page, const QString& box) {
        if (page == QLatin1String("TLoginForm"))
            TLib::show<TLoginForm>(host.panel());
        else if (page == QLatin1String("TCriteriaEditForm"))
            TLib::show<TCriteriaEditForm>(host.panel());
        else
            TLib::show<TCandidaEditForm>(host.panel());
        return host.page()->findChild<QWidget*>(box);
    }

private slots:
    // Every box a user types a name or a text into reads right to left: Latin
    // text stands against the right edge too.
    void latinTextStandsRight_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("box");
        QTest::newRow("login, name") << "TLoginForm"
                                     << "RzEdit1";
        QTest::newRow("criteria, title") << "TCriteriaEditForm"
                                         << "RzEdit1";
        QTest::newRow("criteria, sub-criteria") << "TCriteriaEditForm"
                                                << "RzMemo1";
        QTest::newRow("candidates, name") << "TCandidaEditForm"
                                          << "RzEdit1";
    }
    void latinTextStandsRight() {
        QFETCH(QString, page);
        QFETCH(QString, box);
        TestDb db{QString()};
        Seed(QStringLiteral("u")).setPresident(false); // the candidate page's name box shows
        Host host;
        auto* edit = boxOn(host, page, box);
        QVERIFY(edit->isVisible());
        edit->setFocus();
        typeText(edit, QStringLiteral("abc"));
        const QString typed = qobject_cast<QLineEdit*>(edit)
                                  ? qobject_cast<QLineEdit*>(edit)->text()
                                  : qobject_cast<QPlainTextEdit*>(edit)->toPlainText();
        QCOMPARE(typed, QStringLiteral("abc"));
        // The caret, after the c, at the text's right end, as painted.
        edit->grab();
        const QRect caret = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const int width = edit->width();
        QVERIFY2(
            caret.center().x() > width * 3 / 4,
            qPrintable(QStringLiteral("caret at %1 of %2").arg(caret.center().x()).arg(width)));
    }

    // A one-line box shows what is pasted into it on one line: its line
    // breaks and tabs are spaces, so that no name or title hides a second line.
    void pastedOnOneLine_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("shown");
        const QString shown = QStringLiteral("\u0639\u0644\u06CC \u0631\u0636\u0627  "
                                             "\u0646\u0648\u0631 \u0632\u0627\u062F\u0647 x y");
        const QString text = QStringLiteral("\u0639\u0644\u06CC\n\u0631\u0636\u0627\r\n"
                                            "\u0646\u0648\u0631\t\u0632\u0627\u062F\u0647"
                                            "\u2028x\u2029y");
        for (const char* page : {"TLoginForm", "TCriteriaEditForm", "TCandidaEditForm"})
            QTest::newRow(page) << QString::fromLatin1(page) << text << shown;
    }
    void pastedOnOneLine() {
        QFETCH(QString, page);
        QFETCH(QString, pasted);
        QFETCH(QString, shown);
        TestDb db{QString()};
        Seed(QStringLiteral("u")).setPresident(false); // the candidate page's name box shows
        Host host;
        auto* edit = qobject_cast<QLineEdit*>(boxOn(host, page, QStringLiteral("RzEdit1")));
        QVERIFY(edit && edit->isVisible());
        edit->setFocus();
        paste(edit, pasted);
        QCOMPARE(edit->text(), shown);
    }

    void markupIsShownAsTyped() {
        // Besides tags, the texts hold what other steps might alter: & and quotes, the %1 that
        // QString::arg replaces, and an apostrophe, which ends a string in SQL.
        const QString criterion = QStringLiteral("<b>مهم</b> & \"%1\"");
        const QString sub = QStringLiteral("<i>زیر</i>");
        const QString candidate = QStringLiteral("<h1>Ali</h1> O'Neil");
        TestDb db{QString()};
        Seed user;
        user.criterion(criterion, 10, true, sub);
        user.candidate(candidate);
        user.scoreAll(7);
        Host host;
        // The sub-criterion is looked for on the criteria and weighting pages only; the scoring
        // and result pages are tested for the criterion and the candidate.
        const QStringList criteria = shownTexts<TCriteriaEditForm>(host);
        QVERIFY(criteria.contains(criterion) && criteria.contains(sub));
        QVERIFY(shownTexts<TCandidaEditForm>(host).contains(candidate));
        const QStringList weighting = shownTexts<TCriteriaWeightingForm>(host);
        QVERIFY(weighting.contains(criterion) && weighting.contains(sub));
        const QStringList scoring = shownTexts<TAssessmentEditForm>(host);
        QVERIFY(scoring.contains(criterion) && scoring.contains(candidate));
        const QStringList result = shownTexts<TResultListForm>(host);
        QVERIFY(result.contains(criterion) && result.contains(candidate));
    }
};

GOZIDAR_TEST_MAIN(TestUserText)
#include "tst_usertext.moc"
