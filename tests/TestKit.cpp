#include "TestKit.h"

#include "data/Candidates.h"
#include "data/Criteria.h"
#include "data/Scores.h"
#include "data/Users.h"
#include "lib/Lib.h"
#include "lib/NumericEdit.h"
#include "lib/Vars.h"
#include "pages/Login.h"
#include "pages/RankColumn.h"

#include <algorithm>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QScrollArea>

// Seed

Seed::Seed(const QString& name, int step) : m_id(Users::create(name)) {
    Users::setStep(m_id, step);
    signIn();
}

// The Existing tag selects the constructor that takes an id, where the public one would create a
// user from a name.
Seed Seed::existing(int userId) {
    return Seed(Existing(), userId);
}

// Returns the id of the new criterion. Chosen is written only when false, so this relies on a
// freshly added criterion counting as chosen.
int Seed::criterion(const QString& title, std::optional<int> weight, bool chosen,
                    const QString& subCriteria) {
    // The column takes no NULL: no text is an empty one.
    const int id =
        Criteria::add(m_id, title, subCriteria.isNull() ? QStringLiteral("") : subCriteria);
    // Tests for presence, not for value: a weight of 0 is stored, and only an absent one leaves
    // the criterion as it was added.
    if (weight)
        Criteria::setWeight(id, *weight);
    if (!chosen)
        Criteria::setChosen(id, false);
    return id;
}

int Seed::candidate(const QString& name, bool chosen) {
    const int id = Candidates::add(m_id, name);
    if (!chosen)
        Candidates::setChosen(m_id, id, false);
    return id;
}

// The rows are ensured even when no score is given, which leaves the criterion with its rows but
// nothing set by this call.
void Seed::score(int criterion, int candidate, std::optional<int> score) {
    Scores::ensureRows(m_id, criterion);
    if (score)
        Scores::set(m_id, criterion, candidate, *score);
}

// Reaches only what is chosen at the time of the call, so criteria and candidates must be seeded
// first. Two chosen criteria and three chosen candidates give six scores.
void Seed::scoreAll(int score) {
    for (const auto& c : Criteria::chosen(m_id, Criteria::Order::Created)) {
        Scores::ensureRows(m_id, c.id);
        for (const auto& d : Candidates::chosen(m_id))
            Scores::set(m_id, c.id, d.id, score);
    }
}

void Seed::weigh(int criterion, int weight) {
    Criteria::setWeight(criterion, weight);
}

void Seed::leaveOut(int criterion) {
    Criteria::setChosen(criterion, false);
}

void Seed::ownList() {
    Candidates::switchToOwnList(m_id);
    CurrentUserPresident = false;
}

// The stored flag and the global one are separate copies; writing just one would let the pages and
// the data disagree until the next signIn.
void Seed::setPresident(bool president) {
    Users::setPresident(m_id, president);
    CurrentUserPresident = president;
}

void Seed::setStep(int step) {
    Users::setStep(m_id, step);
}

// With several seeds the one constructed last is current; calling this on another switches back to
// it. The president flag is read from storage again, through the user's name.
void Seed::signIn() const {
    CurrentUserId = m_id;
    CurrentUserPresident = Users::find(Users::name(m_id)).president;
}

// Kit

QString Kit::className(Form page) {
    return QString::fromLatin1(Route::page(page).type.name);
}

std::optional<Form> Kit::formOf(QWidget* page) {
    for (int p = 0; page && p < Route::count(); ++p)
        if (className(Form(p)) == page->objectName())
            return Form(p);
    return std::nullopt;
}

void Kit::click(QWidget* widget) {
    if (!widget) {
        // qFail records the failure but does not leave the function, so the return is needed
        // before widget is used.
        QTest::qFail("no such control to click", __FILE__, __LINE__);
        return;
    }
    // A control scrolled out of sight would be clicked outside the visible area. The nearest
    // enclosing scroll area is moved, and outer ones are left alone.
    for (QWidget* w = widget->parentWidget(); w; w = w->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(w)) {
            area->ensureWidgetVisible(widget);
            break;
        }
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    settle();
}

