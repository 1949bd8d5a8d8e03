#pragma once

#include "lib/RowBlocks.h"

#include <QRect>
#include <QScrollArea>

class QFrame;
class QLabel;
class QVBoxLayout;

// What the criteria and candidate pages of step one share: the content panel,
// its labels and rules, and the scrolling list of rows with the input strip.
namespace StepOne {

// The step-one look of the content panel: hand cursor, the font the rows
// inherit, and the greeting on top (Label7).
void styleContentPanel(QWidget* panel, const QString& greeting);
QLabel* label(QWidget* parent, const char* name, const QString& text, int pixels, const QRect& at);
// Places a label at at, grown to its text like an auto-sized label, keeping
// its right edge.
void fit(QLabel* label, const QRect& at);
QFrame* rule(QWidget* parent, const char* name, const QRect& at);

// ScrollBox1: the rows of the list (RowBlocks) and the input strip Panel5
// (55 high, full width) below the last row, or at the bottom of the visible
// area while the rows are fewer. It fills the content panel under its headings.
class RowArea : public QScrollArea {
public:
    RowArea(QWidget* parent, int rowHeight);

    QWidget* strip() const { return m_strip; }
    RowBlocks& rows() { return m_blocks; }
    const RowBlocks& rows() const { return m_blocks; }

    // A whole list is built between these two calls: hidden while it is made,
    // then shown at once. A row added to a list already shown needs only
    // endRows() after it.
    void beginRows();
    void endRows();
    // Scrolls the strip into view once the rows have been laid out, so the
    // box that keeps the focus after an addition stays in sight.
    void scrollToStrip();

private:
    QVBoxLayout* m_layout;
    QWidget* m_rows;
    QWidget* m_strip;
    RowBlocks m_blocks;
};

// A plain panel for the halves of a row.
QWidget* half(QWidget* row, int left, int width);

} // namespace StepOne
