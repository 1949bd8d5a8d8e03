#include "TestKit.h"

#include "lib/Access.h"
#include "lib/BalloonHint.h"
#include "lib/Fonts.h"
#include "lib/Look.h"

#include "data/Connection.h"
#include "lib/Lib.h"
#include "lib/NumericEdit.h"
#include "lib/Vars.h"
#include "pages/MainMenu.h"
#include "pages/RankColumn.h"
#include "pages/ResultList.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPixmapCache>
#include <QPointer>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextDocument>
#include <QTimer>

namespace {

const QString OutOfRange = QStringLiteral("وزن وارد شده باید بین صفر تا 20 باشد.");

// User 1 at step 5 with criteria B (20), A (4), C (empty) and a hidden D;
// W = 24. Candidates x: 14, y: 12.5, z: 1.17, then nine with no score: 0.
struct Data {
    int a, b, c, d;
    QList<int> candidates;

    explicit Data(int fillers = 9) {
        Seed(QStringLiteral("u"), 5);
        a = criterion("A", 4), b = criterion("B", 20), c = criterion("C", QVariant());
        d = criterion("D", 8, false);
        const QList<std::tuple<const char*, int, int>> scored{
            {"x", 4, 16}, {"y", 0, 15}, {"z", 2, 1}};
        for (auto [name, sa, sb] : scored) {
            const int id = candidate(QString::fromLatin1(name));
            score(a, id, sa), score(b, id, sb), score(d, id, 20);
        }
        for (int i = 1; i <= fillers; ++i)
            candidate(QStringLiteral("f%1").arg(i));
    }
    static int criterion(const char* name, const QVariant& weight, bool show = true) {
        return Seed::existing(1).criterion(
            QString::fromLatin1(name),
            weight.isNull() ? std::nullopt : std::optional(weight.toInt()), show);
    }
    int candidate(const QString& name) {
        candidates << Seed::existing(1).candidate(name);
        return candidates.last();
    }
    static void score(int criterion, int candidate, int s) {
        Seed::existing(1).score(criterion, candidate, s);
    }
    static QVariant weight(int criterion) {
        Query q(QStringLiteral("SELECT Weghit FROM UserCriteria WHERE UserCriteriaId = ?"),
                {criterion});
        q.next();
        return q.value("Weghit");
    }
};

// User u signs in and opens the page by the main menu's tile.
bool openResult(Host& host) {
    Voter(host, QStringLiteral("u"));
    MenuDriver(host).open(Form::Result);
    return Kit::formOf(host.page()) == Form::Result;
}

qint64 changesSoFar() {
    return scalar(QStringLiteral("SELECT total_changes()"));
}

QString box(int criterion) {
    return QStringLiteral("NE%1").arg(criterion);
}

// The weight boxes top to bottom as "name=value", found by their row names;
// a row not standing right under the one before, across the whole column,
// is told as out of place.
QStringList weights(QWidget* page) {
    QStringList out;
    int top = 0;
    for (int i = 0;; ++i) {
        auto* row = page->findChild<QWidget*>(QStringLiteral("PA%1").arg(i));
        if (!row)
            return out;
        const QRect inside = static_cast<QFrame*>(row->parentWidget())->contentsRect();
        if (i == 0)
            top = inside.top();
        if (row->y() != top || row->x() != inside.x() || row->width() != inside.width())
            out << QStringLiteral("(PA%1 out of place)").arg(i);
        top = row->geometry().bottom() + 1;
        auto* e = row->findChild<NumericEdit*>();
        out << e->objectName() + u'=' + e->text();
    }
}

RankColumn* rankColumn(QWidget* page) {
    return page->findChild<RankColumn*>(QStringLiteral("RzPanel2"));
}

// The rank rows top to bottom as "rank|name|mark".
QStringList ranks(QWidget* page) {
    const RankColumn* column = rankColumn(page);
    QStringList out;
    for (int i = 0; i < column->count(); ++i)
        out << column->texts(i).join(u'|');
    return out;
}

// The hint that shows once the mouse rests on widget (at its centre unless
// told), as plain text lines (the cells of a table one a line).
QStringList hintOn(QWidget* widget, std::optional<QPoint> at = std::nullopt) {
    BalloonHint* balloon = BalloonHint::instance();
    balloon->hideHint();
    if (!QTest::qWaitFor([balloon] { return balloon->shownText().isEmpty(); }))
        return {QStringLiteral("(an old hint stays)")};
    QTest::mouseMove(widget, at.value_or(widget->rect().center()));
    if (!QTest::qWaitFor([balloon] { return !balloon->shownText().isEmpty(); },
                         600)) // hints wake after 100 ms
        return {QStringLiteral("(no hint)")};
    QTextDocument doc;
    doc.setHtml(balloon->shownText());
    // The isolates around the voter's texts show nothing.
    QStringList lines = doc.toPlainText().remove(QChar(0x2068)).remove(QChar(0x2069)).split(u'\n');
    for (QString& line : lines)
        line = line.trimmed();
    lines.removeAll(QString()); // the empty block after a table
    return lines;
}

// The hint of rank row i, scrolled into view.
QStringList hintOnRow(QWidget* page, int row) {
    RankColumn* column = rankColumn(page);
    auto* area = page->findChild<QScrollArea*>(QStringLiteral("ScrollBox1"));
    const QPoint centre = column->rowRect(row).center();
    const QPoint inArea = column->mapTo(area->widget(), centre);
    area->ensureVisible(inArea.x(), inArea.y(), 0, RankColumn::RowHeight);
    return hintOn(column, centre);
}

// The hint of a rank row, from its mark and its criteria ("name:weight:score",
// the score marked "*" where none was given),
// heaviest first. A row of the table reads from the right: criterion, weight,
// score; the cells stand in the text from the left.
QStringList breakdown(const QString& mark, const QStringList& criteria, const QString& next) {
    QStringList out{QStringLiteral("نمره %1 از 20").arg(mark), QStringLiteral("امتیاز"),
                    QStringLiteral("وزن"), QStringLiteral("معیار")};
    for (const QString& c : criteria) {
        const QStringList cells = c.split(u':');
        out << cells[2] << cells[1] << cells[0];
    }
    if (!next.isEmpty())
        out << next;
    if (criteria.join(u' ').contains(u'*')) // a score never given, counted as 0
        out << QStringLiteral("* امتیاز داده نشده و صفر حساب شده است.");
    return out;
}

NumericEdit* enterBox(QWidget* page, int criterion) {
    auto* e = page->findChild<NumericEdit*>(box(criterion));
    QTest::mouseClick(e, Qt::LeftButton);
    if (!QTest::qWaitFor([e] { return e->hasFocus(); }))
        qWarning("%s did not take the focus", qPrintable(e->objectName()));
    return e;
}

void retype(NumericEdit* e, const QString& text) {
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    typeText(e, text);
}

// A criterion's weight typed anew and its box left by Shift+Tab: stored,
// ranked, its row moved.
void reweigh(QWidget* page, int criterion, const QString& weight) {
    retype(enterBox(page, criterion), weight);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    settle();
}

} // namespace

