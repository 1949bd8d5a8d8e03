#pragma once

#include <QString>

// Where the program keeps its data. The DB folder beside the program, as
// delivered, wherever the voter may write there (the portable folder, the
// Windows install). Where he may not (a system install under /opt, a folder
// made read-only), his own DB folder in his data folder
// (~/.local/share/gozidar/DB), made from the one beside the program.
//
// One database at a time: a note in his data folder names the DB folder he
// has been using, and a later start never leaves it for an older copy. Of the
// two, the newer (by the database file's own time) is used; the newer beside
// the program but not his to write is copied into his own folder, his older
// copy kept aside. His own copy is never replaced by a database beside the
// program that he has not used (an upgrade of the program changes only that).
namespace DbFolder {

// Why the folder in use is not the one he used last: what he is told, once.
enum class Why {
    Same,        // the folder he has been using, or the one beside the program as delivered
    NotWritable, // the folder beside the program is not his to write: his own is used
    OwnNewer,    // his own copy is newer than the one beside the program
    BesideNewer, // the copy beside the program is newer, and his to write: it is used
    OwnRenewed,  // the copy beside the program is newer but not his to write: copied into his own
};

struct Choice {
    QString folder;      // the DB folder to use
    Why why = Why::Same; // anything but Same: he is told, once
    QString beside;      // the DB folder beside the program
};

// The DB folder for the program in programFolder. Nothing is noted yet.
Choice choose(const QString& programFolder);

// Notes the folder in use once the voter has been told.
void remember(const Choice& choice);

// The voter's own DB folder, used where the one beside the program is not his to write.
QString own();

} // namespace DbFolder
