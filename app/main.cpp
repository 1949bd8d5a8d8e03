#include "app/MainForm.h"
#include "app/OneCopy.h"
#include "app/Safekeeping.h"
#include "data/Connection.h"
#include "lib/Application.h"
#include "lib/Platform.h"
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
    keepSafe(QDate::currentDate());
    Platform::keep(); // the day's backup
    mainForm.FormShow();
    return app.exec();
}
