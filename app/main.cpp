#include "app/MainForm.h"
#include "app/OneCopy.h"
#include "data/Connection.h"
#include "lib/Application.h"

int main(int argc, char** argv) {
    Application app(argc, argv);
    TMainForm mainForm;
    OneCopy copy(Connection::folder());
    if (!copy.claim())
        return 0;
    copy.bringToFrontOnRequest(&mainForm);
    mainForm.FormShow();
    return app.exec();
}
