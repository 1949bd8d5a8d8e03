#pragma once

#include "lib/Page.h"

class TCandidaEditForm : public TPage {
    Q_OBJECT
public:
    TCandidaEditForm();

protected:
    void Label14Click() override;
    void Label4Click() override;
    void Label3Click() override;
};
