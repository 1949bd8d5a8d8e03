// Names and criteria that users type are shown as typed on every page that
// lists them: text, never markup.
#include "TestSupport.h"

#include "data/Connection.h"
#include "data/Users.h"
#include "lib/Lib.h"
#include "lib/Vars.h"
#include "pages/AssessmentEdit.h"
#include "pages/CandidaEdit.h"
#include "pages/CriteriaEdit.h"
#include "pages/CriteriaWeighting.h"
#include "pages/ResultList.h"

#include <QAbstractButton>
#include <QLabel>

class TestUserText : public QObject {
    Q_OBJECT

    template <class P> static QStringList shownTexts(Host& host) {
        TLib::show<P>(host.panel(), -1);
        settle();
        QStringList texts;
        for (QLabel* l : host.page()->findChildren<QLabel*>())
            if (l->textFormat() == Qt::PlainText ||
                (l->textFormat() == Qt::AutoText && !Qt::mightBeRichText(l->text())))
                texts << l->text();
        for (QAbstractButton* b : host.page()->findChildren<QAbstractButton*>())
            texts << b->text();
        host.page()->close();
        settle();
        return texts;
    }

private slots:
    void markupIsShownAsTyped() {
        const QString criterion = QStringLiteral("<b>مهم</b> & \"%1\"");
        const QString sub = QStringLiteral("<i>زیر</i>");
        const QString candidate = QStringLiteral("<h1>Ali</h1> O'Neil");
        TestDb db{QString()};
        CurrentUserId = Users::create(QStringLiteral("u"));
        exec(QStringLiteral("INSERT INTO UserCriteria (UserId, Criteria, SubCriteria, Weghit) "
                            "VALUES (?, ?, ?, 10)"),
             {CurrentUserId, criterion, sub});
        exec(QStringLiteral("INSERT INTO UserCandidates (UserId, Name) VALUES (?, ?)"),
             {CurrentUserId, candidate});
        exec(QStringLiteral("INSERT INTO Assessment SELECT ?, UserCriteriaId, UserCandidateId, 7 "
                            "FROM UserCriteria, UserCandidates"),
             {CurrentUserId});
        Host host;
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
