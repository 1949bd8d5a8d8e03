#include "pages/ResultList.h"

#include "lib/Access.h"
#include "lib/BalloonHint.h"
#include "lib/Fonts.h"
#include "lib/Look.h"
#include "lib/NumericEdit.h"
#include "lib/Vars.h"
#include "lib/Widgets.h"
#include "pages/ResultReport.h"
#include "ranking/Explain.h"
#include "ranking/Report.h"

#include <numeric>
#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int FocusHintDelay = 100; // ms, as the pointer's hints

const QString WeightOutOfRange = QStringLiteral("وزن وارد شده باید بین صفر تا 20 باشد.");
const QString NotScored = QStringLiteral("امتیاز داده نشده و صفر حساب شده است.");

// A panel with a one-pixel black band around it.
QFrame* bandedPanel(QWidget* parent, const char* name) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setFrameStyle(QFrame::Box | QFrame::Plain);
    panel->setLineWidth(1);
    setColour(panel, QPalette::WindowText, Qt::black);
    return panel;
}

QLabel* centred(QWidget* parent, const char* name, const QString& text, int pixels) {
    QLabel* label = newLabel(parent, name, text, Fonts::yekan(pixels));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

// The framed, disabled box of a rank row.
QLineEdit* rankBox(QWidget* row, const QString& text, int left, const QColor& colour) {
    auto* box = new QLineEdit(text, row);
    box->setGeometry(left, 6, 78, 28);
    box->setAlignment(Qt::AlignCenter);
    box->setEnabled(false);
    setColour(box, QPalette::Base, colour, QPalette::Disabled);
    setColour(box, QPalette::Text, FadedText, QPalette::Disabled); // grey, legible
    return box;
}

// A weight row: the box at the left, the criterion's title against the right
// edge, as wide as its text and wrapping where it would reach the box.
class WeightRow : public QWidget {
public:
    WeightRow(const Ranking::Criterion& c, QWidget* parent)
        : QWidget(parent), box(new NumericEdit(this)), title(newLabel(this, nullptr, c.criteria)) {
        setFixedHeight(40);
        box->setObjectName(QStringLiteral("NE%1").arg(c.userCriteriaId));
        box->setGeometry(10, 6, 78, 28);
        box->setValue(c.weight);
        Access::nameWeightBox(box, c.criteria);
        title->setWordWrap(true);
    }
    NumericEdit* const box;

protected:
    void resizeEvent(QResizeEvent*) override {
        const int room = width() - 15 - (10 + 78 + 8);
        title->setWordWrap(false);
        const int w = std::min(title->sizeHint().width(), room);
        title->setWordWrap(true);
        title->setGeometry(width() - 15 - w, 6, w, title->heightForWidth(w));
    }

private:
    QLabel* const title;
};

QString number(double mark) {
    return Report::markText(mark);
}

// A hint's lines are never broken: the hint is as wide as its longest line.
const QString HintStart = QStringLiteral("<div dir=\"rtl\" style=\"white-space: nowrap\">");

QString quoted(const QString& name) {
    return QStringLiteral("«%1»").arg(name.toHtmlEscaped());
}

// The hint of a rank row: the mark, each criterion's weight and score, and
// how far the next one stands below. The rich text engine lays the columns of
// a table out from the left whatever the direction, so the cells are written
// in the order they are seen: score, weight, criterion; the table stands
// against the right edge.
// A score the candidate was never given (missing: those criteria's keys)
// counts as 0 and is marked so.
QString breakdownHint(const Ranking::Inputs& in, const QList<qsizetype>& order, qsizetype place,
                      const QList<int>& missing) {
    const Explain::Breakdown b = Explain::breakdown(in, order, place);
    // The parts stand heaviest first, equal weights as in the inputs.
    QList<qsizetype> byWeight(in.criteria.size());
    std::iota(byWeight.begin(), byWeight.end(), 0);
    std::stable_sort(byWeight.begin(), byWeight.end(), [&in](qsizetype x, qsizetype y) {
        return in.criteria[x].weight > in.criteria[y].weight;
    });
    QString rows = QStringLiteral("<tr><th>&nbsp;امتیاز&nbsp;</th><th>&nbsp;وزن&nbsp;</th>"
                                  "<th align=\"right\">معیار</th></tr>");
    for (qsizetype i = 0; i < b.parts.size(); ++i) {
        const Explain::Part& p = b.parts[i];
        const bool none = missing.contains(in.criteria[byWeight[i]].userCriteriaId);
        rows += QStringLiteral("<tr><td align=\"center\">%1</td><td align=\"center\">%2</td>"
                               "<td>%3</td></tr>")
                    .arg(QString::number(p.score) + (none ? QStringLiteral("*") : QString()),
                         QString::number(p.weight), p.criteria.toHtmlEscaped());
    }
    QString next;
    if (b.next >= 0) {
        const QString name = quoted(in.candidates[b.next].name);
        next =
            b.gap > 0
                ? QStringLiteral("فاصله تا رتبه بعد (%1): %2 نمره").arg(name, number(b.gap))
                : QStringLiteral("هم\u200Cنمره با رتبه بعد (%1)، ولی زودتر ثبت شده است.").arg(name);
    }
    return HintStart +
           QStringLiteral("<b>نمره %1 از 20</b>"
                          "<table align=\"right\" cellspacing=\"0\" cellpadding=\"1\">%2</table>"
                          "%3%4</div>")
               .arg(number(b.mark), rows, next,
                    missing.isEmpty() ? QString() : QStringLiteral("<br>* ") + NotScored);
}

// The same breakdown as one text for a screen reader, criterion by criterion.
QString breakdownText(const Ranking::Inputs& in, const QList<qsizetype>& order, qsizetype place,
                      const QList<int>& missing) {
    const Explain::Breakdown b = Explain::breakdown(in, order, place);
    QStringList parts{QStringLiteral("نمره %1 از 20").arg(number(b.mark))};
    for (const Explain::Part& p : b.parts)
        parts << QStringLiteral("%1: وزن %2، امتیاز %3")
                     .arg(p.criteria, QString::number(p.weight), QString::number(p.score));
    if (b.next >= 0)
        parts << (b.gap > 0 ? QStringLiteral("فاصله تا رتبه بعد، %1: %2 نمره")
                                  .arg(in.candidates[b.next].name, number(b.gap))
                            : QStringLiteral("هم\u200Cنمره با رتبه بعد، %1، ولی زودتر ثبت شده است.")
                                  .arg(in.candidates[b.next].name));
    QStringList none;
    for (const Ranking::Criterion& k : in.criteria)
        if (missing.contains(k.userCriteriaId))
            none << k.criteria;
    if (!none.isEmpty())
        parts
            << QStringLiteral("بی امتیاز و صفر حساب شده: %1").arg(none.join(QStringLiteral("، ")));
    return parts.join(QStringLiteral(". "));
}

// The hint of a weight box: who is first, and the nearest weight of this
// criterion that would put another in his place, if any.
QString firmnessHint(const Ranking::Inputs& in, qsizetype k) {
    const Explain::Firmness f = Explain::firmness(in, k);
    if (f.first < 0)
        return QString();
    QString text =
        HintStart + QStringLiteral("رتبه اول: %1<br>").arg(quoted(in.candidates[f.first].name));
    if (f.weight < 0) {
        text += QStringLiteral("تغییر وزن این معیار به\u200Cتنهایی (از صفر تا 20)، رتبه اول را "
                               "از او نمی\u200Cگیرد.");
    } else {
        const int change = f.weight - in.criteria[k].weight;
        text += QStringLiteral("اگر وزن این معیار %1 شود (%2 واحد %3)، %4 اول می\u200Cشود.")
                    .arg(f.weight)
                    .arg(std::abs(change))
                    .arg(change < 0 ? QStringLiteral("کمتر") : QStringLiteral("بیشتر"),
                         quoted(in.candidates[f.rival].name));
    }
    return text + QStringLiteral("</div>");
}

} // namespace

