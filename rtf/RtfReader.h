#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

// A small reader of RTF documents into a QTextDocument, right to left.
namespace Rtf {

// Replaces the content of doc with the document in data. Malformed input
// never crashes or hangs; what can be read of it is kept.
void read(const QByteArray& data, QTextDocument& doc);

// Reads the file at path; false, with doc left empty, when it cannot be read.
bool readFile(const QString& path, QTextDocument& doc);

} // namespace Rtf
