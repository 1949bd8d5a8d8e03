#pragma once

#include "lib/Page.h"

class TCriteriaWeightingForm : public TPage {
    Q_OBJECT
public:
    TCriteriaWeightingForm();

protected:
    void Label14Click() override;
    void Label4Click() override;
    void Label3Click() override;
};
