// Measures the program against its timing and memory targets on databases it
// builds itself (fixed seed, so every run measures the same data) and prints
// one table: per case the median of several runs, the median of its baseline
// measured in the same run, their ratio and the target. See bench/README.md.
//
//   gozidar_bench [--keep] [ranking result pages login startup]
//                                  the cases named, every case when none is;
//                                  --keep leaves the databases in build/bench/bench-data
//   gozidar_bench --startup DB     one start-up to the login page, splash wait left out
//   gozidar_bench --bare           one start-up of an empty window (the baseline)
//   gozidar_bench --road DB        the whole road through every page; prints the peak memory
#include "app/MainForm.h"
#include "bench/BenchCases.h"
#include "bench/BenchData.h"
#include "data/Assessments.h"
#include "data/Connection.h"
#include "lib/Application.h"
#include "lib/Lib.h"
#include "lib/Vars.h"
#include "pages/About.h"
#include "pages/AssessmentEdit.h"
#include "pages/CandidaEdit.h"
#include "pages/CriteriaEdit.h"
#include "pages/CriteriaWeighting.h"
#include "pages/Login.h"
#include "pages/MainMenu.h"
#include "pages/ResultList.h"

#include <cstdio>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

namespace {

// The peak resident memory of this process so far, in MB.
double peakMegabytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    return 0;
}

template <class P> P* waitForPage(QWidget* host, const QElapsedTimer& clock) {
    while (!host->findChild<P*>()) {
        if (clock.elapsed() > 20000)
            qFatal("the page did not come");
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    BenchCases::settle();
    return host->findChild<P*>();
}

// The host window with its splash page; the splash's fixed wait is cut to
// nothing once the splash page is up and painted.
void startUp(TMainForm& mainForm, const QString& folder) {
    Connection::setFolder(folder); // instead of the DB folder beside the executable
    mainForm.FormShow();
    QCoreApplication::processEvents(); // the splash page painted
    auto* splash = mainForm.pageHost()->findChild<QTimer*>(QStringLiteral("Timer1"));
    if (!splash)
        qFatal("no splash timer");
    splash->start(0);
}

// Prints the milliseconds from main() until the login page is ready, and the peak memory.
int startupOnce(QElapsedTimer& clock, int argc, char** argv, const QString& folder) {
    Application app(argc, argv);
    TMainForm mainForm;
    startUp(mainForm, folder);
    waitForPage<TLoginForm>(mainForm.pageHost(), clock);
    std::printf("%.3f %.2f\n", clock.nsecsElapsed() / 1e6, peakMegabytes());
    std::fflush(stdout);
    return 0;
}

// The same for an empty full-screen window of the toolkit alone.
int bareOnce(QElapsedTimer& clock, int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(800, 610);
    window.show();
    BenchCases::settle();
    std::printf("%.3f %.2f\n", clock.nsecsElapsed() / 1e6, peakMegabytes());
    std::fflush(stdout);
    return 0;
}

// Shows the next page of the road in place of the current one, as its link does.
template <class P> void next(QWidget* host, int formNo) {
    TPage* current = host->findChild<TPage*>(QString(), Qt::FindDirectChildrenOnly);
    if (!TLib::show<P>(host, formNo))
        qFatal("a page of the road was refused");
    if (current)
        current->close();
    BenchCases::settle();
}

// Signs in a new user with the delivered suggestions and goes through every
// page: introduction, criteria, candidates, weighting, scoring (every score
// given), result with a weight changed. Prints the peak memory in MB.
int roadOnce(QElapsedTimer& clock, int argc, char** argv, const QString& folder) {
    Application app(argc, argv);
    TMainForm mainForm;
    startUp(mainForm, folder);
    QWidget* host = mainForm.pageHost();
    auto* login = waitForPage<TLoginForm>(host, clock);
    auto* name = login->findChild<QLineEdit*>(QStringLiteral("RzEdit1"));
    QTest::keyClicks(name, QStringLiteral("road"));
    QTest::keyClick(name, Qt::Key_Return);
    waitForPage<TMainMenuForm>(host, clock);
    next<TAboutForm>(host, 0);
    next<TCriteriaEditForm>(host, 1);
    next<TCandidaEditForm>(host, -1);
    next<TCriteriaWeightingForm>(host, 2);
    next<TAssessmentEditForm>(host, -1);
    int score = 0;
    for (const Assessments::Item& k : Assessments::criteria(CurrentUserId)) {
        Assessments::ensureRows(CurrentUserId, k.id);
        for (const Assessments::Item& c : Assessments::candidates(CurrentUserId))
            Assessments::set(CurrentUserId, k.id, c.id, score++ % 21);
    }
    TLib::updateUserStep(CurrentUserId, 4);
    next<TResultListForm>(host, 4);
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(BenchCases::typeNewWeight(host, i), Qt::Key_Tab);
        BenchCases::settle();
    }
    next<TMainMenuForm>(host, -1);
    std::printf("%.2f\n", peakMegabytes());
    std::fflush(stdout);
    return 0;
}

