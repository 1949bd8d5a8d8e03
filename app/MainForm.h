#pragma once

#include "data/DbFolder.h"

#include <QWidget>

// The host window: borderless, over the whole screen, in BaseColor, with the
// 800x610 page host panel Panel1 centred in it.
class TMainForm : public QWidget {
    Q_OBJECT
public:
    TMainForm();

    QWidget* pageHost() const { return Panel1; }

    // The DB folder in use, and why.
    const DbFolder::Choice& dataFolder() const { return m_dataFolder; }

    // Covers the screen and shows the splash page.
    void FormShow();

private:
    DbFolder::Choice m_dataFolder;
    QWidget* Panel1;
};
