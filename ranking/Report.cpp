/*
 * Puts a ranking into the words and numbers of a printable report and lays blocks of given heights
 * on pages. of() reads the user's name, the inputs and the stored marks; build() makes the content
 * from its arguments alone, without the database. Entries keep the order of the rows, which the
 * notes on ties rely on.
 */
#include "ranking/Report.h"

#include "data/Users.h"

#include <QCalendar>
#include <QHash>
#include <QLocale>

namespace Report {

QString markText(double mark) {
    return QString::number(mark, 'g', QLocale::FloatingPointShortest);
}

QString persianDigits(const QString& text) {
    QString out = text;
    // Moves only ASCII digits, by their distance from zero: 5 becomes U+06F5. Other characters
    // stay.
    for (QChar& c : out)
        if (c >= u'0' && c <= u'9')
            c = QChar(0x06F0 + (c.unicode() - u'0'));
    return out;
}

QString jalaliDate(QDate day) {
    static const char16_t* const months[] = {u"فروردین", u"اردیبهشت", u"خرداد", u"تیر",
                                             u"مرداد",   u"شهریور",   u"مهر",   u"آبان",
                                             u"آذر",     u"دی",       u"بهمن",  u"اسفند"};
    const QCalendar::YearMonthDay d = QCalendar(QCalendar::System::Jalali).partsFromDate(day);
    // Without this exit an invalid day would index outside months, whose entry 0 is month 1.
    if (!d.isValid())
        return QString();
    return persianDigits(QStringLiteral("%1 %2 %3")
                             .arg(d.day)
                             .arg(QString::fromUtf16(months[d.month - 1]))
                             .arg(d.year));
}

QString quoted(const QString& name) {
    return QStringLiteral("«%1»").arg(name);
}

namespace {

// In the words of the hint of a rank row that ties with the next one.
QStringList tieNotes(const QList<Entry>& entries, const QList<Ranking::Row>& rows) {
    QStringList out;
    // Needs entries parallel to rows and equal marks adjacent. Three equal marks give two notes,
    // one for each neighbouring pair.
    for (qsizetype i = 0; i + 1 < rows.size(); ++i)
        if (rows[i].result == rows[i + 1].result)
            out << QStringLiteral("%1، %2: هم\u200Cنمره با رتبه بعد (%3)، ولی زودتر ثبت شده است.")
                       .arg(entries[i].rank, quoted(rows[i].name), quoted(rows[i + 1].name));
    return out;
}

QStringList unscoredNotes(const Ranking::Inputs& in, const QHash<int, QList<int>>& unscored) {
    QHash<int, QString> titles;
    for (const Criteria::Criterion& k : in.criteria)
        titles.insert(k.id, k.title);
    QStringList out;
    // Walks the candidates, not the hash, whose order is not fixed, so the notes come in the order
    // of the keys.
    for (const Candidates::Candidate& c : in.candidates) {
        const QList<int> keys = unscored.value(c.id);
        if (keys.isEmpty())
            continue;
        QStringList names;
        for (int key : keys)
            names << quoted(titles.value(key));
        out << QStringLiteral("به %1 در %2 %3 امتیازی داده نشده است؛ صفر شمرده شده است.")
                   .arg(quoted(c.name),
                        names.size() == 1 ? QStringLiteral("معیار") : QStringLiteral("معیارهای"),
                        names.join(QStringLiteral("، ")));
    }
    return out;
}

} // namespace

Content build(const QString& user, QDate day, const Ranking::Inputs& in,
              const QList<Ranking::Row>& rows, const QHash<int, QList<int>>& unscored) {
    Content out{user, jalaliDate(day), in.criteria, {}, {}};
    // Rows stand by mark but scores by candidate, so each row finds its scores through the
    // candidate's key.
    QHash<int, qsizetype> place;
    for (qsizetype c = 0; c < in.candidates.size(); ++c)
        place.insert(in.candidates[c].id, c);
    const double weights = double(in.weights());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        Entry e{QStringLiteral("رتبه %1").arg(i + 1), rows[i].name, markText(rows[i].result), {}};
        // A row whose candidate is not among the inputs gets -1 and shares of 0, still one for
        // each criterion.
        const qsizetype c = place.value(rows[i].userCandidateId, -1);
        // Weights 3 and 1 with scores 15 and 10 give 45 / 4 = 11.25 and 10 / 4 = 2.5, together
        // 13.75.
        for (qsizetype k = 0; k < in.criteria.size(); ++k)
            e.shares << (c >= 0 && weights > 0
                             ? in.criteria[k].weightOrZero() * in.score(c, k) / weights
                             : 0.0);
        out.entries << e;
    }
    out.notes = tieNotes(out.entries, rows) + unscoredNotes(in, unscored);
    return out;
}

Content of(int userId, QDate day) {
    const Ranking::Inputs in = Ranking::inputs(userId);
    // Nothing is computed again here: the marks are those ResultTable holds, so userId's ranking
    // must be the last one stored.
    return build(Users::name(userId), day, in, Results::read(), Ranking::unscored(in));
}

QString fileName(const QString& user, QDate day) {
    QString name = user.simplified();
    // The two format characters spared are the zero-width non-joiner and joiner, which Persian
    // spelling uses.
    for (QChar& c : name)
        if (c.category() == QChar::Other_Control ||
            (c.category() == QChar::Other_Format && c != QChar(0x200C) && c != QChar(0x200D)) ||
            QStringLiteral("/\\:*?\"<>|").contains(c))
            c = u'-';
    if (name.startsWith(u'.'))
        name.replace(0, 1, u'-');
    const QCalendar::YearMonthDay d = QCalendar(QCalendar::System::Jalali).partsFromDate(day);
    return QStringLiteral("گزیدار - %1 - %2-%3-%4.pdf")
        .arg(name.left(80))
        .arg(d.year)
        .arg(d.month, 2, 10, QLatin1Char('0'))
        .arg(d.day, 2, 10, QLatin1Char('0'));
}

QList<int> paginate(const QList<Block>& blocks, double firstRoom, double room) {
    QList<int> out(blocks.size(), 0);
    int page = 0;
    double left = firstRoom;
    // Greedy, one group at a time; the loop that assigns pages also advances i. With room 50, then
    // 100, heights 30, 10 (a heading) and 40 give pages 0, 1, 1, as the group of 50 exceeds the 20
    // left.
    for (qsizetype i = 0; i < blocks.size();) {
        // A heading goes with what follows it.
        qsizetype end = i;
        double height = blocks[i].height;
        while (blocks[end].keepWithNext && end + 1 < blocks.size())
            height += blocks[++end].height;
        const double pageRoom = page == 0 ? firstRoom : room;
        if (height > left && left < pageRoom) { // never leave a page empty
            ++page;
            left = room;
        }
        for (; i <= end; ++i)
            out[i] = page;
        // Goes negative after a group taller than its page, which sends the next group to a new
        // page.
        left -= height;
    }
    return out;
}

} // namespace Report
