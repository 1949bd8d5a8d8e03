/*
 * Reduces the samples of each row to medians, compares them with the row's target and prints the
 * table. printTable does this row by row, with missed for the verdict and targetText for the last
 * column. Growth rows from growthRow carry one computed sample and the data factor as baseline, so
 * they pass through the same median and ratio steps as measured rows.
 */
#include "bench/BenchTable.h"

#include <algorithm>
#include <cstdio>

// Takes a copy, so sorting leaves the caller's samples in order. {3, 1, 2, 10} gives (2 + 3) / 2 =
// 2.5, and an empty list gives 0.
double median(QList<double> v) {
    std::sort(v.begin(), v.end());
    const qsizetype n = v.size();
    return n == 0 ? 0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

BenchRow growthRow(const QString& name, const BenchRow& small, const BenchRow& large,
                   double moreData, double target) {
    const double s = median(small.samples);
    // Medians of 2 and 6 ms with 10 times the data print as 3.00x beside 10.00x, ratio 0.30. A
    // small median of 0 gives growth 0 instead of a division by zero.
    return {QStringLiteral("   growth ") + name,
            {s > 0 ? median(large.samples) / s : 0},
            {moreData},
            target > 0 ? BenchRow::Target::Growth : BenchRow::Target::None,
            target,
            true};
}

namespace {

QString targetText(const BenchRow& r) {
    switch (r.kind) {
    case BenchRow::Target::Milliseconds:
        return QStringLiteral("<= %1 ms").arg(r.target);
    case BenchRow::Target::Ratio:
        return QStringLiteral("<= %1x").arg(r.target);
    case BenchRow::Target::Megabytes:
        return QStringLiteral("<= %1 MB").arg(r.target);
    case BenchRow::Target::Kilobytes:
        return QStringLiteral("<= %1 KB").arg(r.target);
    case BenchRow::Target::Growth:
        return QStringLiteral("<= %1x more").arg(r.target);
    case BenchRow::Target::None:
        break;
    }
    return QStringLiteral("-");
}

bool missed(const BenchRow& r, double m, double ratio) {
    // Only a Ratio row is judged by its ratio, the other kinds by the median. Exactly meeting the
    // target is not a miss.
    switch (r.kind) {
    case BenchRow::Target::Ratio:
        return ratio > r.target;
    case BenchRow::Target::Milliseconds:
    case BenchRow::Target::Megabytes:
    case BenchRow::Target::Kilobytes:
    case BenchRow::Target::Growth:
        return m > r.target;
    case BenchRow::Target::None:
        break;
    }
    return false;
}

} // namespace

int printTable(const QList<BenchRow>& rows) {
    int misses = 0;
    std::printf("\n%-64s %4s %9s %9s %7s %13s\n", "case", "runs", "median", "baseline", "ratio",
                "target");
    for (const BenchRow& r : rows) {
        const double m = median(r.samples);
        const double b = median(r.baseline);
        // Without a baseline, or with one of 0, the ratio is 0.
        const double ratio = b > 0 ? m / b : 0;
        const bool miss = missed(r, m, ratio);
        misses += miss ? 1 : 0;
        const char* unit = r.growth ? "x" : "";
        const QString med = QString::number(m, 'f', 2) + QLatin1String(unit);
        const QString base = r.baseline.isEmpty()
                                 ? QStringLiteral("-")
                                 : QString::number(b, 'f', 2) + QLatin1String(unit);
        const QString rt =
            r.baseline.isEmpty() ? QStringLiteral("-") : QString::number(ratio, 'f', 2);
        // Left blank for growth rows, whose single sample is calculated and not a run.
        const QString runs = r.growth ? QStringLiteral("") : QString::number(r.samples.size());
        std::printf("%-64s %4s %9s %9s %7s %13s%s\n", qPrintable(r.name), qPrintable(runs),
                    qPrintable(med), qPrintable(base), qPrintable(rt), qPrintable(targetText(r)),
                    miss ? "  MISSED" : "");
        std::fflush(stdout);
    }
    return misses;
}
