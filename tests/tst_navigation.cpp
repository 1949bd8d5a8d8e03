// The step gate, the message dialog and the main menu's tiles.
#include "TestKit.h"

#include "data/Connection.h"
#include "data/Users.h"
#include "lib/BalloonHint.h"
#include "lib/Lib.h"
#include "lib/Look.h"
#include "lib/NumericEdit.h"
#include "lib/Route.h"
#include "lib/Vars.h"
#include "pages/About.h"
#include "pages/AssessmentEdit.h"
#include "pages/CandidaEdit.h"
#include "pages/CriteriaEdit.h"
#include "pages/CriteriaWeighting.h"
#include "pages/MainMenu.h"
#include "pages/ResultList.h"

#include <algorithm>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPaintEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QWheelEvent>

// The regions of the paint events a widget receives.
class PaintLog : public QObject {
public:
    explicit PaintLog(QWidget* widget) { widget->installEventFilter(this); }
    QList<QRegion> regions;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            regions << static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

class TestNavigation : public QObject {
    Q_OBJECT

    // Shows the page of that class in the host.
    static bool open(Host& host, const QString& name) {
        for (int p = 0; p < Route::count(); ++p)
            if (Kit::className(Form(p)) == name)
                return TLib::show(Form(p), host.panel());
        return false;
    }

    // A user at that step with one criterion and one candidate, chosen,
    // weighted and scored with value.
    static Seed scoredUser(int step, int value) {
        // The same value serves as the criterion's weight and as the score, so a test can look for
        // it in UserCriteria or in Assessment, whichever its page edits.
        Seed user(QStringLiteral("u"), step);
        user.score(user.criterion(QStringLiteral("c"), value), user.candidate(QStringLiteral("n")),
                   value);
        return user;
    }

    // A scored user at the last step, with the page of that class open.
    struct OpenPage {
        explicit OpenPage(const QString& name) {
            scoredUser(5, 9);
            shown = open(host, name);
        }
        TestDb db{QString()};
        ErrorCatcher errors;
        Host host;
        bool shown = false;
    };

private slots:
    // A link, an arrow or a tile acts once a double-click: what the first
    // click opened, and what lies there under the second, is not clicked.
    void doubleClickActsOnce_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("link"); // empty: the main menu's tile of the criteria
        QTest::addColumn<int>("to");
        QTest::newRow("criteria, back")
            << int(Form::Criteria) << Names::BackLink << int(Form::MainMenu);
        QTest::newRow("criteria, next")
            << int(Form::Criteria) << Names::NextArrow << int(Form::Candidates);
        QTest::newRow("candidates, previous")
            << int(Form::Candidates) << Names::PreviousArrow << int(Form::Criteria);
        QTest::newRow("weighting, next")
            << int(Form::Weighting) << Names::NextArrow << int(Form::Scoring);
        QTest::newRow("result, back")
            << int(Form::Result) << Names::BackLink << int(Form::MainMenu);
        QTest::newRow("menu, back") << int(Form::MainMenu) << Names::BackLink << int(Form::Login);
        QTest::newRow("menu, criteria tile")
            << int(Form::MainMenu) << QString() << int(Form::Criteria);
    }
    void doubleClickActsOnce() {
        QFETCH(int, from);
        QFETCH(QString, link);
        QFETCH(int, to);
        OpenPage p(Kit::className(Form(from)));
        QVERIFY(p.shown);
        settle();
        QWidget* target = link.isEmpty() ? MenuDriver(p.host).tile(Form::Criteria)
                                         : p.host.page()->findChild<QWidget*>(link);
        Kit::doubleClick(target);
        QCOMPARE(p.host.page()->objectName(), Kit::className(Form(to)));
        QCOMPARE(p.errors.errors, QStringList());
    }

