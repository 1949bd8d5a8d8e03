#pragma once

#include <QLocalServer>
#include <QString>

#include <functional>

class QWidget;

// One copy of the program for each DB folder. The first copy holds a lock on
// DB/gozidar.lock for as long as it runs: the system's own file lock, which
// goes with the process that held it, however it ended. What the file says
// (written by a copy that lost its power, or on another computer) never
// counts: only whether a live process holds it. The copy that holds it
// listens for the copies started after it; a later copy asks it to come to
// the front and ends, or, when it cannot reach it, says so and ends. A copy on
// another DB folder is not affected. Where the platform keeps one copy
// itself (a browser's tab), its word is taken instead.
class OneCopy {
public:
    // What the lock file told when it was tried.
    enum class Lock {
        Ours,       // held by this copy now
        Held,       // held by a live copy
        Unknown,    // the file system cannot say (no locks there, no right to the file)
        Unwritable, // the lock file cannot be made (no space, no right to the folder)
        NoFolder,   // there is no folder: the database says so itself
    };

    explicit OneCopy(const QString& folder);
    ~OneCopy();
    OneCopy(const OneCopy&) = delete;
    OneCopy& operator=(const OneCopy&) = delete;

    // True when this copy may run: it holds the folder; the folder is not
    // there at all (the database reports that itself); or no lock can be
    // known there and the voter says the program is not open elsewhere.
    // False when another copy holds it (that copy was asked to come to the
    // front, or the voter was told), when the lock cannot be made (the voter
    // is told: the program never writes unlocked), or when the voter answers
    // No (the default) to the question.
    bool claim();

    // A file this copy was given to open (an election file double-clicked):
    // where another copy runs, it is handed to that copy with the request.
    void passOn(const QString& file) { m_file = file; }

    // The window brought to the front when a later copy asks for it. A dialog
    // that is up stays over it and keeps the keyboard; a window not shown yet
    // stays hidden. A file the later copy was given goes to open(), once the
    // request is answered.
    void bringToFrontOnRequest(QWidget* window, std::function<void(const QString&)> open = nullptr);

    // Where the copy of a DB folder listens for later copies.
    static QString meetingName(const QString& folder);
    // The request a later copy sends, and the file it carries (empty: none).
    static QByteArray request(const QString& file);
    static QString fileOf(const QByteArray& request);

    // The message when the running copy cannot be reached.
    static QString alreadyOpen();
    // The refusal when the lock cannot be made.
    static QString cannotLock();
    // The question when no lock can be known.
    static QString openElsewhere();

private:
    Lock take();
    bool askRunningCopy() const;

    QString m_path;
    QString m_name;
    QString m_file;
    QLocalServer m_server;
    // The open lock file, kept for the life of the copy: -1 / null for none.
    qintptr m_handle = -1;
};
