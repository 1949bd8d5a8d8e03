#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class RowBlocks;

// The way Tab and Shift+Tab go through a page, in reading order: the page's
// own controls (in the focus chain, ordered by tab group, see
// Access::setTabGroup), then the controls given last, in their order, round.
// A long list's rows take their place among the page's controls, row after
// row, each row's controls in its own order; a row not made yet is made as
// the keyboard comes to it.
//
// The order is worked out once, at the first key, and kept: a page whose
// controls come, go or move in other ways than by its list's rows says so by
// Access::tabOrderChanged. A key that comes from a control the order does not
// know, or meets one that has gone, works it out again.
class TabOrder {
public:
    TabOrder(QWidget* page, const QList<QWidget*>& last);
    ~TabOrder();
    TabOrder(const TabOrder&) = delete;
    TabOrder& operator=(const TabOrder&) = delete;

    void setList(RowBlocks* rows);
    RowBlocks* list() const { return m_list; }

    // The controls of the page have changed: worked out again at the next key.
    void changed() { m_known = false; }

    // Where Tab (next) or Shift+Tab takes the focus from the control that has
    // it; null when the page has no stop.
    QWidget* step(bool next);
    // Moves the focus there and scrolls it into view; false when there is none.
    bool move(bool next);

    // PageDown and PageUp move the focus a view's rows on or back in the
    // list, the view scrolled as far; Ctrl+Home and Ctrl+End, and Home and
    // End where the focus is not in a text box, to the first and last row. The
    // control at the same place in the row takes the focus. True when key was
    // one of them and the focus is in the list.
    bool listKey(int key, Qt::KeyboardModifiers modifiers);

    // The controls of a row of the list that take Tab, in their order.
    static QList<QWidget*> stopsOfRow(const QWidget* row);

    // The order of the page that holds w, if it has one.
    static TabOrder* of(const QWidget* w);
    // The one way to say that the controls of the page that holds w have
    // changed in another way than by its list's rows (moved, come or gone).
    static void invalidate(const QWidget* w);

private:
    struct Entry {
        QPointer<QWidget> w; // null for the list's place
        int group;
    };
    struct At {
        qsizetype entry = -1; // -1: nowhere
        int row = -1;         // in the list
        qsizetype inRow = -1;
    };

    void workOut();
    At where(QWidget* w);
    QWidget* stopAt(const At& at) const;
    // The next or previous place from at, the list's rows taken one by one;
    // from nowhere, the first or the last.
    At advance(const At& at, bool next);
    At inList(int row, qsizetype inRow, bool next);

    QWidget* m_page;
    QList<QPointer<QWidget>> m_last;
    RowBlocks* m_list = nullptr;
    QList<Entry> m_entries;
    qsizetype m_listEntry = -1;
    bool m_known = false;
};
