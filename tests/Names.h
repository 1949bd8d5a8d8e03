#pragma once

#include <QString>

// Readable names for the object names of the program's controls, which keep
// their form names ("Label3" is the next arrow on every page). A test finds a
// control by these, and may still spell the form name where a table lists it.
namespace Names {

// The chrome of every page.
inline const QString BasePanel = QStringLiteral("Panel1");
inline const QString CloseX = QStringLiteral("Label5");
inline const QString Minimise = QStringLiteral("Label6");
inline const QString BackLink = QStringLiteral("Label14");
inline const QString PreviousArrow = QStringLiteral("Label4");
inline const QString NextArrow = QStringLiteral("Label3");
inline const QString Slogan = QStringLiteral("Label1");
inline const QString StepTitle = QStringLiteral("Label2");
inline const QString ContentPanel = QStringLiteral("RzPanel1");
// The message line: the weighting page's, and the scoring and result pages'.
inline const QString WeightingMessage = QStringLiteral("Label11");
inline const QString ScoringMessage = QStringLiteral("Label16");
inline const QString ResultMessage = QStringLiteral("Label16");

// The message dialog.
inline const QString DialogText = QStringLiteral("Label1");
inline const QString YesButton = QStringLiteral("bitbtn2");
inline const QString NoButton = QStringLiteral("bitbtn1");

// The login page.
inline const QString NameBox = QStringLiteral("RzEdit1");
inline const QString SuggestionList = QStringLiteral("RzListBox1");

// The main menu's tiles.
inline const QString CriteriaTile = QStringLiteral("RzPanel1");
inline const QString IntroductionTile = QStringLiteral("RzPanel2");
inline const QString WeightingTile = QStringLiteral("RzPanel3");
inline const QString ResultTile = QStringLiteral("RzPanel4");

// The list pages: the rows PA0, PA1… in the list area, the input strip below.
inline const QString ListArea = QStringLiteral("ScrollBox1");
inline const QString InputStrip = QStringLiteral("Panel5");
inline QString row(int index) {
    return QStringLiteral("PA%1").arg(index);
}
// A number box: NE and the key of its candidate (scoring) or criterion (result).
inline QString numberBox(int key) {
    return QStringLiteral("NE%1").arg(key);
}

// The criteria page's boxes for a new criterion.
inline const QString TitleBox = QStringLiteral("RzEdit1");
inline const QString SubCriteriaBox = QStringLiteral("RzMemo1");

// The candidate page: the council link of the suggested list, and on the own
// list the name box and the delete-all link.
inline const QString CouncilLink = QStringLiteral("Label11");
inline const QString CandidateBox = QStringLiteral("RzEdit1");
inline const QString DeleteAllLink = QStringLiteral("Label10");

// The scoring page: the criterion shown, and the wedges to the next and the
// previous criterion.
inline const QString CriterionShown = QStringLiteral("Label9");
inline const QString NextCriterion = QStringLiteral("nextButton");
inline const QString PreviousCriterion = QStringLiteral("BackButton");

// The result page's column of rank rows, and its report link.
inline const QString RankColumn = QStringLiteral("RzPanel2");
inline const QString ReportLink = QStringLiteral("ReportLink");

// The introduction's text.
inline const QString IntroductionText = QStringLiteral("RichView1");

} // namespace Names