// A rank row: rank, candidate's name and mark, right to left.
class RankRow : public QWidget {
public:
    explicit RankRow(QWidget* parent)
        : QWidget(parent), rank(rankBox(this, QString(), 282, PaleGold)),
          name(newLabel(this, nullptr, QString())), mark(rankBox(this, QString(), 17, Gold)) {
        // Tab reaches it, and it reads as one line; its breakdown shows when
        // it has the focus, as under the pointer.
        Access::name(this, Access::Kind::Item, QString());
        setFocusPolicy(Qt::TabFocus);
        setGeometry(0, 0, 380, 40); // clipped to the column
        setFont(Fonts::yekan(19));  // 14 pt
        name->setGeometry(100, 3, 172, 32);
    }
    // Row i of the ranking.
    void fill(const Ranking::Row& r, int i) {
        const QString place = QStringLiteral("رتبه %1").arg(i + 1);
        if (rank->text() != place) // the rank of a kept row stays
            rank->setText(place);
        name->setText(r.name);
        mark->setText(number(r.result));
        setAccessibleName(place + QStringLiteral("، ") + r.name + QStringLiteral("، نمره ") +
                          mark->text());
        if (!accessibleDescription().isEmpty())
            setAccessibleDescription(QString()); // told again from the new figures on focus
        userCandidateId = r.userCandidateId;
    }
    int userCandidateId = 0;

private:
    QLineEdit* const rank;
    QLabel* const name;
    QLineEdit* const mark;
};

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

    ScrollBox1 = column("ScrollBox1", 393, "Label9",
                        QStringLiteral("رتبه و نمره نهایی گزینه\u200Cها"), "RzPanel2");
    ScrollBox1->resize(380, 397);
    RzPanel2 = ScrollBox1->widget()->findChild<QFrame*>(QStringLiteral("RzPanel2"));
    RzPanel2->setAccessibleName(QStringLiteral("رتبه و نمره نهایی گزینه\u200Cها"));
    ScrollBox2 = column("ScrollBox2", 25, "Label10", QStringLiteral("وزن معیارها"), "RzPanel3");
    ScrollBox2->resize(312, 397);
    RzPanel3 = ScrollBox2->widget()->findChild<QFrame*>(QStringLiteral("RzPanel3"));
    RzPanel3->setAccessibleName(QStringLiteral("وزن معیارها"));
    RzPanel3->setFont(Fonts::yekan(16));
    // The hints of the rank rows and weight boxes are written when they are
    // about to show: a row or box without a hint of its own passes the
    // request on to its column.
    RzPanel2->installEventFilter(this);
    RzPanel3->installEventFilter(this);
    Access::setTabGroup(ScrollBox2, 1); // Tab takes the ranks first, then the weights
    connect(qApp, &QApplication::focusChanged, this, &TResultListForm::focusHint);
    auto* weightRows = new QVBoxLayout(RzPanel3); // rows as wide as the column
    weightRows->setContentsMargins(0, 0, 0, 0);
    weightRows->setSpacing(0);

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
}