    // The rule behind the rows: a form opens when the user's step is at least its number, and when
    // the two are equal the step goes up by one. Result is number 4: step 3 is refused, 4 becomes
    // 5, and 5 stays. A refusal leaves the step as it was.
    void gate_data() {
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("formNo");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<int>("stepAfter");
        // -1 is no gate: the page opens at any step and raises nothing.
        QTest::newRow("ungated at 0") << 0 << -1 << true << 0;
        QTest::newRow("introduction at 0 raises") << 0 << 0 << true << 1;
        QTest::newRow("introduction at 1 keeps") << 1 << 0 << true << 1;
        QTest::newRow("criteria at 0 refused") << 0 << 1 << false << 0;
        QTest::newRow("criteria at 1 raises") << 1 << 1 << true << 2;
        QTest::newRow("criteria at 3 keeps") << 3 << 1 << true << 3;
        QTest::newRow("weighting at 1 refused") << 1 << 2 << false << 1;
        QTest::newRow("weighting at 2 raises") << 2 << 2 << true << 3;
        QTest::newRow("result at 3 refused") << 3 << 4 << false << 3;
        QTest::newRow("result at 4 raises to 5") << 4 << 4 << true << 5;
        QTest::newRow("result at 5 keeps") << 5 << 4 << true << 5;
    }
    void gate() {
        QFETCH(int, step);
        QFETCH(int, formNo);
        QFETCH(bool, shown);
        QFETCH(int, stepAfter);
        TestDb db;
        Host host;
        const int id = Seed(QStringLiteral("u%1").arg(step), step).id();
        QString dialogText;
        // show does not return while its dialog is open, so the answer must be waiting before the
        // call, and only in the rows that are refused.
        if (!shown) {
            answerDialog([&](QWidget* dialog) {
                dialogText = dialog->findChild<QLabel*>(Names::DialogText)->text();
                QTest::keyClick(focusIn(dialog), Qt::Key_Return);
            });
        }
        // The page is the same in every row; it is the step handed to show that decides, not the
        // class of the page.
        QCOMPARE(TLib::show<TAboutForm>(host.panel(), Step(formNo)), shown);
        // The host starts without a page, so after a refusal it must still have none.
        QCOMPARE(host.page() != nullptr, shown);
        QCOMPARE(Users::step(id), stepAfter);
        if (!shown)
            QCOMPARE(dialogText, QStringLiteral("ابتدا باید گام های قبلی را تکمیل کنید."));
    }

    void unknownUserHasStepZero() {
        TestDb db;
        // Asking for the step of an id without a row is no error and counts as a user who has not
        // begun; only writing to it fails.
        QCOMPARE(TLib::getUserStep(42), Step::Introduction);
        // A step for no one creates no row, and is a fault, not a silent success.
        QVERIFY_THROWS_EXCEPTION(DbError, TLib::updateUserStep(42, Step::Scoring));
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Users")), 0);
    }

    void dialogKeys_data() {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<bool>("result");
        const int ok = int(IMsgButton::Ok), yesNo = int(IMsgButton::YesNo);
        // The Ok dialog returns false whichever key closes it. Only a Yes makes the result true,
        // so callers cannot tell Enter from Escape here.
        QTest::newRow("ok: enter") << ok << QList<int>{Qt::Key_Return} << false;
        QTest::newRow("ok: escape") << ok << QList<int>{Qt::Key_Escape} << false;
        // In the plain yes/no dialog the focus starts on Yes, so Enter and space accept. One Tab
        // moves it to No, which turns the same Enter into a refusal.
        QTest::newRow("yes/no: enter is yes") << yesNo << QList<int>{Qt::Key_Return} << true;
        QTest::newRow("yes/no: space is yes") << yesNo << QList<int>{Qt::Key_Space} << true;
        QTest::newRow("yes/no: escape") << yesNo << QList<int>{Qt::Key_Escape} << false;
        QTest::newRow("yes/no: tab then enter")
            << yesNo << QList<int>{Qt::Key_Tab, Qt::Key_Return} << false;
        // The question before a deletion: No is the default.
        const int confirm = -1;
        QTest::newRow("question: enter is no") << confirm << QList<int>{Qt::Key_Return} << false;
        QTest::newRow("question: space is no") << confirm << QList<int>{Qt::Key_Space} << false;
        QTest::newRow("question: escape") << confirm << QList<int>{Qt::Key_Escape} << false;
        // The focus starts on No here, so one step back reaches Yes.
        QTest::newRow("question: back tab then enter")
            << confirm << QList<int>{Qt::Key_Backtab, Qt::Key_Return} << true;
    }
    void dialogKeys() {
        QFETCH(int, buttons);
        QFETCH(QList<int>, keys);
        QFETCH(bool, result);
        answerDialog([keys](QWidget* dialog) {
            // The focused widget is looked up again for every key, as a Tab before it may have
            // moved the focus.
            for (int key : keys)
                QTest::keyClick(focusIn(dialog), Qt::Key(key));
        });
        QCOMPARE(buttons < 0 ? TLib::confirm(QStringLiteral("پرسش"))
                             : TLib::Message(QStringLiteral("پیام"), IMsgType::Warning,
                                             IMsgButton(buttons)),
                 result);
        // Whichever key was pressed, no dialog may stay open and block the tests after it.
        QVERIFY(!QApplication::activeModalWidget());
    }

