#include "bench/BenchTable.h"

#include <algorithm>
#include <cstdio>

double median(QList<double> v) {
    std::sort(v.begin(), v.end());
    const qsizetype n = v.size();
    return n == 0 ? 0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

namespace {

QString targetText(const BenchRow& r) {
    switch (r.kind) {
    case BenchRow::Target::Milliseconds:
        return QStringLiteral("< %1 ms").arg(r.target);
    case BenchRow::Target::Ratio:
        return QStringLiteral("<= %1x").arg(r.target);
    case BenchRow::Target::Megabytes:
        return QStringLiteral("< %1 MB").arg(r.target);
    case BenchRow::Target::None:
        break;
    }
    return QStringLiteral("-");
}

bool missed(const BenchRow& r, double m, double ratio) {
    switch (r.kind) {
    case BenchRow::Target::Ratio:
        return ratio > r.target;
    case BenchRow::Target::Milliseconds:
    case BenchRow::Target::Megabytes:
        return m >= r.target;
    case BenchRow::Target::None:
        break;
    }
    return false;
}

} // namespace

int printTable(const QList<BenchRow>& rows) {
    int misses = 0;
    std::printf("\n%-72s %4s %9s %9s %7s %10s\n", "case", "runs", "median", "baseline", "ratio",
                "target");
    for (const BenchRow& r : rows) {
        const double m = median(r.samples);
        const double b = median(r.baseline);
        const double ratio = b > 0 ? m / b : 0;
        const bool miss = missed(r, m, ratio);
        misses += miss ? 1 : 0;
        const QString base =
            r.baseline.isEmpty() ? QStringLiteral("-") : QString::number(b, 'f', 2);
        const QString rt =
            r.baseline.isEmpty() ? QStringLiteral("-") : QString::number(ratio, 'f', 2);
        std::printf("%-72s %4d %9.2f %9s %7s %10s%s\n", qPrintable(r.name), int(r.samples.size()),
                    m, qPrintable(base), qPrintable(rt), qPrintable(targetText(r)),
                    miss ? "  MISSED" : "");
    }
    return misses;
}
