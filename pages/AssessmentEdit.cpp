#include "pages/AssessmentEdit.h"

#include "data/Candidates.h"
#include "data/Scale.h"
#include "data/Scores.h"
#include "data/VoterText.h"
#include "lib/Access.h"
#include "lib/Fonts.h"
#include "lib/Look.h"
#include "lib/NumericEdit.h"
#include "lib/TabOrder.h"
#include "lib/Vars.h"
#include "lib/Widgets.h"
#include "pages/CandidateCards.h"

#include <QAbstractListModel>
#include <QAccessible>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>

namespace {

// The criteria as the hidden list of them holds them: each title and key
// read from the page's records, not copied into an item of its own.
class CriteriaItems : public QAbstractListModel {
public:
    CriteriaItems(const QList<Criteria::Criterion>& criteria, QObject* parent)
        : QAbstractListModel(parent), m_criteria(criteria) {}
    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : int(m_criteria.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= m_criteria.size())
            return {};
        const Criteria::Criterion& c = m_criteria.at(index.row());
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return c.title;
        return role == Qt::UserRole ? QVariant(c.id) : QVariant();
    }
    void reload() {
        beginResetModel();
        endResetModel();
    }

private:
    const QList<Criteria::Criterion>& m_criteria;
};

} // namespace

WedgeButton::WedgeButton(const QString& picture, QSize pictureSize, QWidget* parent)
    : QAbstractButton(parent), m_picture(picture), m_pictureSize(pictureSize) {
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

void WedgeButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (isDown() || underMouse())
        p.fillRect(rect(), LightGold);
    QRect at({0, 0}, m_pictureSize);
    at.moveCenter(rect().center());
    drawArtwork(p, m_picture, at);
}

void WedgeButton::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (!event->isAutoRepeat())
            click();
        return;
    default:
        QAbstractButton::keyPressEvent(event);
    }
}

namespace {

constexpr int RowHeight = 60;

QLabel* wedgeCaption(QWidget* parent, const char* name, const QString& text, QPoint at) {
    QLabel* l = newLabel(parent, name, text, Fonts::yekan(17), DarkGold);
    l->adjustSize();
    l->move(at);
    return l;
}

} // namespace

TAssessmentEditForm::TAssessmentEditForm() : TPage(QStringLiteral("TAssessmentEditForm")) {
    buildChrome(Form::Scoring);
    buildStaticControls();
    Label3->setEnabled(false);
    buildCandidateRows();
    loadCriteriaList();
}

void TAssessmentEditForm::buildStaticControls() {
    RzPanel1 = addContentPanel();

    QLabel* intro =
        newLabel(RzPanel1, "Label7",
                 QStringLiteral("کاربر محترم! به گزینه\u200Cهای مدنظر خود بر اساس معیار زیر، "
                                "از صفر تا %1 امتیاز بدهید.\nپس از امتیازدهی، به معیار "
                                "بعدی بروید.")
                     .arg(Scale::Max),
                 Fonts::yekan(17));
    intro->setGeometry(0, 11, 800, 52);
    intro->setAlignment(Qt::AlignCenter);
    intro->setWordWrap(true);
    horizontalRule(RzPanel1, 4, 70, 730, 62);
    horizontalRule(RzPanel1, 3, 70, 730, 168);

    Label9 = newLabel(RzPanel1, "Label9", QString(), Fonts::yekan(17, true));
    Label9->setGeometry(471, 100, 250, 60);
    Label9->setAlignment(Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignTop);
    Label13 = newLabel(RzPanel1, "Label13", QString(), Fonts::yekan(15));
    Label13->setGeometry(72, 77, 393, 83);
    Label13->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label13->setWordWrap(true);

    nextButton = new WedgeButton(QStringLiteral(":/wedge-right.svg"), {20, 78}, RzPanel1);
    nextButton->setObjectName(QStringLiteral("nextButton"));
    nextButton->setGeometry(746, 78, 30, 84);
    nextButton->setAccessibleName(QStringLiteral("معیار بعدی"));
    on(nextButton, &WedgeButton::clicked, &TAssessmentEditForm::nextButtonClick);
    Label8 = wedgeCaption(RzPanel1, "Label8", QStringLiteral("معیار"), {744, 46});
    Label11 = wedgeCaption(RzPanel1, "Label11", QStringLiteral("بعدی"), {746, 152});

    BackButton = new WedgeButton(QStringLiteral(":/wedge-left.svg"), {20, 76}, RzPanel1);
    BackButton->setObjectName(QStringLiteral("BackButton"));
    BackButton->setGeometry(24, 76, 30, 82);
    BackButton->setAccessibleName(QStringLiteral("معیار قبلی"));
    on(BackButton, &WedgeButton::clicked, &TAssessmentEditForm::backButtonClick);
    Label10 = wedgeCaption(RzPanel1, "Label10", QStringLiteral("معیار"), {26, 46});
    Label12 = wedgeCaption(RzPanel1, "Label12", QStringLiteral("قبلی"), {27, 152});

    ScrollBox1 = listScrollBox(new QScrollArea(RzPanel1));
    ScrollBox1->setGeometry(1, 200, 788, 289);
    rows = std::make_unique<RowBlocks>(listContent(ScrollBox1), RowHeight);
    setList(rows.get());

    RzComboBox1 = new QComboBox(Panel1);
    RzComboBox1->setObjectName(QStringLiteral("RzComboBox1"));
    RzComboBox1->setGeometry(376, 569, 145, 21);
    RzComboBox1->hide();
    RzComboBox1->setModel(new CriteriaItems(criteria, RzComboBox1));
    on(RzComboBox1, &QComboBox::activated, &TAssessmentEditForm::RzComboBox1Change);
}

