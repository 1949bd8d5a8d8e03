#include "pages/ResultList.h"

#include "data/Profiles.h"
#include "lib/Access.h"
#include "lib/BalloonHint.h"
#include "lib/Fonts.h"
#include "lib/Look.h"
#include "lib/NumericEdit.h"
#include "lib/TabOrder.h"
#include "lib/Vars.h"
#include "lib/Widgets.h"
#include "pages/RankColumn.h"
#include "ranking/Explain.h"
#include "ranking/Hints.h"
#include "report/Report.h"
#include "report/ReportProfiles.h"
#include "report/ResultReport.h"

#include <algorithm>
#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QVBoxLayout>
#include <vector>

namespace {

constexpr int FocusHintDelay = 100; // ms, as the pointer's hints

QLabel* centred(QWidget* parent, const char* name, const QString& text, int pixels) {
    QLabel* label = newLabel(parent, name, text, Fonts::yekan(pixels));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

constexpr int WeightRowHeight = 40;

// A criterion's title, drawn as the label draws its plain text, and its
// pixels kept in the program's pixmap cache, laid on the plain colour of the
// ground under it, so that a row moved to another place shows them again
// without shaping its text anew. On a ground of another kind it is drawn as
// a label.
class WeightTitle : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override {
        const std::optional<QColor> under = plainGround(this);
        if (!under) {
            QLabel::paintEvent(event);
            return;
        }
        QPainter(this).drawPixmap(
            0, 0,
            keptPixels(cacheKey(*under), size(), devicePixelRatioF(), *under, [this](QPainter& p) {
                p.setFont(font());
                p.setLayoutDirection(layoutDirection());
                QStyleOption o;
                o.initFrom(this);
                style()->drawItemText(&p, contentsRect(), flags(), o.palette, isEnabled(), text(),
                                      foregroundRole());
            }));
    }

    void changeEvent(QEvent* event) override {
        look.clear(); // the font, the colours or the text's direction may have changed
        QLabel::changeEvent(event);
    }

private:
    // The flags the label draws its text with.
    int flags() const {
        const Qt::LayoutDirection direction =
            text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
        return int(QStyle::visualAlignment(direction, alignment())) |
               (wordWrap() ? Qt::TextWordWrap : 0) |
               (direction == Qt::LeftToRight ? Qt::TextForceLeftToRight : Qt::TextForceRightToLeft);
    }
    // All the drawing depends on.
    QString cacheKey(const QColor& under) const {
        if (look.isEmpty())
            look = QStringLiteral("WeightTitle|%1|%2|%3|")
                       .arg(font().key())
                       .arg(palette().color(foregroundRole()).rgba())
                       .arg(int(isEnabled()));
        return look + QString::number(flags()) + u'|' + QString::number(width()) + u'x' +
               QString::number(height()) + u'@' + QString::number(devicePixelRatioF()) + u'|' +
               QString::number(under.rgba()) + u'|' + text();
    }
    mutable QString look; // the part of the key the title's font and colours make
};

// A column's scroll bar, drawn as the style draws it, its pixels kept in the
// program's pixmap cache by all the drawing depends on: the bar without its
// slider once, and the slider, with the groove it stands on, once per length,
// so that a column scrolled to a new place draws its bar by two copies. A
// slider against either end, where the style draws it over the edges of the
// arrows and the groove, is kept with the whole bar. Under the pointer, where
// the style shows what the pointer is over or presses, the bar is drawn as it
// draws itself.
class KeptScrollBar : public QScrollBar {
public:
    KeptScrollBar() : QScrollBar(Qt::Vertical) {}

protected:
    void paintEvent(QPaintEvent* event) override {
        const std::optional<QColor> under = plainGround(this);
        if (!under || underMouse() || isSliderDown()) {
            QScrollBar::paintEvent(event);
            return;
        }
        QStyleOptionSlider o;
        initStyleOption(&o);
        o.subControls = QStyle::SC_All;
        o.activeSubControls = QStyle::SC_None;
        // What the style draws of the slider: its rectangle and a pixel around.
        const QRect slider = subControl(o, QStyle::SC_ScrollBarSlider).adjusted(0, -1, 0, 1);
        const QRect groove = subControl(o, QStyle::SC_ScrollBarGroove);
        // On a screen of more device pixels than the program's, the style's
        // lines do not fall on the strip's edges alike: the whole bar is kept.
        const bool apart = slider.top() > groove.top() + 1 &&
                           slider.bottom() < groove.bottom() - 3 && devicePixelRatioF() == 1.0;
        QPainter p(this);
        if (!apart) {
            p.drawPixmap(0, 0, kept(o, *under, u"whole", slider, rect()));
            return;
        }
        o.subControls &= ~QStyle::SC_ScrollBarSlider;
        p.drawPixmap(0, 0, kept(o, *under, u"rest", groove, rect()));
        o.subControls = QStyle::SC_All;
        const QRect strip(0, slider.top(), width(), slider.height());
        p.drawPixmap(strip.topLeft(),
                     kept(o, *under, u"slider", slider.translated(0, -slider.top()), strip));
    }

private:
    QRect subControl(const QStyleOptionSlider& o, QStyle::SubControl part) const {
        return style()->subControlRect(QStyle::CC_ScrollBar, &o, part, this);
    }

