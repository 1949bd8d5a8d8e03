#include "app/Ending.h"
#include "app/MainForm.h"
#include "app/OneCopy.h"
#include "app/Safekeeping.h"
#include "data/Connection.h"
#include "lib/Application.h"
#include "lib/Platform.h"
#include "pages/ElectionOpen.h"
#include "pages/Pages.h"

int main(int argc, char** argv) {
    Application app(argc, argv);
    Pages::install();
    TMainForm mainForm;
    OneCopy copy(Connection::folder());
    if (!copy.claim())
        return 0;
    copy.bringToFrontOnRequest(&mainForm);
    Connection::setAfterChange(Platform::keep);
    tellWhereDataLives(mainForm.dataFolder());
    // The database checked beside the first paint where a thread can do it.
    if (Platform::hasThreads())
        checkWhileStarting(QDateTime::currentDateTime());
    else
        keepSafe(QDateTime::currentDateTime());
    // An election file given (opened from the file manager) is offered once
    // the login page shows; else a newer one shipped with the program.
    const QStringList args = QCoreApplication::arguments();
    ElectionOpen::atStart(args.size() > 1 ? args.at(1) : QString());
    keepCopiesOfWork();
    endWithTheSession(); // from the first page on
    Platform::keep();    // the day's backup and the copies
    mainForm.FormShow();
    const int code = app.exec();
    // What the pages stored as the program ended is in the copy.
    copyOnClosing();
    return code;
}
