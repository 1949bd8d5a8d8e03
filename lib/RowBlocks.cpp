/*
 * Fills a long list with row widgets bit by bit, so that it can be shown before all its rows
 * exist. The rows stand in blocks, child widgets of the host that hold PerBlock rows each. plan
 * reserves empty slots and keeps a callback; scrolling, row and an idle timer then have slots
 * filled through makeRow, whose callback must put its row in with place. New blocks and late rows
 * stay hidden until finish shows them together, and forget ends the following once the list is
 * complete.
 */
#include "lib/RowBlocks.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>

namespace {

// The lists with rows still to make.
QList<RowBlocks*>& plannedLists() {
    static QList<RowBlocks*> lists;
    return lists;
}

} // namespace

RowBlocks::RowBlocks(QWidget* host, int rowHeight, const QString& prefix)
    : m_host(host), m_prefix(prefix), m_rowHeight(rowHeight) {}

RowBlocks::~RowBlocks() {
    // Takes the list out of plannedLists, where makeAllPlanned would otherwise call it after its
    // end.
    forget();
    delete m_idle;
}

// A block built out of order stands before the blocks under it, so that the
// host holds its rows in their order, for a screen reader too.
QWidget* RowBlocks::blockFor(int index) {
    const int b = index / PerBlock;
    if (m_blocks.size() <= b)
        m_blocks.resize(b + 1);
    if (!m_blocks.at(b)) {
        auto* block = new QWidget(m_host);
        block->hide();
        block->setGeometry(0, b * PerBlock * m_rowHeight, m_host->width(), PerBlock * m_rowHeight);
        // A new child comes last among its siblings; putting it under the next block that exists
        // restores the order.
        for (qsizetype after = b + 1; after < m_blocks.size(); ++after)
            if (m_blocks.at(after)) {
                block->stackUnder(m_blocks.at(after));
                break;
            }
        m_blocks[b] = block;
        m_fresh << block;
    }
    return m_blocks.at(b);
}

void RowBlocks::place(QWidget* row, int left, int width) {
    const int index = nextIndex();
    if (!m_prefix.isEmpty())
        row->setObjectName(m_prefix + QString::number(index));
    row->setGeometry(left, index % PerBlock * m_rowHeight, width, m_rowHeight);
    QWidget* block = row->parentWidget();
    if (left + width > block->width()) // the host is not laid out yet
        block->resize(left + width, block->height());
    // Qt leaves a child added to a visible parent hidden until it is shown; rows in a hidden block
    // appear with the block.
    if (block->isVisible()) // a row added to a finished list shows in finish()
        m_pending << row;
    if (index == count())
        m_rows << row;
    else
        m_rows[index] = row;
    ++m_count;
}

void RowBlocks::finish() {
    for (QWidget* block : std::as_const(m_fresh))
        block->show();
    m_fresh.clear();
    for (QWidget* row : std::as_const(m_pending))
        row->show();
    m_pending.clear();
    m_host->setMinimumHeight(height());
}

void RowBlocks::clear() {
    // Timer and scroll signals stop first, so that none asks for rows while the blocks go.
    forget();
    m_make = nullptr;
    for (QWidget* block : std::as_const(m_blocks))
        delete block;
    m_blocks.clear();
    m_fresh.clear();
    m_pending.clear();
    m_rows.clear();
    m_count = 0;
    m_next = 0;
    m_base = 0;
}

bool RowBlocks::dropFor(int ms) {
    forget();
    m_make = nullptr;
    m_fresh.clear();
    m_pending.clear();
    QElapsedTimer clock;
    clock.start();
    // Deletes from the end and looks at the clock between blocks, so one block may overrun ms. The
    // caller repeats the call until it returns true.
    while (!m_blocks.isEmpty() && clock.elapsed() < ms)
        delete m_blocks.takeLast();
    m_rows.resize(std::min(count(), int(m_blocks.size()) * PerBlock));
    // Slots without a row do not count as made.
    m_count = int(m_rows.size() - m_rows.count(nullptr));
    m_next = std::min(m_next, count());
    return m_blocks.isEmpty();
}

void RowBlocks::plan(int count, std::function<void(int)> make, QScrollArea* view) {
    forget();
    // The new rows follow those already there, and make counts from 0 for each plan: with 30 rows
    // present, slot 32 calls make(2). An earlier plan must be complete by then, as its open slots
    // would give negative numbers.
    m_base = this->count();
    m_next = std::min(m_next, m_base);
    m_rows.resize(m_base + count);
    m_make = std::move(make);
    m_view = view;
    if (!view) // nothing to follow: every row at once
        makeAll();
    if (complete())
        return;
    plannedLists() << this;
    if (!m_idle) {
        m_idle = new QTimer(m_host);
        m_idle->setSingleShot(true);
        m_idle->setInterval(0);
        QObject::connect(m_idle, &QTimer::timeout, m_idle, [this] { idleTurn(); });
    }
    QScrollBar* bar = view->verticalScrollBar();
    m_follow << QObject::connect(bar, &QScrollBar::valueChanged, m_host, [this] { followView(); })
             << QObject::connect(bar, &QScrollBar::rangeChanged, m_host, [this] { followView(); });
    followView();
    idleLater();
}

