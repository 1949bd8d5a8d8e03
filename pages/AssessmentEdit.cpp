#include "pages/AssessmentEdit.h"

#include "lib/Lib.h"
#include "pages/MainMenu.h"
#include "pages/CriteriaWeighting.h"
#include "pages/ResultList.h"

TAssessmentEditForm::TAssessmentEditForm() : TPage(QStringLiteral("TAssessmentEditForm")) { buildChrome(Chrome::of(Chrome::Of::Scoring)); }

void TAssessmentEditForm::Label14Click() { go<TMainMenuForm>(); }

void TAssessmentEditForm::Label4Click() { go<TCriteriaWeightingForm>(); }

void TAssessmentEditForm::Label3Click() { go<TResultListForm>(); }