    // The place of the bar drawn as o asks, kept by the part named and where
    // in it the style draws what moves, and by all else the drawing depends on.
    QPixmap kept(const QStyleOptionSlider& o, const QColor& under, QStringView part,
                 const QRect& moving, const QRect& place) const {
        const qreal ratio = devicePixelRatioF();
        const QString key = QStringLiteral("KeptScrollBar|%1|%2|%3|%4|%5|%6x%7@%8|%9|")
                                .arg(style()->name())
                                .arg(o.palette.cacheKey())
                                .arg(int(o.state))
                                .arg(int(o.direction))
                                .arg(int(o.upsideDown))
                                .arg(width())
                                .arg(height())
                                .arg(ratio)
                                .arg(under.rgba()) +
                            part.toString() +
                            QStringLiteral("|%1,%2 %3x%4")
                                .arg(moving.x())
                                .arg(moving.y())
                                .arg(moving.width())
                                .arg(moving.height());
        return keptPixels(key, place.size(), ratio, under, [&](QPainter& p) {
            p.translate(-place.topLeft());
            p.setFont(font());
            style()->drawComplexControl(QStyle::CC_ScrollBar, &o, &p, this);
        });
    }
};

// A weight row: the box at the left, the criterion's title against the right
// edge, as wide as its text and wrapping where it would reach the box.
class WeightRow : public QWidget {
public:
    WeightRow(const Criteria::Criterion& c, QWidget* parent)
        : QWidget(parent), key(c.id), box(new NumericEdit(this)),
          title(newLabel<WeightTitle>(this, nullptr, c.title)) {
        setFixedHeight(WeightRowHeight);
        box->setObjectName(QStringLiteral("NE%1").arg(c.id));
        box->setGeometry(10, 6, 78, 28);
        box->setValue(c.weightOrZero());
        Access::nameWeightBox(box, c.title);
        title->setWordWrap(true);
    }
    const int key; // the criterion's
    NumericEdit* const box;
    qsizetype place = -1; // in the column, from the top
    // What its box and title paint whole, every pixel opaque, on a plain ground.
    QRegion covered() const {
        QRegion r(box->geometry());
        if (title->isVisible())
            r += title->geometry();
        return r;
    }

protected:
    void resizeEvent(QResizeEvent*) override {
        const int room = width() - 15 - (10 + 78 + 8);
        title->setWordWrap(false);
        const int w = std::min(title->sizeHint().width(), room);
        title->setWordWrap(true);
        title->setGeometry(width() - 15 - w, 6, w, title->heightForWidth(w));
    }

private:
    WeightTitle* const title;
};

// The weights column, the banded panel RzPanel3: its rows one under the other,
// as wide as the panel, placed by hand, so that a new order moves only the
// rows that stand elsewhere now and the rest are neither moved nor painted.
class WeightColumn : public QFrame {
public:
    WeightColumn() {
        setObjectName(QStringLiteral("RzPanel3"));
        setFrameStyle(QFrame::Box | QFrame::Plain); // a one-pixel black band
        setLineWidth(1);
        setColour(this, QPalette::WindowText, Qt::black);
        setAttribute(Qt::WA_OpaquePaintEvent); // it paints the ground under it itself
    }
    // Row i shows rows[i], named "PA" and i.
    void arrange(const QList<WeightRow*>& rows) {
        const bool all = rows.size() != order.size();
        setFixedHeight(int(rows.size()) * WeightRowHeight + 2 * frameWidth());
        qsizetype first = rows.size(), last = -1; // of the rows that stand elsewhere now
        for (qsizetype i = 0; i < rows.size(); ++i)
            if (all || order[i] != rows[i]) {
                place(rows[i], i);
                rows[i]->setObjectName(QStringLiteral("PA%1").arg(i));
                first = std::min(first, i);
                last = i;
            }
        if (!all)
            restack(rows, first, last);
        for (qsizetype i = first; i <= last; ++i)
            rows[i]->place = i;
        order = rows;
        TabOrder::invalidate(this); // the boxes stand in a new order
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QFrame::resizeEvent(event);
        for (qsizetype i = 0; i < order.size(); ++i)
            place(order[i], i);
    }
    // The ground around the rows' boxes and kept titles, which cover their places whole.
    void paintEvent(QPaintEvent* event) override {
        QPainter p(this);
        const std::optional<QColor> under = plainGround(this);
        QRegion ground = event->region();
        if (under)
            for (const WeightRow* row : std::as_const(order))
                if (ground.intersects(row->geometry()))
                    ground -= row->covered().translated(row->pos());
        fillGround(p, ground, under.value_or(palette().color(backgroundRole())));
        drawFrame(&p);
    }

private:
    void place(QWidget* row, qsizetype i) const {
        const QRect inside = contentsRect();
        row->setGeometry(inside.x(), inside.y() + int(i) * WeightRowHeight, inside.width(),
                         WeightRowHeight);
    }

