#include "pages/CriteriaWeighting.h"

#include "data/Criteria.h"
#include "data/Scale.h"
#include "lib/Access.h"
#include "lib/Fonts.h"
#include "lib/Look.h"
#include "lib/NumericEdit.h"
#include "lib/Vars.h"
#include "lib/Widgets.h"

#include <QLabel>
#include <QScrollArea>

namespace {

constexpr int RowHeight = 80;

// The font is set on the holder so that children without one of their own take it. The height is
// read from the row, which must have its size by now.
QWidget* holder(QWidget* row, int left, int width, const QFont& font) {
    auto* h = new QWidget(row);
    h->setGeometry(left, 0, width, row->height());
    h->setFont(font);
    return h;
}

QLabel* wrapped(QWidget* parent, const QString& text, const QRect& at) {
    QLabel* l = newLabel(parent, nullptr, text);
    l->setGeometry(at);
    l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    l->setWordWrap(true);
    return l;
}

} // namespace

TCriteriaWeightingForm::TCriteriaWeightingForm() : TPage(QStringLiteral("TCriteriaWeightingForm")) {
    buildChrome(Form::Weighting);

    RzPanel1 = addContentPanel();

    QLabel* intro =
        newLabel(RzPanel1, "Label7",
                 QStringLiteral("کاربر محترم! به میزان اهمیت هر معیار در نظر شما، معیارها را "
                                "به تفکیک از صفر تا %1 وزن\u200Cدهی نمایید.")
                     .arg(Scale::Max),
                 Fonts::yekan(17));
    intro->setGeometry(0, 11, 800, 26);
    intro->setAlignment(Qt::AlignCenter);
    newLabel(RzPanel1, "Label10", QStringLiteral("وزن معیارها"), Fonts::yekan(19))->move(676, 65);
    newLabel(RzPanel1, "Label8", QStringLiteral("معیارها"), Fonts::yekan(19))->move(533, 65);
    QLabel* sub = newLabel(RzPanel1, "Label9", QStringLiteral("زیر معیارها"), Fonts::yekan(15));
    sub->move(211, 69);
    sub->setStyleSheet(QStringLiteral("background: %1;").arg(PaleGold.name()));
    for (QLabel* l : RzPanel1->findChildren<QLabel*>())
        if (l != intro)
            l->adjustSize();
    horizontalRule(RzPanel1, 5, 666, 766, 62);
    horizontalRule(RzPanel1, 6, 666, 766, 98);
    horizontalRule(RzPanel1, 1, 466, 651, 62);
    horizontalRule(RzPanel1, 2, 466, 651, 98);
    horizontalRule(RzPanel1, 4, 25, 445, 62);
    horizontalRule(RzPanel1, 3, 25, 445, 98);

    ScrollBox1 = listScrollBox(new QScrollArea(RzPanel1));
    ScrollBox1->setGeometry(1, 103, 788, 386);
    rows = std::make_unique<RowBlocks>(listContent(ScrollBox1), RowHeight);
    setList(rows.get());
}

void TCriteriaWeightingForm::FormShow() {
    buildWeightRows();
}

void TCriteriaWeightingForm::buildWeightRows() {
    rows->clear();
    const int user = CurrentUserId;
    criteria.open(Criteria::keys(user, true),
                  [user](const QList<int>& keys) { return Criteria::withKeys(user, true, keys); });
    rows->plan(
        int(criteria.size()), [this](int i) { buildWeightRow(criteria.at(i)); }, ScrollBox1);
    rows->finish();
    criteria.readWhileIdle(this);
}

void TCriteriaWeightingForm::buildWeightRow(const Criteria::Criterion& c) {
    static const QFont weightFont = Fonts::pt(QStringLiteral("B Yekan"), 14);
    static const QFont nameFont = Fonts::pt(QStringLiteral("B Yekan"), 11, true);
    static const QFont subFont = Fonts::pt(QStringLiteral("B Yekan"), 10);
    QWidget* row = rows->add(24, 745);
    QWidget* weight = holder(row, 745 - 112, 112, weightFont);
    weight->setProperty("hint", QStringLiteral("P%1").arg(c.id));
    auto* box = new NumericEdit(weight);
    box->setGeometry(5, 20, 78, 28);
    box->setValue(c.weight);
    Access::nameWeightBox(box, c.title);
    addNumberBox(box);

    wrapped(holder(row, 745 - 112 - 200, 200, nameFont), c.title, {0, 20, 190, 66});
    wrapped(holder(row, 0, 430, subFont), c.subCriteria, {3, 3, 430 - 3 - 20, RowHeight - 3 - 3});
}

bool TCriteriaWeightingForm::allCriteriaWeighted() {
    // Asks storage, not the boxes, so criteria whose rows are not made yet count too, and a typed
    // weight counts once storeNumber has written it.
    return Criteria::allWeighted(CurrentUserId);
}

// A weight box left: its weight stored on its criterion.
void TCriteriaWeightingForm::storeNumber(NumericEdit* box, int weight) {
    Criteria::Criterion& criterion = criteria.read()[rows->rowOf(box)]; // read: its row is made
    Criteria::setWeight(criterion.id, weight);
    criterion.weight = weight;
}

// The way on is open once every chosen criterion has a weight.
bool TCriteriaWeightingForm::Label3Click() {
    if (allCriteriaWeighted())
        return true;
    refuse(QStringLiteral("همه معیارها وزن دهی نشده است."));
    return false;
}
