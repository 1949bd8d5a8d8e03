#include "lib/Look.h"

#include "lib/Fonts.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QWidget>

#if QT_VERSION >= QT_VERSION_CHECK(6, 10, 0)
#include <QAccessibilityHints>
#include <QStyleHints>
#endif
#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

const char* const SavedPalette = "lookPalette";
const char* const SavedSheet = "lookSheet";
const char* const DressedMenu = "lookMenu";

bool on = false;
// setPalette and setStyleSheet send change events at once, which come back through the filter into
// apply(); this flag ends that recursion.
bool busy = false; // the look is being put on a widget

// The edge of the boxes and check boxes: the style draws it a shade darker
// than the control's window colour, which these controls do not fill with.
const QColor& EdgeWindow = Look::HighEdge;

bool framed(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           qobject_cast<const QCheckBox*>(w);
}

const QPalette::ColorRole TextRoles[] = {QPalette::WindowText, QPalette::Text,
                                         QPalette::ButtonText};

// The colours the look replaced, by group and role: each the widget's own as
// it was last set, so that a colour set while the look is on (a number box's
// gold given after it took its parent's colours) comes back, and nothing else
// of the palette is put back.
QVariantHash replaced(const QWidget* w) {
    return w->property(SavedPalette).toHash();
}
QString slot(int group, QPalette::ColorRole role) {
    return QString::number(group) + u':' + QString::number(int(role));
}

void apply(QWidget* w) {
    if (busy)
        return;
    busy = true;
    // Only the program's own colours change: the platform's stay, its
    // greyed text of a disabled control among them.
    const QPalette platform = QApplication::palette();
    QPalette pal = w->palette();
    QVariantHash saved = replaced(w);
    bool changed = false;
    for (int g = 0; g < QPalette::NColorGroups; ++g)
        for (QPalette::ColorRole role : TextRoles) {
            const auto group = QPalette::ColorGroup(g);
            const QColor c = pal.color(group, role);
            if (c == platform.color(group, role))
                continue;
            const QColor mapped = Look::foreground(c);
            if (mapped != c) {
                saved.insert(slot(g, role), c);
                pal.setColor(group, role, mapped);
                changed = true;
            }
        }
    if (framed(w) && pal.color(QPalette::Window) != EdgeWindow) {
        for (int g = 0; g < QPalette::NColorGroups; ++g)
            saved.insert(slot(g, QPalette::Window),
                         pal.color(QPalette::ColorGroup(g), QPalette::Window));
        pal.setColor(QPalette::Window, EdgeWindow);
        changed = true;
    }
    if (changed) {
        w->setProperty(SavedPalette, saved);
        w->setPalette(pal);
    }
    const QString mapped = Look::sheet(w->styleSheet());
    if (mapped != w->styleSheet()) {
        w->setProperty(SavedSheet, w->styleSheet());
        w->setStyleSheet(mapped);
    }
    busy = false;
}

void restore(QWidget* w) {
    const QVariantHash saved = replaced(w);
    if (!saved.isEmpty()) {
        QPalette pal = w->palette();
        for (auto i = saved.cbegin(); i != saved.cend(); ++i)
            pal.setColor(QPalette::ColorGroup(i.key().section(u':', 0, 0).toInt()),
                         QPalette::ColorRole(i.key().section(u':', 1, 1).toInt()),
                         i.value().value<QColor>());
        w->setProperty(SavedPalette, QVariant());
        w->setPalette(pal);
    }
    const QVariant sheet = w->property(SavedSheet);
    if (sheet.isValid()) {
        w->setStyleSheet(sheet.toString());
        w->setProperty(SavedSheet, QVariant());
    }
}

// A menu takes the style sheet of the widget it belongs to (a text box's
// yellow): its own sheet, set before it is first laid out, comes first.
void dress(QMenu* menu) {
    // The mark makes this happen once per menu, so a font or sheet set on it later is not
    // overwritten by another Polish.
    if (menu->property(DressedMenu).isValid())
        return;
    menu->setProperty(DressedMenu, true);
    menu->setFont(Fonts::px(QStringLiteral("Tahoma"), 13));
    menu->setStyleSheet(Look::menuSheet());
}

