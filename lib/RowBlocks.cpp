#include "lib/RowBlocks.h"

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
    forget();
    delete m_idle;
}

QWidget* RowBlocks::nextBlock() {
    if (m_count % PerBlock == 0) {
        if (!m_blocks.isEmpty())
            m_blocks.last()->show();
        auto* block = new QWidget(m_host);
        block->hide();
        block->setGeometry(0, m_count * m_rowHeight, m_host->width(), PerBlock * m_rowHeight);
        m_blocks << block;
    }
    return m_blocks.last();
}

void RowBlocks::place(QWidget* row, int left, int width) {
    if (!m_prefix.isEmpty())
        row->setObjectName(m_prefix + QString::number(m_count));
    row->setGeometry(left, m_count % PerBlock * m_rowHeight, width, m_rowHeight);
    QWidget* block = m_blocks.last();
    if (left + width > block->width()) // the host is not laid out yet
        block->resize(left + width, block->height());
    if (block->isVisible()) // a row added to a finished list shows in finish()
        m_pending << row;
    ++m_count;
    m_last = row;
    m_rows << row;
}

void RowBlocks::finish() {
    if (!m_blocks.isEmpty())
        m_blocks.last()->show();
    for (QWidget* row : std::as_const(m_pending))
        row->show();
    m_pending.clear();
    m_host->setMinimumHeight(height());
}

void RowBlocks::clear() {
    forget();
    m_planned = 0;
    m_make = nullptr;
    qDeleteAll(m_blocks);
    m_blocks.clear();
    m_pending.clear();
    m_rows.clear();
    m_count = 0;
    m_last = nullptr;
}

bool RowBlocks::dropFor(int ms) {
    forget();
    m_planned = 0;
    m_make = nullptr;
    m_pending.clear();
    QElapsedTimer clock;
    clock.start();
    while (!m_blocks.isEmpty() && clock.elapsed() < ms)
        delete m_blocks.takeLast();
    m_count = std::min(m_count, int(m_blocks.size()) * PerBlock);
    m_rows.resize(m_count);
    m_last = m_rows.isEmpty() ? nullptr : m_rows.last();
    return m_blocks.isEmpty();
}

void RowBlocks::plan(int count, std::function<void(int)> make, QScrollArea* view) {
    forget();
    m_planned = count;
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
    if (m_idle && !complete())
        m_idle->start();
}

// The rows in view and a view's height under them.
void RowBlocks::followView() {
    if (complete() || !m_view)
        return;
    const int viewHeight = std::max(m_view->viewport()->height(), m_view->height());
    QWidget* content = m_view->widget();
    const int top =
        content && content->isAncestorOf(m_host) ? m_host->mapTo(content, QPoint()).y() : 0;
    makeTo((m_view->verticalScrollBar()->value() + 2 * viewHeight - top) / m_rowHeight + 1);
}

void RowBlocks::makeTo(int rows) {
    rows = std::min(rows, m_planned);
    if (m_count >= rows)
        return;
    while (m_count < rows)
        makeOne();
    finish();
    if (complete())
        forget();
}

void RowBlocks::makeOne() {
    [[maybe_unused]] const int before = m_count;
    m_make(m_count);
    Q_ASSERT(m_count == before + 1);
}

void RowBlocks::makeAll() {
    makeTo(m_planned);
}

void RowBlocks::idleTurn() {
    if (complete())
        return;
    QElapsedTimer clock;
    clock.start();
    do
        makeOne();
    while (!complete() && clock.elapsed() < IdleTurnMs);
    finish();
    if (complete())
        forget();
    else if (m_idle)
        m_idle->start();
}

QWidget* RowBlocks::row(int index) {
    if (index < 0 || index >= count())
        return nullptr;
    if (index >= m_count)
        makeTo(std::max(index + 1, m_count + (m_view ? m_view->height() / m_rowHeight + 1 : 1)));
    return m_rows.value(index);
}

// A row's block stands in the host at its first row's place.
int RowBlocks::rowOf(const QWidget* w) const {
    while (w && w->parentWidget() && w->parentWidget()->parentWidget() != m_host)
        w = w->parentWidget();
    if (!w || !w->parentWidget() || w->parentWidget() == m_host)
        return -1;
    const int block = w->parentWidget()->y() / (PerBlock * m_rowHeight);
    const int index = block * PerBlock + w->y() / m_rowHeight;
    return m_rows.value(index) == w ? index : -1;
}

void RowBlocks::makeAllPlanned() {
    const QList<RowBlocks*> lists = plannedLists();
    for (RowBlocks* list : lists)
        list->makeAll();
}

bool RowBlocks::anyPlanned() {
    return !plannedLists().isEmpty();
}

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
    box->viewport()->setAutoFillBackground(false);
    return box;
}