void TAssessmentEditForm::buildCandidateRows() {
    const int user = CurrentUserId;
    candidates.open(Candidates::keys(user, true), [user](const QList<int>& keys) {
        return Candidates::withKeys(user, true, keys);
    });
    cards = new CandidateCards(CurrentUserId, this);
    lastCandidate = candidates.isEmpty() ? 0 : candidates.last().id;
    rows->plan(
        int((candidates.size() + 1) / 2), [this](int row) { buildCandidateRow(row); }, ScrollBox1);
    rows->finish();
    candidates.readWhileIdle(this);
}

// Two candidates to a row, the first on the right.
void TAssessmentEditForm::buildCandidateRow(int j) {
    static const QFont rowFont = Fonts::pt(QStringLiteral("B Yekan"), 16);
    QWidget* row = rows->add(1, 780);
    row->setFont(rowFont);
    for (qsizetype i = 2 * qsizetype(j); i < std::min(2 * qsizetype(j) + 2, candidates.size());
         ++i) {
        const Candidates::Candidate candidate = candidates.at(i);
        auto* half = new QWidget(row);
        half->setGeometry(i % 2 == 0 ? 390 : 0, 0, 390, RowHeight);
        auto* box = new NumericEdit(half);
        box->setObjectName(QStringLiteral("NE%1").arg(candidate.id));
        box->setGeometry(240, 14, 78, 28);
        addNumberBox(box);
        box->setProperty("candidate", candidate.name);
        Access::nameScoreBox(box, candidate.name, QString());
        if (!shownScores.isEmpty() || QAccessible::isActive())
            showScore(box, candidate.id);
        QLabel* name = newLabel(half, nullptr, candidate.name);
        name->setGeometry(0, 13, 224, 41);
        name->setAlignment(Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignTop);
        cards->attach(candidate.id, box, name);
    }
}

int TAssessmentEditForm::candidateOf(const NumericEdit* box) const {
    const int row = rows->rowOf(box);
    const qsizetype inRow = rows->row(row)->findChildren<NumericEdit*>().indexOf(box);
    return candidates.read().at(2 * qsizetype(row) + inRow).id; // read: its row is made
}

// The score of the criterion shown.
void TAssessmentEditForm::showScore(NumericEdit* box, int candidate) {
    const auto found = shownScores.constFind(candidate);
    box->setValue(found == shownScores.cend() ? std::nullopt : std::optional<qint64>(*found));
    if (QAccessible::isActive()) // read only by assistive technology
        Access::nameScoreBox(box, box->property("candidate").toString(), Label9->text());
}

bool TAssessmentEditForm::focusNextPrevChild(bool next) {
    if (leavesTheLastBox(next)) {
        nextButton->setFocus(Qt::TabFocusReason);
        return true;
    }
    return TPage::focusNextPrevChild(next);
}

void TAssessmentEditForm::loadCriteriaList() {
    criteria = Criteria::chosen(CurrentUserId, Criteria::Order::Created);
    static_cast<CriteriaItems*>(RzComboBox1->model())->reload();
    RzComboBox1->setCurrentIndex(RzComboBox1->count() > 0 ? 0 : -1);
}

void TAssessmentEditForm::FormShow() {
    RzComboBox1Change();
    Label3->setEnabled(isLastCriterion());
    focusFirstBox();
}

// The first box of the criterion shown takes the focus, its score selected:
// the voter's first digits go there, on arrival and after each wedge.
void TAssessmentEditForm::focusFirstBox() {
    if (!hasCriterion() || rows->count() == 0)
        return;
    const QList<QWidget*> stops = TabOrder::stopsOfRow(rows->row(0));
    auto* first = stops.isEmpty() ? nullptr : qobject_cast<NumericEdit*>(stops.first());
    if (!first)
        return;
    Access::showInView(first);
    first->setFocus(Qt::TabFocusReason);
    first->selectAll();
    Access::showInView(first);
}

bool TAssessmentEditForm::hasCriterion() const {
    return RzComboBox1->currentIndex() >= 0;
}

int TAssessmentEditForm::currentCriterionId() const {
    return RzComboBox1->currentData().toInt();
}

// With no criterion at all the page is at its end as well: there is nothing to score.
bool TAssessmentEditForm::isLastCriterion() const {
    return RzComboBox1->currentIndex() == RzComboBox1->count() - 1 || !hasCriterion();
}

