#pragma once

#include "lib/Page.h"

class QTimer;

// The splash page; 500 ms after it is made it hands over to the login page.
class TSplashForm : public TPage {
    Q_OBJECT
public:
    TSplashForm();

private:
    void Timer1Timer();
};