void Kit::doubleClick(QWidget* widget) {
    if (!widget) {
        QTest::qFail("no such control to double-click", __FILE__, __LINE__);
        return;
    }
    QWidget* window = widget->window();
    QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {},
                       widget->mapTo(window, widget->rect().center()));
    settle();
}

// Lists the boxes row by row from PA0, ending at the first missing number, and right to left
// within a row. With boxes at x 300 and 100 in each row, PA0 gives indexes 0 and 1 in that order,
// and PA1 starts at 2.
QList<QCheckBox*> Kit::rowCheckBoxes(QWidget* page) {
    QList<QCheckBox*> list;
    for (int i = 0; page; ++i) {
        QWidget* row = page->findChild<QWidget*>(Names::row(i));
        if (!row)
            break;
        QList<QCheckBox*> inRow = row->findChildren<QCheckBox*>();
        // The positions are mapped to the row because boxes may sit in different parents, where a
        // plain x() would not be comparable.
        std::sort(inRow.begin(), inRow.end(), [row](QWidget* a, QWidget* b) {
            return a->mapTo(row, QPoint()).x() > b->mapTo(row, QPoint()).x();
        });
        list << inRow;
    }
    return list;
}

// The key goes to the widget holding the focus, as from a real keyboard, and to the page only when
// nothing has it.
void Kit::press(QWidget* page, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : page;
    QTest::keyClick(to, key, modifiers);
    settle();
}

// PageDriver

bool PageDriver::shown(const QString& name) const {
    QWidget* w = get(name);
    return w && w->isVisible();
}

void PageDriver::click(const QString& name) const {
    Kit::click(get(name));
}

void PageDriver::press(Qt::Key key, Qt::KeyboardModifiers modifiers) const {
    Kit::press(page(), key, modifiers);
}

// A missing line and a hidden one both read as empty, so text left in a hidden label is not taken
// for a message.
QString PageDriver::message() const {
    const QString name =
        form() == Form::Weighting ? Names::WeightingMessage : Names::ScoringMessage;
    auto* line = get<QLabel>(name);
    return line && line->isVisible() ? line->text() : QString();
}

// Takes a single step to a neighbouring page. True means that a way was tried, not that the page
// opened, and from the main menu it is returned for whatever target; callers compare form()
// afterwards.
bool PageDriver::goTo(Form to) const {
    const std::optional<Form> from = form();
    if (!from)
        return false;
    const Stop& stop = Route::of(*from);
    if (stop.back && stop.back->to == to)
        back();
    else if (stop.previous && stop.previous->arrow == Arrow::Shown && stop.previous->to == to)
        previous();
    else if (stop.next && stop.next->arrow == Arrow::Shown && stop.next->to == to)
        next();
    else if (*from == Form::MainMenu)
        MenuDriver(m_host).open(to);
    else
        return false;
    return true;
}

bool PageDriver::walkTo(Form to) const {
    // The ways of the route, breadth first from this page.
    const std::optional<Form> from = form();
    if (!from)
        return false;
    QList<Form> before(Route::count(), *from);
    QList<bool> seen(Route::count(), false);
    QList<Form> queue{*from};
    seen[int(*from)] = true;
    for (qsizetype i = 0; i < queue.size(); ++i) {
        const Form at = queue[i];
        const Stop& stop = Route::of(at);
        // The ways goTo takes: the sign-in is no click, and hidden arrows none.
        QList<Way> ways;
        if (stop.back)
            ways << *stop.back;
        if (stop.previous && stop.previous->arrow == Arrow::Shown)
            ways << *stop.previous;
        if (stop.next && stop.next->arrow == Arrow::Shown)
            ways << *stop.next;
        if (at == Form::MainMenu)
            for (int t = 0; t < Route::TileCount; ++t)
                ways << Route::tile(t);
        for (const Way& way : ways)
            if (!seen[int(way.to)]) {
                seen[int(way.to)] = true;
                before[int(way.to)] = at;
                queue << way.to;
            }
    }
    if (!seen[int(to)])
        return false;
    QList<Form> path;
    for (Form f = to; f != *from; f = before[int(f)])
        path.prepend(f);
    for (Form f : path)
        if (!goTo(f) || form() != f)
            return false;
    return true;
}

