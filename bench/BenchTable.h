#pragma once

#include <QList>
#include <QString>

// One row of the benchmark's table: the samples of a case and of its baseline,
// measured in the same run, and the target the case is held to.
struct BenchRow {
    enum class Target {
        None,         // shown for the figures only
        Milliseconds, // the median must stay at or under target
        Ratio,        // median / baseline must stay at or under target
        Megabytes,    // the median (in MB) must stay at or under target
        Kilobytes,    // the median (in KB) must stay at or under target
        Growth,       // a growth row: the growth must stay at or under target
    };
    QString name;
    QList<double> samples;  // milliseconds, or MB; for a growth row the growth
    QList<double> baseline; // the same unit; empty when there is none; for a growth row the data's
    Target kind = Target::None;
    double target = 0;
    bool growth = false;
};

double median(QList<double> v);

// How a case grows from small to large: the ratio of their medians, beside
// how much more data large has. Their ratio is 1 where the case grows
// linearly, above 1 where it grows faster.
BenchRow growthRow(const QString& name, const BenchRow& small, const BenchRow& large,
                   double moreData, double target = 0);

// Prints the table and returns the number of targets missed.
int printTable(const QList<BenchRow>& rows);
