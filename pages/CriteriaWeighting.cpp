#include "pages/CriteriaWeighting.h"

#include "lib/Lib.h"
#include "pages/MainMenu.h"
#include "pages/CandidaEdit.h"
#include "pages/AssessmentEdit.h"

TCriteriaWeightingForm::TCriteriaWeightingForm() : TPage(QStringLiteral("TCriteriaWeightingForm")) { buildChrome(Chrome::of(Chrome::Of::Weighting)); }

void TCriteriaWeightingForm::Label14Click() { go<TMainMenuForm>(); }

void TCriteriaWeightingForm::Label4Click() { go<TCandidaEditForm>(); }

void TCriteriaWeightingForm::Label3Click() { go<TAssessmentEditForm>(); }
