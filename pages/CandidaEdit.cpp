#include "pages/CandidaEdit.h"

#include "data/Candidates.h"
#include "lib/Access.h"
#include "lib/Fonts.h"
#include "lib/Lib.h"
#include "lib/Look.h"
#include "lib/Vars.h"
#include "lib/Widgets.h"
#include "pages/CandidateCards.h"
#include "pages/RowCheckBox.h"
#include "pages/StepOne.h"

#include <QLabel>
#include <QLineEdit>

namespace {

constexpr int RowHeight = 60;
// Two halves make a row 742 wide, and the right half starts at 371.
constexpr int HalfWidth = 371;

// Both links delete for good; each asks first.
const QString CouncilQuestion =
    QStringLiteral("گزینه\u200Cهای پیشنهادی و امتیازهایشان برای همیشه حذف شوند؟");
const QString DeleteAllQuestion =
    QStringLiteral("همه گزینه\u200Cها و امتیازهایشان برای همیشه حذف شوند؟");

ClickLabel* link(QWidget* parent, const char* name, const QString& text, int pixels,
                 const QRect& at) {
    auto* l = newLabel<ClickLabel>(parent, name, text, Fonts::yekan(pixels));
    StepOne::fit(l, at);
    return l;
}

// Works on a copy of the label's font, so family and size stay as they were. Bold, italic and
// strike-out are cleared each time, whatever the label had before.
void setUnderline(QLabel* label, bool underline) {
    QFont f = label->font();
    f.setBold(false);
    f.setItalic(false);
    f.setStrikeOut(false);
    f.setUnderline(underline);
    label->setFont(f);
}

} // namespace

TCandidaEditForm::TCandidaEditForm()
    : TPage(QStringLiteral("TCandidaEditForm")),
      cards(new CandidateCards(CurrentUserId, this, CandidateCards::Reading::ByWindow)) {
    buildChrome(Form::Candidates);
    QWidget* panel = addContentPanel();
    StepOne::styleContentPanel(
        panel, QStringLiteral("کاربر محترم! گزینه\u200Cهای مدنظر خود را از بین گزینه\u200Cهای "
                              "زیر انتخاب فرمایید."));
    StepOne::label(panel, "Label9", QStringLiteral("گزینه های انتخاب"), 21, {348, 65, 135, 32});
    StepOne::rule(panel, "RzLine4", {15, 52, 761, 20});
    StepOne::rule(panel, "RzLine3", {15, 88, 761, 20});
    ScrollBox1 = new StepOne::RowArea(panel, RowHeight);
    setList(&ScrollBox1->rows());
    buildStrip();

    connect(Label14, &ClickLabel::entered, this, [this] { LabelMouseEnter(Label14); });
    connect(Label14, &ClickLabel::left, this, [this] { LabelMouseLeave(Label14); });
}

void TCandidaEditForm::buildStrip() {
    QWidget* strip = ScrollBox1->strip();
    strip->setLayoutDirection(Qt::RightToLeft);
    Label8 =
        StepOne::label(strip, "Label8", QStringLiteral("نام گزینه مورد نظر خود را وارد کنید :"), 16,
                       {508, 15, 221, 24});
    RzEdit1 = new QLineEdit(strip);
    RzEdit1->setObjectName(QStringLiteral("RzEdit1"));
    RzEdit1->setGeometry(200, 9, 302, 37);
    RzEdit1->setFont(Fonts::yekan(19));
    voterLine(RzEdit1);
    setColour(RzEdit1, QPalette::Base, EditYellow);
    limitLength(RzEdit1, 100);
    on(RzEdit1, &QLineEdit::returnPressed, &TCandidaEditForm::RzEdit1KeyDown);
    Label8->setBuddy(RzEdit1);
    RzEdit1->setAccessibleName(Label8->text());

    Label10 = link(strip, "Label10", QStringLiteral("حذف گزینه های موجود"), 16, {52, 15, 134, 24});
    setColour(Label10, QPalette::WindowText, Qt::black);
    Label11 = link(strip, "Label11",
                   QStringLiteral("در صورتی که «گزیدار» را برای انتخابات شوراها استفاده "
                                  "می\u200Cکنید، بر روی این سطر کلیک کنید!"),
                   19, {83, 15, 622, 29});
    for (ClickLabel* l : {Label10, Label11}) {
        connect(l, &ClickLabel::entered, this, [this, l] { LabelMouseEnter(l); });
        connect(l, &ClickLabel::left, this, [this, l] { LabelMouseLeave(l); });
    }
    Access::name(Label10, Access::Kind::Button, Label10->text());
    Access::name(Label11, Access::Kind::Button, Label11->text(),
                 QStringLiteral("فهرست پیشنهادی کنار می\u200Cرود و گزینه\u200Cهای خود را وارد "
                                "می\u200Cکنید."));
    on(Label10, &ClickLabel::clicked, &TCandidaEditForm::Label10Click);
    on(Label11, &ClickLabel::clicked, &TCandidaEditForm::Label11Click);
    for (QWidget* w : std::initializer_list<QWidget*>{Label8, RzEdit1, Label10, Label11})
        w->hide();
}

