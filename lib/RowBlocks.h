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
// makes the rows in view first (and a view's height more), the others as the
// view scrolls near them or the keyboard comes to them, and a few at a time
// while the program is idle. Only the rows around the view are kept: a list
// longer than KeptBlocks blocks has the blocks far from the view (and from
// the focus) deleted while idle, and made again from the plan when the view
// comes back to them, so a long list takes the memory of a hundred rows
// whatever its length. The page keeps what a row shows in its own records.
// While a screen reader listens no row is made while idle: it would hear of
// every row. A view or a key that goes far past the rows made (the scroll bar
// dragged to the end, Shift+Tab back into the list from under it) has the
// rows it shows made first, out of order; the rows between follow while idle.
// The blocks stand in the host in the order of their rows, however they were
// made.
class RowBlocks {
public:
    static constexpr int PerBlock = 50;
    // The most an idle turn spends making rows, in milliseconds.
    static constexpr int IdleTurnMs = 2;
    // How far past the rows made the view or the keyboard may go and still
    // have every row before it made first, in order.
    static constexpr int InOrderReach = 200;
    // How many blocks around the view a planned list keeps made.
    static constexpr int KeptBlocks = 2;

    // Rows of rowHeight pixels in host, which holds nothing else; named
    // prefix and their index, unnamed with an empty prefix.
    RowBlocks(QWidget* host, int rowHeight, const QString& prefix = QStringLiteral("PA"));
    ~RowBlocks();
    RowBlocks(const RowBlocks&) = delete;
    RowBlocks& operator=(const RowBlocks&) = delete;

    // The next row, a Row made with its block as parent, left to left + width
    // in its block: the row being made for the plan, or one more under the
    // rows there are. A block is built hidden and shown by finish().
    template <class Row = QWidget> Row* add(int left, int width) {
        auto* row = new Row(blockFor(nextIndex()));
        place(row, left, width);
        return row;
    }
    // Shows the blocks built and the rows added; the host is then as high as
    // the rows.
    void finish();
    // Deletes every row, and forgets a plan.
    void clear();
    // Forgets a plan and deletes the last blocks for about ms milliseconds;
    // true once no row is left.
    bool dropFor(int ms);

    // Plans a list of count rows under those there are, seen through view:
    // make(index) makes the row of that index of the plan through add(),
    // exactly one. Makes the rows the view shows, and a view's height more,
    // at once; every row without a view.
    void plan(int count, std::function<void(int)> make, QScrollArea* view);
    // Makes every row now, in order, and keeps them all until the list is
    // planned again or emptied: for code that looks rows up by name.
    void makeAll();
    // The row of index, made first (and a view's rows more) when it is not
    // yet; null for none. A row is never deleted before the program is idle
    // again.
    QWidget* row(int index);
    // The rows made, in their order.
    QList<QWidget*> madeRows() const;
    // The index of the row that holds w, -1 when none does.
    int rowOf(const QWidget* w) const;

    // Makes every row of every planned list now: for code that looks rows up
    // by name or key.
    static void makeAllPlanned();
    // True while a planned list has work left for idle turns: rows near its
    // view still to make, or rows far from it still to delete.
    static bool anyPlanned();

    // The rows of the list, made or planned.
    int count() const { return int(m_rows.size()); }
    // The rows made so far.
    int made() const { return m_count; }
    bool complete() const { return m_count >= count(); }
    int height() const { return count() * m_rowHeight; }
    // The last row, made first when it is not.
    QWidget* last() { return row(count() - 1); }
    QWidget* host() const { return m_host; }
    QScrollArea* view() const { return m_view; }
    int rowHeight() const { return m_rowHeight; }

private:
    int nextIndex() const { return m_making >= 0 ? m_making : count(); }
    QWidget* blockFor(int index);
    void place(QWidget* row, int left, int width);
    void makeRow(int index);
    // The rows from first to last (not included) that are not made yet:
    // those before them as well, in order, when first is near the rows made
    // from the top of the rows kept, else those alone.
    void makeRange(int first, int last);
    void followView();
    void idleTurn();
    // Idle turns while there is work for them.
    void idleLater();
    void forget();
    int rowsInView() const;
    // The first row the view shows.
    int viewRow() const;
    // The rows kept made: first to last (not included), around the view.
    std::pair<int, int> kept() const;
    // The next row of those kept to make, the rows under the view first; -1
    // when every one is made.
    int nextToMake() const;
    // A block that may go: outside the rows kept, not holding the focus, the
    // farthest from the view; -1 for none.
    int blockToDrop() const;
    void dropBlock(int block);

    QWidget* m_host;
    QString m_prefix;
    int m_rowHeight;
    int m_count = 0;           // rows made
    QList<QWidget*> m_rows;    // by index; null while not made
    QList<QWidget*> m_blocks;  // by index; null while none of its rows is made
    QList<QWidget*> m_fresh;   // blocks built since the last finish()
    QList<QWidget*> m_pending; // rows added to a block already shown
    int m_making = -1;         // the index make() is making
    bool m_keepAll = false;    // every row made and kept

    int m_base = 0; // the index of the plan's first row
    std::function<void(int)> m_make;
    QPointer<QScrollArea> m_view;
    QPointer<QTimer> m_idle;
    QList<QMetaObject::Connection> m_follow;
};

// The look every list's scroll box shares: no frame, no focus of its own,
// no horizontal bar, its content as wide as the box and its background the
// page's. Named name; returns box.
QScrollArea* listScrollBox(QScrollArea* box, const char* name = "ScrollBox1");
// The content of box, where its rows go: an empty widget as wide as the box.
QWidget* listContent(QScrollArea* box);
