#include "lib/Route.h"
#include "pages/About.h"
#include "pages/AssessmentEdit.h"
#include "pages/CandidaEdit.h"
#include "pages/CriteriaEdit.h"
#include "pages/CriteriaWeighting.h"
#include "pages/Login.h"
#include "pages/MainMenu.h"
#include "pages/ResultList.h"

TPage* Route::create(Form page) {
    switch (page) {
    case Form::Login:
        return new TLoginForm;
    case Form::MainMenu:
        return new TMainMenuForm;
    case Form::About:
        return new TAboutForm;
    case Form::Criteria:
        return new TCriteriaEditForm;
    case Form::Candidates:
        return new TCandidaEditForm;
    case Form::Weighting:
        return new TCriteriaWeightingForm;
    case Form::Scoring:
        return new TAssessmentEditForm;
    case Form::Result:
        break;
    }
    return new TResultListForm;
}
