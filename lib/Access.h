#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

class QWidget;

// What the program tells assistive technology (AT-SPI, UI Automation) about
// its own controls, the focus mark, and the keyboard's way through a page.
namespace Access {

// What a control is to a screen reader.
enum class Kind {
    Button, // acts when pressed
    Link,   // opens another page
    Item,   // a row that reads as one line and takes the focus
    Alert,  // a message that is announced when it shows
    Window, // the program's window
};

// Installs the accessible interfaces of the program's own controls and the
// focus mark. Called once, by the application object.
void install();

// Gives w a role, a Persian name and optionally a description. A button or
// link is pressed by calling its invokable activate().
void name(QWidget* w, Kind kind, const QString& name, const QString& description = QString());

// A message dialog: an alert with that title, the message as its description.
void nameDialog(QWidget* dialog, const QString& title, const QString& message);

// The number boxes: named by their criterion (and candidate; the criterion
// may be left out), their range as their description.
void nameWeightBox(QWidget* box, const QString& criterion);
void nameScoreBox(QWidget* box, const QString& candidate, const QString& criterion);

// True from the last key press to the next mouse press: the focus mark shows
// only then, so a mouse user sees the page unchanged.
bool keyboardMode();

// Counts the pointer's moves: a hint the keyboard would bring gives way to the
// pointer's when the pointer moved meanwhile.
quint64 pointerMoves();

// The ring drawn around the control that has the focus, when it shows.
QWidget* focusMark();

// Tab order of a page in reading order: first, then the other controls that
// take the focus in the focus chain (ordered by tab group, see setTabGroup),
// then last. Scroll areas are never stops; their content is.
QList<QWidget*> tabStops(QWidget* page, const QList<QWidget*>& first, const QList<QWidget*>& last);

// Moves the focus to the next or previous of tabStops, scrolling it into
// view; false when the page has no stop.
bool moveFocus(QWidget* page, const QList<QWidget*>& first, const QList<QWidget*>& last, bool next);

// The controls under w come after those of a smaller group (default 0).
void setTabGroup(QWidget* w, int group);

// Announces text as the message line's alert and, once the focus has settled,
// describes the control that has the focus with it until clear() is called.
void announce(QWidget* messageLine, const QString& text);
void clearAnnouncement(QWidget* messageLine);

} // namespace Access