    // Tab, Enter and a screen reader take the rows as they stand, top to
    // bottom. Of the rows first to last, which stand elsewhere now, the most
    // that are still in their order among themselves stay where they are
    // among the column's children; the others, from the bottom up, are put
    // under the row below them. The focus chain is linked again from the row
    // above the first to the last.
    static void restack(const QList<WeightRow*>& rows, qsizetype first, qsizetype last) {
        if (last < first)
            return;
        const std::vector<bool> stay = inOrder(rows.mid(first, last - first + 1));
        for (qsizetype i = last; i >= first; --i)
            if (!stay[i - first]) {
                if (i + 1 < rows.size())
                    rows[i]->stackUnder(rows[i + 1]);
                else
                    rows[i]->raise();
            }
        for (qsizetype i = std::max<qsizetype>(first, 1); i <= last; ++i)
            QWidget::setTabOrder(rows[i - 1]->box, rows[i]->box);
    }

    // Which of the rows make the longest run whose places before rise from
    // the top down (one change of weight moves one row: all but that one).
    static std::vector<bool> inOrder(const QList<WeightRow*>& rows) {
        std::vector<qsizetype> ends; // ends[n]: the row ending the best run of n + 1 rows found
        std::vector<qsizetype> before(rows.size(), -1); // the row before each in its run
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const auto at = std::lower_bound(
                ends.begin(), ends.end(), rows[i]->place,
                [&rows](qsizetype row, qsizetype place) { return rows[row]->place < place; });
            if (at != ends.begin())
                before[i] = *(at - 1);
            if (at == ends.end())
                ends.push_back(i);
            else
                *at = i;
        }
        std::vector<bool> in(rows.size(), false);
        for (qsizetype row = ends.empty() ? -1 : ends.back(); row >= 0; row = before[row])
            in[row] = true;
        return in;
    }

    QList<WeightRow*> order; // top to bottom
};

} // namespace

