#include "lib/Access.h"

#include "data/Scale.h"
#include "data/VoterText.h"
#include "lib/BalloonHint.h"
#include "lib/Look.h"
#include "lib/NumberBoxAccess.h"
#include "lib/NumericEdit.h"
#include "lib/Widgets.h"

#include <algorithm>
#include <QAccessibleWidget>
#include <QApplication>
#include <QFocusFrame>
#include <QHash>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

namespace {

const char* const KindProperty = "accessKind";
const char* const DescribedProperty = "accessDescribed"; // on the message line
const char* const SavedDescription = "accessDescriptionBefore";

// The focus mark: 3 px of deep blue, 5.2:1 on the page's gold and 11:1 on the
// light gold of the content panels.
const QColor& MarkColour = FocusMark;
constexpr int MarkWidth = 3;
constexpr int MarkMargin = 4;

// The program starts as the keyboard left it: the login box ringed.
bool keyboard = true;
quint64 moves = 0;

const QString Range = QStringLiteral("عددی از صفر تا %1").arg(Scale::Max);

int kindOf(const QWidget* w) {
    const QVariant v = w->property(KindProperty);
    if (v.isValid())
        return v.toInt();
    const QByteArray cls = w->metaObject()->className();
    if (cls == "ClickLabel" || cls == "ArrowLabel")
        return int(Access::Kind::Link);
    if (cls == "MenuTile")
        return int(Access::Kind::Button);
    if (cls == "TMainForm")
        return int(Access::Kind::Window);
    if (cls == "TAMessageDlgForm")
        return int(Access::Kind::Alert);
    return -1;
}

// The interface of a control of the program's own: its role from its kind,
// pressed through its invokable activate(). Buttons, links and items are read
// as one line, by their name: the labels inside them are not read again.
class Interface : public QAccessibleWidget {
public:
    explicit Interface(QWidget* w) : QAccessibleWidget(w) {}

    Access::Kind kind() const { return Access::Kind(kindOf(widget())); }
    bool leaf() const { return kind() != Access::Kind::Window && kind() != Access::Kind::Alert; }
    bool pressable() const {
        return kind() == Access::Kind::Button || kind() == Access::Kind::Link;
    }

    QAccessible::Role role() const override {
        switch (kind()) {
        case Access::Kind::Button:
            return QAccessible::Button;
        case Access::Kind::Link:
            return QAccessible::Link;
        case Access::Kind::Item:
            return QAccessible::ListItem;
        case Access::Kind::Alert:
            return QAccessible::AlertMessage;
        case Access::Kind::Notice:
            return QAccessible::Notification;
        case Access::Kind::Window:
            return QAccessible::Window;
        }
        return QAccessible::Client;
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            if (auto* label = qobject_cast<const QLabel*>(widget()))
                return label->text();
        }
        return QAccessibleWidget::text(t);
    }

    int childCount() const override { return leaf() ? 0 : QAccessibleWidget::childCount(); }
    QAccessibleInterface* child(int index) const override {
        return leaf() ? nullptr : QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return leaf() ? -1 : QAccessibleWidget::indexOfChild(child);
    }

    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (pressable() && widget()->isEnabled())
            names.prepend(pressAction());
        return names;
    }
    void doAction(const QString& action) override {
        if (action == pressAction() && pressable())
            QMetaObject::invokeMethod(widget(), "activate", Qt::QueuedConnection);
        else
            QAccessibleWidget::doAction(action);
    }
    QStringList keyBindingsForAction(const QString& action) const override {
        if (action == pressAction() && pressable())
            return {QStringLiteral("Enter"), QStringLiteral("Space")};
        return QAccessibleWidget::keyBindingsForAction(action);
    }
};

// The rows of a control that paints them, while it is one: dynamic_cast
// finds none once the control is being destroyed.
const Access::Rows* rowsOf(const QWidget* w) {
    return dynamic_cast<const Access::Rows*>(w);
}