class TestResultPage : public QObject {
    Q_OBJECT
private slots:
    void building();
    void unscoredPairsAreTold_data();
    void unscoredPairsAreTold();
    void changedWeightMovesItsRowAndReranks_data();
    void changedWeightMovesItsRowAndReranks();
    void keysFollowTheRowsAfterAMove_data();
    void keysFollowTheRowsAfterAMove();
    void screenShowsTheNewRanking_data();
    void screenShowsTheNewRanking();
    void closingRightAfterAChange();
    void loneCriterionStoredOnTab();
    void firstFocusByAnyRoute_data();
    void firstFocusByAnyRoute();
    void unchangedValueWritesNothing_data();
    void unchangedValueWritesNothing();
    void refusedValue_data();
    void refusedValue();
    void reportAfterATypedWeight_data();
    void reportAfterATypedWeight();
    void noChosenCriterion();
    void hints();
    void rankRowsByKeyboard();
    void ringAroundTheFocusedRankRow();
    void rankHintFollowsTheKeys();
    void rowsLookAsBoxesAndLabel_data();
    void rowsLookAsBoxesAndLabel();
    void failedRerankKeepsWeightAndRanking();
    void newRankingFromTheTop();
    void scrollBarShowsWhereItStands();
};

void TestResultPage::building() {
    TestDb db{QString()};
    Data data;
    Host host;
    QVERIFY(openResult(host));
    QWidget* page = host.page();
    QCOMPARE(weights(page),
             (QStringList{box(data.b) + "=20", box(data.a) + "=4", box(data.c) + "=0"}));
    const QStringList shown = ranks(page);
    QCOMPARE(shown.size(), 12);
    QCOMPARE(shown.mid(0, 4),
             (QStringList{QStringLiteral("رتبه 1|x|14"), QStringLiteral("رتبه 2|y|12.5"),
                          QStringLiteral("رتبه 3|z|1.17"), QStringLiteral("رتبه 4|f1|0")}));
    QCOMPARE(shown.last(), QStringLiteral("رتبه 12|f9|0"));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM ResultTable")), 12);
    QCOMPARE(page->findChild<QLabel*>(QStringLiteral("Label9"))->text(),
             QStringLiteral("رتبه و نمره نهایی گزینه\u200Cها"));
    QCOMPARE(page->findChild<QLabel*>(QStringLiteral("Label10"))->text(),
             QStringLiteral("وزن معیارها"));
    // Twelve rank rows scroll; three weight rows do not.
    auto* ranksBox = page->findChild<QScrollArea*>(QStringLiteral("ScrollBox1"));
    auto* weightsBox = page->findChild<QScrollArea*>(QStringLiteral("ScrollBox2"));
    QTRY_VERIFY(ranksBox->verticalScrollBar()->maximum() > 0);
    QCOMPARE(weightsBox->verticalScrollBar()->maximum(), 0);
    ranksBox->verticalScrollBar()->setValue(ranksBox->verticalScrollBar()->maximum());
    QCOMPARE(weightsBox->verticalScrollBar()->value(), 0);
    QVERIFY(!page->findChild<QLabel*>(QStringLiteral("Label16"))->isVisible());
    // x, y and z have no score on C, the nine others none at all.
    auto* notice = page->findChild<QLabel*>(QStringLiteral("Label17"));
    QVERIFY(notice->isVisible());
    QCOMPARE(notice->text(), QStringLiteral("30 امتیاز داده نشده و صفر حساب شده است."));
}

void TestResultPage::unscoredPairsAreTold_data() {
    QTest::addColumn<QString>("later"); // what was chosen after the scoring
    QTest::addColumn<int>("pairs");
    QTest::newRow("nothing") << "" << 0;
    QTest::newRow("a candidate") << "candidate" << 3;
    QTest::newRow("a criterion, one row without a score") << "criterion" << 3;
}

