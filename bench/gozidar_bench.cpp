// Measures the program against its timing targets on databases it builds itself
// (fixed seed, so every run measures the same data) and prints a table of
// medians and their ratio to the target. See bench/README.md.
//
//   gozidar_bench            every case
//   gozidar_bench --startup  one start-up, timed from main(); used by the start-up case
#include "app/MainForm.h"
#include "data/Connection.h"
#include "data/Schema.h"
#include "data/Users.h"
#include "lib/Application.h"
#include "lib/Lib.h"
#include "pages/Login.h"

#include <algorithm>
#include <cstdio>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <random>

namespace {

constexpr unsigned Seed = 20261221;

struct Result {
    QString name;
    QList<double> samples; // milliseconds
    double target;         // milliseconds; 0 when there is none
};

double median(QList<double> v) {
    std::sort(v.begin(), v.end());
    const qsizetype n = v.size();
    return n == 0 ? 0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

// Persian-looking names from a fixed seed: a given name and a family name.
QStringList names(int count) {
    const QString letters = QStringLiteral("ابپتثجچحخدذرزژسشصضطظعغفقکگلمنوهی");
    std::mt19937 random(Seed);
    auto word = [&] {
        QString w;
        const int length = 3 + int(random() % 5);
        for (int i = 0; i < length; ++i)
            w += letters.at(int(random() % letters.size()));
        return w;
    };
    QStringList out;
    out.reserve(count);
    for (int i = 0; i < count; ++i)
        out << word() + QLatin1Char(' ') + word() + QString::number(i);
    return out;
}

// A DB folder with the delivered suggestions and users users.
void makeDatabase(const QString& folder, int users) {
    QDir().mkpath(folder);
    QFile seed(QStringLiteral(GOZIDAR_SUGGESTIONS));
    if (!seed.open(QIODevice::ReadOnly))
        qFatal("cannot read the suggestions");
    const QString path = QDir(folder).filePath(QStringLiteral("gozidar.db"));
    Schema::createDatabase(path, QString::fromUtf8(seed.readAll()));
    Connection::setFolder(folder);
    Transaction t;
    int id = 0;
    for (const QString& name : names(users))
        exec(
            QStringLiteral("INSERT INTO Users (UserId, Name, Step, President) VALUES (?, ?, 0, 1)"),
            {++id, name});
    t.commit();
}

// The login page in a host panel, as the program shows it.
struct LoginPage {
    QWidget window;
    QWidget* panel;
    QLineEdit* edit = nullptr;
    QListWidget* list = nullptr;
    LoginPage() : panel(new QWidget(&window)) {
        window.resize(800, 610);
        panel->setObjectName(QStringLiteral("Panel1"));
        panel->setFixedSize(800, 610);
        panel->setLayoutDirection(Qt::RightToLeft);
        window.show();
        TLib::show<TLoginForm>(panel, -1);
        edit = panel->findChild<QLineEdit*>(QStringLiteral("RzEdit1"));
        list = panel->findChild<QListWidget*>(QStringLiteral("RzListBox1"));
        QCoreApplication::processEvents();
    }
};

// One character typed into the empty name box, until the suggestions are shown.
Result loginSuggestions(const QString& folder) {
    makeDatabase(folder, 100000);
    LoginPage page;
    Result r{QStringLiteral("login suggestions, 1 character, 100,000 users"), {}, 10};
    const QString typed = QStringLiteral("ب");
    for (int i = 0; i < 31; ++i) {
        page.edit->clear();
        QCoreApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        QTest::sendKeyEvent(QTest::Click, page.edit, Qt::Key_unknown, typed, Qt::NoModifier);
        QCoreApplication::processEvents(); // laid out and painted
        r.samples << clock.nsecsElapsed() / 1e6;
        if (!page.list->isVisible() || page.list->count() == 0)
            qFatal("no suggestions were shown");
    }
    std::printf("  (%d suggestions for one character)\n", int(page.list->count()));
    return r;
}

// The statement behind the suggestions alone, on the same database.
Result prefixStatement() {
    Result r{QStringLiteral("  of which the statement (Users::withPrefix)"), {}, 10};
    for (int i = 0; i < 31; ++i) {
        QElapsedTimer clock;
        clock.start();
        const QStringList found = Users::withPrefix(QStringLiteral("ب"));
        r.samples << clock.nsecsElapsed() / 1e6;
        if (found.isEmpty())
            qFatal("no names found");
    }
    Connection::close();
    return r;
}

// The program's start-up in a process of its own, from main() to the login page.
Result startup(const QString& self) {
    Result r{
        QStringLiteral("start-up until the login page is ready (500 ms splash included)"), {}, 0};
    for (int i = 0; i < 7; ++i) {
        QProcess p;
        p.start(self, {QStringLiteral("--startup")});
        if (!p.waitForFinished(30000) || p.exitCode() != 0)
            qFatal("start-up run failed: %s", p.readAllStandardError().constData());
        r.samples << QString::fromLatin1(p.readAllStandardOutput()).trimmed().toDouble();
    }
    return r;
}

int startupOnce(QElapsedTimer& clock, int argc, char** argv) {
    Application app(argc, argv);
    TMainForm mainForm;
    mainForm.FormShow();
    while (!mainForm.pageHost()->findChild<TLoginForm*>()) {
        if (clock.elapsed() > 20000)
            return 1;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    QCoreApplication::processEvents();
    std::printf("%.2f\n", clock.nsecsElapsed() / 1e6);
    return 0;
}

void print(const QList<Result>& results) {
    std::printf("\n%-66s %5s %10s %10s %7s\n", "case", "runs", "median ms", "target ms", "ratio");
    for (const Result& r : results) {
        const double m = median(r.samples);
        if (r.target > 0)
            std::printf("%-66s %5d %10.2f %10.0f %7.2f%s\n", qPrintable(r.name),
                        int(r.samples.size()), m, r.target, m / r.target,
                        m > r.target ? "  over" : "");
        else
            std::printf("%-66s %5d %10.2f %10s %7s\n", qPrintable(r.name), int(r.samples.size()), m,
                        "-", "-");
    }
}

} // namespace

int main(int argc, char** argv) {
    QElapsedTimer clock;
    clock.start();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc > 1 && QByteArray(argv[1]) == "--startup")
        return startupOnce(clock, argc, argv);

    Application app(argc, argv);
    QTemporaryDir dir;
    QList<Result> results;
    results << loginSuggestions(dir.filePath(QStringLiteral("login/DB")));
    results << prefixStatement();
    results << startup(QCoreApplication::applicationFilePath());
    print(results);
    return 0;
}
