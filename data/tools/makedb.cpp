// Makes the delivered database from the schema and the suggestions, only when
// it is missing: an existing database holds a user's data and is left alone.
// With a folder of pictures, PICTURES/N.jpg becomes the picture (Pic) of the
// suggested candidate whose CandidateId is N.
#include "data/Connection.h"
#include "data/Schema.h"

#include <cstdio>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

// The pictures as statements of the seed: bytes as a literal, no value
// from outside but a file's contents and a number of its name.
static QString pictures(const QDir& folder) {
    QString sql;
    for (const QFileInfo& file : folder.entryInfoList({QStringLiteral("*.jpg")}, QDir::Files)) {
        bool number = false;
        const int id = file.completeBaseName().toInt(&number);
        QFile f(file.filePath());
        if (!number || !f.open(QIODevice::ReadOnly))
            continue;
        sql += QStringLiteral("UPDATE DefaultCandidates SET Pic = X'%1' WHERE CandidateId = %2;\n")
                   .arg(QString::fromLatin1(f.readAll().toHex()))
                   .arg(id);
    }
    return sql;
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3 && args.size() != 4) {
        std::fprintf(stderr, "usage: makedb DB/gozidar.db suggestions.sql [PICTURES]\n");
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
    QString sql = QString::fromUtf8(seed.readAll()) + u'\n';
    if (args.size() == 4)
        sql += pictures(QDir(args.at(3)));
    QDir().mkpath(QFileInfo(target).absolutePath());
    try {
        Schema::createDatabase(target, sql);
    } catch (const DbError& e) {
        std::fprintf(stderr, "makedb: %s\n", e.what());
        return 1;
    }
    std::printf("makedb: created %s\n", qPrintable(target));
    return 0;
}
