#include "app/MainForm.h"

#include "app/Splash.h"
#include "data/Connection.h"
#include "lib/Lib.h"
#include "lib/Look.h"
#include "lib/Platform.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

TMainForm::TMainForm() : QWidget(nullptr, Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("TMainForm"));
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setWindowTitle(QStringLiteral("نرم افزار گزیدار"));
    setAutoFillBackground(true);
    setColour(this, QPalette::Window, BaseColor);

    // The DB folder beside the executable, whatever the working folder, or
    // the voter's own where that one is not his to write (a browser's storage).
    m_dataFolder = Platform::dbFolder(QCoreApplication::applicationDirPath());
    Connection::setFolder(m_dataFolder.folder);

    // Where the screen, at the platform's scale, is smaller than the page, the
    // page scrolls: all of it stays within reach, by the keyboard too.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("pageScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    setColour(scroll, QPalette::Base, BaseColor); // whatever paints the area, in BaseColor
    auto* content = new QWidget;
    content->setMinimumSize(800, 610);
    scroll->setWidget(content);
    auto* whole = new QVBoxLayout(this);
    whole->setContentsMargins(0, 0, 0, 0);
    whole->addWidget(scroll);
    auto* grid = new QGridLayout(content);
    grid->setObjectName(QStringLiteral("RzGridPanel1"));
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->setColumnStretch(0, 500732);
    grid->setColumnStretch(2, 499268);
    grid->setRowStretch(0, 495050);
    grid->setRowStretch(2, 504950);
    Panel1 = new QWidget(content);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedSize(800, 610);
    Panel1->setLayoutDirection(Qt::RightToLeft);
    grid->addWidget(Panel1, 1, 1);
}

void TMainForm::FormShow() {
    // Set the geometry to the screen's: "maximised" alone is not enough
    // where no window manager runs.
    setGeometry(screen()->geometry());
    show();
    setWindowState(Qt::WindowFullScreen);
    // Where no window manager runs (a kiosk) nothing else gives the window
    // the keyboard.
    activateWindow();
    TLib::show<TSplashForm>(Panel1);
}