// Runs this program as a child: milliseconds from the launch to its first
// line, and that line's numbers.
QList<double> child(const QStringList& arguments, double* launchedMs) {
    QElapsedTimer clock;
    clock.start();
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), arguments);
    if (!p.waitForStarted(30000) || !p.waitForReadyRead(30000))
        qFatal("the child run did not report: %s", p.readAllStandardError().constData());
    if (launchedMs)
        *launchedMs = clock.nsecsElapsed() / 1e6;
    const QByteArray line = p.readLine();
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        qFatal("the child run failed: %s", p.readAllStandardError().constData());
    QList<double> numbers;
    for (const QByteArray& n : line.trimmed().split(' '))
        numbers << n.toDouble();
    return numbers;
}

QList<BenchRow> startupRows(const QString& folder) {
    BenchRow fromMain{
        QStringLiteral("5. start-up to the login page, from main() (splash wait out)"),
        {},
        {},
        BenchRow::Target::Milliseconds,
        300};
    BenchRow launched{
        QStringLiteral("5. start-up to the login page, from the launch (splash wait out)"),
        {},
        {},
        BenchRow::Target::Milliseconds,
        300};
    BenchRow memory{QStringLiteral("5. peak memory of the whole road, delivered data (MB)"),
                    {},
                    {},
                    BenchRow::Target::Megabytes,
                    80};
    for (int i = 0; i < 7; ++i) {
        double ms = 0;
        const QList<double> bare = child({QStringLiteral("--bare")}, &ms);
        fromMain.baseline << bare.at(0);
        launched.baseline << ms;
        memory.baseline << bare.at(1);
        const QList<double> real = child({QStringLiteral("--startup"), folder}, &ms);
        fromMain.samples << real.at(0);
        launched.samples << ms;
    }
    for (int i = 0; i < 3; ++i) {
        const QString road = folder + QStringLiteral("-road%1").arg(i);
        QDir(road).removeRecursively();
        QDir().mkpath(road);
        for (const char* file : {"gozidar.db", "text.data"})
            QFile::copy(QDir(folder).filePath(QString::fromLatin1(file)),
                        QDir(road).filePath(QString::fromLatin1(file)));
        memory.samples << child({QStringLiteral("--road"), road}, nullptr).at(0);
    }
    return {fromMain, launched, memory};
}

QString benchRoot(QTemporaryDir& temp) {
    // The databases lie on the disk the program's DB folder would lie on, so
    // every commit waits for the disk as it does there.
    const QString beside =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("bench-data"));
    QDir(beside).removeRecursively();
    return QDir().mkpath(beside) ? beside : temp.path();
}

} // namespace

int main(int argc, char** argv) {
    QElapsedTimer clock;
    clock.start();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    if (mode == "--startup")
        return startupOnce(clock, argc, argv, folder);
    if (mode == "--bare")
        return bareOnce(clock, argc, argv);
    if (mode == "--road")
        return roadOnce(clock, argc, argv, folder);

    Application app(argc, argv);
    // Cases by name, all of them when none is named.
    QStringList only = QCoreApplication::arguments().mid(1);
    const bool keep = only.removeAll(QStringLiteral("--keep")) > 0;
    auto wanted = [&only](const char* name) {
        return only.isEmpty() || only.contains(QString::fromLatin1(name));
    };
    QTemporaryDir temp;
    const QString root = benchRoot(temp);
    QList<BenchRow> rows;
    if (wanted("ranking"))
        rows << BenchCases::ranking(root);
    if (wanted("result"))
        rows << BenchCases::weightChange(root);
    if (wanted("pages"))
        rows << BenchCases::pages(root);
    if (wanted("login"))
        rows << BenchCases::loginSuggestions(root);
    if (wanted("startup")) {
        const QString delivered = QDir(root).filePath(QStringLiteral("delivered/DB"));
        BenchData::makeFolder(delivered);
        Connection::close();
        rows << startupRows(delivered);
    }
    std::printf("\n%d cores\n", QThread::idealThreadCount());
    const int missed = printTable(rows);
    if (!keep)
        QDir(root).removeRecursively();
    std::printf("\n%d target(s) missed\n", missed);
    return 0;
}
