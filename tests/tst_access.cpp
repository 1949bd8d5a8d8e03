// The keyboard alone and a screen reader: the road from the login page to a
// re-weighted result and back by keys, the accessibility tree of every page on
// the way, and the focus mark.
#include "TestKit.h"

#include "data/Connection.h"
#include "lib/Access.h"
#include "lib/BalloonHint.h"
#include "lib/Lib.h"
#include "lib/Look.h"
#include "lib/NumericEdit.h"
#include "lib/RowBlocks.h"
#include "lib/Vars.h"
#include "pages/About.h"
#include "pages/AssessmentEdit.h"
#include "pages/CandidaEdit.h"
#include "pages/CriteriaEdit.h"
#include "pages/CriteriaWeighting.h"
#include "pages/Login.h"
#include "pages/MainMenu.h"
#include "pages/ResultList.h"

#include <QAccessible>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>

namespace {

bool persian(const QString& text) {
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() >= 0x0600 && c.unicode() <= 0x06FF; });
}

// What is wrong, for a screen reader, with the controls under iface that take
// the focus or act: a role, a Persian name, and for a button or link the
// press action; a number box also tells its range.
void audit(QAccessibleInterface* iface, QStringList& faults) {
    auto* w = qobject_cast<QWidget*>(iface->object());
    if (!w && iface->parent()) // a row that its list paints
        w = qobject_cast<QWidget*>(iface->parent()->object());
    if (!w || !w->isVisible())
        return;
    const QAccessible::Role role = iface->role();
    const QStringList actions =
        iface->actionInterface() ? iface->actionInterface()->actionNames() : QStringList();
    const bool acts = role == QAccessible::Button || role == QAccessible::Link ||
                      role == QAccessible::CheckBox || role == QAccessible::EditableText;
    if (iface->state().focusable || acts ||
        actions.contains(QAccessibleActionInterface::pressAction())) {
        const QString name = iface->text(QAccessible::Name);
        const QString what = QStringLiteral("%1 (%2, role %3)")
                                 .arg(w->objectName(), w->metaObject()->className())
                                 .arg(int(role));
        if (role == QAccessible::Client || role == QAccessible::NoRole)
            faults << what + QStringLiteral(": no role");
        if (!persian(name))
            faults << what + QStringLiteral(": name \"%1\"").arg(name);
        if ((role == QAccessible::Button || role == QAccessible::Link) && w->isEnabled() &&
            !actions.contains(QAccessibleActionInterface::pressAction()))
            faults << what + QStringLiteral(": cannot be pressed");
        if (qobject_cast<NumericEdit*>(w) && !iface->text(QAccessible::Description).contains("20"))
            faults << what + QStringLiteral(": no range");
    }
    for (int i = 0; i < iface->childCount(); ++i)
        if (QAccessibleInterface* child = iface->child(i))
            audit(child, faults);
}

// What a screen reader reads as focused: the control with the focus, or its
// current row.
QAccessibleInterface* focused() {
    QAccessibleInterface* iface =
        QAccessible::queryAccessibleInterface(QApplication::focusWidget());
    QAccessibleInterface* row = iface ? iface->focusChild() : nullptr;
    return row && row != iface ? row : iface;
}

// What a screen reader speaks of itself as it shows: the notifications, by
// their text, since the last take. Qt tells the reader of a control that
// shows as the control gets its show event (with a platform's reader on).
QStringList& notices() {
    static QStringList heard;
    return heard;
}
class Listener : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType())
            if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(watched);
                iface && iface->role() == QAccessible::Notification)
                notices() << iface->text(QAccessible::Name);
        return false;
    }
};
QStringList heard() {
    settle();
    return std::exchange(notices(), {});
}
bool heardAny(const QString& part) {
    const QStringList all = heard();
    return std::any_of(all.begin(), all.end(), [&](const QString& t) { return t.contains(part); });
}

// The program's window where the screen, at the platform's scale, is that
// size (x2 on 1280x1024: 640x512): a right-to-left scroll area round the
// page host, as the main window has it.
struct SmallScreen {
    QScrollArea window;
    QWidget* content = new QWidget;
    explicit SmallScreen(QSize screen) {
        window.setLayoutDirection(Qt::RightToLeft);
        content->setFixedSize(800, 610);
        window.setWidget(content);
        window.resize(screen);
        window.show();
        QApplication::setActiveWindow(&window);
    }
};

} // namespace

class TestAccess : public QObject {
    Q_OBJECT

    Host* host = nullptr;

    QWidget* page() const { return host->page(); }
    template <class P> bool on() const { return host->pageAs<P>() != nullptr; }

