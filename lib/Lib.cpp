#include "lib/Lib.h"

#include "data/Users.h"
#include "lib/AMessageDlg.h"
#include "lib/Vars.h"

#include <QApplication>
#include <QPointer>

bool TLib::showPage(const std::function<TPage*()>& make, QWidget* parent, int formNo) {
    int step = 0;
    if (formNo != -1) {
        step = getUserStep(CurrentUserId);
        if (formNo > step) {
            Message(QStringLiteral("ابتدا باید گام های قبلی را تکمیل کنید."), IMsgType::Error,
                    IMsgButton::Ok);
            return false;
        }
    }
    // All or nothing: a page whose data cannot be read is dropped whole, and
    // the page shown before stays as it was, with the focus where it was.
    QPointer<QWidget> focus = QApplication::focusWidget();
    TPage* page = make();
    page->setParent(parent);
    page->setGeometry(parent->rect());
    page->show();
    page->raise();
    try {
        page->FormShow();
    } catch (...) {
        delete page;
        if (focus)
            focus->setFocus(Qt::OtherFocusReason);
        throw;
    }
    if (formNo != -1 && formNo == step)
        updateUserStep(CurrentUserId, step + 1);
    return true;
}

int TLib::getUserStep(int id) {
    return Users::step(id);
}

void TLib::updateUserStep(int id, int step) {
    Users::setStep(id, step);
}

bool TLib::Message(const QString& msg, IMsgType type, IMsgButton button) {
    TAMessageDlgForm dialog(msg, type, button);
    return dialog.exec() == TAMessageDlgForm::Yes;
}

bool TLib::confirm(const QString& question) {
    TAMessageDlgForm dialog(question, IMsgType::Warning, IMsgButton::YesNo, false);
    return dialog.exec() == TAMessageDlgForm::Yes;
}