// A column: a borderless scroll box, its heading and the banded panel of its
// rows, heading and rows scrolling together, vertically only.
QScrollArea* TResultListForm::column(const char* name, int left, const char* title,
                                     const QString& text, const char* panel) {
    auto* box = new QScrollArea(RzPanel1);
    box->setObjectName(QString::fromLatin1(name));
    box->move(left, 70);
    box->setFrameShape(QFrame::NoFrame);
    box->setFocusPolicy(Qt::NoFocus);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setWidgetResizable(true);
    box->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QLabel* heading = centred(content, title, text, 17);
    heading->setFixedHeight(26);
    layout->addWidget(heading);
    QFrame* rows = bandedPanel(content, panel);
    rows->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    layout->addWidget(rows);
    layout->addStretch();
    box->setWidget(content);
    return box;
}

void TResultListForm::FormCreate() {
    inputs = Ranking::compute(CurrentUserId); // with the chosen criteria, heaviest first
    // a change of weight leaves it as it is
    unscored = Results::unscored(CurrentUserId, inputs.criteria, inputs.candidates);
    buildWeights(inputs.criteria);
    buildRanks(Ranking::read());
    qsizetype pairs = 0;
    for (const QList<int>& criteria : std::as_const(unscored))
        pairs += criteria.size();
    if (pairs > 0) {
        Label17->setText(QStringLiteral("%1 ").arg(pairs) + NotScored);
        fitToWidth(Label17);
        Label17->show();
    }
}

void TResultListForm::buildWeights(const QList<Ranking::Criterion>& criteria) {
    ccounter = 0;
    for (const Ranking::Criterion& c : criteria) {
        auto* row = new WeightRow(c, RzPanel3);
        row->setObjectName(QStringLiteral("PA%1").arg(ccounter));
        RzPanel3->layout()->addWidget(row);
        row->show(); // now, not once the layout gets to it: it may take the focus at once
        NumericEdit* box = row->box;
        on(box, &NumericEdit::entered, [this, box] { editOnenter(box); });
        on(box, &NumericEdit::exited, [this, box] { updateUserCriteria(box); });
        ++ccounter;
    }
    // No rows, no panel: the heading stands alone.
    RzPanel3->setVisible(ccounter > 0);
}

