#include "lib/Page.h"

#include "data/Connection.h"
#include "lib/Application.h"
#include "lib/Fonts.h"
#include "lib/Lib.h"
#include "lib/NumericEdit.h"
#include "lib/Palette.h"
#include "lib/Widgets.h"

#include <QApplication>
#include <QFrame>
#include <QTimer>

Chrome Chrome::of(Form page) {
    Chrome c;
    switch (page) {
    case Form::Login:
        c.closeAt = {788, 56};
        c.minimiseAt = {770, 48};
        c.footer = false;
        break;
    case Form::MainMenu:
        c.closeAt = {784, 51};
        c.backRect = {3, 51, 133, 24};
        break;
    case Form::About:
        c.backRect = {0, 50, 129, 24};
        c.stepTitle = QStringLiteral("پیشگام: معرفی نرم\u200Cافزار و مسیر حرکت");
        c.stepX = 30, c.stepWidth = 234;
        break;
    case Form::Criteria:
        c.stepTitle = QStringLiteral("گام اول: بخش تعیین و تعریف معیار");
        c.stepX = 44, c.stepWidth = 208;
        break;
    case Form::Candidates:
        c.stepTitle = QStringLiteral("گام اول: بخش تعیین و تعریف گزینه ها");
        c.stepX = 36, c.stepWidth = 227;
        break;
    case Form::Weighting:
        c.stepTitle = QStringLiteral("گام دوم: بخش وزن\u200Cدهی معیارها");
        c.stepX = 55, c.stepWidth = 189;
        c.messageName = QStringLiteral("Label11");
        c.messageRect = {5, 589, 286, 29};
        // The message reads from the top of its line, so the page's edge does not cut it.
        c.messageAlignment = Qt::AlignHCenter | Qt::AlignTop;
        break;
    case Form::Scoring:
        c.stepTitle = QStringLiteral("گام دوم: بخش امتیازدهی گزینه\u200Cها");
        c.stepX = 44, c.stepWidth = 201;
        c.nextTop = 569;
        c.messageName = QStringLiteral("Label16");
        c.messageRect = {5, 589, 286, 20};
        c.messageAlignment = Qt::AlignHCenter | Qt::AlignTop;
        break;
    case Form::Result:
        c.stepTitle = QStringLiteral("گام سوم: دریافت نتیجه");
        c.stepX = 44, c.stepWidth = 140;
        c.messageName = QStringLiteral("Label16");
        c.messageRect = {25, 73 + 468, 312, 24}; // under the weights column
        c.messageInContent = true;
        break;
    }
    return c;
}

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

bool TPage::go(const Way& way) {
    if (!TLib::follow(way, parentWidget()))
        return false;
    close();
    return true;
}

// The one path of the back link and the arrows: what is typed is stored, the
// page agrees, and the route's way is taken.
void TPage::leaveBy(bool (TPage::*ask)(), const std::optional<Way> Stop::*way) {
    if (leavePage() && (this->*ask)())
        go(*(Route::of(m_page).*way));
}

void TPage::buildChrome(Form page) {
    m_page = page;
    m_chrome = Chrome::of(page);
    const Chrome& c = m_chrome;
    const Stop& stop = Route::of(page);
    auto* header = new SvgImage(QStringLiteral(":/header.svg"), Panel1);
    header->setObjectName(QStringLiteral("Image1"));
    header->setGeometry(0, 0, 800, 54);

    const QFont link = Fonts::yekan(16, true);
    auto* close = newLabel<ClickLabel>(Panel1, "Label5", QStringLiteral("X"), link, Cream);
    close->setGeometry(c.closeAt.x(), c.closeAt.y(), 12, 24);
    close->setToolTip(QStringLiteral("بستن برنامه"));
    connect(close, &ClickLabel::clicked, qApp, &QApplication::quit, Qt::QueuedConnection);

    auto* minimise = newLabel<ClickLabel>(Panel1, "Label6", QStringLiteral("_"), link, Cream);
    minimise->setGeometry(c.minimiseAt.x(), c.minimiseAt.y(), 10, 24);
    minimise->setToolTip(QStringLiteral("کوچک نمایی برنامه"));
    connect(minimise, &ClickLabel::clicked, this, [this] { window()->showMinimized(); });

    if (stop.back) {
        Label14 = newLabel<ClickLabel>(Panel1, "Label14",
                                       stop.back->to == Form::Login
                                           ? QStringLiteral("برگشت به صفحه ورود")
                                           : QStringLiteral("برگشت به منوی اصلی"),
                                       Fonts::yekan(16), Cream);
        Label14->setGeometry(c.backRect);
        fitToWidth(Label14);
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

    if (!c.stepTitle.isEmpty()) {
        Label2 = newLabel(Panel1, "Label2", c.stepTitle, Fonts::yekan(16), Cream);
        Label2->setGeometry(c.stepX, 568, c.stepWidth, 24);
        fitToWidth(Label2);
    }

    if (stop.previous && !stop.previous->hint.isEmpty()) {
        Label4 = addArrow("t", "Label4", *stop.previous, 5, 568);
        on(Label4, &ClickLabel::clicked, [this] { leaveBy(&TPage::Label4Click, &Stop::previous); });
    }
    if (stop.next && !stop.next->hint.isEmpty()) {
        Label3 = addArrow("u", "Label3", *stop.next, 274, c.nextTop);
        on(Label3, &ClickLabel::clicked, [this] { leaveBy(&TPage::Label3Click, &Stop::next); });
    }

    if (!c.messageName.isEmpty())
        addMessageLine(c);
}

ArrowLabel* TPage::addArrow(const char* caption, const char* name, const Way& way, int left,
                            int top) {
    auto* arrow = newLabel<ArrowLabel>(Panel1, name, QString::fromLatin1(caption), {}, DarkGold);
    arrow->setGeometry(left, top, 17, 23);
    arrow->setToolTip(way.hint);
    arrow->setVisible(way.shown);
    return arrow;
}

void TPage::addMessageLine(const Chrome& c) {
    messageLine = newLabel(Panel1, nullptr, QString(), Fonts::yekan(16), Maroon);
    messageLine->setObjectName(c.messageName);
    messageLine->setGeometry(c.messageRect);
    messageLine->setAlignment(c.messageAlignment);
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
    messageLine->setText(text);
    messageLine->show();
    messageLine->raise();
    // Like enabling a timer that already runs: the first message's period holds.
    if (!Timer1->isActive())
        Timer1->start();
}

void TPage::Timer1Timer() {
    if (messageLine->isVisible())
        messageLine->hide();
    Timer1->stop();
}