    // A key as the keyboard sends it: to the control with the focus.
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        Kit::press(page(), Qt::Key(key), modifiers);
    }
    void type(const QString& text) {
        typeText(QApplication::focusWidget(), text);
        settle();
    }
    // Tab until the focus is on a control that matches; false after a round.
    template <class F> bool tabTo(F matches) {
        for (int i = 0; i < 60; ++i) {
            press(Qt::Key_Tab);
            if (QApplication::focusWidget() && matches(QApplication::focusWidget()))
                return true;
        }
        return false;
    }
    bool tabToName(const QString& name) {
        return tabTo([&](QWidget* w) { return w->objectName() == name; });
    }
    // Answers the next question Yes by keys alone: from No, which has the
    // focus, Tab to Yes and Enter.
    void answerYesByKeys() {
        answerDialog([](QWidget* dialog) {
            QTest::keyClick(focusIn(dialog), Qt::Key_Tab);
            QCOMPARE(focusIn(dialog)->objectName(), Names::YesButton);
            QTest::keyClick(focusIn(dialog), Qt::Key_Return);
        });
    }

    void checkTree() {
        QStringList faults;
        audit(QAccessible::queryAccessibleInterface(page()), faults);
        QVERIFY2(faults.isEmpty(), qPrintable(page()->objectName() + ": " + faults.join("; ")));
    }

    // Unticks the check boxes of the page from the keep-th on, by Tab and Space.
    void keepTicked(int keep) {
        const QList<QCheckBox*> boxes = page()->findChildren<QCheckBox*>();
        for (int i = 0; i < boxes.size(); ++i) {
            if (boxes[i]->isChecked() == (i < keep))
                continue;
            QVERIFY(tabTo([&](QWidget* w) { return w == boxes[i]; }));
            press(Qt::Key_Space);
        }
    }

    // Tab to each number box of the page and type into it.
    void fillBoxes(const QString& value) {
        for (NumericEdit* box : page()->findChildren<NumericEdit*>()) {
            QVERIFY(tabTo([&](QWidget* w) { return w == box; }));
            box->selectAll();
            type(value);
        }
    }

