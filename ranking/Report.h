#pragma once

#include "ranking/Ranking.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The printed result, as words and numbers: who, when, the ranking as the
// result page shows it, the weights, each mark split by criterion, and what
// the page's hints would say of ties and missing scores. Drawing is elsewhere.
namespace Report {

// A mark as the result page writes it: the shortest decimal form (14, 12.5, 2.12).
QString markText(double mark);

// Western digits in text as Persian ones.
QString persianDigits(const QString& text);

// day in the Iranian calendar, Persian digits: "۱ فروردین ۱۴۰۵".
QString jalaliDate(QDate day);

// «name»
QString quoted(const QString& name);

struct Entry {
    QString rank; // "رتبه 1"
    QString name;
    QString mark; // as on the result page
    // Each chosen criterion's share of the mark, weight x score / sum of the
    // weights, in the order of the criteria; together the unrounded mark.
    QList<double> shares;
};

struct Content {
    QString user;
    QString date;
    QList<Criteria::Criterion> criteria; // heaviest first, as on the result page
    QList<Entry> entries;                // best first, as on the result page
    QStringList notes;                   // ties and missing scores, in words
};

// rows: the ranking as the result page shows it (Results::read); in: what it
// was computed from; unscored: by candidate key, the keys of the criteria he
// has no score on (Ranking::unscored).
Content build(const QString& user, QDate day, const Ranking::Inputs& in,
              const QList<Ranking::Row>& rows, const QHash<int, QList<int>>& unscored);

// The report of userId's ranking as the result page shows it now, on day.
// Only reads the database.
Content of(int userId, QDate day);

// The name offered for the saved file: the user's name, with what a file
// name cannot hold replaced, and day in the Iranian calendar.
QString fileName(const QString& user, QDate day);

// Blocks of these heights laid on pages: room on the first page, then room
// on each further one. A block is never split; a block that keeps with the
// next one (a heading) moves on with it. Returns the page of each block.
struct Block {
    double height = 0;
    bool keepWithNext = false;
};
QList<int> paginate(const QList<Block>& blocks, double firstRoom, double room);

} // namespace Report
