#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QString>

class QWidget;

// One copy of the program for each DB folder. The first copy holds a lock in
// the folder (taken over when the copy that held it has died) and listens for
// the copies started after it; a later copy asks it to come to the front and
// ends, or, when it cannot reach it, says so in the message dialog and ends.
// A copy on another DB folder is not affected. Where the platform keeps one
// copy itself (a browser's tab), its word is taken instead.
class OneCopy {
public:
    explicit OneCopy(const QString& folder);
    OneCopy(const OneCopy&) = delete;
    OneCopy& operator=(const OneCopy&) = delete;

    // True when this copy may run: it holds the folder, or the folder cannot
    // hold a lock at all (the database reports that folder's problems itself).
    // False when another copy holds it: that copy was asked to come to the
    // front, or the voter was told.
    bool claim();

    // The window brought to the front when a later copy asks for it.
    void bringToFrontOnRequest(QWidget* window);

    // The message when the running copy cannot be reached.
    static QString alreadyOpen();

private:
    bool askRunningCopy() const;

    QLockFile m_lock;
    QString m_name;
    QLocalServer m_server;
};
