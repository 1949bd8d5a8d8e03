#include "app/Ending.h"
#include "app/MainForm.h"
#include "app/OneCopy.h"
#include "app/Safekeeping.h"
#include "data/Connection.h"
#include "lib/Application.h"
#include "lib/Page.h"
#include "lib/Platform.h"
#include "pages/ElectionOpen.h"
#include "pages/Pages.h"

#include <QFileInfo>

int main(int argc, char** argv) {
    Application app(argc, argv);
    Pages::install();
    TMainForm mainForm;
    // An election file given (opened from the file manager): offered here once
    // the login page shows, or by the copy already running.
    const QStringList args = QCoreApplication::arguments();
    const QString given = args.size() > 1 ? QFileInfo(args.at(1)).absoluteFilePath() : QString();
    OneCopy copy(Connection::folder());
    copy.passOn(given);
    if (!copy.claim())
        return 0;
    copy.bringToFrontOnRequest(&mainForm, [](const QString& file) {
        TPage::guarded([&file] { ElectionOpen::offer(file); });
    });
    Connection::setAfterChange(Platform::keep);
    tellWhereDataLives(mainForm.dataFolder());
    // The database checked beside the first paint where a thread can do it.
    if (Platform::hasThreads())
        checkWhileStarting(QDateTime::currentDateTime());
    else
        keepSafe(QDateTime::currentDateTime());
    // Else a newer one shipped with the program.
    ElectionOpen::atStart(given);
    keepCopiesOfWork();
    endWithTheSession(); // from the first page on
    Platform::keep();    // the day's backup and the copies
    mainForm.FormShow();
    const int code = app.exec();
    // What the pages stored as the program ended is in the copy.
    copyOnClosing();
    return code;
}