class Follower : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Runs whether or not high contrast is on, and before apply(), so that the menu's new
        // sheet is mapped as well.
        if (event->type() == QEvent::Polish)
            if (auto* menu = qobject_cast<QMenu*>(watched))
                dress(menu);
        if (on &&
            (event->type() == QEvent::Polish || event->type() == QEvent::PaletteChange ||
             event->type() == QEvent::StyleChange) &&
            watched->isWidgetType())
            apply(static_cast<QWidget*>(watched));
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

namespace Look {

void install() {
    // Static, so there is one filter for the process, and it outlives every widget it watches.
    static Follower follower;
    qApp->installEventFilter(&follower);
    if (platformAsks())
        setHighContrast(true);
}

QString menuSheet() {
    return QStringLiteral(
               "QMenu { background: %1; color: black; border: 1px solid %2; padding: 2px; }"
               "QMenu::item { padding: 4px 18px; background: transparent; }"
               "QMenu::item:selected { background: %3; }"
               "QMenu::item:disabled { color: %4; }"
               "QMenu::separator { height: 1px; background: %2; margin: 3px 6px; }")
        .arg(LightGold.name(), DarkGold.name(), Gold.name(), FadedText.name());
}

bool highContrast() {
    return on;
}

void setHighContrast(bool high) {
    if (high == on)
        return;
    // Set before the walk: while restore() puts palettes back, their change events reach the
    // filter, which would map them again if this were still true.
    on = high;
    const QList<QWidget*> all = QApplication::allWidgets();
    for (QWidget* w : all)
        on ? apply(w) : restore(w);
}

void toggle() {
    setHighContrast(!on);
}

bool platformAsks() {
#if QT_VERSION >= QT_VERSION_CHECK(6, 10, 0)
    if (QGuiApplication::styleHints()->accessibility()->contrastPreference() ==
        Qt::ContrastPreference::HighContrast)
        return true;
#endif
#ifdef Q_OS_WIN
    // The call requires the structure's size to be filled in beforehand.
    HIGHCONTRASTW hc{sizeof(hc), 0, nullptr};
    if (SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(hc), &hc, 0) &&
        (hc.dwFlags & HCF_HIGHCONTRASTON))
        return true;
#endif
    return false;
}

QColor foreground(const QColor& colour) {
    // HighMessage is accepted as input too, so that a message already mapped does not turn into
    // HighText on the next pass.
    if (colour == Maroon || colour == HighMessage)
        return HighMessage;
    // Fully transparent text stays transparent; giving it a colour would make it appear.
    return colour.alpha() == 0 ? colour : HighText;
}

// Replaces hex colours and the word white in text and border declarations. In "color: #800;
// background: #fff" only #800 changes. "background-color" is not matched either, because "color"
// must follow the start, a semicolon, a brace or white space. Other named colours, such as black,
// stay.
QString sheet(const QString& styleSheet) {
    if (styleSheet.isEmpty())
        return styleSheet;
    // The colours of the text and border declarations; backgrounds stay.
    static const QRegularExpression declaration(QStringLiteral(
        R"(((?:^|[;{\s])(?:color|border(?:-[a-z]+)?)\s*:[^;}]*?)(#[0-9A-Fa-f]{3,6}\b|\bwhite\b))"));
    QString out = styleSheet;
    QString before;
    while (before != out) {
        before = out;
        out.replace(declaration, QStringLiteral("\\1") + HighText.name());
    }
    return out;
}

} // namespace Look

// While high contrast is on, setPalette brings the widget back through the filter, so a text
// colour given here may read back as its mapped one.
void setColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour,
               QPalette::ColorGroup group) {
    QPalette pal = widget->palette();
    pal.setColor(group, role, colour);
    widget->setPalette(pal);
}
