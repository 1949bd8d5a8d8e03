#pragma once

#include "data/Candidates.h"
#include "data/Criteria.h"
#include "lib/Page.h"
#include "lib/Records.h"
#include "lib/RowBlocks.h"

#include <memory>
#include <QAbstractButton>
#include <QHash>

class CandidateCards;
class NumericEdit;
class QComboBox;
class QScrollArea;

// The wedge buttons that move between criteria: a picture, no caption; they
// take no focus when clicked, but Tab reaches them. Enter or Space presses one
// that has the focus.
class WedgeButton : public QAbstractButton {
    Q_OBJECT
public:
    WedgeButton(const QString& picture, QSize pictureSize, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_picture;
    QSize m_pictureSize;
};

// Step two, second page: one criterion at a time between the wedges, and a
// score box for every chosen candidate, two to a row.
class TAssessmentEditForm : public TPage {
    Q_OBJECT
public:
    TAssessmentEditForm();
    void FormShow() override;

protected:
    bool Label3Click() override;
    void arrowShut(ClickLabel* arrow) override;
    bool focusNextPrevChild(bool next) override;
    void storeNumber(NumericEdit* box, int score) override;

private:
    void buildStaticControls();
    void buildCandidateRows();
    void buildCandidateRow(int row);
    void showScore(NumericEdit* box, int candidate);
    void loadCriteriaList();
    void RzComboBox1Change();
    void updateNavigation();
    bool leavesTheLastBox(bool next) const;
    void nextButtonClick();
    void backButtonClick();
    void announceCriterion();
    void focusFirstBox();
    bool hasCriterion() const;
    int currentCriterionId() const;
    bool isLastCriterion() const;
    static void ensureAssessmentRows(int criterionId);
    // The candidate of a score box: its row's, the first on the right.
    int candidateOf(const NumericEdit* box) const;
    static bool allCandidatesScored(int criterionId);

    QWidget* RzPanel1 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label11 = nullptr;
    QLabel* Label12 = nullptr;
    QLabel* Label13 = nullptr;
    WedgeButton* nextButton = nullptr;
    WedgeButton* BackButton = nullptr;
    QScrollArea* ScrollBox1 = nullptr;
    QComboBox* RzComboBox1 = nullptr;
    std::unique_ptr<RowBlocks> rows;
    CandidateCards* cards = nullptr;
    QList<Criteria::Criterion> criteria;       // in the order of RzComboBox1
    Records<Candidates::Candidate> candidates; // in the order of the boxes, two a row
    QHash<int, int> shownScores;               // the criterion's shown, by candidate
    int lastCandidate = 0;                     // of the last box; 0: none
};
