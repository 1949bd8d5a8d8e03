#pragma once

#include "lib/Page.h"

class TCriteriaEditForm : public TPage {
    Q_OBJECT
public:
    TCriteriaEditForm();

protected:
    void Label14Click() override;
    void Label4Click() override;
    void Label3Click() override;
};
