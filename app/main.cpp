#include "app/MainForm.h"
#include "lib/Application.h"
#include "pages/Pages.h"

int main(int argc, char** argv) {
    Application app(argc, argv);
    Pages::install();
    TMainForm mainForm;
    mainForm.FormShow();
    return app.exec();
}
