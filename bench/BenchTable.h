#pragma once

#include <QList>
#include <QString>

// One row of the benchmark's table: the samples of a case and of its baseline,
// measured in the same run, and the target the case is held to.
struct BenchRow {
    enum class Target {
        None,         // shown for the figures only
        Milliseconds, // the median must stay under target
        Ratio,        // median / baseline must stay at or under target
        Megabytes,    // the median (in MB) must stay under target
    };
    QString name;
    QList<double> samples;  // milliseconds, or MB
    QList<double> baseline; // the same unit; empty when there is none
    Target kind = Target::None;
    double target = 0;
};

double median(QList<double> v);

// Prints the table and returns the number of targets missed.
int printTable(const QList<BenchRow>& rows);
