#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QtGlobal>

class QLabel;
class QWidget;

// What the program tells assistive technology (AT-SPI, UI Automation) about
// its own controls, the focus mark, and the keyboard's way through a page.
namespace Access {

// What a control is to a screen reader.
enum class Kind {
    Button, // acts when pressed
    Link,   // opens another page
    Item,   // a row that reads as one line and takes the focus
    Alert,  // a message dialog, announced when it shows
    Notice, // a line of the page spoken when it shows (the message line)
    Window, // the program's window
};

// A control that paints rows of its own and takes the focus as one control,
// one of its rows current while it has it (the ranks of the result page). A
// screen reader sees a list with an item per row, each read by its name; the
// focus mark stands around the current row. The control is a QWidget.
class Rows {
public:
    virtual int rowCount() const = 0;
    virtual int currentRow() const = 0;       // -1: none
    virtual QRect rowRect(int row) const = 0; // in the control
    virtual QString rowName(int row) const = 0;
    virtual QString rowDescription(int row) const = 0;
    // Makes row current and gives the control the focus.
    virtual void focusRow(int row) = 0;

protected:
    ~Rows() = default;
};

// The current row of rows has changed: the focus mark moves to it and a
// screen reader is told, once the focus has settled.
void rowChanged(QWidget* rows);

// Installs the accessible interfaces of the program's own controls and the
// focus mark. Called once, by the application object.
void install();

// Gives w a role, a Persian name and optionally a description. A button or
// link is pressed by calling its invokable activate().
void name(QWidget* w, Kind kind, const QString& name, const QString& description = QString());

// A message dialog: an alert with that title. A screen reader reads the
// message from the dialog's own text, once (given as its description too, the
// message was read twice).
void nameDialog(QWidget* dialog, const QString& title);

// The number boxes: named by their criterion (and candidate; the criterion
// may be left out), their range as their description.
void nameWeightBox(QWidget* box, const QString& criterion);
void nameScoreBox(QWidget* box, const QString& candidate, const QString& criterion);
// A number box's description: its range, then more, if any.
void describeBox(QWidget* box, const QString& more);

// True from the last key press to the next mouse press: the focus mark shows
// only then, so a mouse user sees the page unchanged.
bool keyboardMode();

// Counts the pointer's moves: a hint the keyboard would bring gives way to the
// pointer's when the pointer moved meanwhile.
quint64 pointerMoves();

// The ring drawn around the control that has the focus, when it shows.
QWidget* focusMark();

// True when w can be a stop of Tab, shown or not: it takes the focus by Tab,
// passes it to no proxy and is no scroll area (their content is).
bool tabStop(const QWidget* w);
// The tab group of w on page: the group of the nearest of its ancestors given
// one by setTabGroup, 0 for none. The way through a page is lib/TabOrder.
int tabGroup(const QWidget* w, const QWidget* page);

// Scrolls every scroll area that holds w so that w shows, with room for the
// focus mark; of a control with rows, its current row.
void showInView(QWidget* w);
// Scrolls every scroll area that holds w so that part of it (in w) shows;
// where part is larger than an area, its start edge first.
void showInView(QWidget* w, const QRect& part);
// True when part of w (in w) shows whole: no ancestor, a scroll area's view
// included, cuts it.
bool wholeInView(const QWidget* w, const QRect& part);
// The part of the window that w's ancestors leave visible, in the window.
QRect visibleArea(const QWidget* w);
// The focus mark's margin around a control, in the control's pixels.
QRect withMark(const QRect& r);

// The controls under w come after those of a smaller group (default 0).
void setTabGroup(QWidget* w, int group);

// Shows text on line, a label named Kind::Notice, and has it spoken at once,
// in whatever control the focus is: every message of a page goes through here.
// A refusal (describe) also describes the control that has the focus until
// clearMessage(), so that asking where the focus is tells it again.
void showMessage(QLabel* line, const QString& text, bool describe);
void clearMessage(QLabel* line);

// Has text spoken, with nothing shown and the focus left where it is: for a
// change the page shows by itself (a row added, a new order, a new look).
void announce(const QString& text);

} // namespace Access
