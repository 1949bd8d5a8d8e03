#pragma once

#include <functional>
#include <optional>
#include <QLabel>
#include <QPixmap>
#include <QWidget>

class QLineEdit;
class QPainter;
class QPlainTextEdit;

// The colour of the plain ground a widget is drawn on: that of the nearest of
// it and its ancestors that fills its background, if it fills it with one
// opaque colour.
std::optional<QColor> plainGround(const QWidget* widget);

// Fills region with colour as the ground of a widget that paints its own:
// a few rows of pixels at a time, since a fill taller than about a hundred
// rows is shared out among threads, which at the size of a few rows costs
// more than it saves.
void fillGround(QPainter& p, const QRegion& region, const QColor& colour);

// The pixels kept in the program's pixmap cache under key, which names all
// they depend on: when none are kept, draw paints them once on a pixmap of
// size (at ratio device pixels a pixel) filled with ground.
// True when w covers whole device pixels of its window: at a fractional
// scale a widget that does not is painted across pixel edges, and pixels kept
// of it would show its edges doubled or missing.
bool onWholePixels(const QWidget* w);

QPixmap keptPixels(const QString& key, QSize size, qreal ratio, const QColor& ground,
                   const std::function<void(QPainter&)>& draw);

// A label that acts as a link: clicked, and the pointer entering or leaving it.
// Tab reaches it (a click does not take the focus), and Enter or Space presses it.
// It acts once a click: on the release of a press it had, and not on the
// second click of a double-click, whatever that click lands on (the link or
// page the first one opened).
// Its text is plain and drawn as any label's, not laid out as a text document.
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickLabel(const QString& text, QWidget* parent = nullptr);

    // QLabel's, the text still drawn as any label's.
    void setText(const QString& text);

    // Clicks it as the mouse does, if it is shown and enabled.
    Q_INVOKABLE void activate();

signals:
    void clicked();
    void entered();
    void left();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool m_pressed = false; // the left button went down on it as a single click
};

// True for the keys that press a button: Enter, Return and Space, not repeated.
bool isPressKey(const QKeyEvent* event);

// The previous ("t") and next ("u") arrows in "Wingdings 3"; drawn as
// triangles where that font is missing. The text stays "t" or "u".
class ArrowLabel : public ClickLabel {
    Q_OBJECT
public:
    ArrowLabel(const QString& text, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A picture of the artwork, named by its SVG in the resources (":/header.svg").
// The SVG is drawn at build time at 1x, 2x and 3x; the image that fits the
// widget's size on the screen is drawn, scaled to the widget and centred.
class SvgImage : public QWidget {
    Q_OBJECT
public:
    SvgImage(const QString& resource, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_resource;
};

// The artwork NAME ("header") at its own size, as the build drew it: read
// straight from the executable, nothing decoded. A null image for no such name.
QImage artworkPixels(const QString& name);

// Draws the artwork named by its SVG in the resources into RECT, as SvgImage does:
// from the image drawn at scale (1 to 3), or at 0 from the one that fits the device.
void drawArtwork(QPainter& painter, const QString& resource, const QRectF& rect, int scale = 0);

// The one way labels are made: a label of class L (a QLabel, a ClickLabel, an
// ArrowLabel) named name unless that is nullptr, in font unless none is given
// and in colour when it is valid. Its text shows as plain text, as typed: a
// name or a criterion is never markup; a caller that wants rich text asks for it.
void setUpLabel(QLabel* label, const char* name, const std::optional<QFont>& font,
                const QColor& colour);
template <class L = QLabel>
L* newLabel(QWidget* parent, const char* name, const QString& text,
            const std::optional<QFont>& font = std::nullopt, const QColor& colour = QColor()) {
    auto* label = new L(text, parent);
    setUpLabel(label, name, font, colour);
    return label;
}

// A black one-pixel rule RzLine<number> from x1 to x2 at y.
QWidget* horizontalRule(QWidget* parent, int number, int x1, int x2, int y);

// Shrinks the label's font to the largest pixel size at which its one-line
// text fits the label's width (9 at least): the stand-in fonts are wider than
// those the pages were laid out with. A text that the font's first face has
// every letter of is drawn from that face alone. The font fits the text the
// label has: a label given another text is fitted again.
void fitToWidth(QLabel* label);

// A text box that reads right to left whatever its text: Latin text stands
// against the right edge as Persian does.
void rightToLeft(QLineEdit* box);
// box takes at most length characters; typed or pasted past them, it says so
// in a hint at once.
void limitLength(QLineEdit* box, int length);
void rightToLeft(QPlainTextEdit* box);

// A one-line box the voter writes his own text in (a name, a criterion, a
// candidate): right to left, and whatever is typed, pasted or dropped into it
// one line, its line breaks and tabs turned into spaces.
void voterLine(QLineEdit* box);

// Places a child widget at a fixed rectangle of its parent.
template <class W> W* place(W* w, int left, int top, int width, int height) {
    w->setGeometry(left, top, width, height);
    return w;
}