// One row of a control with rows, read by its name; SetFocus makes it current.
class RowItem : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    RowItem(QWidget* list, int row) : m_list(list), m_row(row) {}

    bool isValid() const override {
        const Access::Rows* rows = rowsOf(m_list);
        return rows && m_row < rows->rowCount();
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_list ? m_list->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return m_list ? QAccessible::queryAccessibleInterface(m_list) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override {
        const Access::Rows* rows = rowsOf(m_list);
        if (!rows || m_row >= rows->rowCount())
            return QString();
        if (t == QAccessible::Name)
            return rows->rowName(m_row);
        if (t == QAccessible::Description)
            return rows->rowDescription(m_row);
        return QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        const Access::Rows* rows = rowsOf(m_list);
        if (!rows)
            return QRect();
        const QRect r = rows->rowRect(m_row);
        return QRect(m_list->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State s;
        const Access::Rows* rows = rowsOf(m_list);
        if (!rows)
            return s;
        s.focusable = true;
        s.focused = m_list->hasFocus() && rows->currentRow() == m_row;
        s.invisible = !m_list->isVisible();
        s.offscreen = !m_list->visibleRegion().intersects(rows->rowRect(m_row));
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                 : nullptr;
    }

    QStringList actionNames() const override { return {setFocusAction()}; }
    void doAction(const QString& action) override {
        auto* rows = const_cast<Access::Rows*>(rowsOf(m_list));
        if (action == setFocusAction() && rows && m_row < rows->rowCount())
            rows->focusRow(m_row);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    const QPointer<QWidget> m_list;
    const int m_row;
};

// A control with rows: a list of them. Its items are made when they are asked
// for, and go with it.
class RowsInterface : public QAccessibleWidget {
public:
    explicit RowsInterface(QWidget* w) : QAccessibleWidget(w, QAccessible::List) {}
    ~RowsInterface() override {
        for (const QAccessible::Id id : std::as_const(m_items))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override {
        const Access::Rows* rows = rowsOf(widget());
        return rows ? rows->rowCount() : 0;
    }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount())
            return nullptr;
        if (const auto found = m_items.constFind(index); found != m_items.cend())
            return QAccessible::accessibleInterface(*found);
        QAccessibleInterface* item = new RowItem(widget(), index);
        m_items.insert(index, QAccessible::registerAccessibleInterface(item));
        return item;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (auto i = m_items.cbegin(); i != m_items.cend(); ++i)
            if (QAccessible::accessibleInterface(i.value()) == child)
                return i.key();
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const Access::Rows* rows = rowsOf(widget());
        const QPoint at = widget()->mapFromGlobal(QPoint(x, y));
        for (int i = 0; rows && i < rows->rowCount(); ++i)
            if (rows->rowRect(i).contains(at))
                return child(i);
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        const Access::Rows* rows = rowsOf(widget());
        return rows && widget()->hasFocus() ? child(rows->currentRow()) : nullptr;
    }

private:
    mutable QHash<int, QAccessible::Id> m_items; // by row
};

QAccessibleInterface* factory(const QString&, QObject* object) {
    auto* w = qobject_cast<QWidget*>(object);
    if (w && rowsOf(w))
        return new RowsInterface(w);
    if (auto* box = qobject_cast<NumericEdit*>(w))
        return numberBoxInterface(box);
    return w && kindOf(w) >= 0 ? new Interface(w) : nullptr;
}

// Where the mark stands: a few pixels around the control, above it.
class MarkStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        if (metric == PM_FocusFrameHMargin || metric == PM_FocusFrameVMargin)
            return MarkMargin;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == SH_FocusFrame_AboveWidget)
            return 1;
        if (hint == SH_FocusFrame_Mask)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

// A focus frame follows its control wherever it moves, and is left out of the
// accessibility tree.
class FocusMark : public QFocusFrame {
public:
    FocusMark() {
        setObjectName(QStringLiteral("focusMark"));
        auto* style = new MarkStyle;
        style->setParent(this);
        setStyle(style);
    }

protected:
    // A control scrolled into view brings its mark back: the frame itself
    // only moves along.
    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool done = QFocusFrame::eventFilter(watched, event);
        if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && widget() &&
            parentWidget()) {
            const bool inside = parentWidget()->rect().intersects(geometry());
            setVisible(inside && widget()->isVisible());
            if (inside)
                raise();
            fit();
        }
        return done;
    }

public:
    // Where the control fills its scroll area from edge to edge, the mark
    // keeps within the area, over the control's edge.
    void fit() {
        if (!parentWidget() || !widget())
            return;
        const QRect inside = geometry() & parentWidget()->rect();
        if (inside != geometry() && inside.width() > 2 * MarkWidth &&
            inside.height() > 2 * MarkWidth)
            setGeometry(inside);
    }

protected:
    // Around the control, or around its current row where it has rows: the
    // frame follows the control, the ring the row.
    void paintEvent(QPaintEvent*) override {
        QRect ring = rect();
        if (const Access::Rows* rows = rowsOf(widget()); rows && rows->currentRow() >= 0) {
            const QRect row = rows->rowRect(rows->currentRow());
            const QPoint origin = widget()->mapTo(parentWidget(), QPoint()) - pos();
            ring =
                row.translated(origin).adjusted(-MarkMargin, -MarkMargin, MarkMargin, MarkMargin);
        }
        QPainter(this).drawPixmap(ring.topLeft(), ringPixels(ring.size()));
    }

