#pragma once

#include <functional>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QScrollArea>
#include <QString>
#include <QWidget>

class QTimer;

// The rows of a long list: panels of one height at fixed places, one under
// the other, named "PA" (or another prefix) and their index, standing in
// blocks of fifty. A painted or moved row is then weighed against the rows of
// its block, not against every row of the list, and the list is emptied block
// by block.
//
// A long list is planned rather than built: it knows how many rows it has and
// how to make the row of an index, and is as high as all of them at once. It
// makes its rows in order, the first of them at once (those in view and a
// view's height more), the others as the view scrolls near them, as the
// keyboard goes on past the last row made, and a few at a time while the
// program is idle, until every row exists. Made in order, the rows follow one
// another in the focus chain as if they had all been made at once.
class RowBlocks {
public:
    static constexpr int PerBlock = 50;
    // The most an idle turn spends making rows, in milliseconds.
    static constexpr int IdleTurnMs = 2;

    // Rows of rowHeight pixels in host, which holds nothing else; named
    // prefix and their index, unnamed with an empty prefix.
    RowBlocks(QWidget* host, int rowHeight, const QString& prefix = QStringLiteral("PA"));
    ~RowBlocks();
    RowBlocks(const RowBlocks&) = delete;
    RowBlocks& operator=(const RowBlocks&) = delete;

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
    // Deletes every row, and forgets a plan.
    void clear();
    // Forgets a plan and deletes the last blocks for about ms milliseconds;
    // true once no row is left.
    bool dropFor(int ms);

    // Plans a list of count rows under those there are, seen through view:
    // make(index) makes the row of that index through add(), exactly one.
    // Makes the rows the view shows, and a view's height more, at once; every
    // row without a view.
    void plan(int count, std::function<void(int)> make, QScrollArea* view);
    // Makes the rows up to the index rows (not included), in order.
    void makeTo(int rows);
    void makeAll();
    // The row of index, made first (and a view's rows more) when it is not
    // yet; null for none.
    QWidget* row(int index);
    // The index of the row that holds w, -1 when none does.
    int rowOf(const QWidget* w) const;

    // Makes every row of every planned list now: for code that looks rows up
    // by name or key.
    static void makeAllPlanned();
    // True while a planned list has rows still to make.
    static bool anyPlanned();

    // The rows of the list, made or planned.
    int count() const { return std::max(m_count, m_planned); }
    // The rows made so far.
    int made() const { return m_count; }
    bool complete() const { return m_count >= m_planned; }
    int height() const { return count() * m_rowHeight; }
    QWidget* last() const { return m_last; }
    QWidget* host() const { return m_host; }
    QScrollArea* view() const { return m_view; }
    int rowHeight() const { return m_rowHeight; }

private:
    QWidget* nextBlock();
    void place(QWidget* row, int left, int width);
    void makeOne();
    void followView();
    void idleTurn();
    void forget();

    QWidget* m_host;
    QString m_prefix;
    int m_rowHeight;
    int m_count = 0;
    QList<QWidget*> m_blocks;
    QList<QWidget*> m_rows;
    QList<QWidget*> m_pending; // rows added to a block already shown
    QWidget* m_last = nullptr;

    int m_planned = 0;
    std::function<void(int)> m_make;
    QPointer<QScrollArea> m_view;
    QPointer<QTimer> m_idle;
    QList<QMetaObject::Connection> m_follow;
};

// The look every list's scroll box shares: no frame, no focus of its own,
// no horizontal bar, its content as wide as the box and its background the
// page's. Named name; returns box.
QScrollArea* listScrollBox(QScrollArea* box, const char* name = "ScrollBox1");
