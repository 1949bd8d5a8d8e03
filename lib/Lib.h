#pragma once

#include "lib/Page.h"

#include <functional>

enum class IMsgType { Error, Warning, Information };
enum class IMsgButton { Ok, YesNo };

// Page switching with the step gate, the user's step, and the message dialog.
class TLib {
public:
    TLib() = delete;

    // Shows a fresh page of class P in parent. formNo is the step the page
    // needs, -1 for none: a page above the user's step is refused with the
    // message dialog (returns false); a page at his step raises it by one.
    template <class P> static bool show(QWidget* parent, int formNo) {
        return showPage([] { return new P; }, parent, formNo);
    }
    static bool showPage(const std::function<TPage*()>& make, QWidget* parent, int formNo);

    static int getUserStep(int id);
    static void updateUserStep(int id, int step);

    // The modal message dialog; true when answered with Yes.
    static bool Message(const QString& msg, IMsgType type, IMsgButton button);

    // The question before something is deleted for good: the message dialog
    // as a Warning with Yes and No, No the default, so that Enter, Space and
    // Escape keep everything. True only when answered with Yes.
    static bool confirm(const QString& question);
};

template <class P> bool TPage::go(int formNo) {
    if (!TLib::show<P>(parentWidget(), formNo))
        return false;
    close();
    return true;
}
