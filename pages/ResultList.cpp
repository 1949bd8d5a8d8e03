#include "pages/ResultList.h"

#include "lib/Lib.h"
#include "pages/MainMenu.h"
#include "pages/AssessmentEdit.h"


TResultListForm::TResultListForm() : TPage(QStringLiteral("TResultListForm")) { buildChrome(Chrome::of(Chrome::Of::Result)); }

void TResultListForm::Label14Click() { go<TMainMenuForm>(); }

void TResultListForm::Label4Click() { go<TAssessmentEditForm>(); }

