#include "lib/TabOrder.h"

#include "lib/Access.h"
#include "lib/NumericEdit.h"
#include "lib/RowBlocks.h"

#include <algorithm>
#include <QApplication>
#include <QHash>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// The pages that have an order, for TabOrder::of.
QHash<const QWidget*, TabOrder*>& orders() {
    static QHash<const QWidget*, TabOrder*> byPage;
    return byPage;
}

bool takesTabNow(const QWidget* w) {
    return w && Access::tabStop(w) && w->isVisible() && w->isEnabled();
}

} // namespace

TabOrder::TabOrder(QWidget* page, const QList<QWidget*>& last) : m_page(page) {
    for (QWidget* w : last)
        if (w)
            m_last << w;
    orders().insert(page, this);
}

TabOrder::~TabOrder() {
    orders().remove(m_page);
}

TabOrder* TabOrder::of(const QWidget* w) {
    for (; w; w = w->parentWidget())
        if (TabOrder* order = orders().value(w))
            return order;
    return nullptr;
}

void TabOrder::invalidate(const QWidget* w) {
    if (TabOrder* order = of(w))
        order->changed();
}

void TabOrder::setList(RowBlocks* rows) {
    m_list = rows;
    changed();
}

QList<QWidget*> TabOrder::stopsOfRow(const QWidget* row) {
    QList<QWidget*> stops;
    if (!row)
        return stops;
    for (QWidget* w : row->findChildren<QWidget*>())
        if (Access::tabStop(w))
            stops << w;
    return stops;
}

// The page's controls in the focus chain, the rows of its list passed over
// (they are found row by row as the keyboard comes to them), the list standing
// where its first control stands, or last in its group while it has none.
void TabOrder::workOut() {
    QWidget* rows = m_list ? m_list->host() : nullptr;
    const int rowsGroup = rows ? Access::tabGroup(rows, m_page) : 0;
    QList<Entry> content;
    bool listPlaced = false;
    for (QWidget* w = m_page->nextInFocusChain(); w && w != m_page; w = w->nextInFocusChain()) {
        if (rows && rows->isAncestorOf(w)) {
            if (!listPlaced)
                content.append({nullptr, rowsGroup});
            listPlaced = true;
        } else if (Access::tabStop(w) && m_page->isAncestorOf(w) && !m_last.contains(w)) {
            content.append({w, Access::tabGroup(w, m_page)});
        }
    }
    if (rows && !listPlaced)
        content.append({nullptr, rowsGroup});
    std::stable_sort(content.begin(), content.end(),
                     [](const Entry& a, const Entry& b) { return a.group < b.group; });
    for (const QPointer<QWidget>& w : std::as_const(m_last))
        if (w)
            content.append({w, 0});
    m_entries = content;
    m_listEntry = -1;
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        if (!m_entries.at(i).w)
            m_listEntry = i;
    m_known = true;
}

TabOrder::At TabOrder::where(QWidget* w) {
    if (!w || !m_page->isAncestorOf(w))
        return {};
    if (m_list && m_listEntry >= 0 && m_list->host()->isAncestorOf(w)) {
        const int row = m_list->rowOf(w);
        const qsizetype inRow = row < 0 ? -1 : stopsOfRow(m_list->row(row)).indexOf(w);
        return inRow < 0 ? At{} : At{m_listEntry, row, inRow};
    }
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        if (m_entries.at(i).w == w)
            return {i};
    return {};
}

QWidget* TabOrder::stopAt(const At& at) const {
    if (at.entry < 0 || (at.entry == m_listEntry && at.row < 0))
        return nullptr;
    if (at.entry != m_listEntry)
        return m_entries.at(at.entry).w;
    return stopsOfRow(m_list->row(at.row)).value(at.inRow);
}

// The next stop of the list after the one at inRow of row, that way; from
// the row's edge when inRow is -1. Nowhere when the list ends first.
TabOrder::At TabOrder::inList(int row, qsizetype inRow, bool next) {
    const int step = next ? 1 : -1;
    for (; row >= 0 && row < m_list->count(); row += step, inRow = -1) {
        const qsizetype stops = stopsOfRow(m_list->row(row)).size();
        const qsizetype i = inRow < 0 ? (next ? 0 : stops - 1) : inRow + step;
        if (i >= 0 && i < stops)
            return At{m_listEntry, row, i};
    }
    return {};
}

