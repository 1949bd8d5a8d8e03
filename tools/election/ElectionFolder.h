#pragma once

#include "data/ElectionFile.h"

#include <QString>
#include <QStringList>

// The publisher's folder of an election: election.ini, candidates.csv,
// criteria.csv and pictures/. Read and checked whole; every fault is told
// with its file and line, and an election is made only when there is none.
namespace ElectionFolder {

struct Result {
    ElectionFile::Election election;
    QStringList faults; // "candidates.csv:4: ...", in the order found
};

// Reads the folder at dir. made is the file's time stamp (UTC, ISO 8601).
Result read(const QString& dir, const QString& made);

// Only the folder's election.ini, into meta; returns its faults.
QStringList readMeta(const QString& dir, ElectionFile::Meta& meta);

// A picture the publisher gave (JPEG or PNG), as the file keeps it: a JPEG
// whose longer side is at most the limit, scaled down when larger. Empty,
// with why set, when it is no picture or too large to take.
QByteArray fitPicture(const QByteArray& bytes, QString* why);

// The time stamp of a file written now; SOURCE_DATE_EPOCH when set, so that
// a build makes the same file again.
QString madeNow();

} // namespace ElectionFolder