private:
    // A ring's pixels, see-through around and inside it, kept by its size:
    // the mark moved on to a control like the last one draws it by one copy.
    QPixmap ringPixels(QSize size) const {
        const qreal ratio = devicePixelRatioF();
        const QString key = QStringLiteral("FocusMark|%1x%2@%3|%4")
                                .arg(size.width())
                                .arg(size.height())
                                .arg(ratio)
                                .arg(MarkColour.rgba());
        return keptPixels(key, size, ratio, Qt::transparent, [size](QPainter& p) {
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(MarkColour, MarkWidth));
            p.setBrush(Qt::NoBrush);
            const qreal half = MarkWidth / 2.0;
            p.drawRoundedRect(QRectF(QPointF(), size).adjusted(half, half, -half, -half), 3, 3);
        });
    }
};

QPointer<FocusMark> theMark;

// Made again when the scroll area it last stood in has gone with its page.
FocusMark* mark() {
    if (!theMark)
        theMark = new FocusMark;
    return theMark;
}

bool marks(const QWidget* w) {
    return w && !w->isWindow() && (w->focusPolicy() & Qt::TabFocus);
}

void showHintOf(QWidget* w) {
    if (w->toolTip().isEmpty())
        return;
    const QRect ring = Access::withMark(w->rect());
    BalloonHint::instance()->showHintBeside(w->toolTip(),
                                            QRect(w->mapToGlobal(ring.topLeft()), ring.size()), w);
}

QPointer<QWidget> lastFocus; // in a window that is no dialog

void focusChanged(QWidget*, QWidget* now) {
    if (now && now->window()->windowModality() == Qt::NonModal)
        lastFocus = now;
    if (keyboard && marks(now)) {
        mark()->setWidget(now);
        mark()->fit();
        // The hint after the delay of every hint: a control Tab passes over
        // shows none, and a page shown with the focus given paints first.
        const int delay = now->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, now);
        QTimer::singleShot(delay, now, [now] {
            if (keyboard && now->hasFocus())
                showHintOf(now);
        });
    } else if (theMark) {
        theMark->setWidget(nullptr);
    }
}

// The modal dialogs open now, and the control that had the focus before the
// first of them: when the last one closes, by whatever button or key, the
// focus goes back there, not to the first control of the window.
QList<const QObject*> openDialogs;
QPointer<QWidget> opener;

void dialogClosed(const QObject* dialog);
void giveBack(bool activated);

void dialogOpened(QWidget* dialog) {
    if (openDialogs.contains(dialog))
        return;
    // The control that had the focus last, even where it was taken just
    // before (a box left so that its number is stored); a dialog opened as
    // another closes (the file dialog after the choice) keeps the first's.
    if (openDialogs.isEmpty() && lastFocus && lastFocus->isVisible())
        opener = lastFocus;
    openDialogs.append(dialog);
    QObject::connect(dialog, &QObject::destroyed, qApp, [dialog] { dialogClosed(dialog); });
}

void dialogClosed(const QObject* dialog) {
    if (!openDialogs.removeOne(dialog) || !openDialogs.isEmpty())
        return;
    // Once the closing has run its course (the dialog may be followed by
    // another), and again as the window is active again: Qt gives a window
    // that comes back without a focus child its first control.
    QTimer::singleShot(0, qApp, [] { giveBack(false); });
}

void giveBack(bool activated) {
    if (!openDialogs.isEmpty() || !opener)
        return;
    if (opener->isVisible()) {
        // Without a window manager nobody hands the window the keyboard back
        // when a dialog over it closes: it asks for it itself.
        if (!opener->isActiveWindow())
            opener->window()->activateWindow();
        opener->setFocus(Qt::OtherFocusReason);
    }
    if (activated || opener->isActiveWindow())
        opener = nullptr;
}

// Watches the keyboard and the mouse, and the message dialogs as they show.
class Watcher : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
            keyboard = true;
            break;
        case QEvent::MouseMove:
            ++moves;
            break;
        case QEvent::MouseButtonPress:
            keyboard = false;
            if (theMark)
                theMark->setWidget(nullptr);
            break;
        case QEvent::Show:
            if (auto* w = qobject_cast<QWidget*>(watched); w && w->isWindow()) {
                if (kindOf(w) == int(Access::Kind::Alert)) {
                    QAccessibleEvent alert(w, QAccessible::Alert);
                    QAccessible::updateAccessibility(&alert);
                }
                if (w->windowModality() != Qt::NonModal)
                    dialogOpened(w);
            }
            break;
        case QEvent::Hide:
            if (auto* w = qobject_cast<QWidget*>(watched); w && w->isWindow())
                dialogClosed(w);
            break;
        case QEvent::WindowActivate:
            if (opener && watched == opener->window())
                giveBack(true);
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
};

