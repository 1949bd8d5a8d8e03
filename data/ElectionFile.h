#pragma once

#include <optional>
#include <QByteArray>
#include <QList>
#include <QString>

// An election file (NAME.gozidar): one election's candidates and criteria, as
// a publisher made them, in an SQLite file of its own schema. The reader
// trusts nothing in it: it checks the size before anything is read, reads the
// file on a connection of its own, in memory and read-only, with the engine's
// defensive settings, requires the schema to be exactly its own and every
// value to be of its type and within its limits, and decodes every picture.
namespace ElectionFile {

enum class Kind { Presidential, Council };

struct Meta {
    QString title;
    Kind kind = Kind::Presidential;
    QString date; // as the publisher wrote it, e.g. 1404/03/28
    QString publisher;
    QString made; // when the file was written, UTC, ISO 8601: orders two files
};

struct Candidate {
    QString name;
    QString family;
    std::optional<int> birthYear;
    QString education;
    QString biography;
    QByteArray picture; // a JPEG, or empty
};

struct Criterion {
    QString title;
    std::optional<int> weight; // 0 to 20, or none
    QString subCriteria;
};

struct Election {
    Meta meta;
    QList<Candidate> candidates;
    QList<Criterion> criteria;
};

// The limits a file keeps, the publisher's tool and the reader alike.
namespace Limits {
constexpr qint64 FileBytes = 64 * 1024 * 1024;
constexpr int Candidates = 500;
constexpr int Criteria = 100;
constexpr int NameChars = 200;   // a name, a family, a title, an education
constexpr int TextChars = 20000; // a biography, a sub-criteria text
constexpr int PictureBytes = 256 * 1024;
constexpr int PictureSide = 600; // pixels, the longer side of a kept picture
constexpr int FirstYear = 1250;  // birth years, in the Iranian calendar
constexpr int LastYear = 1450;
} // namespace Limits

// The file's own marks: PRAGMA application_id and user_version.
constexpr int ApplicationId = 0x477A6431; // "Gzd1"
constexpr int FormatVersion = 1;

QString kindName(Kind kind); // "presidential" or "council"
std::optional<Kind> kindOf(const QString& name);
QString kindInPersian(Kind kind);

// Whether a text may stand in the file: no control characters but, where
// lineBreaks, the line feed; no marks that turn the direction of the text,
// no lone surrogates or non-characters.
bool plainText(const QString& text, bool lineBreaks = false);

// Whether bytes are a JPEG that decodes, no larger than the limits.
bool soundPicture(const QByteArray& bytes);

// What reading a file gave: the election, or why it was refused, in Persian.
struct Read {
    std::optional<Election> election;
    QString refusal;
};

// Reads and checks the whole file at path; nothing of it is trusted before.
Read read(const QString& path);
// The same on the bytes of a file (the fuzzer's way in).
Read readBytes(const QByteArray& bytes);

// Writes election, already checked, to a new file at path (replacing one
// there only once the new one is whole). Returns an empty string, or what
// went wrong.
QString write(const QString& path, const Election& election);

} // namespace ElectionFile
