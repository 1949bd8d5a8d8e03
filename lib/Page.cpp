#include "lib/Page.h"

#include "data/Connection.h"
#include "lib/Access.h"
#include "lib/Application.h"
#include "lib/Fonts.h"
#include "lib/Look.h"
#include "lib/NumericEdit.h"
#include "lib/Vars.h"
#include "lib/Widgets.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

namespace {

QLabel* chromeLabel(QLabel* label, const char* name, const QFont& font, const QColor& colour) {
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(font);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
    return label;
}

// The page keys, as the hints name them; a left-to-right run in the Persian text.
QString keyHint(const QString& keys) {
    return QStringLiteral("\nکلید: \u2066%1\u2069").arg(keys);
}
const QString NextKeys = QStringLiteral("Alt+\u2190 / PageDown");
const QString PreviousKeys = QStringLiteral("Alt+\u2192 / PageUp");
const QString BackKeys = QStringLiteral("Esc");

} // namespace

Chrome Chrome::of(Of page) {
    const QString toAbout = QStringLiteral("پیشگام: معرفی نرم\u200Cافزار و مسیر حرکت");
    const QString toCriteria = QStringLiteral("گام اول: بخش تعیین و تعریف معیارها");
    const QString toWeighting = QStringLiteral("گام دوم: بخش وزن\u200Cدهی معیارها");
    const QString toScoring = QStringLiteral("گام دوم: بخش امتیازدهی گزینه\u200Cها");
    Chrome c;
    switch (page) {
    case Of::Login:
        c.closeAt = {788, 56};
        c.minimiseAt = {770, 48};
        c.back = Back::None;
        c.footer = false;
        break;
    case Of::MainMenu:
        c.closeAt = {784, 51};
        c.back = Back::Login;
        c.backRect = {3, 51, 133, 24};
        break;
    case Of::About:
        c.backRect = {0, 50, 129, 24};
        c.stepTitle = toAbout;
        c.stepX = 30, c.stepWidth = 234;
        c.previousHint = QStringLiteral("برگشت به منوی اصلی");
        c.previousShown = false;
        c.nextHint = toCriteria;
        break;
    case Of::Criteria:
        c.stepTitle = QStringLiteral("گام اول: بخش تعیین و تعریف معیار");
        c.stepX = 44, c.stepWidth = 208;
        c.previousHint = toAbout;
        c.nextHint = QStringLiteral("گام اول: بخش تعیین و تعریف گزینه\u200Cها");
        break;
    case Of::Candidates:
        c.stepTitle = QStringLiteral("گام اول: بخش تعیین و تعریف گزینه ها");
        c.stepX = 36, c.stepWidth = 227;
        c.previousHint = toCriteria;
        c.nextHint = toWeighting;
        break;
    case Of::Weighting:
        c.stepTitle = toWeighting;
        c.stepX = 55, c.stepWidth = 189;
        c.previousHint = QStringLiteral("گام اول: بخش تعیین و تعریف گزینه ها");
        c.nextHint = toScoring;
        c.messageName = QStringLiteral("Label11");
        c.messageRect = {5, 589, 286, 29};
        break;
    case Of::Scoring:
        c.stepTitle = toScoring;
        c.stepX = 44, c.stepWidth = 201;
        c.previousHint = toWeighting;
        c.nextHint = QStringLiteral("گام سوم: دریافت نتیجه");
        c.nextTop = 569;
        c.messageName = QStringLiteral("Label16");
        c.messageRect = {5, 589, 286, 20};
        break;
    case Of::Result:
        c.stepTitle = QStringLiteral("گام سوم: دریافت نتیجه");
        c.stepX = 44, c.stepWidth = 140;
        c.previousHint = toScoring;
        c.messageName = QStringLiteral("Label16");
        c.messageRect = {25, 468 + 73, 312, 24}; // the page moves it into its content panel
        break;
    }
    return c;
}

TPage::TPage(const QString& className) {
    setObjectName(className);
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    setLayoutDirection(Qt::RightToLeft);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, BaseColor);
    setPalette(pal);
    setFixedSize(800, 610);
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 0, 800, 610);
    // However the program ends, what is typed in the shown page is stored
    // first. A page that has been closed is hidden, and only waits to be freed.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        if (isHidden())
            return;
        try {
            leavePage();
        } catch (const DbError& e) {
            Application::reportError(e.text());
        }
    });
}

NumericEdit* TPage::focusedBox() const {
    auto* box = qobject_cast<NumericEdit*>(window()->focusWidget());
    return box && isAncestorOf(box) && box->isVisibleTo(this) ? box : nullptr;
}

