#include "pages/StepOne.h"

#include "lib/Access.h"
#include "lib/Fonts.h"
#include "lib/Widgets.h"

#include <algorithm>
#include <QFrame>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

namespace StepOne {

void styleContentPanel(QWidget* panel, const QString& greeting) {
    panel->setCursor(Qt::PointingHandCursor);
    panel->setFont(Fonts::yekan(29));
    label(panel, "Label7", greeting, 17, {0, 11, 800, 26})->setAlignment(Qt::AlignCenter);
}

QLabel* label(QWidget* parent, const char* name, const QString& text, int pixels, const QRect& at) {
    QLabel* l = newLabel(parent, name, text, Fonts::yekan(pixels));
    fit(l, at);
    return l;
}

void fit(QLabel* label, const QRect& at) {
    QRect r = at;
    r.setLeft(std::min(at.left(), at.right() + 1 - label->sizeHint().width()));
    label->setGeometry(r);
}

QFrame* rule(QWidget* parent, const char* name, const QRect& at) {
    auto* line = new QFrame(parent);
    line->setObjectName(QString::fromLatin1(name));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(at);
    return line;
}

RowArea::RowArea(QWidget* parent, int rowHeight)
    : QScrollArea(parent), m_rows(new QWidget), m_blocks(m_rows, rowHeight) {
    setObjectName(QStringLiteral("ScrollBox1"));
    setGeometry(1, 103, 788, 386);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus); // its rows take the focus, not the area
    setLayoutDirection(Qt::RightToLeft);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidgetResizable(true);

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("ScrollBox1Content"));
    m_layout = new QVBoxLayout(content);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addStretch(1);
    m_rows->setParent(content);
    m_rows->setObjectName(QStringLiteral("rows"));
    m_strip = new QWidget(content);
    m_strip->setObjectName(QStringLiteral("Panel5"));
    m_strip->setFixedHeight(55);
    Access::setTabGroup(m_strip, 1); // Tab takes the rows first, the strip under them after
    m_layout->addWidget(m_strip);
    setWidget(content);
    verticalScrollBar()->setSingleStep(30);
}

// Showing the rows all at once, not one by one, keeps a long list quick.
void RowArea::beginRows() {
    m_rows->hide();
    m_blocks.clear();
    m_rows->setGeometry(0, 0, width(), 0);
}

void RowArea::endRows() {
    m_blocks.finish();
    m_rows->setGeometry(0, 0, width(), m_blocks.height());
    m_layout->setContentsMargins(0, m_blocks.height(), 0, 0);
    m_rows->show();
}

void RowArea::scrollToStrip() {
    // The strip is placed under the new rows now; the box scrolls once it
    // knows how far, behind the layout request that tells it.
    m_layout->activate();
    QMetaObject::invokeMethod(
        this, [this] { ensureWidgetVisible(m_strip, 0, 0); }, Qt::QueuedConnection);
}

QWidget* half(QWidget* row, int left, int width) {
    auto* panel = new QWidget(row);
    panel->setGeometry(left, 0, width, row->height());
    return panel;
}

} // namespace StepOne
