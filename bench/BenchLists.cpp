// The list pages once they are open: leaving them, the keys that walk them,
// the scroll bar dragged to the end, the pauses while their rows are made and
// the memory a row takes. See README.md, case 6.
#include "bench/BenchCases.h"
#include "bench/BenchData.h"
#include "bench/BenchPages.h"
#include "bench/BenchSupport.h"
#include "data/Connection.h"
#include "lib/Access.h"
#include "lib/Application.h"
#include "lib/Memory.h"
#include "lib/Page.h"
#include "lib/RowBlocks.h"
#include "lib/TabOrder.h"
#include "lib/Vars.h"

#include <cstdio>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace BenchCases {

namespace {

using BenchSupport::settle;

// Runs events until a page other than before has been painted; the
// milliseconds since clock started.
double untilPainted(const TPage* before, const QElapsedTimer& clock) {
    struct Watch : QObject {
        const TPage* before;
        bool painted = false;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Paint && qobject_cast<TPage*>(watched) &&
                watched != before)
                painted = true;
            return false;
        }
    } watch;
    watch.before = before;
    qApp->installEventFilter(&watch);
    while (!watch.painted && clock.elapsed() < 60000)
        QCoreApplication::processEvents();
    qApp->removeEventFilter(&watch);
    return clock.nsecsElapsed() / 1e6;
}

// Runs events until the rows around the view exist and those far from it
// have gone; the longest turn of the event loop.
double untilEveryRow() {
    double longest = 0;
    while (RowBlocks::anyPlanned())
        longest = std::max(longest, BenchSupport::timed([] { QCoreApplication::processEvents(); }));
    return longest;
}

// A key to the control with the focus, until the page has painted it.
double key(Qt::Key k) {
    return BenchSupport::timed([k] {
        QTest::keyClick(QApplication::focusWidget(), k);
        QCoreApplication::processEvents();
    });
}

QScrollArea* listOf(TPage* page) {
    return page->findChild<QScrollArea*>(QStringLiteral("ScrollBox1"));
}

// The first control of a row of the page's list at or after index, made
// if it is not.
QWidget* firstControl(TPage* page, int index) {
    RowBlocks* list = TabOrder::of(page)->list();
    for (int i = index; i < list->count(); ++i)
        for (QWidget* w : list->row(i)->findChildren<QWidget*>())
            if (w->focusPolicy() & Qt::TabFocus)
                return w;
    qFatal("no row to focus");
}

// The list's row in the middle gets the focus, the view brought to it.
void focusMiddleRow(TPage* page, int rows) {
    QWidget* w = firstControl(page, rows / 2);
    w->setFocus(Qt::OtherFocusReason);
    Access::showInView(w);
    settle();
}

struct Page {
    const char* name;
    const char* items;
    bool ticks;     // rows of check boxes: Space ticks
    int itemsInRow; // two candidates to a row
    int oneRow;     // the user with one row and what else the page holds
};
constexpr Page Pages[] = {{"criteria", "criteria", true, 1, 4},
                          {"candidates", "candidates", true, 2, 4},
                          {"weighting", "criteria", false, 1, 4},
                          {"scoring", "candidates", false, 2, 5}};

QString title(const Page& p, int items) {
    return QStringLiteral("6. %1 page, %L2 %3")
        .arg(QString::fromLatin1(p.name))
        .arg(items)
        .arg(QString::fromLatin1(p.items));
}

BenchRow row(const QString& name, BenchRow::Target kind = BenchRow::Target::None,
             double target = 0) {
    return BenchRow{name, {}, {}, kind, target};
}

struct Measured {
    BenchRow open, leave, deleted, tab, backtab, pageDown, space, pause, tabWhileMade, drag;
};

// Opened from nothing: until its first paint, then the longest turn of the
// event loop until the rows around the view are made.
std::pair<double, double> opening(BenchSupport::Host& host, const QString& page) {
    QElapsedTimer clock;
    clock.start();
    BenchPages::show(page, host.panel);
    QCoreApplication::processEvents(); // the first paint
    const double painted = clock.nsecsElapsed() / 1e6;
    return {painted, std::max(painted, untilEveryRow())};
}

