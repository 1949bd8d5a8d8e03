/*
 * Paints a check box by hand: the style draws only the indicator, and the caption is drawn beside
 * it as plain text. Painting and the focus frame share one caption rectangle and one alignment, so
 * the frame stays around the text in both layout directions.
 */
#include "pages/RowCheckBox.h"

#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTextOption>

RowCheckBox::RowCheckBox(const QString& caption, int key, bool wordWrap, QWidget* parent)
    : QCheckBox(caption, parent), m_key(key), m_wordWrap(wordWrap) {
    setProperty("hint", QStringLiteral("CB%1").arg(key));
}

// The caption gets what the indicator and the style's gap leave of the full height. QRect::right()
// is the last pixel inside, hence the + 1: an indicator at 0, 13 wide, with a gap of 6 starts the
// caption at 19.
QRect RowCheckBox::captionRect(const QRect& indicator) const {
    const int gap = style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, this);
    QRect r = rect();
    if (isRightToLeft())
        r.setRight(indicator.left() - gap);
    else
        r.setLeft(indicator.right() + 1 + gap);
    return r;
}

Qt::Alignment RowCheckBox::captionAlignment() const {
    // Without AlignAbsolute Qt would swap left and right again for right-to-left text.
    return Qt::AlignVCenter | Qt::AlignAbsolute |
           (isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft);
}

void RowCheckBox::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    QStyleOptionButton indicator = option;
    indicator.rect = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
    p.drawPrimitive(QStyle::PE_IndicatorCheckBox, indicator);

    // The caption reads in its own direction (a Latin title left to right),
    // wherever the box puts it.
    const QRect caption = captionRect(indicator.rect);
    QTextOption layout(captionAlignment());
    layout.setTextDirection(text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    layout.setWrapMode(m_wordWrap ? QTextOption::WordWrap : QTextOption::NoWrap);
    p.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    p.drawText(caption, text(), layout);
    if (hasFocus() && !text().isEmpty()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        // Measured with the same wrapping as the drawn text, then widened by one pixel on each
        // side.
        focus.rect =
            fontMetrics()
                .boundingRect(caption,
                              int(captionAlignment()) | (m_wordWrap ? Qt::TextWordWrap : 0), text())
                .adjusted(-1, 0, 1, 0);
        p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

bool RowCheckBox::hitButton(const QPoint& pos) const {
    return rect().contains(pos);
}
