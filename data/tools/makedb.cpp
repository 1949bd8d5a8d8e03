// Makes the delivered database from the schema and the suggestions, only when
// it is missing: an existing database holds a user's data and is left alone.
#include "data/Connection.h"
#include "data/Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: makedb DB/gozidar.db suggestions.sql\n");
        return 2;
    }
    const QString target = args.at(1);
    if (QFileInfo::exists(target))
        return 0;
    QFile seed(args.at(2));
    if (!seed.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "makedb: cannot read %s\n", qPrintable(args.at(2)));
        return 1;
    }
    QDir().mkpath(QFileInfo(target).absolutePath());
    try {
        Schema::createDatabase(target, QString::fromUtf8(seed.readAll()));
    } catch (const DbError& e) {
        std::fprintf(stderr, "makedb: %s\n", e.what());
        return 1;
    }
    std::printf("makedb: created %s\n", qPrintable(target));
    return 0;
}
