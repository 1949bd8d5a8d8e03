#include "lib/RowBlocks.h"

#include <QScrollArea>
#include <QWidget>

RowBlocks::RowBlocks(QWidget* host, int rowHeight, const QString& prefix)
    : m_host(host), m_prefix(prefix), m_rowHeight(rowHeight) {}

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
    qDeleteAll(m_blocks);
    m_blocks.clear();
    m_pending.clear();
    m_count = 0;
    m_last = nullptr;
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
