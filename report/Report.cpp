#include "report/Report.h"

#include "data/Elections.h"
#include "data/Results.h"
#include "data/Scale.h"
#include "data/Users.h"

#include <QCoreApplication>
#include <QHash>

namespace Report {

// Digits are replaced from left to right, so the digit before a point is already Persian when the
// point is reached; isDigit accepts both kinds. The point in "12.5" is replaced, the one in "5."
// stays.
QString persianDigits(const QString& text) {
    QString out = text;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out[i];
        if (c >= u'0' && c <= u'9')
            out[i] = QChar(0x06F0 + (c.unicode() - u'0'));
        else if (c == u'.' && i > 0 && i + 1 < out.size() && out[i - 1].isDigit() &&
                 out[i + 1].isDigit())
            out[i] = QChar(0x066B); // the Persian decimal point
    }
    return out;
}

QString persianNumber(qint64 n) {
    return persianDigits(QString::number(n));
}

QString persianMark(double mark) {
    return persianDigits(Ranking::markText(mark));
}

// The years by the rule of 33: eight leap years in each cycle of 33.
bool isJalaliLeap(int year) {
    // Adding 33 before the second remainder keeps r within 0 to 32 for negative years too. For
    // 1403, 25 * 1403 + 11 = 35086 leaves 7, a leap year; 1404 leaves 32, a common one.
    const int r = int(((25 * qint64(year) + 11) % 33 + 33) % 33);
    return r < 8;
}

namespace {

// 1 Farvardin 1405 was 21 March 2026.
constexpr int AnchorYear = 1405;
const qint64 AnchorDay = QDate(2026, 3, 21).toJulianDay();

// Steps year by year from the anchor, so the work grows with the distance from 1405. Going back,
// the year passed over is y - 1: 1404 has 365 days, so it began on 21 March 2025.
qint64 nowruz(int year) {
    qint64 day = AnchorDay;
    for (int y = AnchorYear; y < year; ++y)
        day += 365 + isJalaliLeap(y);
    for (int y = AnchorYear; y > year; --y)
        day -= 365 + isJalaliLeap(y - 1);
    return day;
}

int monthLength(int year, int month) {
    return month <= 6 ? 31 : month <= 11 ? 30 : isJalaliLeap(year) ? 30 : 29;
}

} // namespace

// The Gregorian year less 621 is the Iranian year that begins in it; days before that new year
// belong to the one before. 20 March 2026 goes back to 1404 with rest 364; eleven months take 336
// and leave 28, so it is day 29 of month 12. An invalid day gives zeros, which jalaliDate knows by
// month 0.
JalaliDay jalali(QDate day) {
    if (!day.isValid())
        return {};
    const qint64 jd = day.toJulianDay();
    int year = day.year() - 621;
    if (jd < nowruz(year))
        --year;
    int rest = int(jd - nowruz(year));
    int month = 1;
    while (rest >= monthLength(year, month))
        rest -= monthLength(year, month++);
    return {year, month, rest + 1};
}

QDate fromJalali(int year, int month, int day) {
    if (month < 1 || month > 12 || day < 1 || day > monthLength(year, month))
        return {};
    qint64 jd = nowruz(year) + day - 1;
    for (int m = 1; m < month; ++m)
        jd += monthLength(year, m);
    return QDate::fromJulianDay(jd);
}

QString jalaliDate(QDate day) {
    static const char16_t* const months[] = {u"فروردین", u"اردیبهشت", u"خرداد", u"تیر",
                                             u"مرداد",   u"شهریور",   u"مهر",   u"آبان",
                                             u"آذر",     u"دی",       u"بهمن",  u"اسفند"};
    const JalaliDay d = jalali(day);
    if (d.month == 0)
        return QString();
    return persianDigits(QStringLiteral("%1 %2 %3")
                             .arg(d.day)
                             .arg(QString::fromUtf16(months[d.month - 1]))
                             .arg(d.year));
}

QString isolated(const QString& text) {
    return QChar(0x2068) + text + QChar(0x2069); // first strong isolate … pop
}

QString quoted(const QString& name) {
    return QStringLiteral("«%1»").arg(name);
}

const QString& title() {
    static const QString text = QStringLiteral("گزارش نتیجه");
    return text;
}

QString electionKind(bool president) {
    return president ? QStringLiteral("انتخابات ریاست جمهوری") : QStringLiteral("انتخابات شوراها");
}

QString markRule(qint64 weights) {
    return QStringLiteral("جمع وزن\u200Cها: %1. نمره هر گزینه میانگین وزنی امتیازهای اوست: "
                          "جمع وزن × امتیاز در هر معیار، بخش بر جمع وزن\u200Cها؛ از صفر تا %2.")
        .arg(persianNumber(weights), persianNumber(Scale::Max));
}

