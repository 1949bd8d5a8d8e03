#pragma once

#include "lib/Route.h"

#include <QFileDialog>

#include <functional>

class QString;
class QWidget;

enum class IMsgType { Error, Warning, Information };
enum class IMsgButton { Ok, YesNo };

// Page switching with the step gate, the user's step, and the message dialog.
class TLib {
public:
    TLib() = delete;

    // Shows a fresh page of class P in parent. formNo is the step the page
    // needs, Step::None for none: a page above the user's step is refused
    // with the message dialog (returns false); a page at his step raises it
    // by one. A page whose data cannot be read is dropped whole, the error
    // reported, and false returned.
    template <class P> static bool show(QWidget* parent, Step formNo = Step::None) {
        return showPage([] { return new P; }, parent, formNo);
    }
    static bool show(Form page, QWidget* parent, Step formNo = Step::None);
    static bool showPage(const std::function<TPage*()>& make, QWidget* parent, Step formNo);

    // Takes a way of the route: sets the step it sets, then shows its page
    // through its gate.
    static bool follow(const Way& way, QWidget* parent);

    // What is done after a page has been left for the next one, once that
    // one is up (the program keeps copies of the voter's work there).
    static void setAfterPageLeft(std::function<void()> act);
    static void pageLeft();

    static Step getUserStep(int id);
    static void updateUserStep(int id, Step step);

    // The modal message dialog; true when answered with Yes.
    static bool Message(const QString& msg, IMsgType type, IMsgButton button);

    // The question before something is deleted for good: the message dialog
    // as a Warning with Yes and No, No the default, so that Enter, Space and
    // Escape keep everything. True only when answered with Yes.
    static bool confirm(const QString& question);

    // The file dialogs' options: Qt's own dialog, in Persian, unless the
    // system's own language is Persian, where the system's dialog speaks it.
    static QFileDialog::Options fileDialogOptions();
};