TResultListForm::TResultListForm() : TPage(QStringLiteral("TResultListForm")) {
    buildChrome(Form::Result);
    RzPanel1 = addContentPanel(true);

    QLabel* intro = centred(RzPanel1, "Label7",
                            QStringLiteral("کاربر محترم! رتبه\u200Cبندی گزینه\u200Cها بر اساس "
                                           "وزن\u200Cها و امتیازات مدنظر شما، به ترتیب زیر است:"),
                            17);
    intro->setGeometry(1, 11, 798, intro->heightForWidth(798));
    QLabel* note = centred(
        RzPanel1, "Label8",
        QStringLiteral("(چنانچه وزن معیارها را در کادر سمت چپ تغییر دهید، نمره\u200Cنهایی و رتبه "
                       "گزینه\u200Cها بر اساس داده\u200Cهای جدید انجام می\u200Cشود.)"),
        16);
    note->setGeometry(1, intro->geometry().bottom() + 1, 798, note->heightForWidth(798));

    RzPanel2 = new RankColumn(nullptr);
    ScrollBox1 = column("ScrollBox1", 393, "Label9",
                        QStringLiteral("رتبه و نمره نهایی گزینه\u200Cها"), RzPanel2);
    ScrollBox1->resize(380, 397);
    RzPanel2->setAccessibleName(QStringLiteral("رتبه و نمره نهایی گزینه\u200Cها"));
    // A rank row reached by the keyboard tells a screen reader its breakdown.
    RzPanel2->setDescriber([this](int row) { return rankHint(row, Hints::breakdownText); });
    connect(RzPanel2, &RankColumn::currentChanged, this, [this] { focusHint(nullptr, RzPanel2); });
    RzPanel3 = new WeightColumn;
    ScrollBox2 = column("ScrollBox2", 25, "Label10", QStringLiteral("وزن معیارها"), RzPanel3);
    ScrollBox2->resize(312, 397);
    RzPanel3->setAccessibleName(QStringLiteral("وزن معیارها"));
    RzPanel3->setFont(Fonts::yekan(16));
    // The hints of the rank rows and weight boxes are written when they are
    // about to show: a row or box without a hint of its own passes the
    // request on to its column.
    RzPanel2->installEventFilter(this);
    RzPanel3->installEventFilter(this);
    Access::setTabGroup(ScrollBox2, 1); // Tab takes the ranks first, then the weights
    hintTimer = new QTimer(this);
    hintTimer->setSingleShot(true);
    hintTimer->setInterval(FocusHintDelay);
    connect(hintTimer, &QTimer::timeout, this, &TResultListForm::showFocusHint);
    connect(qApp, &QApplication::focusChanged, this, &TResultListForm::focusHint);

    // How many of the chosen pairs have no score, under the ranks column.
    Label17 = centred(RzPanel1, "Label17", QString(), 15);
    Label17->setGeometry(393, 468, 380, 21);
    setColour(Label17, QPalette::WindowText, Maroon);
    Label17->setWordWrap(false);
    Label17->hide();

    FormCreate();
    addReportLink();
}

// The focus leaves the page's controls while they are destroyed, after this
// part of the page has gone: its hints are no longer shown.
TResultListForm::~TResultListForm() {
    disconnect(qApp, &QApplication::focusChanged, this, &TResultListForm::focusHint);
    RzPanel2->setDescriber({}); // the figures it tells of go first
}

// A column: a borderless scroll box, its heading and the banded panel of its
// rows, heading and rows scrolling together, vertically only.
QScrollArea* TResultListForm::column(const char* name, int left, const char* title,
                                     const QString& text, QFrame* rows) {
    auto* box = new QScrollArea(RzPanel1);
    box->setObjectName(QString::fromLatin1(name));
    box->move(left, 70);
    box->setFrameShape(QFrame::NoFrame);
    box->setFocusPolicy(Qt::NoFocus);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setVerticalScrollBar(new KeptScrollBar);
    box->setWidgetResizable(true);
    box->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QLabel* heading = centred(content, title, text, 17);
    heading->setFixedHeight(26);
    layout->addWidget(heading);
    rows->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    layout->addWidget(rows);
    layout->addStretch();
    box->setWidget(content);
    return box;
}

void TResultListForm::FormCreate() {
    inputs = Ranking::compute(CurrentUserId); // with the chosen criteria, heaviest first
    // a change of weight leaves it as it is
    unscored = Ranking::unscored(inputs);
    const QHash<int, Profiles::Profile> profiles = Profiles::ofUser(CurrentUserId);
    for (auto p = profiles.cbegin(); p != profiles.cend(); ++p)
        if (const QString line = ReportProfiles::education(*p); !line.isEmpty())
            educations.insert(p.key(), line);
    buildWeights(inputs.criteria);
    buildRanks(inputs.ranks);
    qsizetype pairs = 0;
    for (const QList<int>& criteria : std::as_const(unscored))
        pairs += criteria.size();
    if (pairs > 0) {
        Label17->setText(Hints::unscoredLine(pairs));
        fitToWidth(Label17);
        Label17->show();
    }
}

// The scores never given are said as the page opens.
void TResultListForm::FormShow() {
    if (!Label17->isHidden())
        Access::announce(Label17->text());
}

// The weight rows are built once, hidden until the column is full. A change
// of weight puts the same rows in the new order.
void TResultListForm::buildWeights(const QList<Criteria::Criterion>& criteria) {
    RzPanel3->hide();
    for (const Criteria::Criterion& c : criteria) {
        auto* row = new WeightRow(c, RzPanel3);
        weightRows.insert(c.id, row);
        NumericEdit* box = row->box;
        const int key = c.id;
        on(box, &NumericEdit::entered, [this, box] { editOnenter(box); });
        addNumberBox(box);
        connect(box, &QLineEdit::textChanged, this, [this, key] { edited.insert(key); });
    }
    edited.clear();
    placeWeights(criteria);
    // No rows, no panel: the heading stands alone.
    RzPanel3->setVisible(!criteria.isEmpty());
}

