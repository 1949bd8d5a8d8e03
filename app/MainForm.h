#pragma once

#include <QWidget>

// The host window: borderless, over the whole screen, in BaseColor, with the
// 800x610 page host panel Panel1 centred in it.
class TMainForm : public QWidget {
    Q_OBJECT
public:
    TMainForm();

    QWidget* pageHost() const { return Panel1; }

    // Covers the screen and shows the splash page.
    void FormShow();

private:
    QWidget* Panel1;
};