TabOrder::At TabOrder::advance(const At& at, bool next) {
    if (at.entry >= 0 && at.entry == m_listEntry && at.row >= 0)
        if (const At in = inList(at.row, at.inRow, next); in.entry >= 0)
            return in;
    const qsizetype n = m_entries.size();
    const qsizetype entry =
        at.entry < 0 ? (next ? 0 : n - 1) : (at.entry + n + (next ? 1 : -1)) % n;
    if (entry != m_listEntry)
        return At{entry};
    if (const At in = inList(next ? 0 : m_list->count() - 1, -1, next); in.entry >= 0)
        return in;
    return At{entry}; // an empty list: passed over
}

QWidget* TabOrder::step(bool next) {
    QWidget* focus = QApplication::focusWidget();
    if (!m_known)
        workOut();
    At at = where(focus);
    // A control that came since the order was worked out.
    if (at.entry < 0 && focus && m_page->isAncestorOf(focus) && Access::tabStop(focus)) {
        workOut();
        at = where(focus);
    }
    if (m_entries.isEmpty())
        return nullptr;
    // Round once at most: every entry, and the list's rows as they come.
    for (qsizetype left = m_entries.size() + 1; left > 0;) {
        const At to = advance(at, next);
        if (to.entry != at.entry)
            --left;
        QWidget* w = stopAt(to);
        if (!w && to.entry != m_listEntry) { // a control has gone
            workOut();
            return m_entries.isEmpty() ? nullptr : step(next);
        }
        if (takesTabNow(w))
            return w;
        at = to;
    }
    return nullptr;
}

bool TabOrder::move(bool next) {
    QWidget* to = step(next);
    if (!to)
        return false;
    // An empty text box has nothing for Tab to select, and selecting it moves
    // its caret before the focus is told: a screen reader, told of the caret
    // first, would take the focus as known and say nothing.
    const auto* edit = qobject_cast<const QLineEdit*>(to);
    to->setFocus(edit && edit->text().isEmpty() ? Qt::OtherFocusReason
                 : next                         ? Qt::TabFocusReason
                                                : Qt::BacktabFocusReason);
    Access::showInView(to);
    return true;
}

bool TabOrder::listKey(int key, Qt::KeyboardModifiers modifiers) {
    QWidget* focus = QApplication::focusWidget();
    if (!m_list || !focus || !m_list->host()->isAncestorOf(focus))
        return false;
    const int row = m_list->rowOf(focus);
    if (row < 0)
        return false;
    QScrollArea* view = m_list->view();
    const int rowsInView = view ? std::max(1, view->viewport()->height() / m_list->rowHeight()) : 1;
    const bool ends = modifiers == Qt::ControlModifier ||
                      (modifiers == Qt::NoModifier && !qobject_cast<QLineEdit*>(focus));
    int to = row;
    if (key == Qt::Key_PageDown && modifiers == Qt::NoModifier)
        to = row + rowsInView;
    else if (key == Qt::Key_PageUp && modifiers == Qt::NoModifier)
        to = row - rowsInView;
    else if (key == Qt::Key_Home && ends)
        to = 0;
    else if (key == Qt::Key_End && ends)
        to = m_list->count() - 1;
    else
        return false;
    to = std::clamp(to, 0, m_list->count() - 1);
    if (to == row)
        return true; // the focus is in view already: the view stays with it
    // A number box keeps the focus while what is typed in it is refused, as
    // it does for Tab.
    if (auto* box = qobject_cast<NumericEdit*>(focus); box && box->refuses()) {
        emit box->refused();
        return true;
    }
    const qsizetype inRow = stopsOfRow(m_list->row(row)).indexOf(focus);
    const QList<QWidget*> stops = stopsOfRow(m_list->row(to));
    QWidget* target = stops.value(std::min(inRow, stops.size() - 1));
    if (!takesTabNow(target))
        return true;
    if (view)
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->value() +
                                            (to - row) * m_list->rowHeight());
    target->setFocus(to > row ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    Access::showInView(target);
    return true;
}
