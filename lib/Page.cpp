#include "lib/Page.h"

#include "data/Connection.h"
#include "lib/Access.h"
#include "lib/Application.h"
#include "lib/BalloonHint.h"
#include "lib/Fonts.h"
#include "lib/Lib.h"
#include "lib/Look.h"
#include "lib/Memory.h"
#include "lib/NumericEdit.h"
#include "lib/RowBlocks.h"
#include "lib/TabOrder.h"
#include "lib/Widgets.h"

#include <QAccessible>
#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QTimer>
#include <utility>

namespace {

// The page keys, as the hints name them; a left-to-right run in the Persian text.
QString keyHint(const QString& keys) {
    return QStringLiteral("\nکلید: \u2066%1\u2069").arg(keys);
}
const QString NextKeys = QStringLiteral("Alt+\u2190 / PageDown");
const QString PreviousKeys = QStringLiteral("Alt+\u2192 / PageUp");
const QString BackKeys = QStringLiteral("Esc");

// Runs done once, at the voter's next key (a modifier alone is none) or
// mouse press, or not at all where owner goes first.
class NextAction : public QObject {
public:
    NextAction(QObject* owner, std::function<void()> done)
        : QObject(owner), m_done(std::move(done)) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        const bool key =
            event->type() == QEvent::KeyPress && !isModifier(*static_cast<QKeyEvent*>(event));
        if (key || event->type() == QEvent::MouseButtonPress) {
            qApp->removeEventFilter(this);
            deleteLater();
            if (m_done)
                std::exchange(m_done, nullptr)();
        }
        return false;
    }

private:
    static bool isModifier(const QKeyEvent& key) {
        switch (key.key()) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Meta:
        case Qt::Key_CapsLock:
            return true;
        default:
            return false;
        }
    }
    std::function<void()> m_done;
};

} // namespace

TPage::TPage(const QString& className) {
    setObjectName(className);
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    setLayoutDirection(Qt::RightToLeft);
    setColour(this, QPalette::Window, BaseColor);
    setFixedSize(800, 610);
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 0, 800, 610);
    // However the program ends, what is typed in the shown page is stored
    // first. A page that has been closed is hidden, and only waits to be freed.
    on(qApp, &QCoreApplication::aboutToQuit, [this] {
        if (!isHidden())
            leavePage();
    });
}

// The page's own records are freed by now.
TPage::~TPage() {
    delete messageNote;
    Memory::giveBackSoon();
}

bool TPage::guarded(const std::function<void()>& handler) {
    try {
        handler();
        return true;
    } catch (const DbError& e) {
        Application::reportError(e.text());
    }
    return false;
}

bool TPage::eventFilter(QObject* watched, QEvent* event) {
    bool handled = true; // a handler that failed has taken the event
    guarded([&] { handled = filterEvent(watched, event); });
    return handled;
}

bool TPage::filterEvent(QObject* watched, QEvent* event) {
    return QWidget::eventFilter(watched, event);
}

NumericEdit* TPage::focusedBox() const {
    auto* box = qobject_cast<NumericEdit*>(window()->focusWidget());
    return box && isAncestorOf(box) && box->isVisibleTo(this) ? box : nullptr;
}

void TPage::addNumberBox(NumericEdit* box) {
    on(box, &NumericEdit::exited, [this, box] { storeTyped(box); });
    on(box, &NumericEdit::refused, [this, box] { refuseNumber(box); });
}

void TPage::storeNumber(NumericEdit*, int) {}

bool TPage::leavePage() {
    NumericEdit* box = focusedBox();
    return !box || storeTyped(box);
}

// True when the box may be left: what it shows is what is kept.
bool TPage::storeTyped(NumericEdit* box) {
    if (box->refuses()) {
        refuseNumber(box);
        return false;
    }
    const std::optional<qint64> typed = box->value();
    // A number that could not be stored is not shown as if it were.
    if (!typed || !guarded([&] { storeNumber(box, int(*typed)); })) {
        box->showKept();
        return !typed;
    }
    box->setValue(typed);
    return true;
}

