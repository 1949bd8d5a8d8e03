#pragma once

#include <optional>
#include <QLineEdit>

// The integer box of the weight and score pages.
//
// It stands for a whole number or nothing: ASCII digits with at most one minus
// sign in front, so that a negative value can be typed and then refused by the
// page, with spaces around them if the voter typed any. Persian (U+06F0..U+06F9)
// and Arabic-Indic (U+0660..U+0669) digits are taken as the same digits and kept
// as ASCII. Any other text, typed or pasted, stays as it is and is refused as a
// whole when the box is left: a decimal separator of any script or a letter never
// makes another number of the digits around it. The length is not limited, so a
// long number reaches the page whole and is refused there.
//
// entered() fires when the box gets the focus by any route, its first focus
// included, unless it is the focus coming back after the window or a menu had
// it. exited() is the box's "on exit": it fires when the focus moves to another
// control of the page, not when the window loses activation or a context menu
// opens. Enter moves the focus on as Tab does. A box that is the only one to
// take the focus is left in place by Enter or Tab: it stays focused, but
// exited() fires all the same, so what was typed is not stuck in it.
//
// Tab, Shift+Tab and Enter do not move the focus from a box whose text is not
// a number of the scale (refuses()): refused() fires instead, and the focus
// stays, so nothing else is entered or named meanwhile. A click into a box
// that did not have the focus selects its number, as Tab does: typing
// replaces it.
class NumericEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit NumericEdit(QWidget* parent = nullptr);

    bool isEmpty() const { return text().isEmpty(); }

    // What a text of the box stands for, spaces around it aside: blank for
    // nothing; number for digits with at most a minus sign in front, or the
    // sign alone (a number begun); value for a whole number, held at the
    // 64-bit limits beyond them, so that it stays out of any range a page
    // accepts and never wraps into it.
    struct Reading {
        bool blank = false;
        bool number = false;
        std::optional<qint64> value;
    };
    static Reading parse(const QString& text);

    // The whole integer in the box; nullopt when it holds no whole number.
    std::optional<qint64> value() const;

    // Shows value as decimal text, or empties the box; the value kept from now on.
    void setValue(std::optional<qint64> value);

    // The value last set, what the box stands for while it is typed in.
    std::optional<qint64> kept() const { return m_kept; }

    // Shows the kept value again, selected while the box has the focus.
    void showKept();

    // True when the text is neither empty nor a number of the scale.
    bool refuses() const;

    // Why the text is refused: not a whole number, or a number off the scale.
    QString refusal() const;

    // Maps Persian and Arabic-Indic digits to ASCII ones.
    static QString asciiDigits(QString text);

signals:
    void entered();
    void exited();
    void refused();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool plainLook() const;
    QString lookKey() const;
    void keepLook();

    bool m_focused = false;   // had a focus-in since it was last left
    bool m_left = false;      // a focus-out came while moving on
    bool m_clickedIn = false; // the focus came by a click not yet handled
    std::optional<qint64> m_kept;
    bool m_rendering = false;   // painting its look into the cache
    bool m_keepPending = false; // its look waits to be kept
    mutable QString m_look;     // the part of the look's key its state, font and colours make
};
