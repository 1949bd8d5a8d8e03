#include "app/MainForm.h"
#include "lib/Application.h"

int main(int argc, char** argv) {
    Application app(argc, argv);
    TMainForm mainForm;
    mainForm.FormShow();
    return app.exec();
}
