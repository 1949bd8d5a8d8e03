#pragma once

#include <functional>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QWidget>

class TPage;

// What every case of the benchmark uses: a clock, the host panel, settling,
// and runs of this program as a child.
namespace BenchSupport {

double timed(const std::function<void()>& work);

// Lets pending layout, painting and deferred deletions happen: the page is ready.
void settle();

// The peak resident memory of this process so far, in MB.
double peakMegabytes();
// The resident memory of this process now, in MB.
double residentMegabytes();

// An active window with the 800 x 610 page host panel, as the host window has it.
class Host {
public:
    Host();
    TPage* page() const;
    // Deletes the page shown and settles.
    void clear();

    QWidget window;
    QWidget* const panel;
};

// Runs this program as a child with arguments and returns the numbers of the
// first line it prints; *launchedMs, when given, gets the milliseconds from
// the launch until that line came. With a display (":N"), the child draws on
// that X server instead of the offscreen platform.
QList<double> child(const QStringList& arguments, double* launchedMs = nullptr,
                    const QString& display = QString());

// Waits until window is on the screen and painted: exposed by the platform
// (at once offscreen, when the X server maps it on X), its paint done.
void waitUntilPainted(QWidget* window);

// An X server of its own (Xvfb, 1280 x 1024, 24 bits) for as long as it lives,
// on a display number that is free; none where Xvfb is not installed.
class XServer {
public:
    XServer();
    ~XServer();
    QString display() const { return m_display; } // ":N", or empty: none
private:
    QProcess* m_process = nullptr;
    QString m_display;
};

// How many runs a case gets whose one run took ms: normal, fewer for a slow one.
int runsFor(double ms, int normal);

// A folder for the database of a case under root.
QString folder(const QString& root, const char* name);

// On the result page shown in panel: focuses a weight box (round picks which)
// and types a new weight into it; Tab then stores, recomputes and rebuilds.
QWidget* typeNewWeight(QWidget* panel, int round);

} // namespace BenchSupport
