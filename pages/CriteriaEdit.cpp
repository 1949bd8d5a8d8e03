#include "pages/CriteriaEdit.h"

#include "data/Criteria.h"
#include "data/VoterText.h"
#include "lib/Access.h"
#include "lib/Fonts.h"
#include "lib/Look.h"
#include "lib/Vars.h"
#include "lib/Widgets.h"
#include "pages/RowCheckBox.h"
#include "pages/StepOne.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// Given to the row area and used again in buildRow to size what stands in a row, so both follow
// one number.
constexpr int RowHeight = 90;

QWidget* stripPanel(QWidget* strip, const char* name) {
    auto* panel = new QWidget(strip);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setLayoutDirection(Qt::RightToLeft);
    return panel;
}

void paintBox(QWidget* box) {
    setColour(box, QPalette::Base, EditYellow);
    box->setFont(Fonts::yekan(19));
}

// Qt reports the main Enter key as Key_Return and the one on the keypad as Key_Enter.
bool isEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The memo's text as typed: its paragraph breaks as line feeds, every other
// character (no-break spaces included) as it is.
QString typedText(const QPlainTextEdit* memo) {
    // toPlainText() would turn no-break spaces into plain ones, hence the raw text. There
    // paragraphs are parted by U+2029, so two lines "a" and "b" are stored as "a\nb".
    return memo->document()->toRawText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

} // namespace

TCriteriaEditForm::TCriteriaEditForm() : TPage(QStringLiteral("TCriteriaEditForm")) {
    buildChrome(Form::Criteria);
    QWidget* panel = addContentPanel();
    StepOne::styleContentPanel(
        panel, QStringLiteral("کاربر محترم! معیارهای خود را از بین پیشنهادات زیر انتخاب "
                              "فرمایید و چنانچه معیار دیگری در نظر دارید، وارد نمایید."));
    StepOne::label(panel, "Label8", QStringLiteral("معیارها"), 24, {624, 61, 63, 36});
    StepOne::rule(panel, "RzLine1", {540, 52, 250, 20});
    StepOne::rule(panel, "RzLine2", {540, 88, 250, 20});
    StepOne::label(panel, "Label9", QStringLiteral("زیر معیارها"), 19, {228, 66, 76, 29});
    StepOne::rule(panel, "RzLine4", {15, 52, 530, 20});
    StepOne::rule(panel, "RzLine3", {15, 88, 530, 20});
    ScrollBox1 = new StepOne::RowArea(panel, RowHeight);
    setList(&ScrollBox1->rows());
    buildStrip();
}

void TCriteriaEditForm::buildStrip() {
    QWidget* strip = ScrollBox1->strip();
    QWidget* Panel6 = stripPanel(strip, "Panel6");
    Panel6->setGeometry(0, 0, 544, 55);
    RzMemo1 = new QPlainTextEdit(Panel6);
    RzMemo1->setObjectName(QStringLiteral("RzMemo1"));
    RzMemo1->setGeometry(35, 12, 470, 35);
    RzMemo1->setMaximumWidth(490);
    RzMemo1->setTabChangesFocus(true);
    RzMemo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    paintBox(RzMemo1);
    rightToLeft(RzMemo1);
    RzMemo1->installEventFilter(this);
    RzMemo1->setAccessibleName(QStringLiteral("زیر معیارهای معیار جدید"));

    // Aligned right: the strip's layout puts its first item on the right.
    QWidget* Panel7 = stripPanel(strip, "Panel7");
    Panel7->setFixedSize(259, 55);
    auto* layout = new QHBoxLayout(strip);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Panel7);
    layout->addStretch(1);
    RzEdit1 = new QLineEdit(Panel7);
    RzEdit1->setObjectName(QStringLiteral("RzEdit1"));
    RzEdit1->setGeometry(19, 10, 227, 37);
    paintBox(RzEdit1);
    voterLine(RzEdit1);
    limitLength(RzEdit1, 150);
    RzEdit1->setAccessibleName(QStringLiteral("معیار جدید"));
    RzEdit1->setAccessibleDescription(
        QStringLiteral("نام معیار را بنویسید و با Enter به زیر معیارها بروید؛ Enter در زیر "
                       "معیارها آن را می\u200Cافزاید."));
    // Enter moves on to the sub-criteria box.
    connect(RzEdit1, &QLineEdit::returnPressed, RzMemo1, qOverload<>(&QWidget::setFocus));
    setTabOrder(RzEdit1, RzMemo1);
    Panel6->raise(); // a screen reader reads the criterion's box first, as Tab does
}