// Row i of the column shows criteria[i] with its weight. Only a box whose
// text has changed since it was last set, or whose weight was stored anew,
// can show another weight than the stored one.
void TResultListForm::placeWeights(const QList<Criteria::Criterion>& criteria, int changedId) {
    QList<WeightRow*> rows;
    rows.reserve(criteria.size());
    for (const Criteria::Criterion& c : criteria) {
        auto* row = static_cast<WeightRow*>(weightRows.value(c.id));
        if (c.id == changedId || edited.contains(c.id))
            if (row->box->value() != std::optional<qint64>(c.weightOrZero()))
                row->box->setValue(c.weightOrZero());
        rows << row;
    }
    edited.clear();
    static_cast<WeightColumn*>(RzPanel3)->arrange(rows);
}

// The rank rows, from the top; only those in view are drawn.
void TResultListForm::buildRanks(const QList<Ranking::Row>& rows) {
    RzPanel2->setRows(rows);
    RzPanel2->setVisible(!rows.isEmpty());
}

void TResultListForm::editOnenter(NumericEdit* box) {
    defaultInt = box->value().value_or(0);
}

// A weight box left (updateUserCriteria): a changed weight stored and ranked
// again, all or nothing.
void TResultListForm::storeNumber(NumericEdit* box, int weight) {
    if (weight == defaultInt)
        return;
    const int key = static_cast<WeightRow*>(box->parentWidget())->key;
    rebuild(key, Ranking::reweigh(inputs, key, weight));
}

// Both columns again, from the stored weights and the new ranking. All is read
// before a widget changes, so a failing statement leaves the page as it was.
void TResultListForm::rebuild(int changedId, Ranking::Inputs in) {
    // The focus goes on to the criterion the user moved to, by Tab, Enter or
    // a click, wherever its row now stands; else it stays with the one changed.
    auto* target = qobject_cast<NumericEdit*>(QApplication::focusWidget());
    if (!target || !RzPanel3->isAncestorOf(target))
        target = static_cast<WeightRow*>(weightRows.value(changedId))->box;

    QList<int> before;
    for (int row = 0; row < RzPanel2->rowCount(); ++row)
        before << RzPanel2->candidate(row);

    inputs = std::move(in);
    ordered.reset();
    BalloonHint::instance()->hideHint(); // it told of the figures before
    placeWeights(inputs.criteria, changedId);
    buildRanks(inputs.ranks);
    ScrollBox1->verticalScrollBar()->setValue(0); // the new ranking from its first place
    announceRanking(before);
    if (!target->hasFocus())
        target->setFocus(Qt::TabFocusReason);
    Access::showInView(target);
}

// A new ranking is said: who stands first now, and how many rows stand
// elsewhere than before (the candidates of before, top down).
void TResultListForm::announceRanking(const QList<int>& before) const {
    if (RzPanel2->rowCount() == 0)
        return;
    int moved = 0;
    for (int row = 0; row < RzPanel2->rowCount(); ++row)
        moved += row >= before.size() || before[row] != RzPanel2->candidate(row);
    Access::announce(QStringLiteral("رتبه‌بندی دوباره: %1؛ %2")
                         .arg(RzPanel2->rowName(0),
                              moved == 0 ? QStringLiteral("جای هیچ ردیفی عوض نشد")
                                         : QStringLiteral("جای %1 ردیف عوض شد").arg(moved)));
}

bool TResultListForm::filterEvent(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ToolTip || (watched != RzPanel2 && watched != RzPanel3))
        return TPage::filterEvent(watched, event);
    auto* help = static_cast<QHelpEvent*>(event);
    auto* column = static_cast<QWidget*>(watched);
    const int row = watched == RzPanel2 ? RzPanel2->rowAt(help->pos()) : -1;
    const NumericEdit* box = watched == RzPanel3
                                 ? qobject_cast<const NumericEdit*>(column->childAt(help->pos()))
                                 : nullptr;
    const QString text = row >= 0 ? rankHint(row, Hints::breakdown)
                         : box    ? weightHint(*box)
                                  : QString();
    if (text.isEmpty()) {
        BalloonHint::instance()->hideHint();
        event->ignore();
        return true;
    }
    // Shown while the mouse stays on that row or box.
    const QRect area =
        row >= 0 ? RzPanel2->rowRect(row) : QRect(box->mapTo(column, QPoint()), box->size());
    BalloonHint::instance()->showHint(text, help->globalPos(), column, area);
    return true;
}