Measured measure(BenchSupport::Host& host, const Page& p, int items, bool large) {
    const QString t = title(p, items);
    const int rows = items / p.itemsInRow;
    const auto ms = BenchRow::Target::Milliseconds;
    Measured m{row(t + QStringLiteral(", opened: first paint"), ms, 50),
               row(t + QStringLiteral(", leaving: next page painted"), ms, large ? 200 : 100),
               row(QStringLiteral("     of which until the page left is deleted")),
               row(t + QStringLiteral(", Tab"), ms, large ? 32 : 16),
               row(t + QStringLiteral(", Shift+Tab"), ms, large ? 32 : 16),
               row(t + QStringLiteral(", PageDown"), ms, large ? 32 : 16),
               row(t + QStringLiteral(", Space"), ms, large ? 32 : 16),
               row(t + QStringLiteral(", longest pause while rows are made or dropped"), ms, 50),
               row(t + QStringLiteral(", Tab while rows are made"), ms, 50),
               row(t + QStringLiteral(", scroll bar dragged to the end just after opening"),
                   large ? BenchRow::Target::None : ms, 200)};
    const QString page = QString::fromLatin1(p.name);
    const int runs = large ? 3 : 5;
    for (int run = 0; run < runs; ++run) {
        // Opened, then the pauses while the rows are made, a Tab now and then.
        QElapsedTimer opened;
        opened.start();
        BenchPages::show(page, host.panel);
        QCoreApplication::processEvents(); // the first paint
        m.open.samples << opened.nsecsElapsed() / 1e6;
        firstControl(host.page(), 0)->setFocus(Qt::OtherFocusReason);
        double longest = 0;
        for (int turn = 0; turn == 0 || RowBlocks::anyPlanned(); ++turn) {
            if (turn % 25 == 0)
                m.tabWhileMade.samples << key(Qt::Key_Tab);
            else
                longest = std::max(longest,
                                   BenchSupport::timed([] { QCoreApplication::processEvents(); }));
        }

        // The rows around the view made: the keys.
        TPage* shown = host.page();
        focusMiddleRow(shown, rows);
        for (int i = 0; i < 10; ++i) {
            m.tab.samples << key(Qt::Key_Tab);
            m.backtab.samples << key(Qt::Key_Backtab);
        }
        for (int i = 0; i < 5; ++i)
            m.pageDown.samples << key(Qt::Key_PageDown);
        if (p.ticks)
            for (int i = 0; i < 4; ++i)
                m.space.samples << key(Qt::Key_Space);

        // Left by the back link's key, for the main menu: the page's own cost.
        QElapsedTimer clock;
        clock.start();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        m.leave.samples << untilPainted(shown, clock);
        const QPointer<TPage> left = shown;
        while (left && clock.elapsed() < 60000) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        m.deleted.samples << clock.nsecsElapsed() / 1e6;
        host.clear();

        // Opened again and the bar dragged to its end at once.
        BenchPages::show(page, host.panel);
        settle();
        QScrollBar* bar = listOf(host.page())->verticalScrollBar();
        m.drag.samples << BenchSupport::timed([bar] {
            bar->setSliderDown(true);
            bar->setSliderPosition(bar->maximum());
            bar->setSliderDown(false);
            QCoreApplication::processEvents();
        });
        // The rows far behind go, those around the view come.
        m.pause.samples << std::max(longest, untilEveryRow());
        host.clear();
    }
    if (!p.ticks)
        m.space.kind = BenchRow::Target::None;
    return m;
}

} // namespace

