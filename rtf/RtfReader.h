#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

// A small reader of RTF documents into a QTextDocument, right to left.
namespace Rtf {

// How much of a document was read: none of it (not RTF, or no such file,
// doc left empty), the whole, or what fits the bounds of the layout (fonts
// up to 72 points, 5,000 lines, 200,000 characters), the rest left out.
enum class Read { None, Whole, Cut };

// Replaces the content of doc with the document in data. Malformed input
// never crashes or hangs; what can be read of it is kept.
Read read(const QByteArray& data, QTextDocument& doc);

// Reads the file at path.
Read readFile(const QString& path, QTextDocument& doc);

} // namespace Rtf
