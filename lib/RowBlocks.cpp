#include "lib/RowBlocks.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>

namespace {

// The lists with work for their idle turns.
QList<RowBlocks*>& plannedLists() {
    static QList<RowBlocks*> lists;
    return lists;
}

// The lists with a plan, made or not.
QList<RowBlocks*>& listsWithAPlan() {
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
    forget();
    m_make = nullptr;
    for (QWidget* block : std::as_const(m_blocks))
        delete block;
    m_blocks.clear();
    m_fresh.clear();
    m_pending.clear();
    m_rows.clear();
    m_count = 0;
    m_base = 0;
    m_keepAll = false;
}

bool RowBlocks::dropFor(int ms) {
    forget();
    m_make = nullptr;
    m_fresh.clear();
    m_pending.clear();
    QElapsedTimer clock;
    clock.start();
    while (!m_blocks.isEmpty() && clock.elapsed() < ms)
        delete m_blocks.takeLast();
    m_rows.resize(std::min(count(), int(m_blocks.size()) * PerBlock));
    m_count = int(m_rows.size() - m_rows.count(nullptr));
    return m_blocks.isEmpty();
}

void RowBlocks::plan(int count, std::function<void(int)> make, QScrollArea* view) {
    forget();
    m_keepAll = false;
    m_base = this->count();
    m_rows.resize(m_base + count);
    m_make = std::move(make);
    m_view = view;
    if (!view) { // nothing to follow: every row at once
        makeAll();
        return;
    }
    if (!m_idle) {
        m_idle = new QTimer(m_host);
        m_idle->setSingleShot(true);
        m_idle->setInterval(0);
        QObject::connect(m_idle, &QTimer::timeout, m_idle, [this] { idleTurn(); });
    }
    listsWithAPlan() << this;
    QScrollBar* bar = view->verticalScrollBar();
    m_follow << QObject::connect(bar, &QScrollBar::valueChanged, m_host, [this] { followView(); })
             << QObject::connect(bar, &QScrollBar::rangeChanged, m_host, [this] { followView(); });
    followView();
}

// While a screen reader listens, every row made is news to it: the rows then
// come only as the view or the keyboard comes to them. Rows far away still
// go.
void RowBlocks::idleLater() {
    const bool drop = m_make && m_view && blockToDrop() >= 0;
    const bool make = m_make && m_view && nextToMake() >= 0;
    QList<RowBlocks*>& planned = plannedLists();
    planned.removeAll(this);
    if (drop || make)
        planned << this;
    if (!m_idle)
        return;
    if (drop || (make && !QAccessible::isActive()))
        m_idle->start();
    else
        m_idle->stop();
}

int RowBlocks::rowsInView() const {
    // One more for a row partly in view: 100 high with rows of 24 gives 5.
    return m_view ? m_view->height() / m_rowHeight + 1 : PerBlock;
}

int RowBlocks::viewRow() const {
    if (!m_view)
        return 0;
    QWidget* content = m_view->widget();
    const int top =
        content && content->isAncestorOf(m_host) ? m_host->mapTo(content, QPoint()).y() : 0;
    const int value = m_view->verticalScrollBar()->value() - top;
    return std::clamp(value / m_rowHeight, 0, std::max(count() - 1, 0));
}

std::pair<int, int> RowBlocks::kept() const {
    const int rows = KeptBlocks * PerBlock;
    const int first =
        std::clamp(viewRow() + rowsInView() / 2 - rows / 2, 0, std::max(count() - rows, 0));
    return {first, std::min(first + rows, count())};
}

int RowBlocks::nextToMake() const {
    const auto [first, last] = kept();
    const int from = std::clamp(viewRow(), first, last);
    for (int i = from; i < last; ++i)
        if (!m_rows.at(i))
            return i;
    for (int i = from - 1; i >= first; --i)
        if (!m_rows.at(i))
            return i;
    return -1;
}

int RowBlocks::blockToDrop() const {
    if (m_keepAll)
        return -1;
    const auto [first, last] = kept();
    // The focus of the window, kept while another window has the keyboard.
    const QWidget* focus = m_host->window()->focusWidget();
    const int view = viewRow() / PerBlock;
    int farthest = -1;
    for (qsizetype b = 0; b < m_blocks.size(); ++b) {
        const QWidget* block = m_blocks.at(b);
        const bool inKept = (b + 1) * PerBlock > first && b * PerBlock < last;
        if (!block || inKept || m_fresh.contains(block) || (focus && block->isAncestorOf(focus)))
            continue;
        if (farthest < 0 || std::abs(int(b) - view) > std::abs(farthest - view))
            farthest = int(b);
    }
    return farthest;
}

void RowBlocks::dropBlock(int block) {
    QWidget* gone = m_blocks.at(block);
    m_blocks[block] = nullptr;
    const int first = block * PerBlock;
    for (int i = first; i < std::min(first + PerBlock, count()); ++i)
        if (QWidget* row = m_rows.at(i)) {
            m_pending.removeAll(row);
            m_rows[i] = nullptr;
            --m_count;
        }
    delete gone;
}

// The rows in view and a view's height under them.
void RowBlocks::followView() {
    if (!m_make || !m_view)
        return;
    const int viewHeight = std::max(m_view->viewport()->height(), m_view->height());
    const int first = viewRow();
    makeRange(first, first + 2 * viewHeight / m_rowHeight + 1);
    idleLater();
}

void RowBlocks::makeRange(int first, int last) {
    last = std::min(last, count());
    int from = kept().first;
    while (from < last && m_rows.at(from))
        ++from;
    const bool nearTheRowsMade = from == 0 || m_rows.at(from - 1);
    if (!nearTheRowsMade || from > first || first - from > InOrderReach)
        from = first;
    bool madeOne = false;
    for (int i = from; i < last; ++i)
        if (!m_rows.at(i)) {
            makeRow(i);
            madeOne = true;
        }
    if (madeOne)
        finish();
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
    if (!m_make)
        return;
    m_keepAll = true;
    for (int i = 0; i < count(); ++i)
        if (!m_rows.at(i))
            makeRow(i);
    finish();
    idleLater();
}

QWidget* RowBlocks::row(int index) {
    if (index < 0 || index >= count())
        return nullptr;
    if (!m_rows.at(index) && m_make) {
        makeRange(index, index + rowsInView());
        idleLater();
    }
    return m_rows.at(index);
}

QList<QWidget*> RowBlocks::madeRows() const {
    QList<QWidget*> made;
    made.reserve(m_count);
    for (QWidget* row : m_rows)
        if (row)
            made << row;
    return made;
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

// Rows far away go first, then rows near come, for a few milliseconds.
void RowBlocks::idleTurn() {
    QElapsedTimer clock;
    clock.start();
    for (int block = blockToDrop(); block >= 0 && clock.elapsed() < IdleTurnMs;
         block = blockToDrop())
        dropBlock(block);
    if (!QAccessible::isActive()) {
        for (int i = nextToMake(); i >= 0; i = nextToMake()) {
            makeRow(i);
            if (clock.elapsed() >= IdleTurnMs)
                break;
        }
        finish();
    }
    idleLater();
}

void RowBlocks::makeAllPlanned() {
    const QList<RowBlocks*> lists = listsWithAPlan();
    for (RowBlocks* list : lists)
        list->makeAll();
}

bool RowBlocks::anyPlanned() {
    return !plannedLists().isEmpty();
}

void RowBlocks::forget() {
    plannedLists().removeAll(this);
    listsWithAPlan().removeAll(this);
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

QWidget* listContent(QScrollArea* box) {
    auto* content = new QWidget;
    content->resize(box->width(), 0);
    box->setWidget(content);
    return content;
}
