#pragma once

#include "data/Criteria.h"
#include "lib/Page.h"
#include "lib/Records.h"

class QLineEdit;
class QPlainTextEdit;
class RowCheckBox;
namespace StepOne {
class RowArea;
}

// Step one, the criteria: every criterion of the user as a row with its title
// as a check box and its sub-criteria text; ticks are stored at once, and the
// strip under the rows adds a criterion of his own.
class TCriteriaEditForm : public TPage {
    Q_OBJECT
public:
    TCriteriaEditForm();
    void FormShow() override;

    // The number of rows of the last load, made or still to make.
    int rowCount() const;

protected:
    bool filterEvent(QObject* watched, QEvent* event) override;

private:
    void buildStrip();
    void loadUserCriteria();
    void buildRow(const Criteria::Criterion& criterion);
    void updateUserCriteria(RowCheckBox* Sender, int key);
    void RzMemo1KeyDown(int key, Qt::KeyboardModifiers shift);
    void insertUserCriteria();

    StepOne::RowArea* ScrollBox1;
    QLineEdit* RzEdit1 = nullptr;
    QPlainTextEdit* RzMemo1 = nullptr;
    Records<Criteria::Criterion> criteria; // one a row, in the order of the rows
};
