#pragma once

#include "data/Profiles.h"
#include "data/Results.h"

#include <functional>
#include <QDate>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

class ReportCanvas;

// Who the candidates are, in words: the lines of a candidate's card on the
// pages, and the report's page of the chosen candidates' profiles. The
// program's own numbers in Persian digits, years in the Iranian calendar.
namespace ReportProfiles {

// text whole, or cut at a space before length, with "…".
QString cut(const QString& text, qsizetype length);

// The name with the family name after it, unless the name holds it already.
QString fullName(const Profiles::Profile& p);
// "متولد ۱۳۴۲ (۶۳ ساله)" in the year of today; only the year where the age
// would make no sense; empty when the year is not known.
QString born(int birthYear, QDate today);
// "تحصیلات: …", or empty.
QString education(const Profiles::Profile& p);
// The profile as one text, for a screen reader, who hears it after the name:
// every line but the name, unless the full name says more; the biography whole.
QString description(const Profiles::Profile& p, QDate today);

// A profile as the report shows it.
struct Shown {
    QString name, born, education, biography;
    QImage picture; // null when none, or none that decodes
};

// The profiles of userId's ranked candidates who have one, in the order of rows.
QList<Shown> of(int userId, const QList<Results::Row>& rows, QDate today);

// How the report draws its text, lent to the page drawn here: a line in a
// rectangle, a paragraph wrapped to a width (returns its height), and the
// height a paragraph would take.
struct Pen {
    std::function<void(const QRectF&, const QString&, const QFont&, Qt::Alignment)> line;
    std::function<double(const QPointF&, double, const QString&, const QFont&)> paragraph;
    std::function<double(double, const QString&, const QFont&)> height;
};

QString heading();

// One profile of the page: its height and how it is drawn at a top.
struct Block {
    double height = 0;
    std::function<void(const Pen&, ReportCanvas&, double top)> draw;
};

// The profiles laid between left and left + width.
QList<Block> blocks(const QList<Shown>& profiles, double left, double width, const Pen& pen);

} // namespace ReportProfiles
