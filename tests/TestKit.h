#pragma once

// The test kit: a voter made through the real pages (Voter), data made by the
// data/ functions where pages would take too long or cannot make it (Seed),
// and one driver per page that speaks in the voter's actions, by mouse and
// keys. Control names are in Names.h.
#include "Names.h"
#include "TestSupport.h"

#include "lib/Route.h"

#include <optional>
#include <QCheckBox>
#include <QList>

class NumericEdit;
class QLineEdit;
class QListView;
class QModelIndex;

// How far a voter has come, the pages he went through to get there.
enum class Stage {
    SignedIn, // the main menu
    Chosen,   // criteria and candidates ticked: the candidate page
    Weighted, // every weight typed: the weighting page
    Scored,   // every score typed: the scoring page, on its last criterion
    Ranked,   // the result page
};

// What a voter chooses on the way. The delivered suggestions are his at the
// start; he keeps the first few ticked, adds his own, and types the numbers.
struct Ballot {
    int keepCriteria = 2;    // suggested criteria left ticked, the rest unticked
    int keepCandidates = 3;  // likewise the suggested candidates
    QStringList addCriteria; // typed in on the criteria page
    // When given, a list of his own instead of the suggested candidates (the
    // council link), with these names typed in.
    QStringList ownCandidates;
    QList<int> weights; // by criterion on the weighting page; missing: 10
    // By criterion, then by candidate, on the scoring page; missing: 12.
    QList<QList<int>> scores;
};

// Data made directly by the data/ functions, one user at a time, for what a
// walk through the pages would make slowly (many rows) or not at all (a
// second user, a step set outright, an empty weight or score). It makes the
// user and signs him in, as the login page would: CurrentUserId is his.
class Seed {
public:
    // A user as the login page makes one: with his copies of the suggestions
    // (none in a TestDb made without them), at the step given.
    explicit Seed(const QString& name = QStringLiteral("u"), int step = 0);
    // A user made before, by his key; signs no one in.
    static Seed existing(int userId);
    int id() const { return m_id; }

    // Adds a criterion; std::nullopt leaves it without a weight.
    int criterion(const QString& title, std::optional<int> weight = 10, bool chosen = true,
                  const QString& subCriteria = QString());
    int candidate(const QString& name, bool chosen = true);
    // Stores a score; std::nullopt leaves it empty. As on the scoring page,
    // every chosen candidate gets a row on the criterion first.
    void score(int criterion, int candidate, std::optional<int> score);
    // Every chosen criterion and candidate of the user, each pair scored.
    void scoreAll(int score);
    // Gives the criterion a weight, or leaves it out (unticked).
    void weigh(int criterion, int weight);
    void leaveOut(int criterion);
    // The user's own list instead of the suggested one: no candidates, no scores.
    void ownList();
    void setPresident(bool president);
    void setStep(int step);
    // Signs this user in again (after another Seed took the place).
    void signIn() const;

private:
    struct Existing {};
    Seed(Existing, int userId) : m_id(userId) {}
    int m_id;
};