// LoginDriver

LoginDriver::LoginDriver(Host& host) : PageDriver(host) {
    TLib::show<TLoginForm>(host.panel());
    nameBox()->setFocus();
}

QLineEdit* LoginDriver::nameBox() const {
    return get<QLineEdit>(Names::NameBox);
}

QListView* LoginDriver::list() const {
    return get<QListView>(Names::SuggestionList);
}

QModelIndex LoginDriver::row(int i) const {
    return list()->model()->index(i, 0);
}

QStringList LoginDriver::rows() const {
    QStringList names;
    for (int i = 0; i < list()->model()->rowCount(); ++i)
        names << row(i).data().toString();
    return names;
}

void LoginDriver::typeName(const QString& name) const {
    typeText(nameBox(), name);
}

// The model may hold rows while the list is hidden, so visibility decides; rows() reads them
// regardless.
QStringList LoginDriver::suggestions() const {
    return list()->isVisible() ? rows() : QStringList();
}

void LoginDriver::takeSuggestion(int row) const {
    const QRect at = list()->visualRect(this->row(row));
    // Sends a press without a release, and to the viewport, since an item view receives its mouse
    // events there and visualRect uses its coordinates.
    QTest::mousePress(list()->viewport(), Qt::LeftButton, {}, at.center());
    settle();
}

void LoginDriver::signIn() const {
    QTest::keyClick(nameBox(), Qt::Key_Return);
    settle();
}

void LoginDriver::deleteUser(const QString& name) const {
    // setText leaves the cursor at the end, so the Delete key has no character after it to erase
    // and the full name stays in the box.
    nameBox()->setText(name);
    QTest::keyClick(nameBox(), Qt::Key_Delete);
    settle();
}

// MenuDriver

QWidget* MenuDriver::tile(Form to) const {
    // Tiles count from 0 but their object names from 1, so tile 0 is RzPanel1. A form without a
    // tile gives null, which Kit::click reports as a failure.
    for (int i = 0; i < Route::TileCount; ++i)
        if (Route::tile(i).to == to)
            return get(QStringLiteral("RzPanel%1").arg(i + 1));
    return nullptr;
}

// CriteriaDriver

namespace {

// A click toggles, so it is sent only when the state differs; asking twice for the same state
// changes nothing.
void tickBox(QCheckBox* box, bool ticked) {
    if (box->isChecked() != ticked)
        Kit::click(box);
}

// Clicks the box, replaces what it holds by text typed, and leaves it by Tab.
void retype(QWidget* box, const QString& text) {
    Kit::click(box);
    // The cast is unchecked: the box must be a QLineEdit or derive from it, as the NumericEdit
    // boxes passed here do.
    static_cast<QLineEdit*>(box)->selectAll();
    // Empties the box even when the new text is empty, where typing nothing over a selection would
    // keep the old value.
    QTest::keyClick(box, Qt::Key_Backspace);
    typeText(box, text);
    QTest::keyClick(box, Qt::Key_Tab);
    settle();
}

} // namespace

QList<QCheckBox*> CriteriaDriver::boxes() const {
    return Kit::rowCheckBoxes(page());
}

// The boxes are looked up afresh for each tick, so no pointer is kept across a click that may
// rebuild the rows. The row must exist, as at() does not tolerate an index out of range.
void CriteriaDriver::tick(int row, bool ticked) const {
    tickBox(boxes().at(row), ticked);
}

void CriteriaDriver::add(const QString& title, const QString& subCriteria,
                         Qt::KeyboardModifiers finish) const {
    auto* edit = get<QLineEdit>(Names::TitleBox);
    auto* memo = get<QPlainTextEdit>(Names::SubCriteriaBox);
    Kit::click(edit);
    typeText(edit, title);
    QTest::keyClick(edit, Qt::Key_Return); // on to the sub-criteria box
    typeText(memo, subCriteria);
    QTest::keyClick(memo, Qt::Key_Return, finish);
    settle();
}