    void dialogLook_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("yesCaption"); // empty: hidden
        QTest::addColumn<QString>("noCaption");
        // With Ok alone it is the No button that shows, under the caption of Ok, while Yes is
        // hidden. This is why the Ok dialog returns false.
        QTest::newRow("error ok") << int(IMsgType::Error) << int(IMsgButton::Ok) << "ErrorImage"
                                  << "" << QStringLiteral("تاييد");
        QTest::newRow("warning yes/no")
            << int(IMsgType::Warning) << int(IMsgButton::YesNo) << "WarningImage"
            << QStringLiteral("بلي") << QStringLiteral("خیر");
        QTest::newRow("information ok")
            << int(IMsgType::Information) << int(IMsgButton::Ok) << "InformationImage"
            << "" << QStringLiteral("تاييد");
    }
    void dialogLook() {
        QFETCH(int, type);
        QFETCH(int, buttons);
        QFETCH(QString, picture);
        QFETCH(QString, yesCaption);
        QFETCH(QString, noCaption);
        // A failing QCOMPARE inside the lambda leaves only the lambda. checked is set after them,
        // so outside it tells whether the dialog came and passed.
        bool checked = false;
        // Noted while the dialog is open and compared after it has closed.
        QRect placed, centred;
        // Three default fonts, so that the indexes 0 to 2 used at the end exist even if the lambda
        // stops early.
        QList<QFont> fonts{{}, {}, {}};
        answerDialog([&](QWidget* dialog) {
            // Exactly one of the three pictures may be visible, the one of the message's type.
            for (const char* name : {"ErrorImage", "WarningImage", "InformationImage"})
                QCOMPARE(dialog->findChild<QWidget*>(QString::fromLatin1(name))->isVisible(),
                         picture == QLatin1String(name));
            auto* yes = dialog->findChild<QPushButton*>(Names::YesButton);
            auto* no = dialog->findChild<QPushButton*>(Names::NoButton);
            QCOMPARE(yes->isVisible(), !yesCaption.isEmpty());
            if (!yesCaption.isEmpty())
                QCOMPARE(yes->text(), yesCaption);
            QCOMPARE(no->text(), noCaption);
            QCOMPARE(dialog->size(), QSize(286, 119));
            placed = dialog->frameGeometry();
            // Measured on the whole screen, not on the part left by a task bar. On 1920 x 1080 the
            // corner is at (817, 480): 1634 / 2, and 961 / 2 rounded down.
            const QRect screen = dialog->screen()->geometry();
            centred = QRect(screen.x() + (screen.width() - 286) / 2,
                            screen.y() + (screen.height() - 119) / 2, 286, 119);
            fonts = {dialog->font(), yes->font(), no->font()};
            // Yes has the focus where it is shown, otherwise the one visible button, so a key
            // always has somewhere to go.
            QCOMPARE(focusIn(dialog), yesCaption.isEmpty() ? no : yes);
            checked = true;
            QTest::mouseClick(no, Qt::LeftButton);
        });
        // 200 letters without a space cannot be wrapped between words; the dialog must keep its
        // 286 x 119 all the same. The lambda clicks No, so the result is false in every row.
        QVERIFY(!TLib::Message(QString(200, QChar(0x0628)), IMsgType(type), IMsgButton(buttons)));
        QVERIFY(checked);
        // Centred on the screen, to the pixel; the buttons in the dialog's own
        // font, as its other texts.
        QCOMPARE(placed, centred);
        QCOMPARE(fonts[0].pixelSize(), 11);
        QCOMPARE(fonts[1], fonts[0]);
        QCOMPARE(fonts[2], fonts[0]);
    }

    void messageLineHidesAfterFirstPeriod() {
        TestDb db;
        Host host;
        TLib::show<TCriteriaWeightingForm>(host.panel());
        auto* page = qobject_cast<TPage*>(host.page());
        auto* line = page->findChild<QLabel*>(Names::WeightingMessage);
        // The line starts hidden, so its being visible below comes from showMessage.
        QVERIFY(line && !line->isVisible());
        page->showMessage(QStringLiteral("یک"));
        // The wait must be shorter than the period of a message, or the line would be gone before
        // the second text arrives. From that text on, it has up to 3.5 seconds to hide.
        QTest::qWait(2500);
        page->showMessage(QStringLiteral("دو"));
        QCOMPARE(line->text(), QStringLiteral("دو"));
        QVERIFY(line->isVisible());
        // The second text does not restart the period of the first.
        QTRY_VERIFY_WITH_TIMEOUT(!line->isVisible(), 3500);
    }

    // Hints show as the program's balloon, and go when the pointer leaves.
    void hintsAreBalloons() {
        TestDb db;
        Host host;
        QWidget* menu = Voter(host, QStringLiteral("کاربر")).page();
        auto* close = menu->findChild<QWidget*>(Names::CloseX);
        const QPoint at = close->mapToGlobal(close->rect().center());
        // The tooltip event is built by hand and sent straight to the widget, which spares the
        // wait for a resting pointer. It needs the same point twice, in the widget and on the
        // screen.
        QHelpEvent help(QEvent::ToolTip, close->rect().center(), at);
        QApplication::sendEvent(close, &help);
        BalloonHint* balloon = BalloonHint::instance();
        QCOMPARE(balloon->shownText(), QStringLiteral("بستن برنامه"));
        QVERIFY(balloon->width() <= 200 + 20);
        // The balloon hangs below the pointer and does not cover the point that called it.
        QVERIFY(balloon->geometry().top() > at.y());
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(close, &leave);
        // An empty text is how the balloon tells that it shows nothing.
        QCOMPARE(balloon->shownText(), QString());
    }

    // Every way of the route, by its link, arrow or tile, for a user who has
    // given every weight and score: it opens its page and closes this one, or
    // is refused by the gate, the page staying; the step is raised as the gate
    // says. The rows are read from the route itself.
    void everyWay_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("step");
        const auto rows = [](Form from, const QString& control, const Way& way) {
            QList<int> steps{0};
            if (way.gated && Route::gate(way) != Step::Introduction)
                steps << int(Route::gate(way)) << 5;
            for (int step : steps)
                QTest::addRow("%s, %s, at %d", qPrintable(Kit::className(from)),
                              qPrintable(control), step)
                    << int(from) << control << step;
        };
        for (int p = int(Form::MainMenu); p < Route::count(); ++p) {
            const Stop& stop = Route::of(Form(p));
            if (stop.back)
                rows(Form(p), Names::BackLink, *stop.back);
            if (stop.previous && stop.previous->arrow == Arrow::Shown)
                rows(Form(p), Names::PreviousArrow, *stop.previous);
            if (stop.next && stop.next->arrow == Arrow::Shown)
                rows(Form(p), Names::NextArrow, *stop.next);
        }
        for (int i = 0; i < Route::TileCount; ++i)
            rows(Form::MainMenu, QStringLiteral("RzPanel%1").arg(i + 1), Route::tile(i));
    }
    void everyWay() {
        QFETCH(int, from);
        QFETCH(QString, control);
        QFETCH(int, step);
        TestDb db{QString()};
        ErrorCatcher errors;
        scoredUser(step, 9);
        const Stop& stop = Route::of(Form(from));
        const Way& way = control == Names::BackLink        ? *stop.back
                         : control == Names::PreviousArrow ? *stop.previous
                         : control == Names::NextArrow
                             ? *stop.next
                             : Route::tile(control.back().digitValue() - 1);
        const int set = way.sets == Step::None ? step : int(way.sets);
        const int needs = int(Route::gate(way));
        const bool opens = needs <= set;
        Host host;
        QVERIFY(TLib::show(Form(from), host.panel()));
        QPointer<QWidget> page = host.page();
        if (!opens)
            answerDialogWithKey(Qt::Key_Return);
        QTest::mouseClick(page->findChild<QWidget*>(control), Qt::LeftButton);
        settle();
        QCOMPARE(host.page()->objectName(), Kit::className(opens ? way.to : Form(from)));
        QCOMPARE(page.isNull(), opens);
        QCOMPARE(Users::step(1), opens && needs == set ? set + 1 : set);
        QVERIFY(errors.errors.isEmpty());
    }

    // What each page's chrome tells between its arrows and on them: the step
    // title and the arrows' hints, the first line of their tooltips ("-": none).
    void stepTitlesAndHints_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("previous");
        QTest::addColumn<QString>("next");
        const QString about = QStringLiteral("پیشگام: معرفی نرم\u200Cافزار و مسیر حرکت");
        const QString criteria = QStringLiteral("گام اول: بخش تعیین و تعریف معیارها");
        const QString candidates = QStringLiteral("گام اول: بخش تعیین و تعریف گزینه ها");
        const QString weighting = QStringLiteral("گام دوم: بخش وزن\u200Cدهی معیارها");
        const QString scoring = QStringLiteral("گام دوم: بخش امتیازدهی گزینه\u200Cها");
        const QString result = QStringLiteral("گام سوم: دریافت نتیجه");
        const QString none = QStringLiteral("-");
        QTest::newRow("introduction")
            << int(Form::About) << about << QStringLiteral("برگشت به منوی اصلی") << criteria;
        QTest::newRow("criteria") << int(Form::Criteria)
                                  << QStringLiteral("گام اول: بخش تعیین و تعریف معیار") << about
                                  << QStringLiteral("گام اول: بخش تعیین و تعریف گزینه\u200Cها");
        QTest::newRow("candidates") << int(Form::Candidates) << candidates << criteria << weighting;
        QTest::newRow("weighting") << int(Form::Weighting) << weighting << candidates << scoring;
        QTest::newRow("scoring") << int(Form::Scoring) << scoring << weighting << result;
        QTest::newRow("result") << int(Form::Result) << result << scoring << none;
    }
    void stepTitlesAndHints() {
        QFETCH(int, page);
        QFETCH(QString, title);
        QFETCH(QString, previous);
        QFETCH(QString, next);
        TestDb db{QString()};
        scoredUser(5, 9);
        Host host;
        QVERIFY(TLib::show(Form(page), host.panel()));
        const auto shown = [&host](const QString& name, bool hint) {
            auto* label = host.page()->findChild<QLabel*>(name);
            return !label ? QStringLiteral("-")
                   : hint ? label->toolTip().section(u'\n', 0, 0)
                          : label->text();
        };
        QCOMPARE(shown(Names::StepTitle, false), title);
        QCOMPARE(shown(Names::PreviousArrow, true), previous);
        QCOMPARE(shown(Names::NextArrow, true), next);
    }

    // A number typed over 18 and the page left at once, by a link, an arrow or
    // the end of the program: a valid one is stored; a refused one keeps the
    // page, with its message, or lets the program end without it.
    void typedNumberStoredOnLeaving_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("way"); // a link's name, "X" or "window"
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("to"); // the page after a valid number
        const QString menu = QStringLiteral("TMainMenuForm");
        const QString weighting = QStringLiteral("TCriteriaWeightingForm");
        const QString scoring = QStringLiteral("TAssessmentEditForm");
        const QString result = QStringLiteral("TResultListForm");
        // 7 lies within the limits of 0 to 20 and 25 above them, so each way of leaving is tried
        // with a number to store and with one to refuse.
        for (const char* typed : {"7", "25"}) {
            auto row = [&](const QString& page, const QString& way, const QString& to) {
                QTest::addRow("%s, %s, %s", qPrintable(page), qPrintable(way), typed)
                    << page << way << QString::fromLatin1(typed) << to;
            };
            row(weighting, Names::PreviousArrow, QStringLiteral("TCandidaEditForm"));
            row(weighting, Names::NextArrow, scoring);
            // Endings of the program lead to no page, so the last column is empty and is not
            // compared.
            row(weighting, QStringLiteral("X"), QString());
            row(scoring, Names::PreviousArrow, weighting);
            row(scoring, Names::BackLink, menu);
            row(scoring, Names::NextArrow, result);
            row(scoring, QStringLiteral("window"), QString());
            row(result, Names::PreviousArrow, scoring);
            row(result, Names::BackLink, menu);
            row(result, QStringLiteral("X"), QString());
            row(result, QStringLiteral("window"), QString());
        }
    }
    void typedNumberStoredOnLeaving() {
        QFETCH(QString, page);
        QFETCH(QString, way);
        QFETCH(QString, typed);
        QFETCH(QString, to);
        TestDb db{QString()};
        ErrorCatcher errors;
        scoredUser(5, 18);
        // The scoring page edits the score, while the weighting and the result page edit the
        // weight. With one criterion and one candidate, either query gives a single row.
        const QString stored = page == QLatin1String("TAssessmentEditForm")
                                   ? QStringLiteral("SELECT Assessment FROM Assessment")
                                   : QStringLiteral("SELECT Weghit FROM UserCriteria");
        Host host;
        QVERIFY(open(host, page));
        QPointer<QWidget> shown = host.page();
        auto* box = shown->findChild<NumericEdit*>();
        QTest::mouseClick(box, Qt::LeftButton);
        // Typing goes on only once the box really has the focus, as leaving it with a changed
        // number is what is under test.
        QTRY_VERIFY(box->hasFocus());
        QCOMPARE(box->text(), QStringLiteral("18"));
        // Selected whole, the 18 is replaced; otherwise the digits would be added to it.
        box->selectAll();
        typeText(box, typed);
        const bool valid = typed == QLatin1String("7");
        if (way == QLatin1String("X") || way == QLatin1String("window")) {
            // The program's own ending: its event loop runs, and is left.
            bool ended = true;
            // The click has to come from within the running loop, since a quit asked for before
            // exec would be lost. A delay of 0 runs it as soon as the loop turns.
            QTimer::singleShot(0, shown, [&] {
                if (way == QLatin1String("X"))
                    QTest::mouseClick(shown->findChild<QLabel*>(Names::CloseX), Qt::LeftButton);
                else
                    host.panel()->window()->close();
            });
            // If neither the X nor the closed window ends the loop, this does after three seconds,
            // so the test fails instead of hanging.
            QTimer fallback; // gone with the test, whenever the program ends
            fallback.setSingleShot(true);
            connect(&fallback, &QTimer::timeout, [&] {
                ended = false;
                QCoreApplication::quit();
            });
            fallback.start(3000);
            QCoreApplication::exec();
            QVERIFY(ended);
        } else {
            QTest::mouseClick(shown->findChild<QLabel*>(way), Qt::LeftButton);
            settle();
            // A refused number keeps the voter on the page he tried to leave.
            QCOMPARE(host.page()->objectName(), valid ? to : page);
            if (!valid) {
                // The result page shows its refusal in the line of the same name as the scoring
                // page; only the weighting page has its own.
                auto* line = shown->findChild<QLabel*>(
                    page == QLatin1String("TCriteriaWeightingForm") ? Names::WeightingMessage
                                                                    : Names::ScoringMessage);
                QVERIFY(line->isVisible());
                QCOMPARE(line->text(), QStringLiteral("وزن وارد شده باید بین صفر تا 20 باشد."));
            }
        }
        // Checked for both kinds of leaving: the ending stores a valid number too, and drops a
        // refused one, leaving 18.
        QCOMPARE(scalar(stored), valid ? 7 : 18);
        QVERIFY(errors.errors.isEmpty());
    }

    // A page whose data cannot be read is not left half open: the error is
    // told once, the page before stays whole, and its links work.
    void aPageThatCannotReadIsDropped_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("table"); // dropped before the click
        QTest::addColumn<QString>("back");  // where the page's back link leads
        const QString menu = QStringLiteral("TMainMenuForm");
        QTest::newRow("criteria") << menu << Names::CriteriaTile << "UserCriteria"
                                  << "TLoginForm";
        QTest::newRow("candidates")
            << "TCriteriaEditForm" << Names::NextArrow << "UserCandidates" << menu;
        QTest::newRow("weighting") << menu << Names::WeightingTile << "UserCriteria"
                                   << "TLoginForm";
        QTest::newRow("scoring") << "TCriteriaWeightingForm" << Names::NextArrow << "Assessment"
                                 << menu;
        QTest::newRow("result, from the menu") << menu << Names::ResultTile << "ResultTable"
                                               << "TLoginForm";
        QTest::newRow("result, from scoring")
            << "TAssessmentEditForm" << Names::NextArrow << "ResultTable" << menu;
    }
    void aPageThatCannotReadIsDropped() {
        QFETCH(QString, from);
        QFETCH(QString, link);
        QFETCH(QString, table);
        QFETCH(QString, back);
        OpenPage at(from);
        QVERIFY(at.shown);
        QPointer<QWidget> page = at.host.page();
        exec(QStringLiteral("DROP TABLE %1").arg(table));
        QTest::mouseClick(page->findChild<QWidget*>(link), Qt::LeftButton);
        settle();
        QCOMPARE(at.errors.errors.size(), 1);
        QCOMPARE(at.host.page(), page.data());
        QCOMPARE(
            at.host.panel()->findChildren<TPage*>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
        QTest::mouseClick(page->findChild<QWidget*>(Names::BackLink), Qt::LeftButton);
        settle();
        QCOMPARE(at.host.page()->objectName(), back);
        QVERIFY(!page);
    }

    // The page left is closed unseen under the next, which is painted once;
    // where the next leaves part of it bare, that part is painted anew.
    void theNextPageIsPaintedOnce_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("covered");
        const QString menu = QStringLiteral("TMainMenuForm");
        QTest::newRow("menu to introduction") << menu << Names::IntroductionTile << true;
        QTest::newRow("introduction to criteria") << "TAboutForm" << Names::NextArrow << true;
        QTest::newRow("weighting to scoring")
            << "TCriteriaWeightingForm" << Names::NextArrow << true;
        QTest::newRow("result back to menu") << "TResultListForm" << Names::BackLink << true;
        QTest::newRow("left half bare") << menu << Names::IntroductionTile << false;
    }
    void theNextPageIsPaintedOnce() {
        QFETCH(QString, from);
        QFETCH(QString, link);
        QFETCH(bool, covered);
        OpenPage at(from);
        QVERIFY(at.shown);
        QPointer<QWidget> left = at.host.page();
        settle();
        PaintLog panel(at.host.panel());
        QTest::mouseClick(left->findChild<QWidget*>(link), Qt::LeftButton);
        QWidget* next = at.host.page();
        QVERIFY(next != left);
        if (!covered)
            next->setFixedWidth(400); // the page left shows on the right half
        PaintLog page(next);
        settle();
        QVERIFY(!left);
        if (covered) {
            // Whole once; then at most the control that took the focus, as it
            // shows it (the first score box).
            QWidget* focus = QApplication::focusWidget();
            const QRegion own = focus && focus != next && next->isAncestorOf(focus)
                                    ? QRegion(QRect(focus->mapTo(next, QPoint()), focus->size()))
                                    : QRegion();
            QCOMPARE(std::count_if(page.regions.cbegin(), page.regions.cend(),
                                   [&](const QRegion& r) { return !(r - own).isEmpty(); }),
                     1);
        } else {
            // Drawn by the panel where the page left was, once it has gone.
            QVERIFY(!panel.regions.isEmpty());
            QVERIFY(panel.regions.last().contains(QPoint(600, 300)));
        }
        QVERIFY(at.errors.errors.isEmpty());
    }

    // The page itself shows nothing of the focus (the splash takes it as the
    // window comes up): taking it or giving it up paints nothing anew.
    void thePageTakingTheFocusPaintsNothing() {
        OpenPage at(QStringLiteral("TMainMenuForm"));
        QVERIFY(at.shown);
        QWidget* page = at.host.page();
        settle();
        PaintLog log(page);
        page->setFocus();
        settle();
        QVERIFY(page->hasFocus());
        page->clearFocus();
        settle();
        QCOMPARE(log.regions.size(), 0);
    }

    // The introduction's text: the wheel scrolls it five lines a notch, and it
    // has the document's own margin, nothing added.
    void introductionText() {
        TestDb db;
        Host host;
        TLib::show<TAboutForm>(host.panel());
        auto* view = host.page()->findChild<QTextBrowser*>(QStringLiteral("RichView1"));
        // Compared with a fresh document, so the test does not depend on what Qt's default margin
        // is.
        QCOMPARE(view->document()->documentMargin(), QTextDocument().documentMargin());
        // Long enough that the scrolling below never meets the end of the text, which would cut
        // the value short.
        view->setPlainText(QStringList(200, QStringLiteral("سطر")).join(u'\n'));
        const int line = QFontMetrics(view->document()->defaultFont()).lineSpacing();
        QCOMPARE(view->verticalScrollBar()->value(), 0);
        const QPointF at = view->viewport()->rect().center();
        // Qt counts 120 for a notch of the wheel, negative for scrolling down. One and two notches
        // down and one up leave 2 notches, which at five lines each is 10 lines.
        for (int notches : {1, 2, -1}) {
            QWheelEvent wheel(at, view->viewport()->mapToGlobal(at), QPoint(),
                              QPoint(0, -120 * notches), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(view->viewport(), &wheel);
        }
        QCOMPARE(view->verticalScrollBar()->value(), 2 * 5 * line);
    }

    // An introduction too long for the layout (19,000 one-word paragraphs in
    // the largest font RTF can name) opens at once, shown cut, with a note.
    void aTooLongIntroductionIsShownCut() {
        TestDb db;
        QFile rtf(QDir(db.folder()).filePath(QStringLiteral("text.data")));
        QVERIFY(rtf.open(QIODevice::WriteOnly));
        rtf.write("{\\rtf1\\ansi\\fs32767 " + QByteArray("word\\par ").repeated(19000) + "}");
        rtf.close();
        Host host;
        TLib::show<TAboutForm>(host.panel());
        settle();
        host.page()->grab();
        auto* view = host.page()->findChild<QTextBrowser*>(QStringLiteral("RichView1"));
        const QTextDocument* text = view->document();
        QCOMPARE(text->firstBlock().text(), QStringLiteral("word"));
        QCOMPARE(text->lastBlock().text(),
                 QStringLiteral("(ادامه متن معرفی بیش از اندازه بلند است و نشان داده "
                                "نمی\u200Cشود.)"));
        // Far below the heights at which the text view's layout stalls.
        QVERIFY2(text->size().height() < 4e6, qPrintable(QString::number(text->size().height())));
    }

    void tiles_data() {
        QTest::addColumn<QString>("tile");
        QTest::addColumn<QString>("page");
        QTest::newRow("step one") << Names::CriteriaTile << "TCriteriaEditForm";
        QTest::newRow("pre-step") << Names::IntroductionTile << "TAboutForm";
        QTest::newRow("step two") << Names::WeightingTile << "TCriteriaWeightingForm";
        QTest::newRow("step three") << Names::ResultTile << "TResultListForm";
    }
    void tiles() {
        QFETCH(QString, tile);
        QFETCH(QString, page);
        TestDb db;
        Host host;
        QWidget* menu = Voter(host, QStringLiteral("کاربر")).page();
        QCOMPARE(menu->objectName(), QStringLiteral("TMainMenuForm"));
        auto* panel = menu->findChild<QWidget*>(tile);
        // The introduction opens at step 0, so there is no refusal to try on its tile.
        if (tile != Names::IntroductionTile) {
            // A new user is refused everything but the introduction.
            answerDialogWithKey(Qt::Key_Return);
            QTest::mouseClick(panel, Qt::LeftButton);
            settle();
            QCOMPARE(host.page(), menu);
            // Step 5 is enough for every gate, so the same tile now opens.
            Users::setStep(CurrentUserId, 5);
        }
        // A click on one of the tile's labels opens the same page.
        QTest::mouseClick(panel->findChildren<QLabel*>().constLast(), Qt::LeftButton);
        settle();
        QCOMPARE(host.page()->objectName(), page);
    }

    void tileHighlight() {
        TestDb db;
        Host host;
        QWidget* menu = Voter(host, QStringLiteral("کاربر")).page();
        auto* tile = menu->findChild<QWidget*>(Names::WeightingTile);
        // Takes the colour and the label sizes together, so the state at rest can be compared as a
        // whole at the end.
        auto look = [tile] {
            QList<int> sizes;
            for (QLabel* l : tile->findChildren<QLabel*>())
                sizes << l->font().pixelSize();
            // The colour as drawn, inside the tile's band.
            return std::make_pair(tile->grab().toImage().pixelColor(20, 20), sizes);
        };
        const auto resting = look();
        QCOMPARE(resting.first, BaseColor);
        // Enter and Leave are sent straight to the tile, so the test does not depend on where the
        // real pointer is.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(tile, &enter);
        QCOMPARE(look().first, QColor(0xFF, 0xE8, 0x8C));
        // At least one label changes its size along with the colour.
        QVERIFY(look().second != resting.second);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(tile, &leave);
        // Leaving must restore both colour and sizes, so nothing may add up over repeated visits
        // of the pointer.
        QCOMPARE(look(), resting);
    }
};

GOZIDAR_TEST_MAIN(TestNavigation)
#include "tst_navigation.moc"
