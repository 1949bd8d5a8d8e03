#pragma once

#include "data/Candidates.h"
#include "lib/Page.h"
#include "lib/Records.h"

class CandidateCards;
class ClickLabel;
class QLabel;
class QLineEdit;
class RowCheckBox;
namespace StepOne {
class RowArea;
}

// Step one, the candidates: every candidate of the user, two to a row, ticks
// stored at once. In president mode the strip offers the council link, which
// switches the user for good to a list of his own; in council mode it has the
// name box that adds a candidate and the link that deletes them all.
class TCandidaEditForm : public TPage {
    Q_OBJECT
public:
    TCandidaEditForm();
    void FormShow() override;

    // The number of row panels of the last load, made or still to make.
    int rowCount() const;

protected:
private:
    void buildStrip();
    void showMode();
    void loadUserCandida();
    void buildRow(const Candidates::Candidate& first, const Candidates::Candidate* second);
    RowCheckBox* buildBox(QWidget* half, const Candidates::Candidate& candidate);
    void updateUserCandida(RowCheckBox* Sender, int key);
    void RzEdit1KeyDown(); // Enter in the name box
    void insertUserCandida();
    void Label10Click();
    void Label11Click();
    void deleteAllUserCandida();
    void reload();
    void LabelMouseEnter(QLabel* Sender);
    void LabelMouseLeave(QLabel* Sender);

    StepOne::RowArea* ScrollBox1;
    QLabel* Label8 = nullptr;
    QLineEdit* RzEdit1 = nullptr;
    ClickLabel* Label10 = nullptr;
    ClickLabel* Label11 = nullptr;
    CandidateCards* cards;
    Records<Candidates::Candidate> candidates; // in the order of the rows, two a row
};
