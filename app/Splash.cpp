#include "app/Splash.h"

#include "app/Safekeeping.h"
#include "lib/Widgets.h"

#include <QPointer>

#include <QTimer>

TSplashForm::TSplashForm() : TPage(QStringLiteral("TSplashForm")) {
    auto* image = new SvgImage(QStringLiteral(":/splash.svg"), Panel1);
    image->setObjectName(QStringLiteral("Image1"));
    image->setGeometry(0, 0, 800, 610);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &TSplashForm::Timer1Timer);
    Timer1->start(500);
}

// On to the login page once the database's check is done: the voter's first
// change comes there.
void TSplashForm::Timer1Timer() {
    afterTheCheck([page = QPointer<TSplashForm>(this)] {
        if (page)
            page->go({Form::Login});
    });
}
