#pragma once

#include "lib/Route.h"

#include <functional>
#include <memory>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

class ArrowLabel;
class ClickLabel;
class NumericEdit;
class QFrame;
class QLabel;
class QTimer;
class RowBlocks;
class TabOrder;

// A page of the program: borderless, 800x610, shown in the page host panel by
// TLib::show, freed when it closes. Its controls hang on the base panel Panel1.
//
// Every handler of a page is connected through on(), and so runs inside
// guarded(): a database error it raises is reported there, in the message
// box, and the handler stops; the page stays and the program goes on.
class TPage : public QWidget {
    Q_OBJECT
public:
    explicit TPage(const QString& className);
    ~TPage() override;

    QWidget* basePanel() const { return Panel1; }
    Form form() const { return m_page; }

    // Runs once the page is embedded and visible.
    virtual void FormShow() {}

    // Opens the page that way leads to in the page host panel and closes this
    // one if it was shown: the next page is shown over it at once, and this
    // one goes while the program is idle, its list a few blocks at a time.
    bool go(const Way& way);

    // Shows text on the message line for five seconds. Where the line is out
    // of sight (a small screen, a large scale), the window scrolls it in with
    // the control that has the focus, and where both do not fit, the text
    // shows beside that control too.
    void showMessage(const QString& text);
    // As showMessage, for a refusal: the text stays until the voter's next
    // key or click.
    void refuse(const QString& text);

    // Runs before the page is left by a link or an arrow, and as the program
    // ends: what is still typed in the focused number box is stored, as if
    // the box were left. False when that value is refused or could not be
    // stored: the page has said so and stays.
    virtual bool leavePage();

    // Runs handler; a database error is reported and ends it. False then.
    static bool guarded(const std::function<void()>& handler);

    // Alt+Left and Alt+Right press the next and previous arrow, Escape the
    // back link; true when the key was one of them and the page has it.
    bool pageKey(const QKeyEvent& event);

protected:
    void buildChrome(Form page);

    // Connects signal of sender to a handler of this page, guarded.
    // A page that has been left runs none of its handlers.
    template <class Sender, class Signal, class Handler>
    void on(Sender* sender, Signal signal, Handler handler) {
        connect(sender, signal, this, [this, handler] {
            if (!m_left)
                guarded(handler);
        });
    }
    template <class Sender, class Signal, class P>
    void on(Sender* sender, Signal signal, void (P::*handler)()) {
        on(sender, signal, [this, handler] { (static_cast<P*>(this)->*handler)(); });
    }

    // The event filter of a page's controls, guarded; true when the event was
    // handled there.
    virtual bool filterEvent(QObject* watched, QEvent* event);

    // The page's long list: Tab makes its rows as it comes to them, and
    // PageUp, PageDown, Home and End move the focus through it with the view.
    // Given once, after buildChrome.
    void setList(RowBlocks* rows);

    // The number box of this page that has, or last had, the focus; nullptr for none.
    NumericEdit* focusedBox() const;

    // Hands a number box to the page, once. When the box is left, by any way,
    // or the page is, a number of the scale typed into it is stored by
    // storeNumber and kept by the box. Without a valid number the box shows
    // its kept value again; a text that is not one is refused first: the
    // message line says so and the box keeps the focus, or gets it back.
    void addNumberBox(NumericEdit* box);

    // Stores value, a number of the scale typed into box.
    virtual void storeNumber(NumericEdit* box, int value);

    // Tab and Shift+Tab go through the page in reading order: the page's own
    // controls, the footer's arrows, the chrome's "X", "_" and back link
    // (lib/TabOrder). PageDown and PageUp press
    // the next and previous arrow where the control with the focus does not
    // use them.
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // The page itself shows nothing of the focus: taking or losing it paints
    // nothing anew (QWidget's own would paint the whole page).
    void focusInEvent(QFocusEvent*) override {}
    void focusOutEvent(QFocusEvent*) override {}

    // The content panel of the step pages: RzPanel1, 800x490 under the header,
    // in light gold; banded: with a one-pixel black band around it.
    QFrame* addContentPanel(bool banded = false);

    // The chrome's back link and arrows ask these before they take the route's
    // way: false keeps the page (a page that refuses has said why).
    virtual bool Label14Click() { return true; }
    virtual bool Label4Click() { return true; }
    virtual bool Label3Click() { return true; }
    // A page key pressed for an arrow or link that is hidden or disabled now.
    virtual void arrowShut(ClickLabel*) {}

    QWidget* Panel1 = nullptr;
    ClickLabel* Label14 = nullptr; // back link
    ArrowLabel* Label4 = nullptr;  // previous arrow
    ArrowLabel* Label3 = nullptr;  // next arrow
    QLabel* Label2 = nullptr;      // step title
    QLabel* messageLine = nullptr;
    QTimer* Timer1 = nullptr;
    QPointer<QLabel> messageNote; // the message beside the focus, on the window

private:
    bool eventFilter(QObject* watched, QEvent* event) final;
    void leaveBy(bool (TPage::*ask)(), const std::optional<Way> Stop::*way);
    ArrowLabel* addArrow(const char* caption, const char* name, const Way& way, int left, int top);
    void addMessageLine(const Chrome& chrome);
    bool storeTyped(NumericEdit* box);
    void refuseNumber(NumericEdit* box);
    void say(const QString& text, bool refusal);
    void bringMessageIntoSight();
    void showNote(QWidget* about);
    void Timer1Timer();
    void sayInstruction();
    void addPageKeys();
    void leaveForGood();
    void closeUnseen();
    bool coveredWhole() const;

    ClickLabel* Label5 = nullptr; // "X"
    ClickLabel* Label6 = nullptr; // "_"
    Form m_page = Form::Login;
    Chrome m_chrome;
    std::unique_ptr<TabOrder> m_tabs;
    RowBlocks* m_list = nullptr;
    bool m_left = false; // the next page stands over this one
    QFrame* m_content = nullptr;
    bool m_instructionSaid = false;
};
