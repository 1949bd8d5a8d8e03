#include "pages/CriteriaEdit.h"

#include "lib/Lib.h"
#include "pages/MainMenu.h"
#include "pages/About.h"
#include "pages/CandidaEdit.h"

TCriteriaEditForm::TCriteriaEditForm() : TPage(QStringLiteral("TCriteriaEditForm")) { buildChrome(Chrome::of(Chrome::Of::Criteria)); }

void TCriteriaEditForm::Label14Click() { go<TMainMenuForm>(); }

void TCriteriaEditForm::Label4Click() { go<TAboutForm>(); }

void TCriteriaEditForm::Label3Click() { go<TCandidaEditForm>(); }
