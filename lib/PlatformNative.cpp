#include "lib/Platform.h"

#include "data/DbFolder.h"
#include "lib/Lib.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

namespace Platform {

DbFolder::Choice dbFolder(const QString& programFolder) {
    return DbFolder::choose(programFolder);
}

Copy claimCopy() {
    return Copy::ByLockFile;
}

QString inAnotherTab() {
    return {}; // a desktop system has no tabs: the lock file decides
}

bool hasThreads() {
    return true;
}

void keep() {}

QString saveFile(QWidget* parent, const QString& title, const QString& name, const QString& filter,
                 const WriteFile& write, QString* error) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    const QString path = QFileDialog::getSaveFileName(parent, title, QDir(folder).filePath(name),
                                                      filter, nullptr, TLib::fileDialogOptions());
    if (path.isEmpty() || !write(path, error))
        return {};
    return path;
}

bool printsAsPdf() {
    return false;
}

bool printPdf(const WriteFile&, QString*) {
    return false;
}

} // namespace Platform
