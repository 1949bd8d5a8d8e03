#pragma once

#include "data/Criteria.h"
#include "lib/Page.h"
#include "lib/Records.h"
#include "lib/RowBlocks.h"

#include <memory>

class NumericEdit;
class QScrollArea;

// Step two, first page: a weight from 0 to 20 for each chosen criterion,
// stored when its box is left. The way on is open once every one has a weight.
class TCriteriaWeightingForm : public TPage {
    Q_OBJECT
public:
    TCriteriaWeightingForm();
    void FormShow() override;

protected:
    bool Label3Click() override;
    void storeNumber(NumericEdit* box, int weight) override;

private:
    void buildWeightRows();
    void buildWeightRow(const Criteria::Criterion& c);
    static bool allCriteriaWeighted();

    QWidget* RzPanel1 = nullptr;
    QScrollArea* ScrollBox1 = nullptr;
    std::unique_ptr<RowBlocks> rows;
    // One a row, the weights stored since the page opened included: a row
    // made again shows them.
    Records<Criteria::Criterion> criteria;
};
