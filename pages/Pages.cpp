#include "pages/Pages.h"

#include "lib/Route.h"
#include "pages/About.h"
#include "pages/AssessmentEdit.h"
#include "pages/CandidaEdit.h"
#include "pages/CriteriaEdit.h"
#include "pages/CriteriaWeighting.h"
#include "pages/Login.h"
#include "pages/MainMenu.h"
#include "pages/ResultList.h"

namespace {

template <class P> Route::PageClass type() {
    return {P::staticMetaObject.className(), []() -> TPage* { return new P; }};
}

// A way without a gate.
Way to(Form page, const QString& hint = QString(), Arrow arrow = Arrow::Shown) {
    return {page, false, Step::None, arrow, hint};
}

// A way through the gate of its page.
Way gated(Form page, const QString& hint = QString()) {
    return {page, true, Step::None, Arrow::Shown, hint};
}

} // namespace

// The route's table: a row for each page, in the order of Form. An arrow's
// hint is the step title of the page it leads to unless written here.
void Pages::install() {
    const QString toCriteria = QStringLiteral("گام اول: بخش تعیین و تعریف معیارها");
    const Way backToMenu = to(Form::MainMenu);
    Route::install({
        {.form = Form::Login,
         .type = type<TLoginForm>(),
         .chrome = {.closeAt = {788, 56},
                    .minimiseAt = {770, 48},
                    .footer = false,
                    .messageName = QStringLiteral("Label16"),
                    .messageRect = {172, 416, 459, 58}}, // in the name's box, under the name
         // the sign-in leads on, without an arrow
         .stop = {.next = to(Form::MainMenu, {}, Arrow::None)}},
        {.form = Form::MainMenu,
         .type = type<TMainMenuForm>(), // its tiles: Route::tile
         .chrome = {.closeAt = {784, 51}, .backRect = {3, 51, 133, 24}},
         .stop = {.back = to(Form::Login)}},
        {.form = Form::About,
         .type = type<TAboutForm>(),
         .needs = Step::Introduction,
         .title = QStringLiteral("پیشگام: معرفی نرم\u200Cافزار و مسیر حرکت"),
         .chrome = {.backRect = {0, 50, 129, 24}, .stepX = 30, .stepWidth = 234},
         .stop = {backToMenu,
                  to(Form::MainMenu, QStringLiteral("برگشت به منوی اصلی"), Arrow::Hidden),
                  gated(Form::Criteria, toCriteria)}},
        {.form = Form::Criteria,
         .type = type<TCriteriaEditForm>(),
         .needs = Step::Criteria,
         .title = QStringLiteral("گام اول: بخش تعیین و تعریف معیار"),
         .chrome = {.stepX = 44, .stepWidth = 208},
         .stop = {backToMenu, to(Form::About),
                  to(Form::Candidates,
                     QStringLiteral("گام اول: بخش تعیین و تعریف گزینه\u200Cها"))}},
        {.form = Form::Candidates,
         .type = type<TCandidaEditForm>(),
         .title = QStringLiteral("گام اول: بخش تعیین و تعریف گزینه ها"),
         .chrome = {.stepX = 36, .stepWidth = 227},
         .stop = {backToMenu, to(Form::Criteria, toCriteria), to(Form::Weighting)}},
        {.form = Form::Weighting,
         .type = type<TCriteriaWeightingForm>(),
         .needs = Step::Weighting,
         .title = QStringLiteral("گام دوم: بخش وزن\u200Cدهی معیارها"),
         // The message reads from the top of its line, so the page's edge does not cut it.
         .chrome = {.stepX = 55,
                    .stepWidth = 189,
                    .messageName = QStringLiteral("Label11"),
                    .messageRect = {5, 589, 286, 29},
                    .messageAlignment = Qt::AlignHCenter | Qt::AlignTop},
         .stop = {backToMenu, to(Form::Candidates), to(Form::Scoring)}},
        {.form = Form::Scoring,
         .type = type<TAssessmentEditForm>(),
         .title = QStringLiteral("گام دوم: بخش امتیازدهی گزینه\u200Cها"),
         .chrome = {.stepX = 44,
                    .stepWidth = 201,
                    .nextTop = 569,
                    .messageName = QStringLiteral("Label16"),
                    .messageRect = {5, 589, 286, 20},
                    .messageAlignment = Qt::AlignHCenter | Qt::AlignTop},
         // the step is set to Result first, whatever it was
         .stop = {backToMenu, to(Form::Weighting), Way{Form::Result, true, Step::Result}}},
        {.form = Form::Result,
         .type = type<TResultListForm>(),
         .needs = Step::Result,
         .title = QStringLiteral("گام سوم: دریافت نتیجه"),
         .chrome = {.stepX = 44,
                    .stepWidth = 140,
                    .messageName = QStringLiteral("Label16"),
                    .messageRect = {25, 73 + 468, 312, 24}, // under the weights column
                    .messageInContent = true},
         .stop = {backToMenu, to(Form::Scoring)}},
    });
}