// CandidatesDriver

QList<QCheckBox*> CandidatesDriver::boxes() const {
    return Kit::rowCheckBoxes(page());
}

void CandidatesDriver::tick(int index, bool ticked) const {
    tickBox(boxes().at(index), ticked);
}

void CandidatesDriver::ownList() const {
    // The answer is arranged before the click that raises the question, so that something is ready
    // to press Yes when the dialog opens.
    answerDialog([](QWidget* dialog) {
        QTest::mouseClick(dialog->findChild<QWidget*>(Names::YesButton), Qt::LeftButton);
    });
    click(Names::CouncilLink);
    // A desktop gives the window back its activation when the question
    // closes; the offscreen platform does not.
    QApplication::setActiveWindow(page()->window());
}

void CandidatesDriver::add(const QString& name) const {
    auto* edit = get<QLineEdit>(Names::CandidateBox);
    Kit::click(edit);
    typeText(edit, name);
    QTest::keyClick(edit, Qt::Key_Return);
    settle();
}

// WeightingDriver

QList<NumericEdit*> WeightingDriver::boxes() const {
    // The index in the list is the row number, which setWeight relies on.
    QList<NumericEdit*> list;
    for (int i = 0; QWidget* row = get(Names::row(i)); ++i)
        list << row->findChild<NumericEdit*>();
    return list;
}

void WeightingDriver::setWeight(int row, const QString& text) const {
    retype(boxes().at(row), text);
}

// ScoringDriver

NumericEdit* ScoringDriver::box(int candidateId) const {
    return get<NumericEdit>(Names::numberBox(candidateId));
}

// Uses the same order as Kit::rowCheckBoxes: rows downwards, and right to left within each. Voter
// matches its ballot scores to the boxes by this order, not by candidate id.
QList<NumericEdit*> ScoringDriver::boxes() const {
    QList<NumericEdit*> list;
    for (int i = 0; QWidget* row = get(Names::row(i)); ++i) {
        QList<NumericEdit*> inRow = row->findChildren<NumericEdit*>();
        std::sort(inRow.begin(), inRow.end(), [row](QWidget* a, QWidget* b) {
            return a->mapTo(row, QPoint()).x() > b->mapTo(row, QPoint()).x();
        });
        list << inRow;
    }
    return list;
}

QString ScoringDriver::criterion() const {
    return get<QLabel>(Names::CriterionShown)->text();
}

void ScoringDriver::score(NumericEdit* box, const QString& text) const {
    retype(box, text);
}

int ScoringDriver::criterionIndex() const {
    return get<QComboBox>(Names::CriterionList)->currentIndex();
}

bool ScoringDriver::hasNextCriterion() const {
    return shown(Names::NextCriterion);
}

// ResultDriver

QStringList ResultDriver::ranks() const {
    // Gives one string per rank row; the texts a, b and c become "a|b|c".
    auto* column = get<RankColumn>(Names::RankColumn);
    QStringList out;
    for (int i = 0; i < column->count(); ++i)
        out << column->texts(i).join(u'|');
    return out;
}

QStringList ResultDriver::weights() const {
    QStringList out;
    // Pairs each box's object name with its text: the box of criterion 7 holding 30 reads
    // "NE7=30".
    for (int i = 0; QWidget* row = get(Names::row(i)); ++i) {
        auto* e = row->findChild<NumericEdit*>();
        out << e->objectName() + u'=' + e->text();
    }
    return out;
}

NumericEdit* ResultDriver::weightBox(int criterionId) const {
    return get<NumericEdit>(Names::numberBox(criterionId));
}

void ResultDriver::changeWeight(int criterionId, const QString& text) const {
    retype(weightBox(criterionId), text);
}

// Voter

