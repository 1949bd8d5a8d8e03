/*
 * Starts the program in a fixed order: the main form's constructor chooses the DB folder, which
 * the lock and then the database check use before the first page is shown.
 */
#include "app/MainForm.h"
#include "app/OneCopy.h"
#include "app/Safekeeping.h"
#include "data/Connection.h"
#include "lib/Application.h"

int main(int argc, char** argv) {
    Application app(argc, argv);
    TMainForm mainForm;
    OneCopy copy(Connection::folder());
    if (!copy.claim())
        return 0;
    copy.bringToFrontOnRequest(&mainForm);
    keepSafe(QDate::currentDate());
    mainForm.FormShow();
    return app.exec();
}
