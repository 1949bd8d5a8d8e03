// The publisher's command: checks an election's folder and writes its file.
//   election DIR [OUT]             DIR/election.ini, candidates.csv, criteria.csv and
//                                  pictures/ into OUT (DIR's name + .gozidar by default)
//   election --ship DB FOLDER OUT  the suggestions of the database DB, under the
//                                  election.ini of FOLDER, into OUT, and that
//                                  election recorded in DB as the one it holds
// Every fault is printed with its file and line; then nothing is written.
#include "data/Connection.h"
#include "data/Elections.h"
#include "tools/election/ElectionFolder.h"

#include <cstdio>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

int usage() {
    std::fprintf(stderr, "usage: election DIR [OUT.gozidar]\n"
                         "       election --ship DB/gozidar.db FOLDER OUT.gozidar\n");
    return 2;
}

int written(const QString& out, const ElectionFile::Election& e) {
    const QString failure = ElectionFile::write(out, e);
    if (!failure.isEmpty()) {
        std::fprintf(stderr, "election: %s\n", qUtf8Printable(failure));
        return 1;
    }
    std::printf("election: wrote %s: %lld candidates, %lld criteria\n", qUtf8Printable(out),
                qlonglong(e.candidates.size()), qlonglong(e.criteria.size()));
    return 0;
}

int faulty(const QStringList& faults) {
    for (const QString& f : faults)
        std::fprintf(stderr, "%s\n", qUtf8Printable(f));
    std::fprintf(stderr, "election: %lld faults; nothing was written\n", qlonglong(faults.size()));
    return 1;
}

// The delivered database's suggestions as the election file shipped with it.
int ship(const QString& db, const QString& folder, const QString& out) {
    ElectionFile::Election e;
    const QStringList faults = ElectionFolder::readMeta(folder, e.meta);
    if (!faults.isEmpty())
        return faulty(faults);
    e.meta.made = ElectionFolder::madeNow();
    try {
        Connection::setFolder(QFileInfo(db).absolutePath());
        const ElectionFile::Election stored = Elections::suggestions();
        e.criteria = stored.criteria;
        e.candidates = stored.candidates;
        QStringList pictureFaults;
        for (ElectionFile::Candidate& c : e.candidates) {
            QString why;
            if (!c.picture.isEmpty() &&
                (c.picture = ElectionFolder::fitPicture(c.picture, &why)).isEmpty())
                pictureFaults << QStringLiteral("%1: the picture of %2 %3").arg(db, c.name, why);
        }
        if (!pictureFaults.isEmpty())
            return faulty(pictureFaults);
        if (const int rc = written(out, e))
            return rc;
        Elections::replaceSuggestions(e);
        Connection::close();
    } catch (const DbError& error) {
        std::fprintf(stderr, "election: %s\n", qUtf8Printable(error.text()));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Pictures are decoded and scaled on images alone: no screen is needed.
    QCoreApplication app(argc, argv);
#ifdef Q_OS_WIN
    SetConsoleOutputCP(CP_UTF8); // what it prints is UTF-8 everywhere
#endif
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 4 && args.first() == QLatin1String("--ship"))
        return ship(args.at(1), args.at(2), args.at(3));
    if (args.isEmpty() || args.size() > 2 || args.first().startsWith(u'-'))
        return usage();
    const QString dir = args.at(0);
    if (!QFileInfo(dir).isDir()) {
        std::fprintf(stderr, "election: %s is not a folder\n", qUtf8Printable(dir));
        return 1;
    }
    const QString out =
        args.size() == 2 ? args.at(1) : QDir(dir).dirName() + QStringLiteral(".gozidar");
    const ElectionFolder::Result r = ElectionFolder::read(dir, ElectionFolder::madeNow());
    if (!r.faults.isEmpty())
        return faulty(r.faults);
    return written(out, r.election);
}
