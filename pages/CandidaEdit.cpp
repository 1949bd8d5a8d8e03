#include "pages/CandidaEdit.h"

#include "lib/Lib.h"
#include "pages/MainMenu.h"
#include "pages/CriteriaEdit.h"
#include "pages/CriteriaWeighting.h"

TCandidaEditForm::TCandidaEditForm() : TPage(QStringLiteral("TCandidaEditForm")) { buildChrome(Chrome::of(Chrome::Of::Candidates)); }

void TCandidaEditForm::Label14Click() { go<TMainMenuForm>(); }

void TCandidaEditForm::Label4Click() { go<TCriteriaEditForm>(); }

void TCandidaEditForm::Label3Click() { go<TCriteriaWeightingForm>(); }