Voter::Voter(Host& host, const QString& name, Stage stage, const Ballot& ballot) : m_host(host) {
    LoginDriver login(host);
    login.typeName(name);
    login.signIn();
    // The id can be read only after signIn, when the login page has set the current user.
    m_id = CurrentUserId;
    // Each early return leaves the voter on the page he has just finished: Chosen ends on the
    // candidate page, Weighted on the weighting page.
    if (stage == Stage::SignedIn)
        return;
    // The introduction opens the way for a new user; from there the next arrows.
    walk(Form::About);
    walk(Form::Criteria);
    choose(ballot);
    if (stage == Stage::Chosen)
        return;
    walk(Form::Weighting);
    weigh(ballot);
    if (stage == Stage::Weighted)
        return;
    walk(Form::Scoring);
    scoreAll(ballot);
    if (stage == Stage::Scored)
        return;
    walk(Form::Result);
}

// Allows one step, not a search for a path, and tells a missing way from a way that did not open
// the page. Either failure is recorded and the voter carries on.
void Voter::walk(Form to) const {
    PageDriver page(m_host);
    if (!page.goTo(to))
        QTest::qFail(qPrintable(QStringLiteral("no way from %1 to %2")
                                    .arg(page.page()->objectName(), Kit::className(to))),
                     __FILE__, __LINE__);
    else if (page.form() != to)
        QTest::qFail(
            qPrintable(QStringLiteral("the way to %1 did not open it").arg(Kit::className(to))),
            __FILE__, __LINE__);
}

void Voter::choose(const Ballot& ballot) const {
    CriteriaDriver criteria(m_host);
    const QList<QCheckBox*> suggested = criteria.boxes();
    // Keeps the first keepCriteria boxes ticked and clears the rest: of five with 3 to keep, 0 to
    // 2 stay and 3 and 4 go. It runs before the additions, so new criteria are not unticked by it.
    for (int i = 0; i < suggested.size(); ++i)
        criteria.tick(i, i < ballot.keepCriteria);
    for (const QString& title : ballot.addCriteria)
        criteria.add(title);
    walk(Form::Candidates);
    CandidatesDriver candidates(m_host);
    // A ballot with its own candidates never uses keepCandidates, since the suggested list is left
    // behind.
    if (!ballot.ownCandidates.isEmpty()) {
        candidates.ownList();
        for (const QString& name : ballot.ownCandidates)
            candidates.add(name);
        return;
    }
    const int count = int(candidates.boxes().size());
    for (int i = 0; i < count; ++i)
        candidates.tick(i, i < ballot.keepCandidates);
}

void Voter::weigh(const Ballot& ballot) const {
    WeightingDriver weighting(m_host);
    const int count = int(weighting.boxes().size());
    // Rows beyond the given weights get 10: weights 40 and 30 on three rows are typed as 40, 30,
    // 10.
    for (int i = 0; i < count; ++i)
        weighting.setWeight(i, QString::number(ballot.weights.value(i, 10)));
}

void Voter::scoreAll(const Ballot& ballot) const {
    ScoringDriver scoring(m_host);
    // Counts along with the page's criterion index, so scoring has to begin at the first
    // criterion; starting at index 1, the first move would reach 2 where 1 is expected, and fail.
    for (int c = 0;; ++c) {
        const QList<NumericEdit*> boxes = scoring.boxes();
        // Gaps in the ballot become 12, for single boxes and whole criteria alike. If it holds
        // only 15 for the first criterion and there are two boxes, 15 and 12 are typed there, then
        // 12 and 12 on the next.
        for (int i = 0; i < boxes.size(); ++i)
            scoring.score(boxes[i], QString::number(ballot.scores.value(c).value(i, 12)));
        if (!scoring.hasNextCriterion())
            return;
        scoring.nextCriterion();
        // A page that stays fails the voter here: his next scores are not for
        // this criterion, and typing on would never end.
        if (scoring.criterionIndex() != c + 1) {
            QTest::qFail(qPrintable(QStringLiteral("the scoring page stayed at \"%1\": %2")
                                        .arg(scoring.criterion(), scoring.message())),
                         __FILE__, __LINE__);
            return;
        }
    }
}