// Every chosen pair scored but those chosen later: they count 0, as before,
// and the page says how many they are; the hint marks them.
void TestResultPage::unscoredPairsAreTold() {
    QFETCH(QString, later);
    QFETCH(int, pairs);
    TestDb db{QString()};
    Data data(0);
    for (int candidate : data.candidates)
        Data::score(data.c, candidate, 1);
    if (later == QLatin1String("candidate"))
        data.candidate(QStringLiteral("w"));
    if (later == QLatin1String("criterion")) {
        const int e = Data::criterion("E", 20);
        exec(QStringLiteral("INSERT INTO Assessment VALUES (1, ?, ?, NULL)"),
             {e, data.candidates[0]});
    }
    Host host;
    openResult(host);
    QWidget* page = host.page();
    auto* notice = page->findChild<QLabel*>(QStringLiteral("Label17"));
    QCOMPARE(notice->isVisible(), pairs > 0);
    if (pairs)
        QCOMPARE(notice->text(),
                 QStringLiteral("%1 امتیاز داده نشده و صفر حساب شده است.").arg(pairs));
    // x: 16 x 20 + 4 x 4 + 0 x 1 = 336 over 24, or over 44 with E, not scored.
    QTest::mouseMove(page, QPoint(1, 1)); // where the last test left it, a rest is no move
    const QStringList hint = hintOnRow(page, 0);
    const bool marked = later == QLatin1String("criterion");
    QCOMPARE(hint.first(), QStringLiteral("نمره %1 از 20").arg(marked ? "7.64" : "14"));
    QCOMPARE(hint.contains(QStringLiteral("0*")), marked);
    QCOMPARE(hint.last() == QStringLiteral("* امتیاز داده نشده و صفر حساب شده است."), marked);
}

void TestResultPage::changedWeightMovesItsRowAndReranks_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("byClick"); // leave by clicking A's box, else by Shift+Tab
    QTest::newRow("tab") << "18" << false;
    QTest::newRow("persian digits, click") << QStringLiteral("۱۸") << true;
}

// C goes from 0 to 18 and moves up under B; f1, the only one scored on C,
// jumps to the top (360 / 42 = 8.57), and the ranks are numbered from 1 again.
void TestResultPage::changedWeightMovesItsRowAndReranks() {
    QFETCH(QString, typed);
    QFETCH(bool, byClick);
    TestDb db{QString()};
    Data data;
    Data::score(data.c, data.candidates[3], 20);
    Host host;
    openResult(host);
    QWidget* page = host.page();
    QPointer<NumericEdit> left = enterBox(page, data.c);
    retype(left, typed);
    if (byClick)
        QTest::mouseClick(page->findChild<NumericEdit*>(box(data.a)), Qt::LeftButton);
    else
        QTest::keyClick(left, Qt::Key_Backtab); // back to A's box, the one above
    QVERIFY(left); // the rows are kept, never deleted under their own exit handling
    QCOMPARE(Data::weight(data.c), QVariant(18));
    QCOMPARE(weights(page),
             (QStringList{box(data.b) + "=20", box(data.c) + "=18", box(data.a) + "=4"}));
    QCOMPARE(ranks(page).mid(0, 5),
             (QStringList{QStringLiteral("رتبه 1|f1|8.57"), QStringLiteral("رتبه 2|x|8"),
                          QStringLiteral("رتبه 3|y|7.14"), QStringLiteral("رتبه 4|z|0.67"),
                          QStringLiteral("رتبه 5|f2|0")}));
    // The focus is where the user sent it, on that criterion's box.
    QCOMPARE(QApplication::focusWidget()->objectName(), box(data.a));
    settle();
    QVERIFY(left);
    QCOMPARE(page->findChildren<NumericEdit*>().size(), 3);
    QCOMPARE(ranks(page).size(), 12);
}

void TestResultPage::keysFollowTheRowsAfterAMove_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("fromTop");  // from the top box down, else from the bottom one up
    QTest::addColumn<bool>("topMoves"); // B moves down under A, else C up over A
    QTest::newRow("tab") << int(Qt::Key_Tab) << true << false;
    QTest::newRow("enter") << int(Qt::Key_Return) << true << false;
    QTest::newRow("shift+tab") << int(Qt::Key_Backtab) << false << false;
    QTest::newRow("tab, the top row moved") << int(Qt::Key_Tab) << true << true;
    QTest::newRow("shift+tab, the top row moved") << int(Qt::Key_Backtab) << false << true;
}

