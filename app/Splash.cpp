/*
 * Fills the page with the splash picture and, when a single-shot timer fires, calls go for the
 * login page; the timer is the page's child, so deleting the page first cancels the move.
 */
#include "app/Splash.h"

#include "lib/Widgets.h"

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

void TSplashForm::Timer1Timer() {
    go({Form::Login});
}