void TCandidaEditForm::FormShow() {
    loadUserCandida();
    showMode();
}

// Label11 and the other three controls are never shown together. The name box takes the focus only
// in the mode that shows it.
void TCandidaEditForm::showMode() {
    Label11->setVisible(CurrentUserPresident);
    for (QWidget* w : std::initializer_list<QWidget*>{Label8, RzEdit1, Label10})
        w->setVisible(!CurrentUserPresident);
    if (!CurrentUserPresident)
        RzEdit1->setFocus();
}

int TCandidaEditForm::rowCount() const {
    return ScrollBox1->rows().count();
}

void TCandidaEditForm::loadUserCandida() {
    const int user = CurrentUserId;
    candidates.open(Candidates::keys(user, false), [this, user](const QList<int>& keys) {
        QList<Candidates::Candidate> read = Candidates::withKeys(user, false, keys);
        cards->read(keys); // the profiles of the same window
        return read;
    });
    ScrollBox1->beginRows();
    ScrollBox1->rows().plan(
        int((candidates.size() + 1) / 2),
        [this](int row) {
            const qsizetype k = 2 * qsizetype(row);
            const Candidates::Candidate first = candidates.at(k);
            if (k + 1 == candidates.size())
                return buildRow(first, nullptr);
            const Candidates::Candidate second = candidates.at(k + 1);
            buildRow(first, &second);
        },
        ScrollBox1);
    ScrollBox1->endRows();
    candidates.readWhileIdle(this);
}

// The first candidate on the right, the second, if any, on the left.
void TCandidaEditForm::buildRow(const Candidates::Candidate& first,
                                const Candidates::Candidate* second) {
    static const QFont rowFont = Fonts::pt(QStringLiteral("B Yekan"), 16);
    QWidget* row = ScrollBox1->rows().add(24, 2 * HalfWidth);
    row->setFont(rowFont);
    buildBox(StepOne::half(row, HalfWidth, HalfWidth), first);
    if (second)
        buildBox(StepOne::half(row, 0, HalfWidth), *second);
}

RowCheckBox* TCandidaEditForm::buildBox(QWidget* half, const Candidates::Candidate& candidate) {
    auto* box = new RowCheckBox(candidate.name, candidate.id, false, half);
    box->setGeometry(3, 3, HalfWidth - 3 - 30, RowHeight - 3 - 3);
    box->setChecked(candidate.chosen);
    cards->attach(candidate.id, box);
    const int key = candidate.id;
    on(box, &QCheckBox::clicked, [this, box, key] { updateUserCandida(box, key); });
    return box;
}

void TCandidaEditForm::updateUserCandida(RowCheckBox* Sender, int key) {
    TickUndoneOnFailure undo(Sender);
    Candidates::setChosen(CurrentUserId, key, Sender->isChecked());
    keepTick(candidates.read(), Sender);
}

// Enter, with any modifier, adds the candidate typed. The name box is the
// strip's only box, so the focus stays in it for the next name.
void TCandidaEditForm::RzEdit1KeyDown() {
    if (!RzEdit1->text().isEmpty())
        insertUserCandida();
}

// The new candidate is the user's newest: he takes the left half of the last
// row, or a row of his own under the others.
void TCandidaEditForm::insertUserCandida() {
    const Candidates::Candidate added{Candidates::add(CurrentUserId, RzEdit1->text()),
                                      RzEdit1->text(), true};
    if (candidates.size() % 2 == 1)
        buildBox(StepOne::half(ScrollBox1->rows().last(), 0, HalfWidth), added)
            ->parentWidget()
            ->show();
    else
        buildRow(added, nullptr);
    candidates.append(added);
    ScrollBox1->endRows();
    RzEdit1->clear();
    ScrollBox1->scrollToStrip();
    Access::announce(QStringLiteral("گزینه «%1» افزوده شد").arg(added.name));
}

void TCandidaEditForm::Label10Click() {
    if (!TLib::confirm(DeleteAllQuestion))
        return;
    deleteAllUserCandida();
    reload();
}

// Leaving the suggested list is for good: the candidates and scores go and
// the flag is cleared in one transaction, and only then does the page change.
void TCandidaEditForm::Label11Click() {
    if (!TLib::confirm(CouncilQuestion))
        return;
    Candidates::switchToOwnList(CurrentUserId);
    // showMode reads this flag, so it is cleared before that call. reload renews only the rows and
    // leaves the strip's controls alone.
    CurrentUserPresident = false;
    reload();
    showMode();
}

void TCandidaEditForm::deleteAllUserCandida() {
    Candidates::removeAll(CurrentUserId);
}

void TCandidaEditForm::reload() {
    loadUserCandida();
}

void TCandidaEditForm::LabelMouseEnter(QLabel* Sender) {
    setUnderline(Sender, true);
}

void TCandidaEditForm::LabelMouseLeave(QLabel* Sender) {
    setUnderline(Sender, false);
}
