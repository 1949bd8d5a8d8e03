#include "lib/Lib.h"

#include "data/Users.h"
#include "lib/AMessageDlg.h"
#include "lib/Page.h"
#include "lib/Vars.h"

#include <QApplication>
#include <QLocale>
#include <QPointer>

namespace {

bool open(const std::function<TPage*()>& make, QWidget* parent, Step formNo) {
    Step step = Step::None;
    if (formNo != Step::None) {
        step = TLib::getUserStep(CurrentUserId);
        // With the user at step 3, a page of step 4 is refused, one of step 3 opens and raises him
        // to 4, and one of step 2 opens and changes nothing.
        if (formNo > step) {
            TLib::Message(QStringLiteral("ابتدا باید گام های قبلی را تکمیل کنید."), IMsgType::Error,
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
    // Guarded here as well as in showPage, because only here is the page at hand to be deleted.
    if (!TPage::guarded([page] { page->FormShow(); })) {
        delete page;
        if (focus)
            focus->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // Comes after FormShow, so a page that failed to load does not advance the user.
    if (formNo != Step::None && formNo == step)
        TLib::updateUserStep(CurrentUserId, Step(int(step) + 1));
    return true;
}

std::function<void()>& afterPageLeft() {
    static std::function<void()> act;
    return act;
}

} // namespace

void TLib::setAfterPageLeft(std::function<void()> act) {
    afterPageLeft() = std::move(act);
}

void TLib::pageLeft() {
    if (afterPageLeft())
        afterPageLeft()();
}

bool TLib::showPage(const std::function<TPage*()>& make, QWidget* parent, Step formNo) {
    bool shown = false;
    TPage::guarded([&] { shown = open(make, parent, formNo); });
    return shown;
}

bool TLib::show(Form page, QWidget* parent, Step formNo) {
    return showPage([page] { return Route::create(page); }, parent, formNo);
}

bool TLib::follow(const Way& way, QWidget* parent) {
    // The step is stored before the page is shown, since open() reads it back for its gate; if
    // storing fails, no page is tried.
    if (way.sets != Step::None &&
        !TPage::guarded([&way] { updateUserStep(CurrentUserId, way.sets); }))
        return false;
    return show(way.to, parent, Route::gate(way));
}

Step TLib::getUserStep(int id) {
    return Step(Users::step(id));
}

void TLib::updateUserStep(int id, Step step) {
    Users::setStep(id, int(step));
}

bool TLib::Message(const QString& msg, IMsgType type, IMsgButton button) {
    TAMessageDlgForm dialog(msg, type, button);
    return dialog.exec() == TAMessageDlgForm::Yes;
}

bool TLib::confirm(const QString& question) {
    TAMessageDlgForm dialog(question, IMsgType::Warning, IMsgButton::YesNo, false);
    return dialog.exec() == TAMessageDlgForm::Yes;
}

QFileDialog::Options TLib::fileDialogOptions() {
    return QLocale(QLocale::system().uiLanguages().value(0)).language() == QLocale::Persian
               ? QFileDialog::Options()
               : QFileDialog::DontUseNativeDialog;
}