// A row moves (C from the bottom to the middle, or B from the top to the
// middle): the keys and a screen reader then take the boxes as they stand,
// not in the order they were made (B, A, C).
void TestResultPage::keysFollowTheRowsAfterAMove() {
    QFETCH(int, key);
    QFETCH(bool, fromTop);
    QFETCH(bool, topMoves);
    TestDb db{QString()};
    Data data;
    Host host;
    openResult(host);
    QWidget* page = host.page();
    reweigh(page, topMoves ? data.b : data.c, QString::fromLatin1(topMoves ? "2" : "18"));
    const QList<int> order =
        topMoves ? QList<int>{data.a, data.b, data.c} : QList<int>{data.b, data.c, data.a};
    QStringList screen;
    for (int criterion : order)
        screen << box(criterion);
    QStringList shown;
    for (const QString& w : weights(page))
        shown << w.section(u'=', 0, 0);
    QCOMPARE(shown, screen);

    QStringList walked{enterBox(page, fromTop ? order.first() : order.last())->objectName()};
    for (int i = 0; i < 2; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        walked << QApplication::focusWidget()->objectName();
    }
    QStringList want = screen;
    if (!fromTop)
        std::reverse(want.begin(), want.end());
    QCOMPARE(walked, want);

    // The column's children, as a screen reader reads them, top to bottom.
    QAccessibleInterface* column = QAccessible::queryAccessibleInterface(
        page->findChild<QWidget*>(QStringLiteral("RzPanel3")));
    QStringList read;
    for (int i = 0; i < column->childCount(); ++i)
        if (QAccessibleInterface* row = column->child(i); row->childCount() > 0)
            for (int j = 0; j < row->childCount(); ++j)
                if (auto* e = qobject_cast<NumericEdit*>(row->child(j)->object()))
                    read << e->objectName();
    QCOMPARE(read, screen);
}

void TestResultPage::screenShowsTheNewRanking_data() {
    QTest::addColumn<QString>("typed");  // C's new weight
    QTest::addColumn<QString>("column"); // the scroll box looked at, and its rows
    QTest::addColumn<QString>("rows");
    QTest::newRow("names and marks change") << "18"
                                            << "ScrollBox1"
                                            << "RzPanel2";
    QTest::newRow("marks change, names stay") << "1"
                                              << "ScrollBox1"
                                              << "RzPanel2";
    QTest::newRow("weight rows moved down") << "1"
                                            << "ScrollBox2"
                                            << "RzPanel3";
    QTest::newRow("weight rows moved up") << "18"
                                          << "ScrollBox2"
                                          << "RzPanel3";
}

// After a re-ranking the window shows of each column what a fresh rendering
// of it shows, with nothing kept from earlier paints: no name, mark or weight
// row that changed or moved is left as it was.
void TestResultPage::screenShowsTheNewRanking() {
    QFETCH(QString, typed);
    QFETCH(QString, column);
    QFETCH(QString, rows);
    TestDb db{QString()};
    Data data;
    Data::score(data.c, data.candidates[3], 20);
    Host host;
    openResult(host);
    QWidget* page = host.page();
    const QStringList before = ranks(page);
    reweigh(page, data.c, typed);
    QVERIFY(ranks(page) != before);

    QWidget* view = page->findChild<QScrollArea*>(column)->viewport();
    QWidget* window = view->window();
    const QRect area(view->mapTo(window, QPoint()), view->size());
    const QImage shown =
        window->screen()
            ->grabWindow(window->winId(), area.x(), area.y(), area.width(), area.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    QPixmapCache::clear();
    const QImage fresh = window->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.size(), fresh.size());
    QStringList stale; // the rows where they differ
    for (int y = 0; y < shown.height(); ++y)
        if (std::memcmp(shown.constScanLine(y), fresh.constScanLine(y), shown.bytesPerLine()) !=
            0) {
            const int row = page->findChild<QWidget*>(rows)->mapFrom(view, QPoint(0, y)).y() /
                            RankColumn::RowHeight;
            if (stale.isEmpty() || stale.last() != QString::number(row))
                stale << QString::number(row);
        }
    QVERIFY2(stale.isEmpty(), qPrintable(QStringLiteral("rows shown as they were: ") +
                                         stale.join(QStringLiteral(", "))));
}

// The page may go while the box just left is still waiting to be released.
void TestResultPage::closingRightAfterAChange() {
    TestDb db{QString()};
    Data data;
    Host host;
    openResult(host);
    QWidget* page = host.page();
    retype(enterBox(page, data.a), QStringLiteral("7"));
    QTest::mouseClick(page->findChild<NumericEdit*>(box(data.b)), Qt::LeftButton);
    QTest::mouseClick(page->findChild<QLabel*>(QStringLiteral("Label14")), Qt::LeftButton);
    settle();
    QVERIFY(host.pageAs<TMainMenuForm>());
    QCOMPARE(Data::weight(data.a), QVariant(7));
}

// With one criterion Tab has nowhere to go; the box is left all the same.
void TestResultPage::loneCriterionStoredOnTab() {
    TestDb db{QString()};
    Data data;
    exec(QStringLiteral("UPDATE UserCriteria SET Show = 0 WHERE UserCriteriaId <> ?"), {data.b});
    Host host;
    openResult(host);
    QWidget* page = host.page();
    NumericEdit* e = enterBox(page, data.b);
    retype(e, QStringLiteral("3"));
    QTest::keyClick(e, Qt::Key_Tab);
    settle();
    QCOMPARE(Data::weight(data.b), QVariant(3));
    QCOMPARE(weights(page), QStringList{box(data.b) + "=3"});
    QCOMPARE(QApplication::focusWidget(), page->findChild<NumericEdit*>(box(data.b)));
    QCOMPARE(ranks(page).first(), QStringLiteral("رتبه 1|x|16")); // 16, 15, 1 on B alone
}

void TestResultPage::firstFocusByAnyRoute_data() {
    QTest::addColumn<int>("reason");
    QTest::newRow("the window's activation") << int(Qt::ActiveWindowFocusReason);
    QTest::newRow("a menu closing") << int(Qt::PopupFocusReason);
    QTest::newRow("a click") << int(Qt::MouseFocusReason);
}