// Said while the focus is still in the box, or once it is back there.
void TPage::refuseNumber(NumericEdit* box) {
    refuse(box->refusal());
    if (!box->hasFocus())
        box->setFocus(Qt::OtherFocusReason);
    box->showKept();
}

bool TPage::go(const Way& way) {
    if (!TLib::follow(way, parentWidget()))
        return false;
    leaveForGood();
    TLib::pageLeft();
    return true;
}

// Hiding and deleting every row of a long list at once would hold the next
// page back: it is shown over this one, which takes no more keys, runs no
// more handlers, and is emptied in short turns, then closed.
void TPage::leaveForGood() {
    m_left = true;
    if (messageNote)
        messageNote->hide();
    if (QWidget* focus = window()->focusWidget(); focus && isAncestorOf(focus))
        focus->clearFocus();
    QAccessibleEvent gone(this, QAccessible::ObjectHide);
    QAccessible::updateAccessibility(&gone);
    if (m_list)
        m_list->dropFor(0); // no more rows made
    auto* turn = new QTimer(this);
    turn->setInterval(0);
    connect(turn, &QTimer::timeout, this, [this, turn] {
        if (m_list && !m_list->dropFor(RowBlocks::IdleTurnMs * 2))
            return;
        turn->stop();
        closeUnseen();
    });
    turn->start();
}

// Where a page shown later covers this one whole, closing it changes nothing
// on the screen, and its area is not painted anew, the page over it included:
// Qt marks the area of a child for painting when it is hidden, unless its
// updates are off, and again when it is freed, unless it has no area left.
void TPage::closeUnseen() {
    if (!coveredWhole()) {
        close();
        return;
    }
    setUpdatesEnabled(false);
    close();
    setFixedSize(0, 0); // hidden: nothing is marked
}

bool TPage::coveredWhole() const {
    const QWidget* parent = parentWidget();
    if (!parent)
        return false;
    const QObjectList& siblings = parent->children();
    for (qsizetype i = siblings.indexOf(this) + 1; i < siblings.size(); ++i) {
        const auto* over = qobject_cast<const TPage*>(siblings.at(i));
        if (over && !over->m_left && over->isVisible() && over->autoFillBackground() &&
            over->geometry().contains(geometry()))
            return true;
    }
    return false;
}

// The one path of the back link and the arrows: what is typed is stored, the
// page agrees, and the route's way is taken.
void TPage::leaveBy(bool (TPage::*ask)(), const std::optional<Way> Stop::*way) {
    if (leavePage() && (this->*ask)())
        go(*(Route::of(m_page).*way));
}