void TPage::buildChrome(const Chrome& c) {
    setAccessibleName(!c.stepTitle.isEmpty()          ? c.stepTitle
                      : c.back == Chrome::Back::Login ? QStringLiteral("منوی اصلی")
                                                      : QStringLiteral("صفحه ورود"));
    auto* header = new SvgImage(QStringLiteral(":/header.svg"), Panel1);
    header->setObjectName(QStringLiteral("Image1"));
    header->setGeometry(0, 0, 800, 54);

    const QFont link = Fonts::yekan(16, true);
    auto* close = Label5 = new ClickLabel(QStringLiteral("X"), Panel1);
    chromeLabel(close, "Label5", link, Cream)->setGeometry(c.closeAt.x(), c.closeAt.y(), 12, 24);
    close->setToolTip(QStringLiteral("بستن برنامه"));
    Access::name(close, Access::Kind::Button, QStringLiteral("بستن برنامه"));
    connect(close, &ClickLabel::clicked, qApp, &QApplication::quit, Qt::QueuedConnection);

    auto* minimise = Label6 = new ClickLabel(QStringLiteral("_"), Panel1);
    chromeLabel(minimise, "Label6", link, Cream)
        ->setGeometry(c.minimiseAt.x(), c.minimiseAt.y(), 10, 24);
    minimise->setToolTip(QStringLiteral("کوچک نمایی برنامه"));
    Access::name(minimise, Access::Kind::Button, QStringLiteral("کوچک کردن پنجره"));
    connect(minimise, &ClickLabel::clicked, this, [this] { window()->showMinimized(); });

    if (c.back != Chrome::Back::None) {
        Label14 =
            new ClickLabel(c.back == Chrome::Back::Login ? QStringLiteral("برگشت به صفحه ورود")
                                                         : QStringLiteral("برگشت به منوی اصلی"),
                           Panel1);
        chromeLabel(Label14, "Label14", Fonts::yekan(16), Cream)->setGeometry(c.backRect);
        fitToWidth(Label14);
        Label14->setToolTip(Label14->text() + keyHint(BackKeys));
        Access::name(Label14, Access::Kind::Link, Label14->text());
        connect(Label14, &ClickLabel::clicked, this, [this] {
            if (leavePage())
                Label14Click();
        });
    }

    footer = c.footer;
    if (c.footer) {
        auto* logo = new SvgImage(QStringLiteral(":/footer-logo.svg"), Panel1);
        logo->setObjectName(QStringLiteral("Image2"));
        logo->setGeometry(743, 566, 47, 20);
        auto* slogan = new QLabel(QStringLiteral("برای انتخاب گزینه برتر"), Panel1);
        chromeLabel(slogan, "Label1", Fonts::yekan(16), Cream)->setGeometry(604, 568, 134, 24);
        fitToWidth(slogan);
    }

    if (!c.stepTitle.isEmpty()) {
        Label2 = new QLabel(c.stepTitle, Panel1);
        chromeLabel(Label2, "Label2", Fonts::yekan(16), Cream)
            ->setGeometry(c.stepX, 568, c.stepWidth, 24);
        fitToWidth(Label2);
    }

    auto arrow = [this](const char* caption, const char* name, const QString& hint, int left,
                        int top) {
        auto* a = new ArrowLabel(QString::fromLatin1(caption), Panel1);
        chromeLabel(a, name, a->font(), DarkGold)->setGeometry(left, top, 17, 23);
        const bool next = caption[0] == 'u';
        a->setToolTip(hint + keyHint(next ? NextKeys : PreviousKeys));
        Access::name(a, Access::Kind::Link,
                     (next ? QStringLiteral("صفحه بعد: ") : QStringLiteral("صفحه قبل: ")) + hint);
        return a;
    };
    if (!c.previousHint.isEmpty()) {
        Label4 = arrow("t", "Label4", c.previousHint, 5, 568);
        Label4->setVisible(c.previousShown);
        connect(Label4, &ClickLabel::clicked, this, [this] {
            if (leavePage())
                Label4Click();
        });
    }
    if (!c.nextHint.isEmpty()) {
        Label3 = arrow("u", "Label3", c.nextHint, 274, c.nextTop);
        connect(Label3, &ClickLabel::clicked, this, [this] {
            if (leavePage())
                Label3Click();
        });
    }

    if (!c.messageName.isEmpty()) {
        messageLine = new QLabel(Panel1);
        chromeLabel(messageLine, "", Fonts::yekan(16), QColor(0x80, 0x00, 0x00))
            ->setObjectName(c.messageName);
        messageLine->setGeometry(c.messageRect);
        messageLine->setAlignment(Qt::AlignCenter);
        Access::name(messageLine, Access::Kind::Alert, QString());
        messageLine->hide();
        Timer1 = new QTimer(this);
        Timer1->setObjectName(QStringLiteral("Timer1"));
        Timer1->setInterval(5000);
        connect(Timer1, &QTimer::timeout, this, &TPage::Timer1Timer);
    }
    addPageKeys();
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
        return true;
    }
    if (!target)
        return false;
    target->activate();
    return true;
}

bool TPage::focusNextPrevChild(bool next) {
    if (!isVisible())
        return false; // the page is going: the focus moves on with the next one
    return Access::moveFocus(this, {Label5, Label6, Label14}, {Label3, Label4}, next) ||
           QWidget::focusNextPrevChild(next);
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
    if (footer)
        for (const char* name : {"Label1", "Label3", "Label2", "Label4"})
            if (QWidget* w = Panel1->findChild<QWidget*>(QString::fromLatin1(name),
                                                         Qt::FindDirectChildrenOnly))
                w->raise();
    QTimer::singleShot(0, this, [this] {
        QWidget* focus = window()->focusWidget();
        if (isVisible() && focus != this && !isAncestorOf(focus))
            setFocus(Qt::OtherFocusReason);
    });
}

QWidget* TPage::addContentPanel() {
    auto* panel = new QWidget(Panel1);
    panel->setObjectName(QStringLiteral("RzPanel1"));
    panel->setGeometry(0, 73, 800, 490);
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, LightGold);
    panel->setPalette(pal);
    return panel;
}

void TPage::showMessage(const QString& text) {
    messageLine->setText(text);
    messageLine->show();
    messageLine->raise();
    Access::announce(messageLine, text);
    // Like enabling a timer that already runs: the first message's period holds.
    if (!Timer1->isActive())
        Timer1->start();
}

void TPage::Timer1Timer() {
    if (messageLine->isVisible())
        messageLine->hide();
    Access::clearAnnouncement(messageLine);
    Timer1->stop();
}
