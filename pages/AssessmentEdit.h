#pragma once

#include "lib/Page.h"

class TAssessmentEditForm : public TPage {
    Q_OBJECT
public:
    TAssessmentEditForm();

protected:
    void Label14Click() override;
    void Label4Click() override;
    void Label3Click() override;
};