void TCriteriaEditForm::FormShow() {
    loadUserCriteria();
}

int TCriteriaEditForm::rowCount() const {
    return ScrollBox1->rows().count();
}

void TCriteriaEditForm::loadUserCriteria() {
    const int user = CurrentUserId;
    criteria.open(Criteria::keys(user, false),
                  [user](const QList<int>& keys) { return Criteria::withKeys(user, false, keys); });
    ScrollBox1->beginRows();
    ScrollBox1->rows().plan(
        int(criteria.size()), [this](int i) { buildRow(criteria.at(i)); }, ScrollBox1);
    ScrollBox1->endRows();
    criteria.readWhileIdle(this);
}

void TCriteriaEditForm::buildRow(const Criteria::Criterion& criterion) {
    static const QFont titleFont = Fonts::pt(QStringLiteral("B Yekan"), 13, true);
    static const QFont subFont = Fonts::pt(QStringLiteral("B Yekan"), 12);
    // With the area 788 px wide a row is 771: the title half starts at 771 - 247 = 524 and ends at
    // the right edge.
    const int width = ScrollBox1->width() - 17;
    QWidget* row = ScrollBox1->rows().add(0, width);

    QWidget* titleHalf = StepOne::half(row, width - 247, 247);
    auto* box = new RowCheckBox(criterion.title, criterion.id, true, titleHalf);
    box->setGeometry(3, 3, 247 - 3 - 10, RowHeight - 3 - 20);
    box->setFont(titleFont);
    // setChecked() does not emit clicked, so filling a row never writes the tick back to storage.
    box->setChecked(criterion.chosen);
    box->setAccessibleDescription(criterion.subCriteria);
    // The id is copied because criterion is a reference, in insertUserCriteria to a local that is
    // gone by the time of a click.
    const int key = criterion.id;
    on(box, &QCheckBox::clicked, [this, box, key] { updateUserCriteria(box, key); });

    QWidget* subHalf = StepOne::half(row, 0, 525);
    QLabel* sub = newLabel(subHalf, nullptr, criterion.subCriteria, subFont);
    sub->setWordWrap(true);
    sub->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    sub->setGeometry(0, 0, 525, RowHeight);
}

void TCriteriaEditForm::updateUserCriteria(RowCheckBox* Sender, int key) {
    TickUndoneOnFailure undo(Sender);
    Criteria::setChosen(key, Sender->isChecked());
    keepTick(criteria.read(), Sender);
}

bool TCriteriaEditForm::filterEvent(QObject* watched, QEvent* event) {
    if (watched == RzMemo1 && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (isEnter(key->key())) {
            RzMemo1KeyDown(key->key(), key->modifiers());
            // Keeps the key press from the memo, which would otherwise start a new paragraph.
            return true;
        }
    }
    return TPage::filterEvent(watched, event);
}

// Enter, with any modifier, adds the criterion; it never breaks the line.
// Then the focus moves on, back to the criterion box.
void TCriteriaEditForm::RzMemo1KeyDown(int key, Qt::KeyboardModifiers) {
    if (!isEnter(key))
        return;
    // Without a name nothing is stored and the memo keeps its text; the focus still goes back to
    // the name.
    if (!RzEdit1->text().isEmpty())
        insertUserCriteria();
    RzEdit1->setFocus();
}

// The new criterion is the user's newest: its row goes under the others.
void TCriteriaEditForm::insertUserCriteria() {
    Criteria::Criterion added{0, RzEdit1->text(), typedText(RzMemo1), std::nullopt, true};
    added.id = Criteria::add(CurrentUserId, added.title, added.subCriteria);
    RzEdit1->clear();
    RzMemo1->clear();
    criteria.append(added);
    buildRow(added);
    ScrollBox1->endRows();
    ScrollBox1->scrollToStrip();
    Access::announce(QStringLiteral("معیار «%1» افزوده شد").arg(VoterText::isolated(added.title)));
}
