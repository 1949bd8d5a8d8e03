#pragma once

#include "lib/Page.h"

class QTextBrowser;

// The introduction page: the text of DB/text.data, and the way to step one.
class TAboutForm : public TPage {
    Q_OBJECT
public:
    TAboutForm();
    void FormShow() override;

protected:
    bool filterEvent(QObject* watched, QEvent* event) override;

private:
    void fitToView();

    QTextBrowser* RichView1;
};