namespace {

QString names(const QStringList& quotedNames) {
    if (quotedNames.size() < 2)
        return quotedNames.value(0);
    return quotedNames.mid(0, quotedNames.size() - 1).join(QStringLiteral("، ")) +
           QStringLiteral(" و ") + quotedNames.last();
}

// One sentence for each run of equal marks, in the order of the ranks.
QStringList tieNotes(const QList<Ranking::Row>& rows) {
    QStringList out;
    for (qsizetype i = 0; i < rows.size();) {
        qsizetype end = i + 1;
        while (end < rows.size() && rows[end].result == rows[i].result)
            ++end;
        if (end - i > 1) {
            QStringList group;
            for (qsizetype j = i; j < end; ++j)
                group << quoted(isolated(rows[j].name));
            const QString ranks = (end - i == 2 ? QStringLiteral("رتبه\u200Cهای %1 و %2")
                                                : QStringLiteral("رتبه\u200Cهای %1 تا %2"))
                                      .arg(persianNumber(i + 1), persianNumber(end));
            out << QStringLiteral("%1 هم\u200Cنمره\u200Cاند (%2): %3؛ به ترتیب ثبت آمده\u200Cاند.")
                       .arg(ranks, persianMark(rows[i].result), names(group));
        }
        i = end;
    }
    return out;
}

// Who has no score on which criterion, in the order of the ranks.
QStringList unscoredNotes(const Ranking::Inputs& in, const QList<Ranking::Row>& rows,
                          const QHash<int, qsizetype>& place) {
    QStringList out;
    const qsizetype n = in.criteria.size();
    for (const Ranking::Row& r : rows) {
        const qsizetype c = place.value(r.userCandidateId, -1);
        QStringList titles;
        for (qsizetype k = 0; c >= 0 && k < n; ++k)
            if (size_t(c * n + k) >= in.scored.size() || !in.scored[size_t(c * n + k)])
                titles << quoted(isolated(in.criteria[k].title));
        if (titles.isEmpty())
            continue;
        out << QStringLiteral("به %1 در %2 %3 امتیازی داده نشده است؛ صفر شمرده شده است.")
                   .arg(quoted(isolated(r.name)),
                        titles.size() == 1 ? QStringLiteral("معیار") : QStringLiteral("معیارهای"),
                        titles.join(QStringLiteral("، ")));
    }
    return out;
}

} // namespace

Content build(const QString& user, bool president, const QDateTime& when, const Ranking::Inputs& in,
              const QList<Ranking::Row>& rows) {
    Content out;
    out.user = user;
    out.president = president;
    out.date = jalaliDate(when.date());
    out.time = persianDigits(when.time().toString(QStringLiteral("HH:mm")));
    out.version = QCoreApplication::applicationVersion();
    out.made = when;
    out.criteria = in.criteria;
    out.weights = in.weights();
    // A row of the ranking is matched to its candidate by key, never by place.
    QHash<int, qsizetype> place;
    for (qsizetype c = 0; c < in.candidates.size(); ++c)
        place.insert(in.candidates[c].id, c);
    const double weights = double(out.weights);
    const qsizetype n = in.criteria.size();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        Entry e{QStringLiteral("رتبه ") + persianNumber(i + 1),
                rows[i].name,
                persianMark(rows[i].result),
                {},
                {}};
        const qsizetype c = place.value(rows[i].userCandidateId, -1);
        for (qsizetype k = 0; k < n; ++k) {
            const bool known = c >= 0;
            e.shares << (known && weights > 0
                             ? in.criteria[k].weightOrZero() * in.score(c, k) / weights
                             : 0.0);
            const bool given =
                known && size_t(c * n + k) < in.scored.size() && in.scored[size_t(c * n + k)];
            e.scores << (given ? std::optional<int>(in.score(c, k)) : std::nullopt);
        }
        out.entries << e;
    }
    out.notes = tieNotes(rows) + unscoredNotes(in, rows, place);
    return out;
}

Content of(int userId, const QDateTime& when) {
    const QList<Ranking::Row> rows = Results::read();
    Content out = build(Users::shown(Users::name(userId)), Users::president(userId), when,
                        Ranking::inputs(userId), rows);
    out.profiles = ReportProfiles::of(userId, rows, when.date());
    if (const std::optional<ElectionFile::Meta> e = Elections::current())
        out.election = quoted(e->title) + QStringLiteral("، ") + persianDigits(e->date);
    return out;
}

// The zero-width joiner and non-joiner are format characters too, but Persian spelling needs them,
// so they stay. A leading dot would hide the file on Unix systems.
QString fileName(const QString& user, QDate day) {
    QString name = user.simplified();
    for (QChar& c : name)
        if (c.category() == QChar::Other_Control ||
            (c.category() == QChar::Other_Format && c != QChar(0x200C) && c != QChar(0x200D)) ||
            QStringLiteral("/\\:*?\"<>|").contains(c))
            c = u'-';
    if (name.startsWith(u'.'))
        name.replace(0, 1, u'-');
    const JalaliDay d = jalali(day);
    return QStringLiteral("گزیدار - %1 - %2-%3-%4.pdf")
        .arg(name.left(80))
        .arg(d.year)
        .arg(d.month, 2, 10, QLatin1Char('0'))
        .arg(d.day, 2, 10, QLatin1Char('0'));
}

QList<int> paginate(const QList<Block>& blocks, double firstRoom, double room,
                    const QList<double>& again) {
    QList<int> out(blocks.size(), 0);
    int page = 0;
    double left = firstRoom;
    bool empty = true; // nothing on the page yet
    for (qsizetype i = 0; i < blocks.size();) {
        // A heading goes with what follows it.
        qsizetype end = i;
        double height = blocks[i].height;
        while (blocks[end].keepWithNext && end + 1 < blocks.size())
            height += blocks[++end].height;
        if ((height > left || blocks[i].newPage) && !empty) { // never leave a page empty
            ++page;
            left = room;
            if (!blocks[i].starts && blocks[i].section >= 0)
                left -= again.value(blocks[i].section);
        }
        for (; i <= end; ++i)
            out[i] = page;
        left -= height;
        empty = false;
    }
    return out;
}

} // namespace Report
