#include "pages/CriteriaWeighting.h"

#include "data/Weighting.h"
#include "data/Weights.h"
#include "lib/Access.h"
#include "lib/Fonts.h"
#include "lib/Look.h"
#include "lib/NumericEdit.h"
#include "lib/Vars.h"
#include "lib/Widgets.h"

#include <QLabel>
#include <QScrollArea>

namespace {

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
                                "به تفکیک از صفر تا 20 وزن\u200Cدهی نمایید."),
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

    ScrollBox1 = new QScrollArea(RzPanel1);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setGeometry(1, 103, 788, 386);
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    ScrollBox1->setFocusPolicy(Qt::NoFocus);
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBox1->setWidgetResizable(true);
    auto* rows = new QWidget;
    rows->setAutoFillBackground(false);
    ScrollBox1->setWidget(rows);
    ScrollBox1->viewport()->setAutoFillBackground(false);
}

void TCriteriaWeightingForm::FormShow() {
    buildWeightRows();
}

void TCriteriaWeightingForm::buildWeightRows() {
    QWidget* rows = ScrollBox1->widget();
    const QList<Weighting::Criterion> criteria = Weighting::chosen(CurrentUserId);
    rows->setMinimumHeight(80 * int(criteria.size()));
    // The rows stand in blocks of fifty, shown once filled, so that painting a
    // row does not weigh it against a thousand siblings.
    constexpr int PerBlock = 50;
    QWidget* block = nullptr;
    for (int i = 0; i < criteria.size(); ++i) {
        if (i % PerBlock == 0) {
            if (block)
                block->show();
            block = new QWidget(rows);
            block->setGeometry(0, 80 * i, 788, 80 * PerBlock);
        }
        const Weighting::Criterion& c = criteria.at(i);
        auto* row = new QWidget(block);
        row->setObjectName(QStringLiteral("PA%1").arg(i));
        row->setGeometry(24, 80 * (i % PerBlock), 745, 80);

        QWidget* weight = holder(row, 745 - 112, 112, Fonts::pt(QStringLiteral("B Yekan"), 14));
        weight->setProperty("hint", QStringLiteral("P%1").arg(c.id));
        auto* box = new NumericEdit(weight);
        box->setGeometry(5, 20, 78, 28);
        box->setValue(c.weight);
        Access::nameWeightBox(box, c.name);
        on(box, &NumericEdit::exited, [this, box] { updateUserCriteria(box); });

        QWidget* name =
            holder(row, 745 - 112 - 200, 200, Fonts::pt(QStringLiteral("B Yekan"), 11, true));
        wrapped(name, c.name, {0, 20, 190, 66});

        QWidget* subs = holder(row, 0, 430, Fonts::pt(QStringLiteral("B Yekan"), 10));
        wrapped(subs, c.subCriteria, {3, 3, 430 - 3 - 20, 80 - 3 - 3});
    }
    if (block)
        block->show();
}

bool TCriteriaWeightingForm::isValidWeight(qint64 value) {
    return value >= 0 && value <= 20;
}

bool TCriteriaWeightingForm::allCriteriaWeighted() {
    return Weighting::allWeighted(CurrentUserId);
}

// True when the box's weight was stored or it is empty.
bool TCriteriaWeightingForm::updateUserCriteria(NumericEdit* box) {
    if (box->isEmpty())
        return true;
    const std::optional<qint64> weight = box->value();
    if (weight && isValidWeight(*weight)) {
        const int id = box->parentWidget()->property("hint").toString().mid(1).toInt();
        Weights::set(id, int(*weight));
        return true;
    }
    showMessage(QStringLiteral("وزن وارد شده باید بین صفر تا 20 باشد."));
    box->setFocus();
    box->clear();
    return false;
}

bool TCriteriaWeightingForm::leavePage() {
    NumericEdit* box = focusedBox();
    return !box || updateUserCriteria(box);
}

// The way on is open once every chosen criterion has a weight.
bool TCriteriaWeightingForm::Label3Click() {
    if (allCriteriaWeighted())
        return true;
    showMessage(QStringLiteral("همه معیارها وزن دهی نشده است."));
    return false;
}
