#include "lib/Route.h"

#include <iterator>

namespace {

const QString ToAbout = QStringLiteral("پیشگام: معرفی نرم\u200Cافزار و مسیر حرکت");
const QString ToCriteria = QStringLiteral("گام اول: بخش تعیین و تعریف معیارها");
const QString ToWeighting = QStringLiteral("گام دوم: بخش وزن\u200Cدهی معیارها");
const QString ToScoring = QStringLiteral("گام دوم: بخش امتیازدهی گزینه\u200Cها");

// A way without a gate, with the hint of its arrow, if it has one.
Way to(Form page, const QString& hint = QString()) {
    return Way{page, false, Step::None, hint};
}

// A way through the gate of its page.
Way gated(Form page, const QString& hint = QString()) {
    return Way{page, true, Step::None, hint};
}

} // namespace

namespace Route {

const Stop& of(Form page) {
    // In the order of Form.
    static const Way backToMenu = to(Form::MainMenu);
    static const Stop stops[] = {
        // login: the sign-in leads on, without an arrow
        {{}, {}, to(Form::MainMenu)},
        // main menu: its tiles are below
        {to(Form::Login), {}, {}},
        // introduction: its previous arrow is hidden and never used
        {backToMenu,
         Way{Form::MainMenu, false, Step::None, QStringLiteral("برگشت به منوی اصلی"), false},
         gated(Form::Criteria, ToCriteria)},
        // criteria
        {backToMenu, to(Form::About, ToAbout),
         to(Form::Candidates, QStringLiteral("گام اول: بخش تعیین و تعریف گزینه\u200Cها"))},
        // candidates
        {backToMenu, to(Form::Criteria, ToCriteria), to(Form::Weighting, ToWeighting)},
        // weighting
        {backToMenu, to(Form::Candidates, QStringLiteral("گام اول: بخش تعیین و تعریف گزینه ها")),
         to(Form::Scoring, ToScoring)},
        // scoring: the step is set to Result first, whatever it was
        {backToMenu, to(Form::Weighting, ToWeighting),
         Way{Form::Result, true, Step::Result, QStringLiteral("گام سوم: دریافت نتیجه")}},
        // result
        {backToMenu, to(Form::Scoring, ToScoring), {}},
    };
    static_assert(std::size(stops) == int(Form::Result) + 1);
    return stops[int(page)];
}

const Way& tile(int index) {
    static const Way tiles[TileCount] = {gated(Form::Criteria), gated(Form::About),
                                         gated(Form::Weighting), gated(Form::Result)};
    return tiles[index];
}

Step needs(Form page) {
    switch (page) {
    case Form::About:
        return Step::Introduction;
    case Form::Criteria:
        return Step::Criteria;
    case Form::Weighting:
        return Step::Weighting;
    case Form::Result:
        return Step::Result;
    default:
        return Step::None;
    }
}

Step gate(const Way& way) {
    return way.gated ? needs(way.to) : Step::None;
}

} // namespace Route
