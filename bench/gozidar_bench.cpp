// Measures the program against its timing and memory targets on databases it
// builds itself (fixed seed, so every run measures the same data) and prints
// one table: per case the median of several runs, the median of its baseline
// measured in the same run, their ratio and the target. See bench/README.md.
//
//   gozidar_bench [--keep] [ranking result pages login startup lists]
//                     the cases named, every case when none is; --keep leaves
//                     the databases in bench-data beside the executable
// Runs in a child process, each printing one line:
//   gozidar_bench --first PAGE DB USER   the first visit of a page in a fresh process
//   gozidar_bench --startup DB           one start-up to the login page, splash wait left out
//   gozidar_bench --bare                 one start-up of a bare window with one Persian label
//   gozidar_bench --road DB              the whole road through every page; the peak memory
//   gozidar_bench --memory PAGE DB USER  the resident memory with a list page and all its rows
#include "bench/BenchCases.h"
#include "data/Connection.h"
#include "lib/Application.h"

#include <cstdio>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>

namespace {

QString benchRoot() {
    // The databases lie beside the build, on the disk the program's DB folder
    // would lie on, so every commit waits for the disk as it does there.
    const QString root =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("bench-data"));
    QDir(root).removeRecursively();
    if (!QDir().mkpath(root))
        qFatal("cannot make %s", qPrintable(root));
    return root;
}

int runCases(int& argc, char** argv) {
    Application app(argc, argv);
    QStringList only = QCoreApplication::arguments().mid(1);
    const bool keep = only.removeAll(QStringLiteral("--keep")) > 0;
    const QStringList known{QStringLiteral("ranking"), QStringLiteral("result"),
                            QStringLiteral("pages"),   QStringLiteral("login"),
                            QStringLiteral("startup"), QStringLiteral("lists")};
    for (const QString& name : only)
        if (!known.contains(name))
            qFatal("unknown case %s; the cases: %s", qPrintable(name),
                   qPrintable(known.join(QLatin1Char(' '))));
    auto wanted = [&only](const char* name) {
        return only.isEmpty() || only.contains(QString::fromLatin1(name));
    };
    const QString root = benchRoot();
    QElapsedTimer clock;
    clock.start();
    QList<BenchRow> rows;
    using Case = QList<BenchRow> (*)(const QString&);
    const std::pair<const char*, Case> cases[] = {
        {"ranking", BenchCases::ranking}, {"result", BenchCases::result},
        {"pages", BenchCases::pages},     {"login", BenchCases::login},
        {"startup", BenchCases::startup}, {"lists", BenchCases::lists}};
    for (const auto& [name, run] : cases) {
        if (!wanted(name))
            continue;
        const qint64 start = clock.elapsed();
        rows << run(root);
        std::printf("  %s: %.1f s\n", name, (clock.elapsed() - start) / 1000.0);
        std::fflush(stdout);
    }
    std::printf("\n%d cores\n", QThread::idealThreadCount());
    const int missed = printTable(rows);
    Connection::close();
    if (!keep)
        QDir(root).removeRecursively();
    std::printf("\n%d target(s) missed; %.0f s in all\n", missed, clock.elapsed() / 1000.0);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QElapsedTimer clock;
    clock.start();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    auto arg = [&](int i) { return argc > i ? QString::fromLocal8Bit(argv[i]) : QString(); };
    if (mode == "--first")
        return BenchCases::firstVisit(argc, argv, arg(2), arg(3), arg(4).toInt());
    if (mode == "--memory")
        return BenchCases::listMemory(argc, argv, arg(2), arg(3), arg(4).toInt());
    if (mode == "--startup")
        return BenchCases::startupOnce(clock, argc, argv, arg(2));
    if (mode == "--bare")
        return BenchCases::bareOnce(clock, argc, argv);
    if (mode == "--road")
        return BenchCases::roadOnce(clock, argc, argv, arg(2));
    return runCases(argc, argv);
}