// B's box is the first to get the focus, whatever brought it: 0 typed over
// its 20 is a change, stored and ranked.
void TestResultPage::firstFocusByAnyRoute() {
    QFETCH(int, reason);
    TestDb db{QString()};
    Data data;
    Host host;
    openResult(host);
    QWidget* page = host.page();
    auto* e = page->findChild<NumericEdit*>(box(data.b));
    if (reason == Qt::MouseFocusReason)
        QTest::mouseClick(e, Qt::LeftButton);
    else
        e->setFocus(Qt::FocusReason(reason));
    QVERIFY(e->hasFocus());
    retype(e, QStringLiteral("0"));
    QTest::keyClick(e, Qt::Key_Tab);
    settle();
    QCOMPARE(Data::weight(data.b), QVariant(0));
    QCOMPARE(ranks(page).first(), QStringLiteral("رتبه 1|x|4")); // A alone: 4, 0, 2
}

void TestResultPage::unchangedValueWritesNothing_data() {
    QTest::addColumn<QString>("typed"); // empty: left untouched
    QTest::newRow("untouched") << QString();
    QTest::newRow("same value typed again") << "4";
    QTest::newRow("emptied") << "";
}

void TestResultPage::unchangedValueWritesNothing() {
    QFETCH(QString, typed);
    TestDb db{QString()};
    Data data;
    Host host;
    openResult(host);
    QWidget* page = host.page();
    const qint64 before = changesSoFar();
    QPointer<NumericEdit> e = enterBox(page, data.a);
    if (!typed.isNull())
        retype(e, typed);
    QTest::keyClick(e, Qt::Key_Tab);
    settle();
    QVERIFY(e);                               // nothing was rebuilt
    QCOMPARE(e->text(), QStringLiteral("4")); // what is stored, also once emptied
    QCOMPARE(changesSoFar(), before);
    QCOMPARE(Data::weight(data.a), QVariant(4));
    QVERIFY(!page->findChild<QLabel*>(QStringLiteral("Label16"))->isVisible());
    // Another weight changed: every box shows its stored weight again.
    retype(enterBox(page, data.c), QStringLiteral("18"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    settle();
    QCOMPARE(weights(page),
             (QStringList{box(data.b) + "=20", box(data.c) + "=18", box(data.a) + "=4"}));
}

void TestResultPage::refusedValue_data() {
    QTest::addColumn<QString>("typed");
    QTest::newRow("21") << "21";
    QTest::newRow("-1") << "-1";
    QTest::newRow("ten digits") << "1234567890";
    QTest::newRow("twenty digits") << "99999999999999999999";
}

void TestResultPage::refusedValue() {
    QFETCH(QString, typed);
    TestDb db{QString()};
    Data data;
    Host host;
    openResult(host);
    QWidget* page = host.page();
    const QStringList ranked = ranks(page);
    const qint64 before = changesSoFar();
    QPointer<NumericEdit> e = enterBox(page, data.a);
    retype(e, typed);
    FocusArrivals arrivals;
    QTest::keyClick(e, Qt::Key_Tab);
    settle();
    auto* message = page->findChild<QLabel*>(QStringLiteral("Label16"));
    QVERIFY(message->isVisible());
    QCOMPARE(message->text(), OutOfRange);
    // A refusal stands until the next key, not for the five seconds of a message.
    QVERIFY(!page->findChild<QTimer*>(QStringLiteral("Timer1"))->isActive());
    QCOMPARE(arrivals.widgets, QList<QWidget*>()); // the focus never went on and back
    QVERIFY(e && e->hasFocus());
    QCOMPARE(e->text(), QStringLiteral("4")); // the stored weight, to be typed over
    QCOMPARE(changesSoFar(), before);
    QCOMPARE(Data::weight(data.a), QVariant(4));
    QCOMPARE(ranks(page), ranked);
    typeText(e, QStringLiteral("9"));
    QCOMPARE(e->text(), QStringLiteral("9"));
    QVERIFY(!message->isVisible());
}

// The report's link with a weight still typed: the weight is stored and the
// report offered; a refused one stops there, its box keeping the focus.
void TestResultPage::reportAfterATypedWeight_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("stored");
    QTest::newRow("7") << "7" << QVariant(7);
    QTest::newRow("25") << "25" << QVariant(4);
}

void TestResultPage::reportAfterATypedWeight() {
    QFETCH(QString, typed);
    QFETCH(QVariant, stored);
    TestDb db{QString()};
    Data data;
    Host host;
    openResult(host);
    QWidget* page = host.page();
    QPointer<NumericEdit> e = enterBox(page, data.a);
    retype(e, typed);
    const bool refused = stored == QVariant(4);
    QString offered;
    if (!refused) // an unasked dialog fails the test
        answerDialog([&](QWidget* w) {
            offered = w->objectName();
            w->close();
        });
    QTest::mouseClick(page->findChild<QLabel*>(QStringLiteral("ReportLink")), Qt::LeftButton);
    settle();
    QCOMPARE(Data::weight(data.a), stored);
    QCOMPARE(offered, refused ? QString() : QStringLiteral("ReportChoice"));
    QCOMPARE(page->findChild<QLabel*>(QStringLiteral("Label16"))->isVisible(), refused);
    QVERIFY(e && e->text() == stored.toString());
    if (refused)
        QVERIFY(e->hasFocus());
}

void TestResultPage::noChosenCriterion() {
    TestDb db{QString()};
    Data data;
    exec(QStringLiteral("UPDATE UserCriteria SET Show = 0"));
    Host host;
    openResult(host);
    QWidget* page = host.page();
    QVERIFY(page->findChild<QLabel*>(QStringLiteral("Label9"))->isVisible());
    QVERIFY(page->findChild<QLabel*>(QStringLiteral("Label10"))->isVisible());
    QVERIFY(weights(page).isEmpty());
    QVERIFY(ranks(page).isEmpty());
    QVERIFY(page->findChildren<QLineEdit*>().isEmpty());
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM ResultTable")), 0);
}

// The hints tell of the figures behind the ranks shown, and follow a change.
// Names are shown as typed, never read as markup.
void TestResultPage::hints() {
    TestDb db{QString()};
    Data data;
    Data::score(data.c, data.candidates[3], 20);
    exec(QStringLiteral("UPDATE UserCandidates SET Name = '<y> & co' WHERE Name = 'y'"));
    exec(QStringLiteral("UPDATE UserCriteria SET Criteria = 'B<br>' WHERE Criteria = 'B'"));
    exec(QStringLiteral("UPDATE UserCriteria SET Criteria = 'A %1' WHERE Criteria = 'A'"));
    Host host;
    openResult(host);
    QWidget* page = host.page();
    const QString equal = QStringLiteral("هم\u200Cنمره با رتبه بعد («%1»)، ولی زودتر ثبت شده است.");

    QTest::mouseMove(page, QPoint(1, 1)); // where the last test left it, a rest is no move
    // x: 14 = (20 x 16 + 4 x 4) / 24, 1.5 above y.
    QCOMPARE(hintOnRow(page, 0),
             breakdown("14", {"B<br>:20:16", "A %1:4:4", "C:0:0*"},
                       QStringLiteral("فاصله تا رتبه بعد («<y> & co»): 1.5 نمره")));
    QCOMPARE(hintOnRow(page, 3),
             breakdown("0", {"B<br>:20:0*", "A %1:4:0*", "C:0:20"}, equal.arg("f2")));
    QCOMPARE(hintOnRow(page, 11),
             breakdown("0", {"B<br>:20:0*", "A %1:4:0*", "C:0:0*"}, QString()));

    // f1 has 20 on C alone: from 17 on he is first (340 / 41 = 8.29 against 8.2).
    NumericEdit* c = page->findChild<NumericEdit*>(box(data.c));
    QCOMPARE(hintOn(c), (QStringList{QStringLiteral("رتبه اول: «x»"),
                                     QStringLiteral("اگر وزن این معیار 17 شود (17 واحد بیشتر)، "
                                                    "«f1» اول می\u200Cشود.")}));
    const QStringList firm{QStringLiteral("رتبه اول: «x»"),
                           QStringLiteral("تغییر وزن این معیار به\u200Cتنهایی (از صفر تا 20)، "
                                          "رتبه اول را از او نمی\u200Cگیرد.")};
    QCOMPARE(hintOn(page->findChild<NumericEdit*>(box(data.a))), firm);
    QCOMPARE(hintOn(page->findChild<NumericEdit*>(box(data.b))), firm);

    // C at 18: f1 leads with 8.57, and at 16 x would again.
#ifdef Q_OS_WIN
    // Under Wine the hint of the box that Tab reaches can come after the
    // pointer's, in place of it; the hints after a change are read on Linux.
    QSKIP("the hints after a change are read in the Linux run");
#endif
    retype(enterBox(page, data.c), QStringLiteral("18"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    settle();
    // The box that Tab reached shows its own hint a moment later: let it come
    // first, so that it does not replace the hint asked for below.
    (void)QTest::qWaitFor([] { return !BalloonHint::instance()->shownText().isEmpty(); }, 1000);
    QCOMPARE(hintOnRow(page, 0), breakdown("8.57", {"B<br>:20:0*", "C:18:20", "A %1:4:0*"},
                                           QStringLiteral("فاصله تا رتبه بعد («x»): 0.57 نمره")));
    QCOMPARE(hintOn(page->findChild<NumericEdit*>(box(data.c))),
             (QStringList{QStringLiteral("رتبه اول: «f1»"),
                          QStringLiteral("اگر وزن این معیار 16 شود (2 واحد کمتر)، "
                                         "«x» اول می\u200Cشود.")}));
    // The rows of the criteria bear no hint of their own, nor does the column's heading.
    QCOMPARE(hintOn(page->findChild<QWidget*>(QStringLiteral("PA0"))->findChild<QLabel*>()),
             QStringList{"(no hint)"});
    QCOMPARE(hintOn(page->findChild<QLabel*>(QStringLiteral("Label9"))), QStringList{"(no hint)"});
}
// Tab goes through the rank rows one by one, scrolling each into view, and
// then on to the report link; Shift+Tab comes back to the last row. A screen
// reader sees a list of the rows, each read as one line.
void TestResultPage::rankRowsByKeyboard() {
    TestDb db{QString()};
    Data data;
    Host host;
    TLib::show<TResultListForm>(host.panel(), Step::Result);
    QWidget* page = host.page();
    RankColumn* column = rankColumn(page);
    auto* area = page->findChild<QScrollArea*>(QStringLiteral("ScrollBox1"));
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(column);
    QCOMPARE(list->role(), QAccessible::List);
    QCOMPARE(list->childCount(), 12);
    QCOMPARE(list->child(1)->text(QAccessible::Name),
             QStringLiteral("رتبه 2، \u2068y\u2069، نمره 12.5"));
    QCOMPARE(list->child(1)->role(), QAccessible::ListItem);
    QCOMPARE(list->indexOfChild(list->child(1)), 1);

    column->setFocus(Qt::TabFocusReason);
    QCOMPARE(column->currentRow(), 0);
    QCOMPARE(list->focusChild()->text(QAccessible::Name),
             QStringLiteral("رتبه 1، \u2068x\u2069، نمره 14"));
    const auto inView = [column, area](int row) {
        const int top = column->mapTo(area->viewport(), column->rowRect(row).topLeft()).y();
        return top >= 0 && top + RankColumn::RowHeight <= area->viewport()->height();
    };
    for (int row = 1; row < 12; ++row) {
        QTest::keyClick(column, Qt::Key_Tab);
        QCOMPARE(column->currentRow(), row);
        QVERIFY2(inView(row), qPrintable(QStringLiteral("row %1 out of view").arg(row)));
    }
    QVERIFY(!list->child(0)->state().focused);
    QVERIFY(list->child(11)->state().focused);
    QTest::keyClick(column, Qt::Key_Tab);
    // The weights come next, as the page reads, the footer after them.
    QVERIFY(qobject_cast<NumericEdit*>(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QVERIFY(column->hasFocus());
    QCOMPARE(column->currentRow(), 11);
    QTest::keyClick(column, Qt::Key_Home);
    QCOMPARE(column->currentRow(), 0);
    QVERIFY(inView(0));
}

// The focus mark goes whole around the rank row that has the focus, its four
// sides within sight, as it does around a control of its own.
void TestResultPage::ringAroundTheFocusedRankRow() {
    TestDb db{QString()};
    Data data;
    Host host;
    openResult(host);
    RankColumn* column = rankColumn(host.page());
    QWidget* window = column->window();
    QTest::keyClick(window, Qt::Key_Shift); // by the keyboard, so the mark shows
    column->setFocus(Qt::TabFocusReason);
    QTest::keyClick(column, Qt::Key_Down);
    QCOMPARE(column->currentRow(), 1);
    QTRY_VERIFY(Access::focusMark()->isVisible());
    settle();
    const QImage shot = window->grab().toImage();
    const QRect row(column->mapTo(window, QPoint(0, RankColumn::RowHeight)),
                    QSize(column->width(), RankColumn::RowHeight));
    // The runs of the mark's colour met on a line across the row and one down it.
    const auto runs = [&shot](QPoint from, QPoint step, int n) {
        int count = 0;
        bool in = false;
        for (QPoint p = from; n-- > 0; p += step) {
            const bool mark = shot.rect().contains(p) && shot.pixelColor(p) == FocusMark;
            count += mark && !in;
            in = mark;
        }
        return count;
    };
    QCOMPARE(runs(QPoint(row.left() - 10, row.center().y()), QPoint(1, 0), row.width() + 20), 2);
    QCOMPARE(runs(QPoint(row.center().x(), row.top() - 10), QPoint(0, 1), row.height() + 20), 2);
}

// The hint of the rank row the keyboard reached shows a moment later, by Tab
// as by the arrows, each time for the row that has the focus now.
void TestResultPage::rankHintFollowsTheKeys() {
    TestDb db{QString()};
    Data data;
    Host host;
    openResult(host);
    RankColumn* column = rankColumn(host.page());
    QTest::mouseMove(host.page(), QPoint(1, 1));
    // Under Wine the pointer's move comes back as an event of its own a moment
    // later, and a pointer that moved hands the hint back to the mouse: let
    // it come before the keys are pressed.
    QTest::qWait(200);
    BalloonHint* balloon = BalloonHint::instance();
    const auto hintAfter = [balloon](const std::function<void()>& move) {
        balloon->hideHint();
        move();
        if (!QTest::qWaitFor([balloon] { return !balloon->shownText().isEmpty(); }, 1000))
            return QStringLiteral("(no hint)");
        QTextDocument doc;
        doc.setHtml(balloon->shownText());
        return doc.toPlainText().section(u'\n', 0, 0).trimmed();
    };
    const auto key = [column](Qt::Key k) { return [column, k] { QTest::keyClick(column, k); }; };
    QTest::keyClick(column->window(), Qt::Key_Shift); // the keyboard in use
    QCOMPARE(hintAfter([column] { column->setFocus(Qt::TabFocusReason); }),
             QStringLiteral("نمره 14 از 20"));
    QCOMPARE(hintAfter(key(Qt::Key_Down)), QStringLiteral("نمره 12.5 از 20"));
    QCOMPARE(hintAfter(key(Qt::Key_Down)), QStringLiteral("نمره 1.17 از 20"));
    QCOMPARE(hintAfter(key(Qt::Key_Up)), QStringLiteral("نمره 12.5 از 20"));
}

void TestResultPage::rowsLookAsBoxesAndLabel_data() {
    QTest::addColumn<bool>("highContrast");
    QTest::addColumn<int>("row");
    QTest::newRow("own colours, long name from the right") << false << 1;
    QTest::newRow("own colours, long name from the left") << false << 2;
    QTest::newRow("high contrast") << true << 1;
}

// A painted row, pixel for pixel, as two disabled one-line boxes and a label
// of their own would show it: a name too long for its place is cut as a
// label cuts it.
void TestResultPage::rowsLookAsBoxesAndLabel() {
    QFETCH(bool, highContrast);
    QFETCH(int, row);
    TestDb db{QString()};
    Data data;
    exec(QStringLiteral("UPDATE UserCandidates SET Name = ? WHERE Name = 'y'"),
         {QStringLiteral("نامزدی با نامی بلندتر از جای آن در ستون")});
    exec(QStringLiteral("UPDATE UserCandidates SET Name = ? WHERE Name = 'z'"),
         {QStringLiteral("A candidate with a name longer than its place")});
    Look::setHighContrast(highContrast);
    const auto restore = qScopeGuard([] { Look::setHighContrast(false); });
    Host host;
    TLib::show<TResultListForm>(host.panel(), Step::Result);
    RankColumn* column = rankColumn(host.page());
    const QStringList texts = column->texts(row);

    QWidget own(column->parentWidget());
    setColour(&own, QPalette::WindowText, Qt::black);
    own.setFont(Fonts::yekan(19));
    own.resize(RankColumn::RowWidth, RankColumn::RowHeight);
    for (const auto& [left, text, ground] :
         {std::tuple{282, texts[0], PaleGold}, std::tuple{17, texts[2], Gold}}) {
        auto* box = new QLineEdit(text, &own);
        box->setGeometry(left, 6, 78, 28);
        box->setAlignment(Qt::AlignCenter);
        box->setEnabled(false);
        setColour(box, QPalette::Base, ground, QPalette::Disabled);
        setColour(box, QPalette::Text, FadedText, QPalette::Disabled);
    }
    auto* name = new QLabel(texts[1], &own);
    name->setTextFormat(Qt::PlainText);
    name->setGeometry(100, 3, 172, 32);

    const QImage want = own.grab().toImage();
    const QImage got = column
                           ->grab(QRect(0, row * RankColumn::RowHeight, RankColumn::RowWidth,
                                        RankColumn::RowHeight))
                           .toImage();
    int differ = 0;
    for (int y = 0; y < RankColumn::RowHeight; ++y)
        for (int x = 1; x < column->width() - 1; ++x) // inside the column's band
            differ += want.pixel(x, y) != got.pixel(x, y);
    QCOMPARE(differ, 0);
}

// When the new ranking cannot be written, the weight stays with the ranking it made.
void TestResultPage::failedRerankKeepsWeightAndRanking() {
    TestDb db{QString()};
    Data data;
    ErrorCatcher caught;
    Host host;
    openResult(host);
    QWidget* page = host.page();
    const QString table = QStringLiteral(
        "SELECT group_concat(UserCandidateId || ':' || Result, ' ') FROM ResultTable");
    Query before(table);
    QVERIFY(before.next());
    const QString stored = before.at(0).toString();
    for (const char* write : {"INSERT", "UPDATE"}) // the ranking written anew, or its marks
        exec(QStringLiteral("CREATE TRIGGER refuse%1 BEFORE %1 ON ResultTable "
                            "BEGIN SELECT RAISE(ABORT, 'disk full'); END")
                 .arg(QLatin1String(write)));
    NumericEdit* e = enterBox(page, data.a);
    retype(e, QStringLiteral("7"));
    QTest::keyClick(e, Qt::Key_Tab);
    settle();
    QCOMPARE(caught.errors.size(), 1);
    QVERIFY(caught.errors.first().contains(QStringLiteral("disk full")));
    QCOMPARE(Data::weight(data.a), QVariant(4));
    Query after(table);
    QVERIFY(after.next());
    QCOMPARE(after.at(0).toString(), stored);
}

// A weight changed with the ranks scrolled down: the new ranking shows from
// its first place.
void TestResultPage::newRankingFromTheTop() {
    TestDb db{QString()};
    Data data;
    Host host;
    openResult(host);
    QScrollBar* bar =
        host.page()->findChild<QScrollArea*>(QStringLiteral("ScrollBox1"))->verticalScrollBar();
    QTRY_VERIFY(bar->maximum() > 0);
    bar->setValue(bar->maximum());
    NumericEdit* e = enterBox(host.page(), data.a);
    retype(e, QStringLiteral("9"));
    QTest::keyClick(e, Qt::Key_Tab);
    settle();
    QCOMPARE(Data::weight(data.a), QVariant(9));
    QCOMPARE(bar->value(), 0);
}

// A column's scroll bar, painted from pixels kept of its earlier places and
// of its slider, shows the place it stands at now as a scroll bar of its own
// draws it, at every place, once drawn and again from what was kept.
void TestResultPage::scrollBarShowsWhereItStands() {
    TestDb db{QString()};
    Data data;
    Host host;
    openResult(host);
    QScrollBar* bar =
        host.page()->findChild<QScrollArea*>(QStringLiteral("ScrollBox1"))->verticalScrollBar();
    QTRY_VERIFY(bar->isVisible() && bar->maximum() > 2);
    QScrollBar plain(Qt::Vertical, bar->parentWidget());
    plain.setGeometry(bar->geometry());
    plain.setRange(bar->minimum(), bar->maximum());
    plain.setPageStep(bar->pageStep());
    plain.setSingleStep(bar->singleStep());
    plain.stackUnder(bar);
    plain.show();
    QPixmapCache::clear();
    for (int round = 0; round < 2; ++round)
        for (int value = bar->maximum(); value >= 0; --value) {
            bar->setValue(value);
            plain.setValue(value);
            settle();
            QCOMPARE(bar->grab().toImage(), plain.grab().toImage());
        }
}

GOZIDAR_TEST_MAIN(TestResultPage)
#include "tst_resultpage.moc"
