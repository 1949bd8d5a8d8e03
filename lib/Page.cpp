#include "lib/Page.h"

#include "data/Connection.h"
#include "lib/Application.h"
#include "lib/Fonts.h"
#include "lib/NumericEdit.h"
#include "lib/Vars.h"
#include "lib/Widgets.h"

#include <QApplication>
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
    auto* header = new SvgImage(QStringLiteral(":/header.svg"), Panel1);
    header->setObjectName(QStringLiteral("Image1"));
    header->setGeometry(0, 0, 800, 54);

    const QFont link = Fonts::yekan(16, true);
    auto* close = new ClickLabel(QStringLiteral("X"), Panel1);
    chromeLabel(close, "Label5", link, Cream)->setGeometry(c.closeAt.x(), c.closeAt.y(), 12, 24);
    close->setToolTip(QStringLiteral("بستن برنامه"));
    connect(close, &ClickLabel::clicked, qApp, &QApplication::quit, Qt::QueuedConnection);

    auto* minimise = new ClickLabel(QStringLiteral("_"), Panel1);
    chromeLabel(minimise, "Label6", link, Cream)
        ->setGeometry(c.minimiseAt.x(), c.minimiseAt.y(), 10, 24);
    minimise->setToolTip(QStringLiteral("کوچک نمایی برنامه"));
    connect(minimise, &ClickLabel::clicked, this, [this] { window()->showMinimized(); });

    if (c.back != Chrome::Back::None) {
        Label14 =
            new ClickLabel(c.back == Chrome::Back::Login ? QStringLiteral("برگشت به صفحه ورود")
                                                         : QStringLiteral("برگشت به منوی اصلی"),
                           Panel1);
        chromeLabel(Label14, "Label14", Fonts::yekan(16), Cream)->setGeometry(c.backRect);
        fitToWidth(Label14);
        connect(Label14, &ClickLabel::clicked, this, [this] {
            if (leavePage())
                Label14Click();
        });
    }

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
        a->setToolTip(hint);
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
        messageLine->hide();
        Timer1 = new QTimer(this);
        Timer1->setObjectName(QStringLiteral("Timer1"));
        Timer1->setInterval(5000);
        connect(Timer1, &QTimer::timeout, this, &TPage::Timer1Timer);
    }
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
    // Like enabling a timer that already runs: the first message's period holds.
    if (!Timer1->isActive())
        Timer1->start();
}

void TPage::Timer1Timer() {
    if (messageLine->isVisible())
        messageLine->hide();
    Timer1->stop();
}
