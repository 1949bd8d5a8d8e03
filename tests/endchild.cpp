// The program's pages in a process of their own, ended from outside by the
// ending tests:
//
//   endchild DB   signs user "a" in, opens the weighting page, types 7 into
//                 its first box without leaving it, prints "typed", and runs
//                 until the session ends it
#include "TestKit.h"

#include "app/Ending.h"
#include "data/Connection.h"
#include "lib/Application.h"
#include "lib/NumericEdit.h"
#include "pages/Pages.h"

#include <cstdio>

int main(int argc, char** argv) {
    Application app(argc, argv);
    Pages::install();
    if (argc != 2) {
        std::fprintf(stderr, "usage: endchild DB\n");
        return 2;
    }
    Connection::setFolder(QString::fromLocal8Bit(argv[1]));
    Host host;
    Voter(host, QStringLiteral("a"));
    MenuDriver(host).open(Form::Weighting);
    NumericEdit* box = WeightingDriver(host).boxes().value(0);
    if (!box || !QTest::qWaitForWindowActive(box->window()))
        return 3;
    QTest::mouseClick(box, Qt::LeftButton);
    box->selectAll();
    typeText(box, QStringLiteral("7"));
    endWithTheSession();
    std::puts("typed");
    std::fflush(stdout);
    return app.exec();
}
