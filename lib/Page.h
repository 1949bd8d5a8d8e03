#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

class ArrowLabel;
class ClickLabel;
class NumericEdit;
class QLabel;
class QTimer;

// What of the shared page chrome a page has, and where. Each page fills one in;
// the chrome itself is built once, here.
struct Chrome {
    enum class Back { None, MainMenu, Login };
    enum class Of { Login, MainMenu, About, Criteria, Candidates, Weighting, Scoring, Result };

    // The chrome of each page of the program.
    static Chrome of(Of page);

    QPoint closeAt{788, 51};    // "X"
    QPoint minimiseAt{766, 43}; // "_"
    Back back = Back::MainMenu;
    QRect backRect{0, 49, 129, 24};
    bool footer = true; // logo and slogan
    QString stepTitle;  // empty: none
    int stepX = 0;
    int stepWidth = 0;
    QString previousHint; // empty: no previous arrow
    bool previousShown = true;
    QString nextHint; // empty: no next arrow
    int nextTop = 568;
    QString messageName; // empty: no message line
    QRect messageRect;
};

// A page of the program: borderless, 800x610, shown in the page host panel by
// TLib::show, freed when it closes. Its controls hang on the base panel Panel1.
class TPage : public QWidget {
    Q_OBJECT
public:
    explicit TPage(const QString& className);

    QWidget* basePanel() const { return Panel1; }

    // Runs once the page is embedded and visible.
    virtual void FormShow() {}

    // Opens a fresh page of class P in the page host panel (formNo as for
    // TLib::show) and closes this one if it was shown. Defined in lib/Lib.h.
    template <class P> bool go(int formNo = -1);

    // Shows text on the message line for five seconds.
    void showMessage(const QString& text);

    // Runs before the page is left by a link or an arrow, and as the program
    // ends: a page stores here what is still typed in its focused box, as if
    // the box were left. False when that value is refused: the page has said
    // so and stays.
    virtual bool leavePage() { return true; }

    // Alt+Left and Alt+Right press the next and previous arrow, Escape the
    // back link; true when the key was one of them and the page has it.
    bool pageKey(const QKeyEvent& event);

protected:
    void buildChrome(const Chrome& chrome);

    // The number box of this page that has, or last had, the focus; nullptr for none.
    NumericEdit* focusedBox() const;

    // Tab and Shift+Tab go through the page in reading order: the chrome's
    // top line, the page's own controls, the arrows. PageDown and PageUp press
    // the next and previous arrow where the control with the focus does not
    // use them.
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

    // The content panel of the step pages: RzPanel1, 800x490 under the header,
    // in light gold.
    QWidget* addContentPanel();

    // Navigation of the chrome; pages override the ones they have.
    virtual void Label14Click() {}
    virtual void Label4Click() {}
    virtual void Label3Click() {}

    QWidget* Panel1 = nullptr;
    ClickLabel* Label14 = nullptr; // back link
    ArrowLabel* Label4 = nullptr;  // previous arrow
    ArrowLabel* Label3 = nullptr;  // next arrow
    QLabel* Label2 = nullptr;      // step title
    QLabel* messageLine = nullptr;
    QTimer* Timer1 = nullptr;

private:
    void Timer1Timer();
    void addPageKeys();

    ClickLabel* Label5 = nullptr; // "X"
    ClickLabel* Label6 = nullptr; // "_"
    bool footer = false;
};
