#pragma once

#include <QRect>
#include <QScrollArea>

class QFrame;
class QLabel;
class QVBoxLayout;

// What the criteria and candidate pages of step one share: the content panel,
// its labels and rules, and the scrolling list of rows with the input strip.
namespace StepOne {

// The step-one look of the content panel: hand cursor, the font the rows inherit.
void styleContentPanel(QWidget* panel);
QLabel* label(QWidget* parent, const char* name, const QString& text, int pixels, const QRect& at);
// Places a label at at, grown to its text like an auto-sized label, keeping
// its right edge.
void fit(QLabel* label, const QRect& at);
QFrame* rule(QWidget* parent, const char* name, const QRect& at);

// ScrollBox1: row panels at fixed places one under the other, named "PA" and
// their index, and the input strip Panel5 (55 high, full width) below the last
// row, or at the bottom of the visible area while the rows are fewer.
class RowArea : public QScrollArea {
public:
    explicit RowArea(QWidget* parent);

    QWidget* strip() const { return m_strip; }

    // Rows are built between these two calls: hidden while they are made, then
    // shown at once, with room for rows of that total height above the strip.
    void beginRows();
    void endRows(int height);
    // A fresh row panel with that index, top = index * height.
    QWidget* newRow(int index, int left, int width, int height);
    // Scrolls the strip into view once the rows have been laid out, so the
    // box that keeps the focus after an addition stays in sight.
    void scrollToStrip();
    // Destroys the row panels PA0 to PA(count - 1), found by name.
    void destroyRows(int count);

private:
    QVBoxLayout* m_layout;
    QWidget* m_rows;
    QWidget* m_strip;
};

// A plain panel for the halves of a row.
QWidget* half(QWidget* row, int left, int width);

} // namespace StepOne
