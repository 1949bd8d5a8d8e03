#pragma once

#include "lib/Access.h"
#include "ranking/Ranking.h"

#include <functional>
#include <memory>
#include <optional>
#include <QFrame>
#include <QHash>
#include <QPixmap>
#include <QRegion>
#include <QStyleOptionFrame>
#include <QTextLayout>

// The ranks column of the result page, the banded panel RzPanel2: one row per
// candidate in ranking order, each with its rank box, the candidate's name and
// its mark box, right to left, drawn as disabled one-line boxes and a label
// would be. One control, however many rows: only the rows in view are painted.
// Tab goes from row to row (Up, Down, Home and End too) before it leaves the
// column; a screen reader reads each row as one line.
class RankColumn : public QFrame, public Access::Rows {
    Q_OBJECT
public:
    static constexpr int RowHeight = 40;
    static constexpr int RowWidth = 380; // clipped to the column

    explicit RankColumn(QWidget* parent);

    // Row i shows rows[i], ranked i + 1; the column is as high as its rows.
    void setRows(const QList<Ranking::Row>& rows);
    // What a screen reader tells of a row beside its name.
    void setDescriber(std::function<QString(int row)> describe);

    int count() const { return int(m_rows.size()); }
    // The texts of row i: its rank, the candidate's name and the mark.
    QStringList texts(int row) const;
    int candidate(int row) const { return m_rows.at(row).userCandidateId; }
    // The row at pos, or -1.
    int rowAt(const QPoint& pos) const;

    int rowCount() const override { return count(); }
    int currentRow() const override { return m_current; }
    QRect rowRect(int row) const override;
    QString rowName(int row) const override;
    QString rowDescription(int row) const override;
    void focusRow(int row) override;

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

signals:
    // The focus has moved on to another row of the column.
    void currentChanged(int row);

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // A box's text laid out as the box lays it out, with what placing it needs.
    struct Shaped {
        QTextLayout layout;
        int height = 0; // of its line
        int used = 0;   // its width, with room for the cursor
        int cursor = 0; // where the cursor stands at its end
        int rise = 0;   // of its ascent over the font's
    };
    // A name laid out as a label lays it out on one line.
    struct Named {
        QTextLayout layout;
        qreal height = 0;  // of its line
        qreal advance = 0; // its width
    };
    static constexpr qsizetype MaxShaped = 4096;
    // What every box of one ground draws alike: its style option, the place
    // of its text, and its frame drawn on the plain ground under the column.
    struct BoxLook {
        QStyleOptionFrame option;
        QRect contents;
        QPixmap frame;             // null on a ground of another kind
        std::optional<QRgb> under; // the plain ground the frame was drawn on
        qreal ratio = 0;           // the device pixels per pixel it was drawn for
        bool high = false;         // drawn in the high-contrast look
    };

    void setCurrent(int row);
    const Shaped& shape(const QString& text) const;
    const Named* named(const QString& name) const;
    const BoxLook& boxLook(const QColor& ground, const std::optional<QColor>& under) const;
    void paintBox(QPainter& p, const QRect& box, const QString& text, const QColor& ground,
                  const std::optional<QColor>& under) const;
    const QRegion& parts(int first, int last) const;
    void paintName(QPainter& p, const QRect& label, const QString& name) const;
    void paintKept(QPainter& p, const QRect& place, const QString& part,
                   const std::optional<QColor>& under,
                   const std::function<void(QPainter&, const QRect&)>& draw) const;
    QPixmap kept(QSize size, const QString& part, const QColor& under,
                 const std::function<void(QPainter&, const QRect&)>& draw) const;

    QList<Ranking::Row> m_rows;
    int m_current = -1;
    std::function<QString(int)> m_describe;
    mutable QHash<QString, std::shared_ptr<Shaped>> m_shaped; // by text
    mutable QHash<QString, std::shared_ptr<Named>> m_named;   // by name
    mutable QString m_look; // the part of a kept part's key the column's font and colours make
    mutable QHash<QRgb, BoxLook> m_boxLooks; // by ground
    mutable struct {
        int first = 0, last = -1;
        QRegion region;
    } m_parts; // what the parts of the rows last painted cover
};