// While a screen reader listens, every row made is news to it: the rows then
// come only as the view or the keyboard comes to them.
void RowBlocks::idleLater() {
    if (m_idle && !complete() && !QAccessible::isActive())
        m_idle->start();
}

int RowBlocks::rowsInView() const {
    // One more for a row partly in view: 100 high with rows of 24 gives 5.
    return m_view ? m_view->height() / m_rowHeight + 1 : PerBlock;
}

// The rows in view and a view's height under them.
void RowBlocks::followView() {
    if (complete() || !m_view)
        return;
    const int viewHeight = std::max(m_view->viewport()->height(), m_view->height());
    QWidget* content = m_view->widget();
    const int top =
        content && content->isAncestorOf(m_host) ? m_host->mapTo(content, QPoint()).y() : 0;
    // Scroll position measured from the host's top. With rows of 24, a view 240 high and value
    // 480, the range is 20 up to, but without, 41. A host far below gives a last under 0, and
    // nothing is made.
    const int value = m_view->verticalScrollBar()->value() - top;
    makeRange(std::max(value / m_rowHeight, 0), (value + 2 * viewHeight) / m_rowHeight + 1);
}

void RowBlocks::makeRange(int first, int last) {
    last = std::min(last, count());
    // A start near m_next is reached by filling in order. A farther jump makes just the rows asked
    // for and leaves the gap to the idle turns.
    if (first - m_next <= InOrderReach) {
        makeTo(last);
        return;
    }
    bool madeOne = false;
    for (int i = first; i < last; ++i)
        if (!m_rows.at(i)) {
            makeRow(i);
            madeOne = true;
        }
    if (madeOne)
        finish();
    if (complete())
        forget();
}

void RowBlocks::makeTo(int rows) {
    rows = std::min(rows, count());
    if (m_next >= rows)
        return;
    // Every slot below m_next is filled; those ahead may be too, after a jump, and are passed
    // over.
    for (; m_next < rows; ++m_next)
        if (!m_rows.at(m_next))
            makeRow(m_next);
    finish();
    if (complete())
        forget();
}

void RowBlocks::makeRow(int index) {
    [[maybe_unused]] const int before = m_count;
    // Names the slot while m_make runs, which must place exactly one row there.
    m_making = index;
    m_make(index - m_base);
    m_making = -1;
    Q_ASSERT(m_count == before + 1 && m_rows.at(index));
}

void RowBlocks::makeAll() {
    makeTo(count());
}

QWidget* RowBlocks::row(int index) {
    if (index < 0 || index >= count())
        return nullptr;
    // Makes a view's worth from here, not one row, so that stepping on finds the next ones ready.
    if (!m_rows.at(index))
        makeRange(index, index + rowsInView());
    return m_rows.at(index);
}

// A row's block stands in the host at its first row's place.
int RowBlocks::rowOf(const QWidget* w) const {
    // Climbs from a widget inside a row to the row itself, whose parent's parent is the host.
    while (w && w->parentWidget() && w->parentWidget()->parentWidget() != m_host)
        w = w->parentWidget();
    if (!w || !w->parentWidget() || w->parentWidget() == m_host)
        return -1;
    const int block = w->parentWidget()->y() / (PerBlock * m_rowHeight);
    const int index = block * PerBlock + w->y() / m_rowHeight;
    // The place is only a guess from the geometry; the look-up turns down a widget that is not
    // that row.
    return m_rows.value(index) == w ? index : -1;
}

void RowBlocks::idleTurn() {
    if (complete())
        return;
    QElapsedTimer clock;
    clock.start();
    // Rows already made are skipped without regard to the clock; it limits only the making. The
    // timer then lets the event loop run before the next turn.
    while (m_next < count() && (m_rows.at(m_next) || clock.elapsed() < IdleTurnMs)) {
        if (!m_rows.at(m_next))
            makeRow(m_next);
        ++m_next;
    }
    finish();
    if (complete())
        forget();
    else
        idleLater();
}

void RowBlocks::makeAllPlanned() {
    // Works on a copy, because a list that becomes complete removes itself from plannedLists
    // during the loop.
    const QList<RowBlocks*> lists = plannedLists();
    for (RowBlocks* list : lists)
        list->makeAll();
}

bool RowBlocks::anyPlanned() {
    return !plannedLists().isEmpty();
}

// Ends the following but keeps the rows and the callback.
void RowBlocks::forget() {
    plannedLists().removeAll(this);
    for (const QMetaObject::Connection& c : std::as_const(m_follow))
        QObject::disconnect(c);
    m_follow.clear();
    if (m_idle)
        m_idle->stop();
}

QScrollArea* listScrollBox(QScrollArea* box, const char* name) {
    box->setObjectName(QString::fromLatin1(name));
    box->setFrameShape(QFrame::NoFrame);
    box->setFocusPolicy(Qt::NoFocus);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setWidgetResizable(true);
    // Lets the background behind the list show through.
    box->viewport()->setAutoFillBackground(false);
    return box;
}
