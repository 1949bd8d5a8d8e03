#include "data/RtfReader.h"

#include <QFile>
#include <QTextCursor>
#include <QTextDocument>

namespace Rtf {

// Placeholder: plain text of the document, to be replaced by the full reader.
void read(const QByteArray& data, QTextDocument& doc) {
    doc.clear();
    QTextCursor cursor(&doc);
    cursor.insertText(QString::fromLatin1(data));
}

bool readFile(const QString& path, QTextDocument& doc) {
    doc.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    read(file.readAll(), doc);
    return true;
}

} // namespace Rtf
