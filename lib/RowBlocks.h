#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QScrollArea;

// The rows of a long list: panels of one height at fixed places, one under
// the other, named "PA" (or another prefix) and their index, standing in
// blocks of fifty. A painted or moved row is then weighed against the rows of
// its block, not against every row of the list, and the list is emptied block
// by block.
class RowBlocks {
public:
    static constexpr int PerBlock = 50;

    // Rows of rowHeight pixels in host, which holds nothing else; named
    // prefix and their index, unnamed with an empty prefix.
    RowBlocks(QWidget* host, int rowHeight, const QString& prefix = QStringLiteral("PA"));

    // The next row, a Row made with its block as parent, left to left + width
    // in its block. A block is built hidden and shown once it is full or
    // finish() is called.
    template <class Row = QWidget> Row* add(int left, int width) {
        auto* row = new Row(nextBlock());
        place(row, left, width);
        return row;
    }
    // Shows the last block; the host is then as high as the rows.
    void finish();
    // Deletes every row.
    void clear();

    int count() const { return m_count; }
    int height() const { return m_count * m_rowHeight; }
    QWidget* last() const { return m_last; }

private:
    QWidget* nextBlock();
    void place(QWidget* row, int left, int width);

    QWidget* m_host;
    QString m_prefix;
    int m_rowHeight;
    int m_count = 0;
    QList<QWidget*> m_blocks;
    QList<QWidget*> m_pending; // rows added to a block already shown
    QWidget* m_last = nullptr;
};

// The look every list's scroll box shares: no frame, no focus of its own,
// no horizontal bar, its content as wide as the box and its background the
// page's. Named name; returns box.
QScrollArea* listScrollBox(QScrollArea* box, const char* name = "ScrollBox1");
