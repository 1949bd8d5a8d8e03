#include "lib/RowBlocks.h"

#include <QScrollArea>
#include <QWidget>

RowBlocks::RowBlocks(QWidget* host, int rowHeight) : m_host(host), m_rowHeight(rowHeight) {}

QWidget* RowBlocks::add(int left, int width) {
    const int place = m_count % PerBlock;
    if (place == 0) {
        if (!m_blocks.isEmpty())
            m_blocks.last()->show();
        auto* block = new QWidget(m_host);
        block->hide();
        block->setGeometry(0, m_count * m_rowHeight, m_host->width(), PerBlock * m_rowHeight);
        m_blocks << block;
    }
    QWidget* block = m_blocks.last();
    auto* row = new QWidget(block);
    if (block->isVisible()) // a row added to a finished list shows in finish()
        m_pending << row;
    row->setObjectName(QStringLiteral("PA") + QString::number(m_count));
    row->setGeometry(left, place * m_rowHeight, width, m_rowHeight);
    ++m_count;
    m_last = row;
    if (m_setup)
        m_setup(row);
    return row;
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
