#include "lib/Route.h"
#include "pages/About.h"
#include "pages/AssessmentEdit.h"
#include "pages/CandidaEdit.h"
#include "pages/CriteriaEdit.h"
#include "pages/CriteriaWeighting.h"
#include "pages/Login.h"
#include "pages/MainMenu.h"
#include "pages/ResultList.h"

#include <iterator>

namespace {

template <class P> TPage* make() {
    return new P;
}

} // namespace

TPage* Route::create(Form page) {
    // In the order of Form.
    static TPage* (*const makers[])() = {&make<TLoginForm>,          &make<TMainMenuForm>,
                                         &make<TAboutForm>,          &make<TCriteriaEditForm>,
                                         &make<TCandidaEditForm>,    &make<TCriteriaWeightingForm>,
                                         &make<TAssessmentEditForm>, &make<TResultListForm>};
    static_assert(std::size(makers) == int(Form::Result) + 1);
    return makers[int(page)]();
}