// The rank rows are filled again from the top. They are kept, not built
// anew: with thousands of candidates that is what keeps a change instant.
// They stand in blocks of fifty, so that a box whose text changes is not
// weighed against thousands of siblings when the page is repainted.
void TResultListForm::buildRanks(const QList<Ranking::Row>& rows) {
    constexpr int PerBlock = 50;
    if (rankRows.size() != rows.size()) {
        for (QWidget* block :
             RzPanel2->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            block->deleteLater();
        rankRows.clear();
        QList<QWidget*> blocks;
        for (int i = 0; i < rows.size(); ++i) {
            if (i % PerBlock == 0) {
                blocks << new QWidget(RzPanel2);
                blocks.last()->setGeometry(0, 40 * i, 380, 40 * PerBlock);
            }
            rankRows << new RankRow(blocks.last());
            rankRows.last()->move(0, 40 * (i % PerBlock));
        }
        for (int i = 0; i < rows.size(); ++i)
            rankRows[i]->fill(rows[i], i);
        for (QWidget* block : blocks)
            block->show(); // with its rows, filled
        RzPanel2->setFixedHeight(40 * int(rows.size()) + 2);
    } else {
        for (int i = 0; i < rows.size(); ++i)
            rankRows[i]->fill(rows[i], i);
    }
    RzPanel2->setVisible(!rows.isEmpty());
}

// Takes the rows out of the weights column, still alive: the box just left is
// among them, and its exit handling is still running.
QList<QWidget*> TResultListForm::takeWeightRows() {
    QList<QWidget*> rows;
    for (int i = 0; i < ccounter; ++i)
        if (auto* row = RzPanel3->findChild<QWidget*>(QStringLiteral("PA%1").arg(i),
                                                      Qt::FindDirectChildrenOnly))
            rows << row;
    for (QWidget* row : rows) {
        row->setObjectName(QString());
        for (NumericEdit* box : row->findChildren<NumericEdit*>()) {
            box->setObjectName(QString()); // the new box of its criterion takes the name
            box->blockSignals(true);       // a row on its way out handles no focus
        }
        row->parentWidget()->layout()->removeWidget(row);
    }
    return rows;
}

void TResultListForm::editOnenter(NumericEdit* box) {
    defaultInt = box->value().value_or(0);
}

// True when the box's weight was stored, or needs no storing.
bool TResultListForm::updateUserCriteria(NumericEdit* box) {
    const std::optional<qint64> v = box->value();
    if (!v) // an empty box stores nothing
        return true;
    // Refused before it is compared: the box got the focus back holding it.
    if (*v < 0 || *v > 20) {
        showMessage(WeightOutOfRange);
        // Once the focus has arrived where it was going, it comes back.
        QTimer::singleShot(0, box, [box] { box->setFocus(Qt::OtherFocusReason); });
        return false;
    }
    if (*v == defaultInt)
        return true;
    const int id = box->objectName().mid(2).toInt();
    // stored and ranked again, all or nothing
    rebuild(id, Ranking::reweigh(CurrentUserId, id, int(*v)));
    return true;
}

bool TResultListForm::leavePage() {
    NumericEdit* box = focusedBox();
    return !box || updateUserCriteria(box);
}

// Both columns again, from the stored weights and the new ranking. All is read
// before a widget changes, so a failing statement leaves the page as it was.
void TResultListForm::rebuild(int changedId, Ranking::Inputs in) {
    const QList<Ranking::Row> ranks = Ranking::read();

    // The focus goes on to the criterion the user moved to, by Tab, Enter or
    // a click, wherever its row now stands; else it stays with the one changed.
    int focusId = changedId;
    auto* target = qobject_cast<NumericEdit*>(QApplication::focusWidget());
    if (target && RzPanel3->isAncestorOf(target))
        focusId = target->objectName().mid(2).toInt();

    const QList<QWidget*> old = takeWeightRows();
    inputs = std::move(in);
    ordered.reset();
    BalloonHint::instance()->hideHint(); // it told of the figures before
    buildWeights(inputs.criteria);
    buildRanks(ranks);
    RzPanel3->layout()->activate();
    if (auto* box = RzPanel3->findChild<NumericEdit*>(QStringLiteral("NE%1").arg(focusId))) {
        box->setFocus(Qt::TabFocusReason);
        ScrollBox2->ensureWidgetVisible(box);
    }
    for (QWidget* row : old) {
        row->hide();
        row->deleteLater(); // never delete now: the box just left is still in use
    }
}

bool TResultListForm::filterEvent(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ToolTip || (watched != RzPanel2 && watched != RzPanel3))
        return TPage::filterEvent(watched, event);
    auto* help = static_cast<QHelpEvent*>(event);
    auto* column = static_cast<QWidget*>(watched);
    const QWidget* under = column->childAt(help->pos());
    const RankRow* row = nullptr;
    const NumericEdit* box = nullptr;
    if (watched == RzPanel2)
        for (; under && under != column && !row; under = under->parentWidget())
            row = dynamic_cast<const RankRow*>(under);
    else
        box = qobject_cast<const NumericEdit*>(under);
    const QString text = row ? rankHint(*row, breakdownHint) : box ? weightHint(*box) : QString();
    if (text.isEmpty()) {
        BalloonHint::instance()->hideHint();
        event->ignore();
        return true;
    }
    // Shown while the mouse stays on that row or box.
    const QWidget* item = row ? static_cast<const QWidget*>(row) : box;
    BalloonHint::instance()->showHint(text, help->globalPos(), column,
                                      QRect(item->mapTo(column, QPoint()), item->size()));
    return true;
}

