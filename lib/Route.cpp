#include "lib/Route.h"

namespace {

const QString ToAbout = QStringLiteral("پیشگام: معرفی نرم\u200Cافزار و مسیر حرکت");
const QString ToCriteria = QStringLiteral("گام اول: بخش تعیین و تعریف معیارها");
const QString ToWeighting = QStringLiteral("گام دوم: بخش وزن\u200Cدهی معیارها");
const QString ToScoring = QStringLiteral("گام دوم: بخش امتیازدهی گزینه\u200Cها");

const Way BackToMenu{Form::MainMenu, false, Step::None, QString()};

} // namespace

namespace Route {

const Stop& of(Form page) {
    static const Stop login{{}, {}, Way{Form::MainMenu, false, Step::None, QString()}};
    static const Stop menu{Way{Form::Login, false, Step::None, QString()}, {}, {}};
    static const Stop about{
        BackToMenu,
        Way{Form::MainMenu, false, Step::None, QStringLiteral("برگشت به منوی اصلی"), false},
        Way{Form::Criteria, true, Step::None, ToCriteria}};
    static const Stop criteria{BackToMenu, Way{Form::About, false, Step::None, ToAbout},
                               Way{Form::Candidates, false, Step::None,
                                   QStringLiteral("گام اول: بخش تعیین و تعریف گزینه\u200Cها")}};
    static const Stop candidates{BackToMenu, Way{Form::Criteria, false, Step::None, ToCriteria},
                                 Way{Form::Weighting, false, Step::None, ToWeighting}};
    static const Stop weighting{BackToMenu,
                                Way{Form::Candidates, false, Step::None,
                                    QStringLiteral("گام اول: بخش تعیین و تعریف گزینه ها")},
                                Way{Form::Scoring, false, Step::None, ToScoring}};
    static const Stop scoring{
        BackToMenu, Way{Form::Weighting, false, Step::None, ToWeighting},
        Way{Form::Result, true, Step::Result, QStringLiteral("گام سوم: دریافت نتیجه")}};
    static const Stop result{BackToMenu, Way{Form::Scoring, false, Step::None, ToScoring}, {}};
    switch (page) {
    case Form::Login:
        return login;
    case Form::MainMenu:
        return menu;
    case Form::About:
        return about;
    case Form::Criteria:
        return criteria;
    case Form::Candidates:
        return candidates;
    case Form::Weighting:
        return weighting;
    case Form::Scoring:
        return scoring;
    case Form::Result:
        break;
    }
    return result;
}

const Way& tile(int index) {
    static const Way tiles[TileCount] = {{Form::Criteria, true, Step::None, QString()},
                                         {Form::About, true, Step::None, QString()},
                                         {Form::Weighting, true, Step::None, QString()},
                                         {Form::Result, true, Step::None, QString()}};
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