// The pages, in the route's terms.
namespace Kit {
// The page of that kind: its class name is the page's object name.
QString className(Form page);
// The kind of the page shown in the host; nullopt for none.
std::optional<Form> formOf(QWidget* page);
// A mouse click on the middle of widget, brought into view first when it lies
// in a list area; then the program's events run.
void click(QWidget* widget);
// A double-click on the middle of widget as the screen sends one: both clicks
// to whatever lies under the pointer at the time, the second ending in a
// double-click event; then the program's events run.
void doubleClick(QWidget* widget);
// The check boxes of the rows PA0, PA1… of page, row by row; in a row right
// before left.
template <class Box = QCheckBox> QList<Box*> checkBoxes(QWidget* page);
QList<QCheckBox*> rowCheckBoxes(QWidget* page);
template <class Box> QList<Box*> checkBoxes(QWidget* page) {
    QList<Box*> out;
    for (QCheckBox* b : rowCheckBoxes(page))
        out << static_cast<Box*>(b);
    return out;
}
// A key on the widget with the focus (or the page when none has it).
void press(QWidget* page, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
} // namespace Kit

// What every page has: finding its controls, and the chrome's links.
class PageDriver {
public:
    explicit PageDriver(Host& host) : m_host(host) {}
    QWidget* page() const { return m_host.page(); }
    std::optional<Form> form() const { return Kit::formOf(page()); }
    template <class T = QWidget> T* get(const QString& name) const {
        return page() ? page()->findChild<T*>(name) : nullptr;
    }
    bool shown(const QString& name) const;
    void click(const QString& name) const;
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const;
    // The chrome.
    void next() const { click(Names::NextArrow); }
    void previous() const { click(Names::PreviousArrow); }
    void back() const { click(Names::BackLink); }
    void closeX() const { click(Names::CloseX); }
    // The page's message line as shown; empty while hidden.
    QString message() const;
    // Follows the way of the route from this page to that page: its back link,
    // an arrow, or a tile of the main menu. False when none leads there.
    bool goTo(Form to) const;
    // Follows the route's ways (links, arrows, tiles) from this page to that
    // one by the fewest clicks; false when a page on the way did not open.
    bool walkTo(Form to) const;

protected:
    Host& m_host;
};

class LoginDriver : public PageDriver {
public:
    // Shows the login page in the host.
    explicit LoginDriver(Host& host);
    QLineEdit* nameBox() const;
    QListView* list() const;
    // The entry in that row of the list (read or not yet shown).
    QModelIndex row(int i) const;
    // Every entry the list holds, shown or not.
    QStringList rows() const;
    // Types the name into the name box, key by key (after what it holds).
    void typeName(const QString& name) const;
    // The suggestions as listed; empty while the list is hidden.
    QStringList suggestions() const;
    // Takes the suggestion in that row by a mouse press.
    void takeSuggestion(int row) const;
    // Enter in the name box: signs in with what it holds.
    void signIn() const;
    // The name in the box, then Delete: asks whether to delete that user.
    void deleteUser(const QString& name) const;
};

// The main menu's tiles, by the page each leads to.
class MenuDriver : public PageDriver {
public:
    using PageDriver::PageDriver;
    QWidget* tile(Form to) const;
    void open(Form to) const { Kit::click(tile(to)); }
};

class CriteriaDriver : public PageDriver {
public:
    using PageDriver::PageDriver;
    QList<QCheckBox*> boxes() const; // by row
    void tick(int row, bool ticked) const;
    // Types the title, Enter, the sub-criteria, Enter: adds the criterion.
    void add(const QString& title, const QString& subCriteria = QString(),
             Qt::KeyboardModifiers finish = Qt::NoModifier) const;
};

class CandidatesDriver : public PageDriver {
public:
    using PageDriver::PageDriver;
    QList<QCheckBox*> boxes() const; // in reading order: row by row, right to left
    void tick(int index, bool ticked) const;
    // The council link, the question answered Yes: the own, empty list.
    void ownList() const;
    // Types the name into the name box and Enter (own list only).
    void add(const QString& name) const;
};

class WeightingDriver : public PageDriver {
public:
    using PageDriver::PageDriver;
    QList<NumericEdit*> boxes() const; // by row
    // Clicks the box, replaces what it holds by text typed, leaves it by Tab.
    void setWeight(int row, const QString& text) const;
};

class ScoringDriver : public PageDriver {
public:
    using PageDriver::PageDriver;
    NumericEdit* box(int candidateId) const;
    QList<NumericEdit*> boxes() const; // of the criterion shown, in reading order
    QString criterion() const;
    int criterionIndex() const; // of the criterion shown, 0 for the first
    // Clicks the box, replaces what it holds by text typed, leaves it by Tab.
    void score(NumericEdit* box, const QString& text) const;
    void score(int candidateId, const QString& text) const { score(box(candidateId), text); }
    bool hasNextCriterion() const;
    void nextCriterion() const { click(Names::NextCriterion); }
    void previousCriterion() const { click(Names::PreviousCriterion); }
};

class ResultDriver : public PageDriver {
public:
    using PageDriver::PageDriver;
    // The rank rows top to bottom as "rank|name|mark".
    QStringList ranks() const;
    // The weight boxes top to bottom as "name=value".
    QStringList weights() const;
    NumericEdit* weightBox(int criterionId) const;
    // Clicks the criterion's box, replaces its weight by text typed, leaves it by Tab.
    void changeWeight(int criterionId, const QString& text) const;
};

// A voter made through the real pages, as a user makes himself: the login
// page signs him in by his name, and he goes on by the route (the
// introduction, then the next arrows) to the stage asked for, ticking,
// adding and typing what the ballot says. The page of that stage is left
// shown in the host.
class Voter {
public:
    Voter(Host& host, const QString& name, Stage stage = Stage::SignedIn,
          const Ballot& ballot = Ballot());
    int id() const { return m_id; }
    QWidget* page() const { return m_host.page(); }

private:
    void choose(const Ballot& ballot) const;
    void weigh(const Ballot& ballot) const;
    void scoreAll(const Ballot& ballot) const;
    void walk(Form to) const;

    Host& m_host;
    int m_id = 0;
};