// The memory a page's rows take: in a fresh process, the resident memory
// with the page shown and gone through from its first row to its last, a
// view at a time, the idle turns run at every view. Prints megabytes.
int listMemory(int& argc, char** argv, const QString& page, const QString& folder, int userId) {
    Application app(argc, argv);
    Connection::setFolder(folder);
    CurrentUserId = userId;
    CurrentUserPresident = true;
    BenchSupport::Host host;
    settle();
    BenchPages::show(page, host.panel);
    settle();
    untilEveryRow();
    QScrollBar* bar = listOf(host.page())->verticalScrollBar();
    while (bar->value() < bar->maximum()) {
        bar->setValue(bar->value() + bar->pageStep());
        settle();
        untilEveryRow();
    }
    settle();
    const double shown = BenchSupport::residentMegabytes();
    host.clear(); // left, as for the next page
    QTest::qWait(Memory::GiveBackAfterMs + 500);
    std::printf("%.3f %.3f\n", shown, BenchSupport::residentMegabytes());
    std::fflush(stdout);
    return 0;
}

QList<BenchRow> lists(const QString& root) {
    BenchData::makeFolder(BenchSupport::folder(root, "lists"));
    const QList<int> sizes{2000, 10000, 50000};
    QList<BenchData::User> users{{1, 2000, 2000, false},   {2, 10000, 10000, false},
                                 {3, 50000, 50000, false}, {4, 1, 1, false},
                                 {5, 1, 10000, false},     {6, 200000, 200000, false}};
    BenchData::addUsers(users);
    CurrentUserPresident = true;
    BenchSupport::Host host;
    QList<BenchRow> rows;
    for (const Page& p : Pages) {
        QList<Measured> bySize;
        for (qsizetype s = 0; s < sizes.size(); ++s) {
            CurrentUserId = int(s) + 1;
            const Measured m = measure(host, p, sizes[s], s == 2);
            bySize << m;
            rows << m.open << m.leave << m.deleted << m.tab << m.backtab << m.pageDown;
            if (p.ticks)
                rows << m.space;
            rows << m.pause << m.tabWhileMade << m.drag;
        }
        CurrentUserId = 6;
        BenchRow open = row(title(p, 200000) + QStringLiteral(", opened: first paint"),
                            BenchRow::Target::Milliseconds, 50);
        BenchRow pause = row(title(p, 200000) + QStringLiteral(", longest pause while opening"),
                             BenchRow::Target::Milliseconds, 50);
        for (int run = 0; run < 3; ++run) {
            const auto [painted, longest] = opening(host, QString::fromLatin1(p.name));
            open.samples << painted;
            pause.samples << longest;
            host.clear();
        }
        rows << open << pause;
        rows << growthRow(QStringLiteral("leaving 10,000 -> 50,000"), bySize[1].leave,
                          bySize[2].leave, 5);
        rows << growthRow(QStringLiteral("Tab 10,000 -> 50,000"), bySize[1].tab, bySize[2].tab, 5);

        // Memory per row, beyond the page of a user with one row and as many
        // of what else the page shows (the scoring page's criteria).
        const QString page = QString::fromLatin1(p.name);
        auto resident = [&](int user) {
            Connection::close();
            return BenchSupport::child(
                {QStringLiteral("--memory"), page, Connection::folder(), QString::number(user)});
        };
        BenchRow perRow = row(QStringLiteral("6. %1 page, KB per row beyond one row (10,000 %2)")
                                  .arg(page, QString::fromLatin1(p.items)),
                              BenchRow::Target::Kilobytes, 2 * p.itemsInRow);
        BenchRow kept = row(QStringLiteral("     of which kept once the page is left (KB) / "
                                           "its rows' (KB)"),
                            BenchRow::Target::Ratio, 0.1);
        for (int run = 0; run < 3; ++run) {
            const double empty = resident(p.oneRow).at(0);
            const QList<double> full = resident(2);
            perRow.samples << (full.at(0) - empty) * 1024 * p.itemsInRow / 10000;
            kept.samples << (full.at(1) - empty) * 1024 * p.itemsInRow / 10000;
        }
        kept.baseline = perRow.samples;
        rows << perRow << kept;
    }
    Connection::close();
    return rows;
}

} // namespace BenchCases