private slots:
    void initTestCase() {
        static Listener listener;
        qApp->installEventFilter(&listener);
    }
    void init() {
        host = new Host;
        notices().clear();
    }
    void cleanup() {
        delete host;
        host = nullptr;
    }

    // The program starts as from the keyboard: the login box ringed. (First:
    // a mouse press in a test before would take the ring away.)
    void loginBoxRingedAtStart() {
        TestDb db;
        TLib::show<TLoginForm>(host->panel());
        settle();
        QWidget* box = page()->findChild<QWidget*>(Names::NameBox);
        QVERIFY(box->hasFocus());
        QTRY_VERIFY(Access::focusMark()->isVisible());
        QVERIFY(QRect(Access::focusMark()->mapToGlobal(QPoint()), Access::focusMark()->size())
                    .contains(QRect(box->mapToGlobal(QPoint()), box->size())));
    }

    // Signed in, the focus is on a control that takes it, the first tile,
    // and a screen reader reads it as focused.
    void signInFocusesATile() {
        TestDb db;
        TLib::show<TLoginForm>(host->panel());
        settle();
        type(QStringLiteral("رأی‌دهنده"));
        press(Qt::Key_Return);
        QVERIFY(on<TMainMenuForm>());
        QWidget* focus = QApplication::focusWidget();
        QCOMPARE(focus->objectName(), Names::IntroductionTile);
        QVERIFY(focus->focusPolicy() & Qt::TabFocus);
        QVERIFY(focused()->state().focusable && focused()->state().focused);
    }

    // The names suggested at the login are said as they show, and Down reads
    // the first of them as focused.
    void suggestionsAreSaid() {
        TestDb db;
        Seed(QStringLiteral("سارا"));
        Seed(QStringLiteral("سامان"));
        TLib::show<TLoginForm>(host->panel());
        settle();
        heard();
        type(QStringLiteral("سا"));
        QVERIFY2(heardAny(QStringLiteral("سارا، سامان")), qPrintable(heard().join(" / ")));
        type(QStringLiteral("م"));
        QVERIFY(heardAny(QStringLiteral("سامان")));
        press(Qt::Key_Backspace);
        press(Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget()->objectName(), Names::SuggestionList);
        QCOMPARE(focused()->text(QAccessible::Name), QStringLiteral("سارا"));
    }

    // Every message the page shows is spoken as it shows, the same one again
    // too, while it still stands on the line.
    void messagesAreSpoken() {
        TestDb db;
        Voter(*host, QStringLiteral("v"), Stage::Chosen);
        press(Qt::Key_Left, Qt::AltModifier);
        QVERIFY(on<TCriteriaWeightingForm>());
        QVERIFY(tabTo([](QWidget* w) { return qobject_cast<NumericEdit*>(w) != nullptr; }));
        const QString refused = QStringLiteral("وزن وارد شده باید بین صفر تا 20 باشد.");
        for (int time = 0; time < 2; ++time) {
            heard();
            auto* box = static_cast<NumericEdit*>(QApplication::focusWidget());
            box->selectAll();
            type(QStringLiteral("21"));
            press(Qt::Key_Return);
            QCOMPARE(heard(), QStringList{refused});
        }
        const QList<QLabel*> lines = page()->findChildren<QLabel*>(Names::WeightingMessage);
        QVERIFY(std::any_of(lines.begin(), lines.end(), [&](const QLabel* line) {
            return line->isVisible() && line->text() == refused;
        }));
    }

    // A title or a name of the voter's that opens an override and never
    // closes it turns none of the program's words round in what is said:
    // the criterion added, the rank rows.
    void saidTextsTurnNothingRound_data() {
        QTest::addColumn<QString>("text");
        for (const auto& [kind, text] : overridingTexts())
            QTest::newRow(kind) << text;
    }
    void saidTextsTurnNothingRound() {
        QFETCH(QString, text);
        const QString title = text + QStringLiteral("شفافیت");
        const QString name = text + QStringLiteral("n");
        const QStringList voters{title, QString(title).remove(QChar(0x2069)), name,
                                 QString(name).remove(QChar(0x2069))};
        TestDb db{QString()};
        Seed user(QStringLiteral("u"), 5);
        user.candidate(name);
        user.candidate(QStringLiteral("m"));
        user.criterion(QStringLiteral("c"), 10);
        user.scoreAll(7);
        TLib::show<TCriteriaEditForm>(host->panel());
        settle();
        QVERIFY(tabToName(Names::TitleBox));
        paste(QApplication::focusWidget(), title);
        press(Qt::Key_Tab);
        heard();
        press(Qt::Key_Return);
        const QStringList said = heard();
        QVERIFY(!said.isEmpty());
        for (const QString& s : said)
            QVERIFY2(turnedRound(s, voters).isEmpty(),
                     qPrintable(turnedRound(s, voters).join(u'\n')));

        TLib::show<TResultListForm>(host->panel(), Step::Result);
        settle();
        auto* column = page()->findChild<QWidget*>(QStringLiteral("RzPanel2"));
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(column);
        QVERIFY(list && list->childCount() == 2);
        for (int row = 0; row < 2; ++row) {
            const QString rowName = list->child(row)->text(QAccessible::Name);
            QVERIFY2(turnedRound(rowName, voters).isEmpty(),
                     qPrintable(turnedRound(rowName, voters).join(u'\n')));
        }
    }

    // What changes by the voter's hand is said: the criterion added, the
    // criterion the wedges move to, the new ranking, the look.
    void changesAreSaid() {
        TestDb db;
        Voter(*host, QStringLiteral("v"), Stage::Scored);
        QVERIFY(tabToName(Names::PreviousCriterion)); // from the scoring page's last criterion
        heard();
        press(Qt::Key_Return);
        QVERIFY(heardAny(QStringLiteral("معیار 1 از 2: ")));

        TLib::show<TCriteriaEditForm>(host->panel());
        settle();
        QVERIFY(tabToName(Names::TitleBox));
        type(QStringLiteral("شفافیت"));
        press(Qt::Key_Tab);
        type(QStringLiteral("مالی"));
        press(Qt::Key_Return);
        QVERIFY(heardAny(QStringLiteral("«\u2068شفافیت\u2069»")));

        Seed(QStringLiteral("council")).ownList();
        TLib::show<TCandidaEditForm>(host->panel());
        settle();
        QVERIFY(tabToName(Names::CandidateBox));
        heard();
        type(QStringLiteral("مریم"));
        press(Qt::Key_Return);
        QVERIFY(heardAny(QStringLiteral("«مریم»")));

        TLib::show<TResultListForm>(host->panel());
        settle();
        ResultDriver result(*host);
        QVERIFY(tabTo([](QWidget* w) { return qobject_cast<NumericEdit*>(w) != nullptr; }));
        auto* box = static_cast<NumericEdit*>(QApplication::focusWidget());
        heard();
        box->selectAll();
        type(QStringLiteral("0"));
        press(Qt::Key_Return);
        const QStringList said = heard();
        QCOMPARE(said.size(), 1);
        QVERIFY2(said[0].contains(result.ranks().first().section(u'|', 1, 1)), qPrintable(said[0]));
        QVERIFY(said[0].startsWith(QStringLiteral("رتبه\u200Cبندی دوباره: رتبه 1، ")));

        press(Look::HighContrastKey);
        QVERIFY(heardAny(QStringLiteral("پرکنتراست روشن")));
        press(Look::HighContrastKey);
        QVERIFY(heardAny(QStringLiteral("پرکنتراست خاموش")));
    }

    // After a dialog, by whatever key it closes, the focus is back on the
    // control that opened it, never on the first control of the window.
    void focusBackAfterDialog_data() {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("report link, Enter") << Names::ReportLink << int(Qt::Key_Return) << 0;
        QTest::newRow("weight box, Ctrl+S") << QString() << int(Qt::Key_S) << int(Qt::CTRL);
    }
    void focusBackAfterDialog() {
        QFETCH(QString, opener);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        TestDb db;
        Voter(*host, QStringLiteral("v"), Stage::Ranked);
        QVERIFY(opener.isEmpty()
                    ? tabTo([](QWidget* w) { return qobject_cast<NumericEdit*>(w) != nullptr; })
                    : tabToName(opener));
        QWidget* from = QApplication::focusWidget();
        answerDialogWithKey(Qt::Key_Escape);
        press(key, Qt::KeyboardModifiers(modifiers));
        settle();
        QCOMPARE(page()->window()->focusWidget(), from);
    }

    // The introduction is text with a caret: it starts at the first line, and
    // the arrow keys move through it, as a screen reader reads along.
    void introductionReadByCaret() {
        TestDb db;
        QFile rtf(QDir(db.folder()).filePath(QStringLiteral("text.data")));
        QVERIFY(rtf.open(QIODevice::WriteOnly));
        rtf.write("{\\rtf1\\ansi ");
        for (int line = 1; line <= 60; ++line)
            rtf.write(QByteArray("line ") + QByteArray::number(line) + "\\par ");
        rtf.write("}");
        rtf.close();
        Voter(*host, QStringLiteral("v"));
        TLib::show<TAboutForm>(host->panel());
        settle();
        QVERIFY(tabToName(Names::IntroductionText));
        QAccessibleTextInterface* text = focused()->textInterface();
        QVERIFY(text && text->characterCount() > 100);
        QCOMPARE(text->cursorPosition(), 0);
        press(Qt::Key_Down);
        const int second = text->cursorPosition();
        QVERIFY(second > 0);
        press(Qt::Key_PageDown);
        QVERIFY(text->cursorPosition() > second);
        QVERIFY(on<TAboutForm>());
    }

    // Where the screen at the platform's scale is smaller than the page, the
    // window scrolls (right to left), and every control reached by Tab shows
    // whole with its ring, in the window and in the list it stands in.
    void focusedWholeInView_data() {
        QTest::addColumn<QSize>("screen");
        QTest::newRow("x1.5 on 1280x1024") << QSize(853, 683);
        QTest::newRow("x2 on 1280x1024") << QSize(640, 512);
    }
    void focusedWholeInView() {
        QFETCH(QSize, screen);
        TestDb db;
        Voter(*host, QStringLiteral("v"), Stage::Ranked);
        SmallScreen small(screen);
        QWidget* content = small.content;
        QVERIFY(TLib::show<TResultListForm>(content));
        settle();
        auto* result = content->findChild<TResultListForm*>();
        QStringList cut;
        for (int i = 0; i < 40; ++i) {
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : result,
                            Qt::Key_Tab);
            QWidget* w = QApplication::focusWidget();
            QVERIFY(w && result->isAncestorOf(w));
            for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
                if (auto* area = qobject_cast<QScrollArea*>(p)) {
                    // The ring around the control, or its current row, where the
                    // scrolled content has room for it.
                    const auto* rows = dynamic_cast<const Access::Rows*>(w);
                    const QRect inner = rows ? rows->rowRect(rows->currentRow()) : w->rect();
                    const QRect ring =
                        QRect(w->mapTo(area->viewport(), inner.topLeft()), inner.size())
                            .adjusted(-4, -4, 4, 4) &
                        QRect(area->widget()->pos(), area->widget()->size());
                    if (!area->viewport()->rect().contains(ring))
                        cut << w->objectName() + QStringLiteral(" in ") + area->objectName();
                }
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(", ")));
    }

    // At x2 a score box reached by Tab shows with its candidate's name beside
    // it, in the left column as in the right.
    void scoreBoxWithItsName() {
        TestDb db;
        Voter(*host, QStringLiteral("v"), Stage::Scored);
        SmallScreen small(QSize(640, 512));
        QVERIFY(TLib::show<TAssessmentEditForm>(small.content));
        settle();
        auto* scoring = small.content->findChild<TAssessmentEditForm*>();
        QStringList cut;
        int boxes = 0;
        for (int i = 0; i < 12; ++i) {
            auto* box = qobject_cast<NumericEdit*>(QApplication::focusWidget());
            if (box && scoring->isAncestorOf(box)) {
                ++boxes;
                if (!Access::wholeInView(box->parentWidget(), box->parentWidget()->rect()))
                    cut << box->objectName();
            }
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : scoring,
                            Qt::Key_Tab);
        }
        QVERIFY(boxes >= 2);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(", ")));
    }

    // A refused weight is seen where the voter is, however small the window
    // at the platform's scale: on the message line scrolled into view with
    // the box, or beside the box, clear of it and its ring, inside what the
    // window shows. It stays until the next key.
    void refusalSeenWhereTheVoterIs_data() {
        QTest::addColumn<QSize>("screen");
        QTest::newRow("x1 on 800x600") << QSize(800, 600);
        QTest::newRow("x1 on 1024x600") << QSize(1024, 600);
        QTest::newRow("x1.25 on 1024x600") << QSize(819, 480);
        QTest::newRow("x1.5 on 1280x1024") << QSize(853, 683);
        QTest::newRow("x1.75 on 1280x1024") << QSize(731, 585);
        QTest::newRow("x2 on 1280x1024") << QSize(640, 512);
        QTest::newRow("x2 on 1024x600") << QSize(512, 300);
    }
    void refusalSeenWhereTheVoterIs() {
        QFETCH(QSize, screen);
        TestDb db;
        Voter(*host, QStringLiteral("v"), Stage::Weighted);
        SmallScreen small(screen);
        QScrollArea& window = small.window;
        QWidget* content = small.content;
        QVERIFY(TLib::show<TCriteriaWeightingForm>(content));
        settle();
        auto* weighting = content->findChild<TCriteriaWeightingForm*>();
        for (int i = 0; i < 40 && !qobject_cast<NumericEdit*>(QApplication::focusWidget()); ++i)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : weighting,
                            Qt::Key_Tab);
        auto* box = qobject_cast<NumericEdit*>(QApplication::focusWidget());
        QVERIFY(box);
        box->selectAll();
        type(QStringLiteral("21"));
        QTest::keyClick(box, Qt::Key_Return);
        settle();
        QVERIFY(box->hasFocus());
        const QString refused = QStringLiteral("وزن وارد شده باید بین صفر تا 20 باشد.");
        QLabel* line = nullptr;
        for (QLabel* l : weighting->findChildren<QLabel*>(Names::WeightingMessage))
            if (l->isVisible())
                line = l;
        QVERIFY(line);
        QCOMPARE(line->text(), refused);
        auto* note = window.findChild<QLabel*>(QStringLiteral("messageNote"));
        const QRect seen = Access::visibleArea(weighting);
        const QRect ring =
            Access::withMark(QRect(box->mapTo(&window, QPoint()), box->size())) & seen;
        if (!Access::wholeInView(line, line->rect())) {
            QVERIFY2(note && note->isVisible(), "the line is out of sight, and no note");
            QCOMPARE(note->text(), refused);
            const QRect at(note->mapTo(&window, QPoint()), note->size());
            QVERIFY2(seen.contains(at), qPrintable(QStringLiteral("note at %1,%2 %3x%4")
                                                       .arg(at.x())
                                                       .arg(at.y())
                                                       .arg(at.width())
                                                       .arg(at.height())));
            QVERIFY2(!at.intersects(ring), "the note covers the box or its ring");
            QVERIFY(note->fontMetrics().horizontalAdvance(refused) <=
                        note->contentsRect().width() ||
                    note->heightForWidth(note->width()) <= note->height());
        }
        QVERIFY(Access::wholeInView(box, box->rect()));

        // The five seconds of a message do not take it away; the next key does.
        QVERIFY(!weighting->findChild<QTimer*>(QStringLiteral("Timer1"))->isActive());
        QTest::keyClick(box, Qt::Key_Home);
        QVERIFY(!line->isVisible());
        QVERIFY(!note || !note->isVisible());
    }

    // A hint brought by the keyboard stands beside its control, never over it
    // or its ring: below it where the screen has room, else above or at its
    // side; the breakdown of a rank row beside the row.
    void hintsBesideTheirControl_data() {
        QTest::addColumn<QString>("control"); // empty: the first rank row
        QTest::newRow("rank row") << QString();
        QTest::newRow("previous arrow, at the foot") << Names::PreviousArrow;
        QTest::newRow("back link, at the head") << Names::BackLink;
        QTest::newRow("weight box") << QStringLiteral("NE");
    }
    void hintsBesideTheirControl() {
        QFETCH(QString, control);
        TestDb db;
        Voter(*host, QStringLiteral("v"), Stage::Ranked);
        BalloonHint* hint = BalloonHint::instance();
        // The page at the screen's foot, or its head for the back link: as on
        // a screen that shows it whole only just, or at x2 scrolled.
        QWidget* window = page()->window();
        const QRect screen = window->screen()->availableGeometry();
        window->move(screen.left(), control == Names::BackLink
                                        ? screen.top()
                                        : screen.bottom() + 1 - window->height());
        settle();
        if (control.isEmpty())
            press(Qt::Key_Tab);
        else if (control == QLatin1String("NE"))
            QVERIFY(tabTo([](QWidget* w) { return qobject_cast<NumericEdit*>(w) != nullptr; }));
        else
            QVERIFY(tabToName(control));
        QWidget* w = QApplication::focusWidget();
        const auto* rows = dynamic_cast<const Access::Rows*>(w);
        QVERIFY(!control.isEmpty() || rows);
        const QRect part = Access::withMark(rows ? rows->rowRect(rows->currentRow()) : w->rect());
        const QRect ring(w->mapToGlobal(part.topLeft()), part.size());
        QTRY_VERIFY(hint->isVisible());
        QVERIFY2(!hint->geometry().intersects(ring),
                 qPrintable(QStringLiteral("hint %1,%2 %3x%4 over %5,%6 %7x%8")
                                .arg(hint->x())
                                .arg(hint->y())
                                .arg(hint->width())
                                .arg(hint->height())
                                .arg(ring.x())
                                .arg(ring.y())
                                .arg(ring.width())
                                .arg(ring.height())));
        hint->hideHint();
    }

    // The introduction wraps to the width the window shows: at x2 every line
    // reads whole without scrolling sideways; at x1 it keeps the page's width.
    void introductionWrapsToTheView_data() {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("width"); // the text's, 0: what shows
        QTest::newRow("x1 on 1280x1024") << QSize(1280, 1024) << 798;
        QTest::newRow("x1.5 on 1280x1024") << QSize(853, 683) << 0;
        QTest::newRow("x2 on 1280x1024") << QSize(640, 512) << 0;
    }
    void introductionWrapsToTheView() {
        QFETCH(QSize, screen);
        QFETCH(int, width);
        TestDb db;
        Seed(QStringLiteral("v"), 1);
        SmallScreen small(screen);
        QScrollArea& window = small.window;
        QWidget* content = small.content;
        QVERIFY(TLib::show<TAboutForm>(content));
        settle();
        auto* text = content->findChild<QWidget*>(QStringLiteral("RichView1"));
        QVERIFY(text);
        const QRect at(text->mapTo(&window, QPoint()), text->size());
        const QRect seen = Access::visibleArea(text->parentWidget());
        QVERIFY2(at.left() >= seen.left() && at.right() <= seen.right(),
                 qPrintable(QStringLiteral("text %1..%2, seen %3..%4")
                                .arg(at.left())
                                .arg(at.right())
                                .arg(seen.left())
                                .arg(seen.right())));
        if (width)
            QCOMPARE(text->width(), width);
    }

    // Start-up to a re-weighted result and back to the login page, by keys
    // alone; every page on the way reads right to a screen reader.
    void keyboardRoad() {
        TestDb db;
        TLib::show<TLoginForm>(host->panel());
        checkTree();
        type(QStringLiteral("رأی‌دهنده"));
        press(Qt::Key_Return);
        QVERIFY(on<TMainMenuForm>());
        checkTree();

        // Tab takes the tiles in the steps' order, the introduction first.
        QVERIFY(tabToName(Names::IntroductionTile));
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), Names::CriteriaTile);
        press(Qt::Key_Backtab);
        press(Qt::Key_Return);
        QVERIFY(on<TAboutForm>());
        checkTree();

        press(Qt::Key_Left, Qt::AltModifier);
        QVERIFY(on<TCriteriaEditForm>());
        checkTree();
        keepTicked(2);
        press(Qt::Key_Left, Qt::AltModifier);
        QVERIFY(on<TCandidaEditForm>());
        checkTree();
        keepTicked(3);
        QVERIFY(tabToName(Names::NextArrow)); // by Tab
        press(Qt::Key_Space);
        QVERIFY(on<TCriteriaWeightingForm>());
        checkTree();
        fillBoxes(QStringLiteral("10"));
        press(Qt::Key_Left, Qt::AltModifier);
        QVERIFY(on<TAssessmentEditForm>());
        checkTree();

        for (int criterion = 0; criterion < 2; ++criterion) {
            fillBoxes(QString::number(12 + criterion));
            press(Qt::Key_Return); // the last score stored, the focus on the next wedge
            if (criterion == 0) {
                QCOMPARE(QApplication::focusWidget()->objectName(), Names::NextCriterion);
                press(Qt::Key_Return);
            }
        }
        press(Qt::Key_Left, Qt::AltModifier);
        QVERIFY(on<TResultListForm>());
        checkTree();

        // A rank row reads as one line and shows its breakdown when focused;
        // Tab goes on to the next row.
        QVERIFY(tabTo(
            [](QWidget*) { return focused()->text(QAccessible::Name).startsWith("رتبه 1، "); }));
        QCOMPARE(focused()->role(), QAccessible::ListItem);
        QVERIFY(focused()->state().focused);
        QTRY_VERIFY(!BalloonHint::instance()->shownText().isEmpty());
        QVERIFY(focused()->text(QAccessible::Description).contains("نمره"));
        press(Qt::Key_Tab);
        QVERIFY(focused()->text(QAccessible::Name).startsWith("رتبه 2، "));
        // A changed weight, stored by Tab.
        QVERIFY(tabTo([](QWidget* w) { return qobject_cast<NumericEdit*>(w) != nullptr; }));
        auto* box = static_cast<NumericEdit*>(QApplication::focusWidget());
        const int id = box->objectName().mid(2).toInt();
        box->selectAll();
        type(QStringLiteral("3"));
        press(Qt::Key_Tab);
        QCOMPARE(scalar(QStringLiteral("SELECT Weghit FROM UserCriteria WHERE UserCriteriaId = ?"),
                        {id}),
                 3);

        press(Qt::Key_Escape);
        QVERIFY(on<TMainMenuForm>());
        press(Qt::Key_Escape);
        QVERIFY(on<TLoginForm>());
    }

    // The first Tab reaches the page's own first control, then the footer's
    // arrows, the chrome's "X", "_" and back link last, round: Shift+Tab from
    // the first control walks that tail backwards.
    void tabOrderOfAPage_data() {
        QTest::addColumn<Form>("form");
        QTest::addColumn<QString>("first"); // empty: the first row's check box
        QTest::addColumn<QStringList>("tail");
        QTest::newRow("main menu") << Form::MainMenu << Names::IntroductionTile
                                   << QStringList{Names::CloseX, Names::Minimise, Names::BackLink};
        QTest::newRow("criteria") << Form::Criteria << QString()
                                  << QStringList{Names::NextArrow, Names::PreviousArrow,
                                                 Names::CloseX, Names::Minimise, Names::BackLink};
        // As the page reads: the ranks, the weights, then the footer.
        QTest::newRow("result") << Form::Result << QStringLiteral("RzPanel2")
                                << QStringList{Names::ReportLink, Names::PreviousArrow,
                                               Names::CloseX, Names::Minimise, Names::BackLink};
    }
    void tabOrderOfAPage() {
        QFETCH(Form, form);
        QFETCH(QString, first);
        QFETCH(QStringList, tail);
        TestDb db;
        Seed(QStringLiteral("v"), 3);
        TLib::show(form, host->panel());
        settle();
        press(Qt::Key_Tab);
        if (first.isEmpty())
            QCOMPARE(QApplication::focusWidget(), Kit::rowCheckBoxes(page()).first());
        else
            QCOMPARE(QApplication::focusWidget()->objectName(), first);
        for (qsizetype i = tail.size() - 1; i >= 0; --i) {
            press(Qt::Key_Backtab);
            QCOMPARE(QApplication::focusWidget()->objectName(), tail[i]);
        }
        for (qsizetype i = 0; i < tail.size(); ++i)
            press(Qt::Key_Tab);
        if (first.isEmpty())
            QCOMPARE(QApplication::focusWidget(), Kit::rowCheckBoxes(page()).first());
        else
            QCOMPARE(QApplication::focusWidget()->objectName(), first);
    }

    // In a long list PageDown and PageUp take the focus a view's rows on and
    // back, Ctrl+End and Ctrl+Home (End and Home beside a check box) to the
    // last and first row, made or not; the row with the focus is in view,
    // and Space then ticks that row.
    void listKeysMoveTheFocus() {
        TestDb db{QString()};
        Seed user(QStringLiteral("v"), 3);
        QList<int> ids;
        for (int i = 0; i < 40; ++i)
            ids << user.criterion(QStringLiteral("c%1").arg(i), 5, true, QStringLiteral("s"));
        TLib::show<TCriteriaWeightingForm>(host->panel());
        settle();
        auto* view = page()->findChild<QScrollArea*>(Names::ListArea);
        auto keyOfFocus = [&] {
            QWidget* focus = QApplication::focusWidget();
            if (!focus || !view->viewport()->isAncestorOf(focus))
                return -2; // not in the list
            const QRect at(focus->mapTo(view->viewport(), QPoint()), focus->size());
            if (!view->viewport()->rect().contains(at))
                return -1; // out of view
            return focus->parentWidget()->property("hint").toString().mid(1).toInt();
        };
        press(Qt::Key_Tab);
        QCOMPARE(keyOfFocus(), ids[0]);
        const int inView = view->viewport()->height() / 80;
        press(Qt::Key_PageDown);
        QCOMPARE(keyOfFocus(), ids[inView]);
        press(Qt::Key_End); // the box's own: its cursor
        QCOMPARE(keyOfFocus(), ids[inView]);
        press(Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(keyOfFocus(), ids.last());
        press(Qt::Key_PageUp);
        QCOMPARE(keyOfFocus(), ids[ids.size() - 1 - inView]);
        press(Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(keyOfFocus(), ids[0]);

        TLib::show<TCriteriaEditForm>(host->panel());
        settle();
        view = page()->findChild<QScrollArea*>(Names::ListArea);
        press(Qt::Key_Tab);
        press(Qt::Key_End);
        QCheckBox* last = Kit::rowCheckBoxes(page()).last();
        QCOMPARE(QApplication::focusWidget(), last);
        QVERIFY(view->viewport()->rect().contains(
            QRect(last->mapTo(view->viewport(), QPoint()), last->size())));
        press(Qt::Key_Space);
        QCOMPARE(scalar(QStringLiteral("SELECT Show FROM UserCriteria WHERE UserCriteriaId = ?"),
                        {ids.last()}),
                 0);
    }

    // A long list keeps only the rows around its view: a row left far behind
    // is made again from the page's records when the keyboard comes back to
    // it, shows what was stored in it, and still stores into its own record,
    // also after the scoring page has shown another criterion meanwhile.
    void aRowMadeAgainShowsWhatWasStored_data() {
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("stored"); // the statement of the first record
        QTest::newRow("criteria") << int(Form::Criteria)
                                  << QStringLiteral(
                                         "SELECT Show FROM UserCriteria WHERE UserCriteriaId = ?");
        QTest::newRow("candidates")
            << int(Form::Candidates)
            << QStringLiteral("SELECT Show FROM UserCandidates WHERE UserCandidateId = ?");
        QTest::newRow("weighting")
            << int(Form::Weighting)
            << QStringLiteral("SELECT Weghit FROM UserCriteria WHERE UserCriteriaId = ?");
        QTest::newRow("scoring") << int(Form::Scoring)
                                 << QStringLiteral(
                                        "SELECT Assessment FROM Assessment "
                                        "WHERE Usercanditaeid = ? AND UserCriteriaId = ?");
    }
    void aRowMadeAgainShowsWhatWasStored() {
        QFETCH(int, form);
        QFETCH(QString, stored);
        const Form f = Form(form);
        TestDb db{QString()};
        Seed user(QStringLiteral("v"), 4);
        CurrentUserPresident = false;
        const bool candidates = f == Form::Candidates || f == Form::Scoring;
        const int items = 2 * (RowBlocks::KeptBlocks + 2) * RowBlocks::PerBlock;
        QList<int> ids;
        Transaction seeding;
        for (int i = 0; i < (candidates ? 2 : items); ++i)
            ids << user.criterion(QStringLiteral("c%1").arg(i), 5, true, QStringLiteral("s"));
        const int criterion = ids.first();
        if (candidates) {
            ids.clear();
            for (int i = 0; i < items; ++i)
                ids << user.candidate(QStringLiteral("d%1").arg(i));
        }
        if (f == Form::Scoring)
            user.scoreAll(5);
        seeding.commit();
        TLib::show(f, host->panel());
        settle();
        const auto aRow = [](QWidget* w) {
            return qobject_cast<QCheckBox*>(w) || qobject_cast<NumericEdit*>(w);
        };
        // The scoring page opens with its first box focused.
        QVERIFY(aRow(QApplication::focusWidget()) == (f == Form::Scoring));
        if (f != Form::Scoring)
            QVERIFY(tabTo(aRow));
        const bool ticks = qobject_cast<QCheckBox*>(QApplication::focusWidget());
        auto change = [&](const QString& number) {
            if (ticks)
                press(Qt::Key_Space);
            else
                type(number);
        };
        auto storedFirst = [&] {
            return f == Form::Scoring ? scalar(stored, {ids[0], criterion})
                                      : scalar(stored, {ids[0]});
        };
        auto shownFirst = [&] {
            QWidget* focus = QApplication::focusWidget();
            auto* box = qobject_cast<QCheckBox*>(focus);
            return box ? qint64(box->isChecked())
                       : qobject_cast<QLineEdit*>(focus)->text().toLongLong();
        };
        change(QStringLiteral("7"));
        press(Qt::Key_End, Qt::ControlModifier);
        const qint64 first = storedFirst();
        QCOMPARE(first, ticks ? 0 : 7);
        QTRY_VERIFY(!RowBlocks::anyPlanned());
        QVERIFY(!page()->findChild<QWidget*>(Names::row(0)));
        if (f == Form::Scoring) {
            Kit::click(page()->findChild<QWidget*>(Names::NextCriterion));
            Kit::click(page()->findChild<QWidget*>(QStringLiteral("BackButton")));
        }

        press(Qt::Key_Home, Qt::ControlModifier);
        QVERIFY(
            page()->findChild<QWidget*>(Names::row(0))->isAncestorOf(QApplication::focusWidget()));
        QCOMPARE(shownFirst(), first);
        change(QStringLiteral("8"));
        press(Qt::Key_Tab);
        QCOMPARE(storedFirst(), ticks ? 1 : 8);
    }

    // A long list left by its key: the next page has the keys at once, and
    // the page left goes while the program is idle, having stored the typed
    // weight once.
    void aLeftListGoesWhileIdle() {
        TestDb db{QString()};
        Seed user(QStringLiteral("v"), 3);
        QList<int> ids;
        for (int i = 0; i < 300; ++i)
            ids << user.criterion(QStringLiteral("c%1").arg(i), 5, true, QStringLiteral("s"));
        TLib::show<TCriteriaWeightingForm>(host->panel());
        settle();
        QTRY_VERIFY(!RowBlocks::anyPlanned());
        const QPointer<QWidget> left = page();
        press(Qt::Key_Tab);
        type(QStringLiteral("7"));
        press(Qt::Key_Escape);
        QVERIFY(on<TMainMenuForm>());
        QVERIFY(!left || !left->isAncestorOf(QApplication::focusWidget()));
        // Back on the tile of the page left.
        QCOMPARE(QApplication::focusWidget()->objectName(), Names::WeightingTile);
        QTRY_VERIFY(!left);
        QCOMPARE(scalar(QStringLiteral("SELECT Weghit FROM UserCriteria WHERE UserCriteriaId = ?"),
                        {ids[0]}),
                 7);
    }

    // The page keys meet the arrows' gates: on the scoring page the next
    // page's arrow, and its keys, wait for the last criterion.
    void pageKeysMeetTheGates() {
        TestDb db;
        Voter(*host, QStringLiteral("v"));
        TLib::show<TAssessmentEditForm>(host->panel());
        settle();
        // From the page itself: in a box PageDown and PageUp move through the list.
        page()->setFocus();
        press(Qt::Key_Left, Qt::AltModifier);
        page()->setFocus();
        press(Qt::Key_PageDown);
        QVERIFY(on<TAssessmentEditForm>());
        press(Qt::Key_PageUp);
        QVERIFY(on<TCriteriaWeightingForm>());
        press(Qt::Key_Right, Qt::AltModifier);
        QVERIFY(on<TCandidaEditForm>());
    }

    // The council line and the delete-all link by keys; the own-list page
    // reads right too.
    void ownListByKeys() {
        TestDb db;
        Voter(*host, QStringLiteral("v"));
        TLib::show<TCandidaEditForm>(host->panel());
        settle();
        QVERIFY(tabToName(Names::CouncilLink));
        answerYesByKeys();
        press(Qt::Key_Return);
        QVERIFY(!CurrentUserPresident);
        // A desktop gives the window back its activation when the question
        // closes; the offscreen platform does not.
        QApplication::setActiveWindow(page()->window());
        QVERIFY(page()->findChild<QLineEdit*>(Names::CandidateBox)->hasFocus());
        type(QStringLiteral("نامزد"));
        press(Qt::Key_Return);
        QCOMPARE(page()->findChildren<QCheckBox*>().size(), 1);
        checkTree();
        QVERIFY(tabToName(Names::DeleteAllLink));
        answerYesByKeys();
        press(Qt::Key_Space);
        QCOMPARE(page()->findChildren<QCheckBox*>().size(), 0);
    }

    // F7 switches the look of the page shown and of those opened after, and
    // back; the tiles' borders, set by style sheet, follow.
    void highContrastKey() {
        TestDb db;
        Voter(*host, QStringLiteral("v"));
        auto text = [this](const QString& name) {
            return page()->findChild<QWidget*>(name)->palette().color(QPalette::WindowText);
        };
        QCOMPARE(text(Names::BackLink), Cream);
        press(Look::HighContrastKey);
        QVERIFY(Look::highContrast());
        QCOMPARE(text(Names::BackLink), QColor(Qt::black));
        QVERIFY(
            page()->findChild<QWidget*>(Names::IntroductionTile)->styleSheet().contains("#000000"));
        TLib::show<TCriteriaWeightingForm>(host->panel());
        settle();
        QCOMPARE(text(Names::NextArrow), QColor(Qt::black));
        press(Look::HighContrastKey);
        QVERIFY(!Look::highContrast());
        QCOMPARE(text(Names::NextArrow), DarkGold);
        QCOMPARE(text(Names::BackLink), Cream);
        // The page built while the look was on has every colour of its own
        // back: its number boxes pale gold, edged grey.
        const QList<NumericEdit*> boxes = page()->findChildren<NumericEdit*>();
        QVERIFY(!boxes.isEmpty());
        for (const NumericEdit* box : boxes) {
            QCOMPARE(box->palette().color(QPalette::Base), PaleGold);
            QCOMPARE(box->palette().color(QPalette::Text),
                     QApplication::palette().color(QPalette::Text));
        }
    }

    // The mark shows around the control reached by keys, in its colour and
    // outside it; a mouse press takes it away, and a click never brings it.
    void focusMark() {
        TestDb db;
        Voter(*host, QStringLiteral("v"));
        QVERIFY(tabToName(Names::IntroductionTile));
        QWidget* mark = Access::focusMark();
        QWidget* tile = QApplication::focusWidget();
        QTRY_VERIFY(mark->isVisible());
        const QRect around(mark->mapToGlobal(QPoint()), mark->size());
        const QRect control(tile->mapToGlobal(QPoint()), tile->size());
        QVERIFY(around.contains(control));
        QVERIFY(around.width() >= control.width() + 4 && around.height() >= control.height() + 4);
        const QImage shot = mark->parentWidget()->grab().toImage();
        const QPoint edge = mark->mapToParent(QPoint(mark->width() / 2, 1));
        QCOMPARE(shot.pixelColor(edge), QColor(0x00, 0x25, 0x7A));

        QTest::mouseClick(page(), Qt::LeftButton, {}, QPoint(400, 600));
        QVERIFY(!mark->isVisible());

        TLib::show<TCriteriaWeightingForm>(host->panel());
        settle();
        auto* box = page()->findChild<NumericEdit*>();
        QTest::mouseClick(box, Qt::LeftButton);
        QVERIFY(box->hasFocus());
        QVERIFY(!mark->isVisible());
    }
};

GOZIDAR_TEST_MAIN(TestAccess)
#include "tst_access.moc"
