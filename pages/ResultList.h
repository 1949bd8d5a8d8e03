#pragma once

#include "lib/Page.h"

class TResultListForm : public TPage {
    Q_OBJECT
public:
    TResultListForm();

protected:
    void Label14Click() override;
    void Label4Click() override;

};
