#pragma once

#include <optional>
#include <QString>

class TPage;

// The pages (forms) of the program that the route leads to.
enum class Form { Login, MainMenu, About, Criteria, Candidates, Weighting, Scoring, Result };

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

// One way from a page to another.
struct Way {
    Form to;
    // Through the step gate: refused while the user's step is below the step
    // the page needs, and raising it by one when it is that step.
    bool gated = false;
    Step sets = Step::None; // set as the user's step before, whatever it was
    QString hint;           // the hint of the arrow; empty: the way has no arrow
    bool shown = true;      // false: the arrow is there, hidden, never used
};

// The ways out of a page: its back link and its arrows.
struct Stop {
    std::optional<Way> back;
    std::optional<Way> previous;
    std::optional<Way> next; // the login page's has no arrow: it is the sign-in
};

// The route through the pages, written once: the chrome builds its links and
// arrows from it, the pages follow it, and so do the tests and the benchmark.
namespace Route {

const Stop& of(Form page);

// The main menu's tiles, RzPanel1 to RzPanel4.
inline constexpr int TileCount = 4;
const Way& tile(int index);

// The step a page needs when a gated way leads to it; Step::None for none.
Step needs(Form page);
// The step the gate of that way holds the user to: Step::None when it is not gated.
Step gate(const Way& way);

// A fresh page of that kind (made with the pages).
TPage* create(Form page);

} // namespace Route
