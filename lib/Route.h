#pragma once

#include <optional>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

class TPage;

// The pages (forms) of the program that the route leads to.
enum class Form { Login, MainMenu, About, Criteria, Candidates, Weighting, Scoring, Result };
// How many pages there are: one of the route for each Form.
inline constexpr int FormCount = int(Form::Result) + 1;

// A user's progress, as Users.Step holds it, and the step a page needs.
enum class Step : int {
    None = -1,        // no gate
    Introduction = 0, // a new user: the introduction opens
    Criteria = 1,     // the introduction was opened: the criteria page opens
    Weighting = 2,    // the criteria page was opened: the weighting page opens
    Scoring = 3,      // the weighting page was opened; never needed
    Result = 4,       // every score given: the result page opens
    Done = 5,         // the result page was opened
};

// The arrow of a way, if it has one.
enum class Arrow {
    None,   // the way is taken otherwise (the sign-in)
    Shown,  // the arrow is there to press
    Hidden, // the arrow is there, hidden, never used
};

// One way from a page to another.
struct Way {
    Form to = Form::Login;
    // Through the step gate: refused while the user's step is below the step
    // the page needs, and raising it by one when it is that step.
    bool gated = false;
    Step sets = Step::None; // set as the user's step before, whatever it was
    Arrow arrow = Arrow::Shown;
    // The hint of the arrow. Left empty in the table, it is the step title of
    // the page the way leads to.
    QString hint{};
};

// The ways out of a page: its back link and its arrows.
struct Stop {
    std::optional<Way> back{};
    std::optional<Way> previous{};
    std::optional<Way> next{}; // the login page's has no arrow: it is the sign-in
};

// Where the shared page chrome stands on a page.
struct Chrome {
    QPoint closeAt{788, 51};    // "X"
    QPoint minimiseAt{766, 43}; // "_"
    QRect backRect{0, 49, 129, 24};
    bool footer = true; // logo and slogan
    int stepX = 0;      // the step title's place
    int stepWidth = 0;
    int nextTop = 568;
    QString messageName{}; // empty: no message line
    QRect messageRect{};   // in the page
    Qt::Alignment messageAlignment = Qt::AlignCenter;
    bool messageInContent = false; // the line stands in the content panel
};

namespace Route {

// The class of a page: its name, which is also the page's objectName, and
// how a fresh page is made.
struct PageClass {
    const char* name = nullptr;
    TPage* (*make)() = nullptr;
};

// A page of the program, one row of the route's table: its class, the step
// it needs, its step title, its chrome and its ways out.
struct Page {
    Form form = Form::Login;
    PageClass type{};
    Step needs = Step::None; // what a gated way to it needs
    QString title{};         // the step title between the arrows; empty: none
    Chrome chrome{};
    Stop stop{};
};

// Takes the table of the pages, a row for each Form in its order. The pages
// hand it over (Pages::install) before the first page is shown.
void install(QList<Page> pages);

// The pages of the route installed, as many as there are Forms.
int count();

// The route through the pages, written once: the chrome builds its links and
// arrows from it, the pages follow it, and so do the tests and the benchmark.
const Page& page(Form form);
const Stop& of(Form form);

// The main menu's tiles, RzPanel1 to RzPanel4.
inline constexpr int TileCount = 4;
const Way& tile(int index);

// The step a page needs when a gated way leads to it; Step::None for none.
Step needs(Form form);
// The step the gate of that way holds the user to: Step::None when it is not gated.
Step gate(const Way& way);

// A fresh page of that kind.
TPage* create(Form form);

} // namespace Route
