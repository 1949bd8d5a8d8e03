#pragma once

#include "ranking/Ranking.h"
#include "report/ReportProfiles.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The printed result, as words and numbers: who, when, the ranking as the
// result page shows it, the weights, each mark split by criterion, the
// voter's own scores, and what the page's hints would say of ties and missing
// scores. Drawing is elsewhere.
//
// The program's own numbers (ranks, marks, weights, scores, dates, pages) are
// written in Persian digits; the voter's own texts stand as he typed them.
namespace Report {

// Western digits in text as Persian ones, the decimal point as the Persian one.
QString persianDigits(const QString& text);
// A number of the program's own, in Persian digits.
QString persianNumber(qint64 n);
// A mark as the result page writes it (14, 12.5, 2.12), in Persian digits.
QString persianMark(double mark);

// A day in the Iranian calendar. Leap years by the 33-year rule, which gives
// the day of the equinox in Tehran for the years 1178 to 1633 (1799 to 2254).
struct JalaliDay {
    int year = 0, month = 0, day = 0;
};
JalaliDay jalali(QDate day);
QDate fromJalali(int year, int month, int day);
bool isJalaliLeap(int year);

// day in the Iranian calendar, Persian digits: "۱ فروردین ۱۴۰۵".
QString jalaliDate(QDate day);

// A voter's own text set apart for the layout: the direction of its letters,
// or a mark of direction he typed into it, runs no further than its end.
QString isolated(const QString& text);
// «name»
QString quoted(const QString& name);

struct Entry {
    QString rank; // "رتبه ۱"
    QString name;
    QString mark; // as on the result page, in Persian digits
    // Each chosen criterion's share of the mark, weight x score / sum of the
    // weights, in the order of the criteria; together the unrounded mark.
    QList<double> shares;
    // The voter's score on each criterion, in the same order; none where he gave none.
    QList<std::optional<int>> scores;
};

struct Content {
    QString user;
    bool president = true; // the kind of election: presidential, or a council
    QString date;          // "۱ فروردین ۱۴۰۵"
    QString time;          // "۱۴:۰۵"
    QString version;       // the program's
    QString election;      // the election the suggestions come from; empty: none
    QDateTime made;
    QList<Criteria::Criterion> criteria; // heaviest first, as on the result page
    qint64 weights = 0;                  // their sum
    QList<Entry> entries;                // best first, as on the result page
    QStringList notes;                   // ties and missing scores, in words
    // Who the ranked candidates are, those who have a profile, best first.
    QList<ReportProfiles::Shown> profiles;
};

// The title, the kind of election and the sentence on how a mark is made.
const QString& title();
QString electionKind(bool president);
QString markRule(qint64 weights);

// rows: the ranking as the result page shows it (Results::read); in: what it
// was computed from.
Content build(const QString& user, bool president, const QDateTime& when, const Ranking::Inputs& in,
              const QList<Ranking::Row>& rows);

// The report of userId's ranking as the result page shows it now, made at
// when. Only reads the database.
Content of(int userId, const QDateTime& when);

// The name offered for the saved file: the user's name, with what a file
// name cannot hold replaced, and day in the Iranian calendar.
QString fileName(const QString& user, QDate day);

// Blocks of these heights laid on pages: room on the first page, then room
// on each further one. A block is never split; a block that keeps with the
// next one (a heading) moves on with it. A page that begins inside a section
// (not with the block that starts it) has again[section] less room: the
// section's heading is drawn there again. A block marked newPage begins a
// page, unless the page is still empty. Returns the page of each block.
struct Block {
    double height = 0;
    bool keepWithNext = false;
    int section = -1;     // none
    bool starts = false;  // the first block of its section
    bool newPage = false; // begins a page of its own
};
QList<int> paginate(const QList<Block>& blocks, double firstRoom, double room,
                    const QList<double>& again = {});

} // namespace Report