void TPage::buildChrome(Form page) {
    m_page = page;
    const Route::Page& row = Route::page(page);
    m_chrome = row.chrome;
    const Chrome& c = m_chrome;
    const Stop& stop = row.stop;
    setAccessibleName(!row.title.isEmpty()                        ? row.title
                      : stop.back && stop.back->to == Form::Login ? QStringLiteral("منوی اصلی")
                                                                  : QStringLiteral("صفحه ورود"));
    auto* header = new SvgImage(QStringLiteral(":/header.svg"), Panel1);
    header->setObjectName(QStringLiteral("Image1"));
    header->setGeometry(0, 0, 800, 54);

    const QFont link = Fonts::yekan(16, true);
    auto* close = Label5 = newLabel<ClickLabel>(Panel1, "Label5", QStringLiteral("X"), link, Cream);
    close->setGeometry(c.closeAt.x(), c.closeAt.y(), 12, 24);
    close->setToolTip(QStringLiteral("بستن برنامه"));
    Access::name(close, Access::Kind::Button, QStringLiteral("بستن برنامه"));
    connect(close, &ClickLabel::clicked, qApp, &QApplication::quit, Qt::QueuedConnection);

    auto* minimise = Label6 =
        newLabel<ClickLabel>(Panel1, "Label6", QStringLiteral("_"), link, Cream);
    minimise->setGeometry(c.minimiseAt.x(), c.minimiseAt.y(), 10, 24);
    minimise->setToolTip(QStringLiteral("کوچک نمایی برنامه"));
    Access::name(minimise, Access::Kind::Button, QStringLiteral("کوچک کردن پنجره"));
    connect(minimise, &ClickLabel::clicked, this, [this] { window()->showMinimized(); });

    if (stop.back) {
        Label14 = newLabel<ClickLabel>(Panel1, "Label14",
                                       stop.back->to == Form::Login
                                           ? QStringLiteral("برگشت به صفحه ورود")
                                           : QStringLiteral("برگشت به منوی اصلی"),
                                       Fonts::yekan(16), Cream);
        Label14->setGeometry(c.backRect);
        fitToWidth(Label14);
        Label14->setToolTip(Label14->text() + keyHint(BackKeys));
        Access::name(Label14, Access::Kind::Link, Label14->text());
        on(Label14, &ClickLabel::clicked, [this] { leaveBy(&TPage::Label14Click, &Stop::back); });
    }

    if (c.footer) {
        auto* logo = new SvgImage(QStringLiteral(":/footer-logo.svg"), Panel1);
        logo->setObjectName(QStringLiteral("Image2"));
        logo->setGeometry(743, 566, 47, 20);
        QLabel* slogan = newLabel(Panel1, "Label1", QStringLiteral("برای انتخاب گزینه برتر"),
                                  Fonts::yekan(16), Cream);
        slogan->setGeometry(604, 568, 134, 24);
        fitToWidth(slogan);
    }

    if (!row.title.isEmpty()) {
        Label2 = newLabel(Panel1, "Label2", row.title, Fonts::yekan(16), Cream);
        Label2->setGeometry(c.stepX, 568, c.stepWidth, 24);
        fitToWidth(Label2);
    }

    if (stop.previous && stop.previous->arrow != Arrow::None) {
        Label4 = addArrow("t", "Label4", *stop.previous, 5, 568);
        on(Label4, &ClickLabel::clicked, [this] { leaveBy(&TPage::Label4Click, &Stop::previous); });
    }
    if (stop.next && stop.next->arrow != Arrow::None) {
        Label3 = addArrow("u", "Label3", *stop.next, 274, c.nextTop);
        on(Label3, &ClickLabel::clicked, [this] { leaveBy(&TPage::Label3Click, &Stop::next); });
    }

    if (!c.messageName.isEmpty())
        addMessageLine(c);
    addPageKeys();
    m_tabs =
        std::make_unique<TabOrder>(this, QList<QWidget*>{Label3, Label4, Label5, Label6, Label14});
}

void TPage::setList(RowBlocks* rows) {
    m_list = rows;
    m_tabs->setList(rows);
}

namespace {

// Sees every key before the control it is for: a page key pressed anywhere on
// a page is the page's, even where the control would take it (Alt+Left in the
// introduction's text). Keys for a dialog never reach a page.
class PageKeys : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        for (auto* w = static_cast<QWidget*>(watched); w && !w->isWindow(); w = w->parentWidget())
            if (auto* page = qobject_cast<TPage*>(w))
                return page->pageKey(*static_cast<QKeyEvent*>(event));
        return false;
    }
};

} // namespace

void TPage::addPageKeys() {
    static PageKeys* keys = nullptr;
    if (!keys) {
        keys = new PageKeys;
        keys->setParent(qApp);
        qApp->installEventFilter(keys);
    }
}

