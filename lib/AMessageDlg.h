#pragma once

#include "lib/Lib.h"

#include <QDialog>

class QPushButton;

// The program's modal message box: a picture for its kind, the message, and
// one confirming button or a Yes/No pair.
class TAMessageDlgForm : public QDialog {
    Q_OBJECT
public:
    enum Result { Yes = 6, No = 7 };

    // With Yes and No, yesByDefault makes Yes the default button, else No.
    TAMessageDlgForm(const QString& msg, IMsgType type, IMsgButton button,
                     bool yesByDefault = true);

private:
    QPushButton* makeButton(const char* name, int left, Result result);
};
