#include "data/DbFolder.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {

const char* const Files[] = {"gozidar.db", "text.data"};

// Whether this process can write the folder and the database in it: tried,
// since rights, attributes and read-only mounts all have their say.
bool writable(const QDir& folder) {
    if (!folder.exists())
        return false;
    QTemporaryFile probe(folder.filePath(QStringLiteral(".write-XXXXXX")));
    if (!probe.open())
        return false;
    QFile db(folder.filePath(QStringLiteral("gozidar.db")));
    return !db.exists() || db.open(QIODevice::ReadWrite);
}

} // namespace

namespace DbFolder {

QString own() {
    // Named here, not by the application's name, which a tool may not have set.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("gozidar/DB"));
}

QString choose(const QString& programFolder) {
    const QDir beside(QDir(programFolder).filePath(QStringLiteral("DB")));
    // A folder that is not there at all is reported where it should be.
    if (!beside.exists() || writable(beside))
        return beside.path();
    const QDir mine(own());
    if (!QDir().mkpath(mine.path()))
        return beside.path(); // the first statement says what is wrong
    for (const char* file : Files) {
        const QString name = QString::fromLatin1(file);
        const QString to = mine.filePath(name);
        // Copied whole or not at all: QFile::copy writes a temporary file and renames it.
        if (!QFile::exists(to) && QFile::copy(beside.filePath(name), to))
            QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                          QFile::WriteUser);
    }
    return mine.path();
}

} // namespace DbFolder
