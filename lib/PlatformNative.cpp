#include "lib/Platform.h"

#include "data/DbFolder.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

namespace Platform {

QString dbFolder(const QString& programFolder) {
    return DbFolder::choose(programFolder);
}

Copy claimCopy() {
    return Copy::ByLockFile;
}

QString openElsewhere() {
    // Two short lines: all the message dialog holds.
    return QStringLiteral("نرم افزار گزیدار هم\u200Cاکنون باز است؛ همان پنجره را به کار ببرید.");
}

void keep() {}

QString saveFile(QWidget* parent, const QString& title, const QString& name, const QString& filter,
                 const WriteFile& write, QString* error) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    const QString path =
        QFileDialog::getSaveFileName(parent, title, QDir(folder).filePath(name), filter);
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
