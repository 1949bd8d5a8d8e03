#include "ranking/Hints.h"

#include "data/Scale.h"
#include "data/VoterText.h"
#include "ranking/Explain.h"

#include <algorithm>
#include <numeric>
#include <QStringList>

namespace Hints {

namespace {

const QString NotScored = QStringLiteral("امتیاز داده نشده و صفر حساب شده است.");

QString number(double mark) {
    return Ranking::markText(mark);
}

// A hint's lines are never broken: the hint is as wide as its longest line.
const QString HintStart = QStringLiteral("<div dir=\"rtl\" style=\"white-space: nowrap\">");

// A name or a title of the voter's in the rich text, isolated from the words
// and numbers around it.
QString voters(const QString& text) {
    return VoterText::isolated(text).toHtmlEscaped();
}

QString quoted(const QString& name) {
    return u'«' + voters(name) + u'»';
}

} // namespace

// The hint of a rank row: the mark, each criterion's weight and score, and
// how far the next one stands below. The rich text engine lays the columns of
// a table out from the left whatever the direction, so the cells are written
// in the order they are seen: score, weight, criterion; the table stands
// against the right edge.
// A score the candidate was never given (missing: those criteria's keys)
// counts as 0 and is marked so.
QString breakdown(const Ranking::Inputs& in, const QList<qsizetype>& order, qsizetype place,
                  const QList<int>& missing, const QString& about) {
    const Explain::Breakdown b = Explain::breakdown(in, order, place);
    // The parts stand heaviest first, equal weights as in the inputs.
    QList<qsizetype> byWeight(in.criteria.size());
    std::iota(byWeight.begin(), byWeight.end(), 0);
    std::stable_sort(byWeight.begin(), byWeight.end(), [&in](qsizetype x, qsizetype y) {
        return in.criteria[x].weightOrZero() > in.criteria[y].weightOrZero();
    });
    QString rows = QStringLiteral("<tr><th>&nbsp;امتیاز&nbsp;</th><th>&nbsp;وزن&nbsp;</th>"
                                  "<th align=\"right\">معیار</th></tr>");
    for (qsizetype i = 0; i < b.parts.size(); ++i) {
        const Explain::Part& p = b.parts[i];
        const bool none = missing.contains(in.criteria[byWeight[i]].id);
        rows += QStringLiteral("<tr><td align=\"center\">%1</td><td align=\"center\">%2</td>"
                               "<td>%3</td></tr>")
                    .arg(QString::number(p.score) + (none ? QStringLiteral("*") : QString()),
                         QString::number(p.weight), voters(p.criteria));
    }
    QString next;
    if (b.next >= 0) {
        const QString name = quoted(in.candidates[b.next].name);
        next =
            b.gap > 0
                ? QStringLiteral("فاصله تا رتبه بعد (%1): %2 نمره").arg(name, number(b.gap))
                : QStringLiteral("هم\u200Cنمره با رتبه بعد (%1)، ولی زودتر ثبت شده است.").arg(name);
    }
    return HintStart +
           QStringLiteral("<b>نمره %1 از %2</b>%3"
                          "<table align=\"right\" cellspacing=\"0\" cellpadding=\"1\">%4</table>"
                          "%5%6</div>")
               .arg(number(b.mark), QString::number(Scale::Max),
                    about.isEmpty() ? QString() : QStringLiteral("<br>") + about.toHtmlEscaped(),
                    rows, next,
                    missing.isEmpty() ? QString() : QStringLiteral("<br>* ") + NotScored);
}

// The same breakdown as one text for a screen reader, criterion by criterion.
QString breakdownText(const Ranking::Inputs& in, const QList<qsizetype>& order, qsizetype place,
                      const QList<int>& missing, const QString& about) {
    const Explain::Breakdown b = Explain::breakdown(in, order, place);
    QStringList parts{QStringLiteral("نمره %1 از %2").arg(number(b.mark)).arg(Scale::Max)};
    if (!about.isEmpty())
        parts << about;
    for (const Explain::Part& p : b.parts)
        parts << QStringLiteral("%1: وزن %2، امتیاز %3")
                     .arg(VoterText::isolated(p.criteria), QString::number(p.weight),
                          QString::number(p.score));
    if (b.next >= 0)
        parts << (b.gap > 0
                      ? QStringLiteral("فاصله تا رتبه بعد، %1: %2 نمره")
                            .arg(VoterText::isolated(in.candidates[b.next].name), number(b.gap))
                      : QStringLiteral("هم\u200Cنمره با رتبه بعد، %1، ولی زودتر ثبت شده است.")
                            .arg(VoterText::isolated(in.candidates[b.next].name)));
    QStringList none;
    for (const Criteria::Criterion& k : in.criteria)
        if (missing.contains(k.id))
            none << VoterText::isolated(k.title);
    if (!none.isEmpty())
        parts
            << QStringLiteral("بی امتیاز و صفر حساب شده: %1").arg(none.join(QStringLiteral("، ")));
    return parts.join(QStringLiteral(". "));
}

// The hint of a weight box: who is first, and the nearest weight of this
// criterion that would put another in his place, if any.
QString firmness(const Ranking::Inputs& in, qsizetype k) {
    const Explain::Firmness f = Explain::firmness(in, k);
    if (f.first < 0)
        return QString();
    QString text =
        HintStart + QStringLiteral("رتبه اول: %1<br>").arg(quoted(in.candidates[f.first].name));
    if (f.weight < 0) {
        text += QStringLiteral("تغییر وزن این معیار به\u200Cتنهایی (از صفر تا %1)، رتبه اول را "
                               "از او نمی\u200Cگیرد.")
                    .arg(Scale::Max);
    } else {
        const int change = f.weight - in.criteria[k].weightOrZero();
        text += QStringLiteral("اگر وزن این معیار %1 شود (%2 واحد %3)، %4 اول می\u200Cشود.")
                    .arg(f.weight)
                    .arg(std::abs(change))
                    .arg(change < 0 ? QStringLiteral("کمتر") : QStringLiteral("بیشتر"),
                         quoted(in.candidates[f.rival].name));
    }
    return text + QStringLiteral("</div>");
}

QString unscoredLine(qsizetype pairs) {
    return QStringLiteral("%1 ").arg(pairs) + NotScored;
}

} // namespace Hints
