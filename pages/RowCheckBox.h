#pragma once

#include <exception>
#include <QCheckBox>
#include <QList>

// The check box of a criterion or candidate row, with the hidden hint "CB"
// and the record's key in the property "hint". The caption is drawn as plain text, exactly as
// stored (an '&' is no mnemonic), optionally word-wrapped; box and caption are centred vertically,
// and the whole box takes the click.
class RowCheckBox : public QCheckBox {
public:
    RowCheckBox(const QString& caption, int key, bool wordWrap, QWidget* parent);

    // The record's key.
    int key() const { return m_key; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    QRect captionRect(const QRect& indicator) const;
    Qt::Alignment captionAlignment() const;

    int m_key;
    bool m_wordWrap;
};

// Put at the top of a handler that stores a box's new state: when the handler
// fails, the box goes back to the state that is still stored.
class TickUndoneOnFailure {
public:
    explicit TickUndoneOnFailure(QCheckBox* box)
        : m_box(box), m_stored(!box->isChecked()), m_failures(std::uncaught_exceptions()) {}
    ~TickUndoneOnFailure() {
        if (std::uncaught_exceptions() > m_failures)
            m_box->setChecked(m_stored);
    }
    TickUndoneOnFailure(const TickUndoneOnFailure&) = delete;
    TickUndoneOnFailure& operator=(const TickUndoneOnFailure&) = delete;

private:
    QCheckBox* m_box;
    bool m_stored;
    int m_failures;
};

// A row of a long list is made again from the page's records when the view
// comes back to it: the tick stored goes into the record of the box's key.
template <class Record> void keepTick(QList<Record>& records, const RowCheckBox* box) {
    for (Record& record : records)
        if (record.id == box->key()) {
            record.chosen = box->isChecked();
            return;
        }
}
