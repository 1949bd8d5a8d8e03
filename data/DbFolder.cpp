#include "data/DbFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {

const char* const Files[] = {"gozidar.db", "text.data"};
const QString Database = QStringLiteral("gozidar.db");

// Whether this process can write the folder and the database in it: tried,
// since rights, attributes and read-only mounts all have their say.
bool writable(const QDir& folder) {
    if (!folder.exists())
        return false;
    QTemporaryFile probe(folder.filePath(QStringLiteral(".write-XXXXXX")));
    if (!probe.open())
        return false;
    QFile db(folder.filePath(Database));
    return !db.exists() || db.open(QIODevice::ReadWrite);
}

// The note beside his own DB folder: the folder in use, then the folder his
// own copy was made from.
QString notePath() {
    return QFileInfo(DbFolder::own()).absolutePath() + QStringLiteral("/in-use");
}

QStringList note() {
    QFile f(notePath());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(u'\n');
}

void writeNote(const QString& inUse, const QString& from) {
    QSaveFile f(notePath());
    if (f.open(QIODevice::WriteOnly)) {
        f.write((inUse + u'\n' + from + u'\n').toUtf8());
        f.commit(); // no note: he is told again at the next start, nothing worse
    }
}

QString canonical(const QString& folder) {
    const QString path = QFileInfo(folder).canonicalFilePath();
    return path.isEmpty() ? QFileInfo(folder).absoluteFilePath() : path;
}

QDateTime changed(const QString& folder) {
    return QFileInfo(QDir(folder).filePath(Database)).lastModified();
}

// The delivered files into his own folder, those he has not got yet; the
// database in place of his when renew, his own kept aside. False when his
// folder cannot be made.
bool copyInto(const QDir& mine, const QDir& beside, bool renew) {
    if (!QDir().mkpath(mine.path()))
        return false;
    if (renew) {
        const QString stamp =
            QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        if (!QFile::rename(mine.filePath(Database),
                           mine.filePath(Database + QStringLiteral(".older-") + stamp)))
            return false;
    }
    for (const char* file : Files) {
        const QString name = QString::fromLatin1(file);
        const QString to = mine.filePath(name);
        // Copied whole or not at all: QFile::copy writes a temporary file and renames it.
        if (!QFile::exists(to) && QFile::copy(beside.filePath(name), to))
            QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                          QFile::WriteUser);
    }
    return true;
}

} // namespace

namespace DbFolder {

QString own() {
    // Named here, not by the application's name, which a tool may not have set.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("gozidar/DB"));
}

Choice choose(const QString& programFolder) {
    const QDir beside(QDir(programFolder).filePath(QStringLiteral("DB")));
    // A folder that is not there at all is reported where it should be.
    if (!beside.exists())
        return {beside.path(), Why::Same, beside.path()};
    const QDir mine(own());
    const bool his = writable(beside);
    const QStringList noted = note();
    const QString inUse = noted.value(0), from = noted.value(1);
    const QString besidePath = canonical(beside.path()), minePath = canonical(mine.path());
    // His own copy counts beside the folder it was made from (or any, for a
    // copy made before the note); a folder he may not write leaves him no other.
    const bool hasOwn =
        QFile::exists(mine.filePath(Database)) && (!his || from.isEmpty() || from == besidePath);
    bool useOwn = !his, renew = false;
    Why why = his ? Why::Same : Why::NotWritable;
    if (hasOwn) {
        const QDateTime ownTime = changed(mine.path()), besideTime = changed(beside.path());
        // The newer; on a tie the one he has been using, his own where none is noted.
        const bool ownNewer = ownTime == besideTime ? inUse != besidePath : ownTime > besideTime;
        if (ownNewer) {
            useOwn = true;
            why = his ? Why::OwnNewer : Why::NotWritable;
        } else if (his) {
            why = Why::BesideNewer;
        } else {
            // Only a copy he has been using replaces his own, never one
            // delivered anew beside a program he may not write.
            useOwn = true;
            renew = inUse == besidePath;
            why = renew ? Why::OwnRenewed : Why::NotWritable;
        }
    }
    if (useOwn && !copyInto(mine, beside, renew))
        return {beside.path(), Why::Same, beside.path()}; // the first statement says what is wrong
    const QString folder = useOwn ? mine.path() : beside.path();
    const bool moved =
        inUse.isEmpty() ? useOwn || hasOwn : inUse != (useOwn ? minePath : besidePath);
    return {folder, moved || renew ? why : Why::Same, beside.path()};
}

void remember(const Choice& choice) {
    const QStringList noted{canonical(choice.folder), canonical(choice.beside)};
    if (note().mid(0, 2) != noted)
        writeNote(noted.at(0), noted.at(1));
}

} // namespace DbFolder