// The widgets that head a tab group: looked up for every control at each Tab,
// so by pointer, not by name.
QHash<const QWidget*, int>& groups() {
    static QHash<const QWidget*, int> heads;
    return heads;
}

// Speaks what announce() is given: one pixel in the corner of its window,
// drawing nothing, never in the pointer's way; above the rest, as a screen
// reader passes over what nothing of it shows.
const QString SpeakerName = QStringLiteral("speaker");

class Speaker : public QWidget {
public:
    explicit Speaker(QWidget* window) : QWidget(window) {
        setObjectName(SpeakerName);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(0, 0, 1, 1);
        // Shown and hidden to speak, it marks nothing of its window for painting.
        setUpdatesEnabled(false);
    }
};

} // namespace

namespace Access {

int tabGroup(const QWidget* w, const QWidget* page) {
    const QHash<const QWidget*, int>& heads = groups();
    for (; w && w != page; w = w->parentWidget())
        if (const auto found = heads.constFind(w); found != heads.cend())
            return *found;
    return 0;
}

bool tabStop(const QWidget* w) {
    return (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() &&
           !qobject_cast<const QScrollArea*>(w);
}

void install() {
    QAccessible::installFactory(factory);
    static Watcher watcher;
    qApp->installEventFilter(&watcher);
    QObject::connect(qApp, &QApplication::focusChanged, qApp, &focusChanged);
    Look::install();
}

void name(QWidget* w, Kind kind, const QString& name, const QString& description) {
    w->setProperty(KindProperty, int(kind));
    w->setAccessibleName(name);
    if (!description.isNull())
        w->setAccessibleDescription(description);
}

void nameDialog(QWidget* dialog, const QString& title) {
    dialog->setWindowTitle(title);
    name(dialog, Kind::Alert, title);
}

void nameWeightBox(QWidget* box, const QString& criterion) {
    box->setAccessibleName(QStringLiteral("وزن معیار ") + VoterText::isolated(criterion));
    box->setAccessibleDescription(Range);
}

void nameScoreBox(QWidget* box, const QString& candidate, const QString& criterion) {
    box->setAccessibleName(QStringLiteral("امتیاز ") + VoterText::isolated(candidate) +
                           (criterion.isEmpty()
                                ? QString()
                                : QStringLiteral(" در معیار ") + VoterText::isolated(criterion)));
    if (box->accessibleDescription().isEmpty())
        box->setAccessibleDescription(Range);
}

void describeBox(QWidget* box, const QString& more) {
    box->setAccessibleDescription(more.isEmpty() ? Range : Range + QStringLiteral(". ") + more);
}

bool keyboardMode() {
    return keyboard;
}

quint64 pointerMoves() {
    return moves;
}

QWidget* focusMark() {
    return mark();
}

// True when a part of w of that size fits in the view of every scroll area
// that holds w, and in its page's window.
static bool fitsEveryView(const QWidget* w, QSize size) {
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (const auto* area = qobject_cast<const QScrollArea*>(p)) {
            const QSize room = area->viewport()->size();
            if (size.width() > room.width() || size.height() > room.height())
                return false;
        }
    return true;
}

// The control whole, ring included, in every scroll area that holds it; of a
// control with rows, its current row. (A scroll area left to itself shows
// only a box's text cursor, and the rest of the box may stay under its edge
// or its scroll bar.)
void showInView(QWidget* target) {
    QRect want = target->rect();
    if (const Access::Rows* rows = rowsOf(target); rows && rows->currentRow() >= 0)
        want = rows->rowRect(rows->currentRow());
    want = withMark(want);
    // With what it is about, where that fits: the part of a list's row it
    // stands in (a score box and its candidate's name beside it).
    if (const QWidget* part = target->parentWidget(); part && !rowsOf(target)) {
        const QRect around = want | QRect(target->mapFrom(part, QPoint()), part->size());
        if (fitsEveryView(target, around.size()))
            want = around;
    }
    showInView(target, want);
}

QRect withMark(const QRect& r) {
    return r.adjusted(-MarkMargin, -MarkMargin, MarkMargin, MarkMargin);
}

bool wholeInView(const QWidget* w, const QRect& part) {
    for (const QWidget* p = w; !p->isWindow(); p = p->parentWidget()) {
        const QRect r(w->mapTo(p->parentWidget(), part.topLeft()), part.size());
        if (!p->parentWidget()->rect().contains(r))
            return false;
    }
    return true;
}

QRect visibleArea(const QWidget* w) {
    const QWidget* window = w->window();
    QRect area = window->rect();
    for (const QWidget* p = w; p != window; p = p->parentWidget())
        area &= QRect(p->mapTo(window, QPoint()), p->size());
    return area;
}

void showInView(QWidget* target, const QRect& want) {
    for (QWidget* w = target->parentWidget(); w; w = w->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(w);
        QWidget* content = area ? area->widget() : nullptr;
        if (!content || !content->isAncestorOf(target))
            continue;
        const QRect r(target->mapTo(content, want.topLeft()), want.size());
        const QSize room = area->viewport()->size();
        // How far the content must move, right and down, for r to show:
        // its start edge first where it is larger than the view.
        const auto shift = [](int at, int from, int length, int size, bool fromEnd) {
            const int start = from + at, end = start + length;
            if (length > size)
                return fromEnd ? size - end : -start;
            return start < 0 ? -start : end > size ? size - end : 0;
        };
        const int right =
            shift(content->x(), r.x(), r.width(), room.width(), area->isRightToLeft());
        const int down = shift(content->y(), r.y(), r.height(), room.height(), false);
        // In a right-to-left area the content moves right as the bar's value grows.
        QScrollBar* across = area->horizontalScrollBar();
        across->setValue(across->value() + (area->isRightToLeft() ? right : -right));
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->value() - down);
    }
}

void rowChanged(QWidget* w) {
    if (theMark && theMark->widget() == w)
        theMark->update();
    // After the focus event of the control itself, which Qt sends once the
    // control has the focus.
    QTimer::singleShot(0, w, [w] {
        const Access::Rows* rows = rowsOf(w);
        if (!rows || !w->hasFocus() || rows->currentRow() < 0)
            return;
        QAccessibleEvent focus(w, QAccessible::Focus);
        focus.setChild(rows->currentRow());
        QAccessible::updateAccessibility(&focus);
    });
}

void setTabGroup(QWidget* w, int group) {
    if (!groups().contains(w))
        QObject::connect(w, &QObject::destroyed, [w] { groups().remove(w); });
    groups().insert(w, group);
}

// A screen reader speaks a notification as it shows (Orca over AT-SPI: an
// alert event or a change of name is not spoken); UI Automation takes a
// change of value carrying the text as its notification.
static void speak(QWidget* line, const QString& text) {
    line->hide();
    line->show();
#ifdef Q_OS_WIN
    QAccessibleValueChangeEvent change(line, text);
    QAccessible::updateAccessibility(&change);
#else
    Q_UNUSED(text)
#endif
}

void showMessage(QLabel* line, const QString& text, bool describe) {
    clearMessage(line);
    line->setText(text);
    speak(line, text);
    if (!describe)
        return;
    // Asked again where the focus is, a screen reader tells the refusal too;
    // not a control the focus comes to meanwhile: it would read it twice.
    QTimer::singleShot(
        100, line, [line, text, then = QPointer<QWidget>(QApplication::focusWidget())] {
            QWidget* about = QApplication::focusWidget();
            if (!line->isVisible() || !about || about != then)
                return;
            about->setProperty(SavedDescription, about->accessibleDescription());
            about->setAccessibleDescription(text);
            line->setProperty(DescribedProperty, QVariant::fromValue(QPointer<QWidget>(about)));
        });
}

void clearMessage(QLabel* line) {
    const auto about = line->property(DescribedProperty).value<QPointer<QWidget>>();
    if (about) {
        about->setAccessibleDescription(about->property(SavedDescription).toString());
        about->setProperty(SavedDescription, QVariant());
    }
    line->setProperty(DescribedProperty, QVariant());
}

void announce(const QString& text) {
    // After the focus has settled (a page that opens gives it to itself
    // then): a reader speaking where the focus went would cut the text short.
    QTimer::singleShot(0, qApp, [text] {
        QWidget* focus = QApplication::focusWidget();
        QWidget* window = focus ? focus->window() : QApplication::activeWindow();
        if (!window || text.isEmpty())
            return;
        // A speaker for each text: a notice that draws nothing, above the
        // content. A reader asks for the text after it is told of the notice,
        // so two said at once (the scores never given as the page's
        // instruction is said) would be heard as the second twice.
        auto* speaker = new Speaker(window);
        name(speaker, Kind::Notice, text);
        speaker->raise();
        speak(speaker, text);
        QTimer::singleShot(10000, speaker, &QObject::deleteLater);
    });
}

} // namespace Access