// A rank row or weight box reached by the keyboard shows its hint after the
// pointer's delay, if it still has the focus and the pointer has not moved
// meanwhile: the hint is never written while the columns are built again. One
// wait at a time: the focus arriving somewhere else starts it again.
void TResultListForm::focusHint(QWidget*, QWidget* now) {
    if (!now || !RzPanel1->isAncestorOf(now))
        return;
    // What a sighted voter reads in the hint, a screen reader hears with the box.
    if (auto* weight = qobject_cast<NumericEdit*>(now); weight && RzPanel3->isAncestorOf(weight))
        Access::describeBox(weight,
                            QTextDocumentFragment::fromHtml(weightHint(*weight)).toPlainText());
    if (!Access::keyboardMode())
        return;
    const int row = now == RzPanel2 ? RzPanel2->currentRow() : -1;
    auto* box = qobject_cast<NumericEdit*>(now);
    if (row < 0 && !(box && RzPanel3->isAncestorOf(box)))
        return;
    hintWait = {now, row, box, Access::pointerMoves()};
    hintTimer->start();
}

void TResultListForm::showFocusHint() {
    const auto [focused, row, box, moves] = hintWait;
    // The pointer's hint, if the pointer moved since, comes instead.
    if (!focused || QApplication::focusWidget() != focused || Access::pointerMoves() != moves ||
        !BalloonHint::instance()->shownText().isEmpty() ||
        (row >= 0 && RzPanel2->currentRow() != row))
        return;
    const QString text = row >= 0 ? rankHint(row, Hints::breakdown) : weightHint(*box);
    if (text.isEmpty())
        return;
    // Beside the row or box and its ring, never over them.
    const QRect item = Access::withMark(row >= 0 ? RzPanel2->rowRect(row) : box->rect());
    BalloonHint::instance()->showHintBeside(
        text, QRect(focused->mapToGlobal(item.topLeft()), item.size()),
        row >= 0 ? static_cast<QWidget*>(RzPanel2) : RzPanel3);
}

// The breakdown of the candidate in that rank row, written by format.
QString TResultListForm::rankHint(int row, Format format) {
    if (!ordered)
        ordered = Explain::order(inputs);
    const int id = RzPanel2->candidate(row);
    for (qsizetype place = 0; place < ordered->size(); ++place)
        if (inputs.candidates[(*ordered)[place]].id == id)
            return format(inputs, *ordered, place, unscored.value(id), educations.value(id));
    return QString();
}

// The firmness of the first place on the criterion of that weight box.
QString TResultListForm::weightHint(const NumericEdit& box) const {
    const int id = static_cast<const WeightRow*>(box.parentWidget())->key;
    for (qsizetype k = 0; k < inputs.criteria.size(); ++k)
        if (inputs.criteria[k].id == id)
            return Hints::firmness(inputs, k);
    return QString();
}

// The report of the ranking: a link in the footer, Ctrl+S to save it and
// Ctrl+P to print it. A weight being typed is stored first, as on leaving its
// box; a refused one stops the report there.
void TResultListForm::addReportLink() {
    auto* link = newLabel<ClickLabel>(Panel1, "ReportLink", QStringLiteral("ذخیره و چاپ نتیجه"),
                                      Fonts::yekan(16), Cream);
    link->setGeometry(330, 568, 150, 24);
    link->setAlignment(Qt::AlignCenter);
    fitToWidth(link);
    Access::setTabGroup(link, 2); // in the footer: after the ranks and the weights
    // The focus comes back to the control that asked for the report (the
    // link, or the box Ctrl+S or Ctrl+P was pressed in), whatever the dialogs
    // did with it; a platform's own file dialog is no widget to follow.
    const auto report = [this, link](void (*act)(TPage*)) {
        return [this, link, act] {
            QPointer<QWidget> from = QApplication::focusWidget();
            if (!from || !isAncestorOf(from))
                from = link;
            if (!leavePage())
                return;
            act(this);
            (from ? from.data() : link)->setFocus(Qt::OtherFocusReason);
        };
    };
    on(link, &ClickLabel::clicked, report(&ResultReport::offer));
    on(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this), &QShortcut::activated,
       report(&ResultReport::save));
    on(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_P), this), &QShortcut::activated,
       report(&ResultReport::print));
}