// The page keys: the same on every page, through the arrows and the back link,
// so that they meet the same gates and checks as a click.
bool TPage::pageKey(const QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    ClickLabel* target = nullptr;
    if (modifiers == Qt::AltModifier && event.key() == Qt::Key_Left)
        target = Label3;
    else if (modifiers == Qt::AltModifier && event.key() == Qt::Key_Right)
        target = Label4;
    else if (modifiers == Qt::NoModifier && event.key() == Qt::Key_Escape)
        target = Label14;
    else if (modifiers == Qt::NoModifier && event.key() == Look::HighContrastKey) {
        Look::toggle();
        Access::announce(Look::highContrast() ? QStringLiteral("نمای پرکنتراست روشن شد")
                                              : QStringLiteral("نمای پرکنتراست خاموش شد"));
        return true;
    } else if (m_tabs && m_tabs->listKey(event.key(), modifiers))
        return true;
    if (!target)
        return false;
    if (target->isVisible() && target->isEnabled())
        target->activate();
    else
        guarded([&] { arrowShut(target); });
    return true;
}

bool TPage::focusNextPrevChild(bool next) {
    if (!isVisible())
        return false; // the page is going: the focus moves on with the next one
    return (m_tabs && m_tabs->move(next)) || QWidget::focusNextPrevChild(next);
}

void TPage::keyPressEvent(QKeyEvent* event) {
    ClickLabel* arrow = event->key() == Qt::Key_PageDown ? Label3
                        : event->key() == Qt::Key_PageUp ? Label4
                                                         : nullptr;
    if (arrow && event->modifiers() == Qt::NoModifier) {
        arrow->activate();
        return;
    }
    QWidget::keyPressEvent(event);
}

// A page opened from the keyboard takes the keyboard: its keys work before a
// control of its own has the focus. Once the page it replaces has gone.
void TPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A screen reader reads the page's own controls before its footer line,
    // which reads right to left. Nothing there overlaps the content.
    if (m_chrome.footer)
        for (const char* name : {"Label1", "Label3", "Label2", "Label4"})
            if (QWidget* w = Panel1->findChild<QWidget*>(QString::fromLatin1(name),
                                                         Qt::FindDirectChildrenOnly))
                w->raise();
    QTimer::singleShot(0, this, [this] {
        QWidget* focus = window()->focusWidget();
        if (isVisible() && focus != this && !isAncestorOf(focus))
            setFocus(Qt::OtherFocusReason);
        sayInstruction();
    });
}

// The line at the head of a step page that tells the voter what to do there
// is said as the page opens, after the page's own name.
void TPage::sayInstruction() {
    if (m_instructionSaid || !m_content || !isVisible())
        return;
    m_instructionSaid = true;
    if (auto* line =
            m_content->findChild<QLabel*>(QStringLiteral("Label7"), Qt::FindDirectChildrenOnly))
        Access::announce(line->text().replace(u'\n', u' '));
}

ArrowLabel* TPage::addArrow(const char* caption, const char* name, const Way& way, int left,
                            int top) {
    auto* arrow = newLabel<ArrowLabel>(Panel1, name, QString::fromLatin1(caption), {}, DarkGold);
    arrow->setGeometry(left, top, 17, 23);
    const bool next = caption[0] == 'u';
    arrow->setToolTip(way.hint + keyHint(next ? NextKeys : PreviousKeys));
    Access::name(arrow, Access::Kind::Link,
                 (next ? QStringLiteral("صفحه بعد: ") : QStringLiteral("صفحه قبل: ")) + way.hint);
    arrow->setVisible(way.arrow == Arrow::Shown);
    return arrow;
}

void TPage::addMessageLine(const Chrome& c) {
    messageLine = newLabel(Panel1, nullptr, QString(), Fonts::yekan(16), Maroon);
    messageLine->setObjectName(c.messageName);
    messageLine->setGeometry(c.messageRect);
    messageLine->setAlignment(c.messageAlignment);
    Access::name(messageLine, Access::Kind::Notice, QString());
    messageLine->hide();
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(5000);
    connect(Timer1, &QTimer::timeout, this, &TPage::Timer1Timer);
}