// A rank row or weight box reached by the keyboard shows its hint after the
// pointer's delay, if it still has the focus and the pointer has not moved
// meanwhile: the hint is never written while the columns are built again. A rank row tells its
// breakdown to a screen reader at once.
void TResultListForm::focusHint(QWidget*, QWidget* now) {
    if (!now || !RzPanel1->isAncestorOf(now))
        return;
    auto* row = dynamic_cast<RankRow*>(now);
    auto* box = qobject_cast<NumericEdit*>(now);
    if (!row && !(box && RzPanel3->isAncestorOf(box)))
        return;
    if (row)
        row->setAccessibleDescription(rankHint(*row, breakdownText));
    if (!Access::keyboardMode())
        return;
    const QPointer<QWidget> focused = now;
    const quint64 moves = Access::pointerMoves();
    QTimer::singleShot(FocusHintDelay, this, [this, focused, row, box, moves] {
        // The pointer's hint, if the pointer moved since, comes instead.
        if (!focused || QApplication::focusWidget() != focused || Access::pointerMoves() != moves ||
            !BalloonHint::instance()->shownText().isEmpty())
            return;
        const QString text = row ? rankHint(*row, breakdownHint) : weightHint(*box);
        if (text.isEmpty())
            return;
        BalloonHint::instance()->showHint(
            text, focused->mapToGlobal(QPoint(focused->width() - 20, focused->height() - 8)),
            row ? RzPanel2 : RzPanel3, QRect());
    });
}

// The breakdown of the candidate in that rank row, written by format.
QString TResultListForm::rankHint(const RankRow& row, Format format) {
    if (!ordered)
        ordered = Explain::order(inputs);
    for (qsizetype place = 0; place < ordered->size(); ++place)
        if (inputs.candidates[(*ordered)[place]].userCandidateId == row.userCandidateId)
            return format(inputs, *ordered, place, unscored.value(row.userCandidateId));
    return QString();
}

// The firmness of the first place on the criterion of that weight box.
QString TResultListForm::weightHint(const NumericEdit& box) const {
    const int id = box.objectName().mid(2).toInt();
    for (qsizetype k = 0; k < inputs.criteria.size(); ++k)
        if (inputs.criteria[k].userCriteriaId == id)
            return firmnessHint(inputs, k);
    return QString();
}

// The report of the ranking: a link in the footer, Ctrl+S to save it and
// Ctrl+P to print it. A weight being typed is stored first, as on leaving its box.
void TResultListForm::addReportLink() {
    auto* link = newLabel<ClickLabel>(Panel1, "ReportLink", QStringLiteral("ذخیره و چاپ نتیجه"),
                                      Fonts::yekan(16), Cream);
    link->setGeometry(330, 568, 150, 24);
    link->setAlignment(Qt::AlignCenter);
    fitToWidth(link);
    const auto report = [this](void (*act)(QWidget*)) {
        return [this, act] {
            if (QWidget* box = focusWidget())
                box->clearFocus();
            act(this);
        };
    };
    on(link, &ClickLabel::clicked, report(&ResultReport::offer));
    on(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this), &QShortcut::activated,
       report(&ResultReport::save));
    on(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_P), this), &QShortcut::activated,
       report(&ResultReport::print));
}
