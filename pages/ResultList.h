#pragma once

#include "lib/Page.h"
#include "ranking/Ranking.h"

#include <optional>
#include <QPointer>
#include <QSet>

class NumericEdit;
class RankColumn;
class QFrame;
class QLabel;
class QScrollArea;
class QTimer;

// Step three: the user's ranking on the right, the weights of his chosen
// criteria on the left. A changed weight is stored when its box is left, and
// both columns are built again from the new ranking.
class TResultListForm : public TPage {
    Q_OBJECT
public:
    TResultListForm();
    void FormShow() override;
    ~TResultListForm() override;

protected:
    bool filterEvent(QObject* watched, QEvent* event) override;
    void storeNumber(NumericEdit* box, int weight) override;

private:
    void FormCreate();
    void addReportLink();
    QScrollArea* column(const char* name, int left, const char* title, const QString& text,
                        QFrame* rows);
    void buildWeights(const QList<Criteria::Criterion>& criteria);
    void placeWeights(const QList<Criteria::Criterion>& criteria, int changedId = 0);
    void buildRanks(const QList<Ranking::Row>& rows);
    void editOnenter(NumericEdit* box);
    void rebuild(int changedId, Ranking::Inputs in);
    void announceRanking(const QList<int>& before) const;
    using Format = QString (*)(const Ranking::Inputs&, const QList<qsizetype>&, qsizetype,
                               const QList<int>& missing, const QString& about);
    QString rankHint(int row, Format format);
    void focusHint(QWidget* old, QWidget* now);
    void showFocusHint();
    QString weightHint(const NumericEdit& box) const;

    QFrame* RzPanel1 = nullptr;
    QScrollArea* ScrollBox1 = nullptr; // ranks, on the right
    QScrollArea* ScrollBox2 = nullptr; // weights, on the left
    RankColumn* RzPanel2 = nullptr;    // the rank rows
    QFrame* RzPanel3 = nullptr;
    qint64 defaultInt = 0;           // the value of the weight box when it last got the focus
    QHash<int, QWidget*> weightRows; // by criterion key
    QSet<int> edited;                // the criteria whose box's text changed since it was set
    Ranking::Inputs inputs;          // what the ranks shown were computed from
    std::optional<QList<qsizetype>> ordered; // their order, worked out for the first hint
    QHash<int, QList<int>> unscored;         // the criteria each candidate has no score on
    QHash<int, QString> educations;          // "تحصیلات: …" of the candidates who have one
    QLabel* Label17 = nullptr;               // tells how many scores are missing
    struct HintWait {
        QPointer<QWidget> focused; // the rank column or a weight box
        int row = -1;              // of the rank column
        NumericEdit* box = nullptr;
        quint64 moves = 0; // of the pointer when the focus came
    } hintWait;            // what the focus hint waits for
    QTimer* hintTimer = nullptr;
};