QFrame* TPage::addContentPanel(bool banded) {
    auto* panel = new QFrame(Panel1);
    panel->setObjectName(QStringLiteral("RzPanel1"));
    panel->setGeometry(0, 73, 800, 490);
    panel->setAutoFillBackground(true);
    setColour(panel, QPalette::Window, LightGold);
    m_content = panel;
    if (banded) {
        panel->setFrameStyle(QFrame::Box | QFrame::Plain);
        panel->setLineWidth(1);
        setColour(panel, QPalette::WindowText, Qt::black);
    }
    if (messageLine && m_chrome.messageInContent) {
        messageLine->setParent(panel);
        messageLine->setGeometry(m_chrome.messageRect.translated(-panel->pos()));
        messageLine->hide();
    }
    return panel;
}

void TPage::showMessage(const QString& text) {
    say(text, false);
}

void TPage::refuse(const QString& text) {
    say(text, true);
}

void TPage::say(const QString& text, bool refusal) {
    Access::showMessage(messageLine, text, refusal);
    messageLine->raise();
    if (refusal) {
        Timer1->stop();
        // Not the key or click that brought the refusal: the next one.
        QTimer::singleShot(0, this, [this] {
            new NextAction(this, [this] {
                if (!Timer1->isActive())
                    Timer1Timer();
            });
        });
    } else if (!Timer1->isActive()) {
        // Like enabling a timer that already runs: the first message's period holds.
        Timer1->start();
    }
    bringMessageIntoSight();
}

// The text of the line, as it stands in it.
static QRect textArea(const QLabel* line) {
    return QStyle::alignedRect(line->layoutDirection(), line->alignment(),
                               line->sizeHint().boundedTo(line->size()), line->rect());
}

void TPage::bringMessageIntoSight() {
    if (messageNote)
        messageNote->hide();
    const QRect text = textArea(messageLine);
    if (Access::wholeInView(messageLine, text))
        return;
    QWidget* about = window()->focusWidget();
    if (about && !isAncestorOf(about))
        about = nullptr;
    QRect both = text;
    if (about)
        both |= Access::withMark(
            QRect(messageLine->mapFrom(window(), about->mapTo(window(), QPoint())), about->size()));
    const QSize room = Access::visibleArea(this).size();
    if (both.width() <= room.width() && both.height() <= room.height()) {
        Access::showInView(messageLine, both);
        if (Access::wholeInView(messageLine, text))
            return;
    }
    showNote(about);
}

// The message beside the control it is about, on the window, over the page,
// where the room the window shows of the page lets it.
void TPage::showNote(QWidget* about) {
    QWidget* window = this->window();
    if (!messageNote) {
        messageNote = newLabel(window, "messageNote", QString(), messageLine->font(), Maroon);
        messageNote->setWordWrap(true);
        messageNote->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        messageNote->setLayoutDirection(Qt::RightToLeft);
        messageNote->setAutoFillBackground(true);
        setColour(messageNote, QPalette::Window, LightGold);
        messageNote->setFrameStyle(QFrame::Box | QFrame::Plain);
        messageNote->setMargin(4);
        messageNote->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    messageNote->setText(messageLine->text());
    const QRect room = Access::visibleArea(this).adjusted(2, 2, -2, -2);
    const QRect owner = about
                            ? Access::withMark(QRect(about->mapTo(window, QPoint()), about->size()))
                            : QRect(room.left(), room.bottom() + 1, room.width(), 0);
    const int frame = 2 * (messageNote->margin() + messageNote->frameWidth()) + 2;
    const int width = qMin(
        room.width(), messageNote->fontMetrics().horizontalAdvance(messageNote->text()) + frame);
    const QSize size(width, messageNote->heightForWidth(width));
    messageNote->setGeometry(BalloonHint::beside(owner, size, room));
    messageNote->show();
    messageNote->raise();
}

void TPage::Timer1Timer() {
    if (messageLine->isVisible())
        messageLine->hide();
    if (messageNote)
        messageNote->hide();
    Access::clearMessage(messageLine);
    Timer1->stop();
}