void TAssessmentEditForm::updateNavigation() {
    const int index = RzComboBox1->currentIndex();
    const bool back = index > 0;
    const bool next = index >= 0 && index < RzComboBox1->count() - 1;
    // A wedge that hides with the focus on it hands the focus to the other
    // wedge (the panel where there is none), not on to a box: from there, as
    // from the wedge, Tab goes on to the first box.
    for (WedgeButton* wedge : {nextButton, BackButton}) {
        WedgeButton* other = wedge == nextButton ? BackButton : nextButton;
        if (wedge->hasFocus() && !(wedge == nextButton ? next : back)) {
            if (wedge == nextButton ? back : next)
                other->setFocus(Qt::OtherFocusReason);
            else
                RzPanel1->setFocus(Qt::OtherFocusReason);
        }
    }
    BackButton->setVisible(back);
    Label10->setVisible(back);
    Label12->setVisible(back);
    nextButton->setVisible(next);
    Label8->setVisible(next);
    Label11->setVisible(next);
}

void TAssessmentEditForm::RzComboBox1Change() {
    updateNavigation();
    // A user with no chosen criterion has nothing to score: no boxes, no statement.
    ScrollBox1->setVisible(hasCriterion());
    if (!hasCriterion())
        return;
    const int id = currentCriterionId();
    ensureAssessmentRows(id);
    Label9->setText(RzComboBox1->currentText());
    Label13->setText(criteria[RzComboBox1->currentIndex()].subCriteria);
    shownScores = Scores::onCriterion(CurrentUserId, id);
    for (const QWidget* row : rows->madeRows())
        for (NumericEdit* box : row->findChildren<NumericEdit*>())
            showScore(box, candidateOf(box));
    // A box that kept the focus through the move shows another criterion's
    // score: typing replaces it.
    if (NumericEdit* box = focusedBox(); box && box->hasFocus())
        box->selectAll();
}

void TAssessmentEditForm::ensureAssessmentRows(int criterionId) {
    Scores::ensureRows(CurrentUserId, criterionId);
}

bool TAssessmentEditForm::allCandidatesScored(int criterionId) {
    return Scores::allScored(CurrentUserId, criterionId);
}

// The exit of every score box, and the page left or the wedges pressed while
// one has the focus: the score typed is the criterion's shown now. Once the
// last box is left for another control, the way on is the next criterion.
void TAssessmentEditForm::storeNumber(NumericEdit* box, int score) {
    if (!hasCriterion())
        return;
    const int candidate = candidateOf(box);
    Scores::set(CurrentUserId, currentCriterionId(), candidate, score);
    shownScores.insert(candidate, score);
    if (!box->hasFocus() && candidate == lastCandidate && nextButton->isVisible())
        nextButton->setFocus();
}

// Tab or Enter in the last box with a score in it: the focus goes straight
// to the next criterion's wedge, never by way of the footer.
bool TAssessmentEditForm::leavesTheLastBox(bool next) const {
    NumericEdit* box = focusedBox();
    return next && box && box->hasFocus() && candidateOf(box) == lastCandidate && box->value() &&
           nextButton->isVisible();
}

void TAssessmentEditForm::nextButtonClick() {
    if (!leavePage())
        return;
    if (!allCandidatesScored(currentCriterionId())) {
        refuse(QStringLiteral("به همه گزینه ها امتیاز داده نشده است."));
        return;
    }
    RzComboBox1->setCurrentIndex(RzComboBox1->currentIndex() + 1);
    RzComboBox1Change();
    Label3->setEnabled(isLastCriterion());
    focusFirstBox();
    announceCriterion();
}

void TAssessmentEditForm::backButtonClick() {
    if (!leavePage())
        return;
    RzComboBox1->setCurrentIndex(RzComboBox1->currentIndex() - 1);
    Label3->setEnabled(isLastCriterion());
    RzComboBox1Change();
    focusFirstBox();
    announceCriterion();
}

// The wedges show another criterion: it is said, where it stands among them.
void TAssessmentEditForm::announceCriterion() {
    Access::announce(QStringLiteral("معیار %1 از %2: %3")
                         .arg(RzComboBox1->currentIndex() + 1)
                         .arg(RzComboBox1->count())
                         .arg(VoterText::isolated(RzComboBox1->currentText())));
}

// From the last criterion on to the result, once every candidate has a score
// on the criterion shown; the route sets the step first.
bool TAssessmentEditForm::Label3Click() {
    if (hasCriterion() && !allCandidatesScored(currentCriterionId())) {
        refuse(QStringLiteral("همه گزینه ها امتیازدهی نشده است."));
        return false;
    }
    return true;
}

// Before the last criterion the next page's key moves on as the wedge does,
// with its checks.
void TAssessmentEditForm::arrowShut(ClickLabel* arrow) {
    if (arrow == Label3 && hasCriterion() && !isLastCriterion())
        nextButtonClick();
}
