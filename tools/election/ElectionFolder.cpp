#include "tools/election/ElectionFolder.h"

#include "data/Scale.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>

namespace ElectionFolder {

namespace {

using namespace ElectionFile;

// Pictures given larger than this are refused, not scaled.
constexpr qint64 GivenPictureBytes = 20 * 1024 * 1024;
constexpr int GivenPictureSide = 8000;

// Collects the faults of one file, each with its line.
struct Faults {
    QStringList* out;
    QString file;
    // Line 0: the file as a whole.
    void add(int line, const QString& what) const {
        *out << (line > 0 ? QStringLiteral("%1:%2: %3").arg(file).arg(line).arg(what)
                          : QStringLiteral("%1: %2").arg(file, what));
    }
};

// A file's text, decoded as UTF-8 (a byte order mark dropped), line breaks as
// line feeds; nullopt with a fault when it is missing or not UTF-8.
std::optional<QString> textOf(const QString& dir, const Faults& faults) {
    QFile file(QDir(dir).filePath(faults.file));
    if (!file.open(QIODevice::ReadOnly)) {
        faults.add(0, QStringLiteral("the file is missing or cannot be read"));
        return std::nullopt;
    }
    QStringDecoder utf8(QStringDecoder::Utf8); // a byte order mark is dropped
    QString text = utf8.decode(file.readAll());
    if (utf8.hasError()) {
        faults.add(0, QStringLiteral("the file is not UTF-8 text"));
        return std::nullopt;
    }
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

// A number as typed: Persian and Arabic-Indic digits as ASCII ones.
QString asciiDigits(const QString& s) {
    return Scale::asciiDigits(s).trimmed();
}

// A whole number in [low, high]; nullopt for an empty text; ok false when it is neither.
std::optional<int> number(const QString& text, int low, int high, bool* ok) {
    const QString digits = asciiDigits(text);
    *ok = true;
    if (digits.isEmpty())
        return std::nullopt;
    static const QRegularExpression Whole(QStringLiteral("^[0-9]{1,6}$"));
    const int n = digits.toInt();
    *ok = Whole.match(digits).hasMatch() && n >= low && n <= high;
    return n;
}

struct Record {
    int line = 0;
    QStringList fields;
};

// The records of a CSV text (RFC 4180: fields in double quotes may hold
// commas, quotes doubled and line breaks), each with the line it begins on.
QList<Record> records(const QString& text, const Faults& faults) {
    QList<Record> out;
    Record r{1, {}};
    QString field;
    bool quoted = false, inQuotes = false;
    int line = 1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (inQuotes) {
            if (c == u'"' && i + 1 < text.size() && text.at(i + 1) == u'"')
                field += u'"', ++i;
            else if (c == u'"')
                inQuotes = false;
            else {
                if (c == u'\n')
                    ++line;
                field += c;
            }
        } else if (c == u'"' && field.isEmpty() && !quoted) {
            inQuotes = quoted = true;
        } else if (c == u',') {
            r.fields << field, field.clear(), quoted = false;
        } else if (c == u'\n') {
            r.fields << field, field.clear(), quoted = false;
            if (!(r.fields.size() == 1 && r.fields.first().isEmpty()))
                out << r;
            r = Record{++line, {}};
        } else {
            field += c;
        }
    }
    if (inQuotes)
        faults.add(r.line, QStringLiteral("a quoted field is not closed"));
    r.fields << field;
    if (!(r.fields.size() == 1 && r.fields.first().isEmpty()))
        out << r;
    return out;
}

// The records of a CSV file under its header, which must name every column
// of columns and no other; a field by column name. Empty with faults when not.
struct Table {
    QList<Record> rows;
    QHash<QString, int> at;
    QString field(const Record& r, const char* column) const {
        return r.fields.value(at.value(QString::fromLatin1(column)));
    }
};

std::optional<Table> table(const QString& dir, const Faults& faults, const QStringList& columns) {
    const std::optional<QString> text = textOf(dir, faults);
    if (!text)
        return std::nullopt;
    QList<Record> all = records(*text, faults);
    if (all.isEmpty()) {
        faults.add(1, QStringLiteral("the header line is missing"));
        return std::nullopt;
    }
    Table t;
    const Record header = all.takeFirst();
    for (int i = 0; i < header.fields.size(); ++i) {
        const QString name = header.fields.at(i).trimmed();
        if (!columns.contains(name))
            faults.add(header.line, QStringLiteral("unknown column \"%1\"").arg(name));
        t.at.insert(name, i);
    }
    bool whole = true;
    for (const QString& c : columns)
        if (!t.at.contains(c)) {
            faults.add(header.line, QStringLiteral("the column \"%1\" is missing").arg(c));
            whole = false;
        }
    if (!whole)
        return std::nullopt;
    for (const Record& r : std::as_const(all)) {
        if (r.fields.size() != header.fields.size())
            faults.add(r.line, QStringLiteral("%1 fields where the header has %2")
                                   .arg(r.fields.size())
                                   .arg(header.fields.size()));
        else
            t.rows << r;
    }
    return t;
}

// A text field: trimmed, within chars, without control characters.
QString text(const Table& t, const Record& r, const char* column, int chars, bool lineBreaks,
             const Faults& faults) {
    const QString value = t.field(r, column).trimmed();
    if (!plainText(value, lineBreaks))
        faults.add(r.line, QStringLiteral("the %1 holds a control character").arg(column));
    if (value.size() > chars)
        faults.add(r.line,
                   QStringLiteral("the %1 is longer than %2 characters").arg(column).arg(chars));
    return value;
}

void readMeta(const QString& dir, Meta& m, QStringList& out) {
    const Faults faults{&out, QStringLiteral("election.ini")};
    const std::optional<QString> content = textOf(dir, faults);
    if (!content)
        return;
    QHash<QString, QString> values;
    const QStringList lines = content->split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith(u'#') || line.startsWith(u';') ||
            line == QLatin1String("[election]"))
            continue;
        const qsizetype eq = line.indexOf(u'=');
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        if (eq < 0)
            faults.add(i + 1, QStringLiteral("not a line of the form key = value"));
        else if (!QStringList{u"title"_qs, u"kind"_qs, u"date"_qs, u"publisher"_qs}.contains(key))
            faults.add(i + 1, QStringLiteral("unknown key \"%1\"").arg(key));
        else if (values.contains(key))
            faults.add(i + 1, QStringLiteral("\"%1\" is given twice").arg(key));
        else if (!plainText(value) || value.size() > Limits::NameChars)
            faults.add(i + 1,
                       QStringLiteral("the %1 holds a control character or is too long").arg(key));
        else
            values.insert(key, value);
    }
    for (const char* key : {"title", "kind", "date", "publisher"})
        if (values.value(QString::fromLatin1(key)).isEmpty())
            faults.add(0, QStringLiteral("\"%1\" is missing").arg(key));
    m.title = values.value(u"title"_qs);
    m.date = asciiDigits(values.value(u"date"_qs));
    m.publisher = values.value(u"publisher"_qs);
    const QString kind = values.value(u"kind"_qs);
    if (!kind.isEmpty() && !kindOf(kind))
        faults.add(0, QStringLiteral("the kind is \"%1\", not presidential or council").arg(kind));
    m.kind = kindOf(kind).value_or(Kind::Presidential);
    static const QRegularExpression Date(QStringLiteral("^[0-9]{4}[/-][0-9]{1,2}[/-][0-9]{1,2}$"));
    if (!m.date.isEmpty() && !Date.match(m.date).hasMatch())
        faults.add(0, QStringLiteral("the date \"%1\" is not of the form 1404/03/28").arg(m.date));
}

QByteArray picture(const QString& dir, const QString& name, int line, const Faults& faults) {
    if (name.isEmpty())
        return {};
    if (name.contains(u'/') || name.contains(u'\\') || name.startsWith(u'.')) {
        faults.add(line,
                   QStringLiteral("the picture \"%1\" is not a file name in pictures/").arg(name));
        return {};
    }
    QFile file(QDir(dir).filePath(QStringLiteral("pictures/") + name));
    if (!file.open(QIODevice::ReadOnly)) {
        faults.add(line, QStringLiteral("the picture pictures/%1 is missing").arg(name));
        return {};
    }
    if (file.size() > GivenPictureBytes) {
        faults.add(line, QStringLiteral("the picture pictures/%1 is larger than 20 MB").arg(name));
        return {};
    }
    QString why;
    const QByteArray kept = fitPicture(file.readAll(), &why);
    if (kept.isEmpty())
        faults.add(line, QStringLiteral("the picture pictures/%1 %2").arg(name, why));
    return kept;
}

void readCandidates(const QString& dir, QList<Candidate>& list, QStringList& out) {
    const Faults faults{&out, QStringLiteral("candidates.csv")};
    const std::optional<Table> t = table(dir, faults,
                                         {u"name"_qs, u"family"_qs, u"birth_year"_qs,
                                          u"education"_qs, u"biography"_qs, u"picture"_qs});
    if (!t)
        return;
    QHash<QString, int> lineOf;
    for (const Record& r : t->rows) {
        Candidate c;
        c.name = text(*t, r, "name", Limits::NameChars, false, faults);
        c.family = text(*t, r, "family", Limits::NameChars, false, faults);
        c.education = text(*t, r, "education", Limits::NameChars, false, faults);
        c.biography = text(*t, r, "biography", Limits::TextChars, true, faults);
        bool ok = true;
        c.birthYear = number(t->field(r, "birth_year"), Limits::FirstYear, Limits::LastYear, &ok);
        if (!ok)
            faults.add(r.line, QStringLiteral("the birth year \"%1\" is not a year from %2 to %3")
                                   .arg(t->field(r, "birth_year").trimmed())
                                   .arg(Limits::FirstYear)
                                   .arg(Limits::LastYear));
        c.picture = picture(dir, t->field(r, "picture").trimmed(), r.line, faults);
        if (c.name.isEmpty())
            faults.add(r.line, QStringLiteral("the name is empty"));
        else if (lineOf.contains(c.name))
            faults.add(r.line, QStringLiteral("the name \"%1\" is given on line %2 already")
                                   .arg(c.name)
                                   .arg(lineOf.value(c.name)));
        lineOf.insert(c.name, r.line);
        list << c;
    }
    if (list.size() > Limits::Candidates)
        faults.add(0, QStringLiteral("more than %1 candidates").arg(Limits::Candidates));
}

void readCriteria(const QString& dir, QList<Criterion>& list, QStringList& out) {
    const Faults faults{&out, QStringLiteral("criteria.csv")};
    const std::optional<Table> t =
        table(dir, faults, {u"title"_qs, u"weight"_qs, u"subcriteria"_qs});
    if (!t)
        return;
    QHash<QString, int> lineOf;
    for (const Record& r : t->rows) {
        Criterion c;
        c.title = text(*t, r, "title", Limits::NameChars, false, faults);
        c.subCriteria = text(*t, r, "subcriteria", Limits::TextChars, true, faults);
        bool ok = true;
        c.weight = number(t->field(r, "weight"), Scale::Min, Scale::Max, &ok);
        if (!ok)
            faults.add(r.line,
                       QStringLiteral("the weight \"%1\" is not a whole number from 0 to 20")
                           .arg(t->field(r, "weight").trimmed()));
        if (c.title.isEmpty())
            faults.add(r.line, QStringLiteral("the title is empty"));
        else if (lineOf.contains(c.title))
            faults.add(r.line, QStringLiteral("the title \"%1\" is given on line %2 already")
                                   .arg(c.title)
                                   .arg(lineOf.value(c.title)));
        lineOf.insert(c.title, r.line);
        list << c;
    }
    if (list.isEmpty())
        faults.add(0, QStringLiteral("no criterion is given"));
    if (list.size() > Limits::Criteria)
        faults.add(0, QStringLiteral("more than %1 criteria").arg(Limits::Criteria));
}

} // namespace

QByteArray fitPicture(const QByteArray& bytes, QString* why) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QByteArray format = reader.format();
    if (format != "jpeg" && format != "png") {
        *why = QStringLiteral("is not a JPEG or PNG picture");
        return {};
    }
    const QSize size = reader.size();
    if (size.width() > GivenPictureSide || size.height() > GivenPictureSide) {
        *why = QStringLiteral("is larger than %1 x %1 pixels").arg(GivenPictureSide);
        return {};
    }
    QImage image = reader.read();
    if (image.isNull()) {
        *why = QStringLiteral("cannot be decoded (%1)").arg(reader.errorString());
        return {};
    }
    if (image.width() > Limits::PictureSide || image.height() > Limits::PictureSide)
        image = image.scaled(Limits::PictureSide, Limits::PictureSide, Qt::KeepAspectRatio,
                             Qt::SmoothTransformation);
    // A transparent ground shows white, as on paper.
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter(&flat).drawImage(0, 0, image);
    for (int quality : {85, 70, 50}) {
        QByteArray jpeg;
        QBuffer out(&jpeg);
        out.open(QIODevice::WriteOnly);
        flat.save(&out, "JPEG", quality);
        if (jpeg.size() <= Limits::PictureBytes)
            return jpeg;
    }
    *why = QStringLiteral("stays larger than %1 KB as a JPEG").arg(Limits::PictureBytes / 1024);
    return {};
}

QString madeNow() {
    bool ok = false;
    const qint64 epoch = qEnvironmentVariable("SOURCE_DATE_EPOCH").toLongLong(&ok);
    const QDateTime at =
        ok ? QDateTime::fromSecsSinceEpoch(epoch, Qt::UTC) : QDateTime::currentDateTimeUtc();
    return at.toString(Qt::ISODate);
}

QStringList readMeta(const QString& dir, ElectionFile::Meta& meta) {
    QStringList faults;
    readMeta(dir, meta, faults);
    return faults;
}

Result read(const QString& dir, const QString& made) {
    Result r;
    readMeta(dir, r.election.meta, r.faults);
    r.election.meta.made = made;
    readCandidates(dir, r.election.candidates, r.faults);
    readCriteria(dir, r.election.criteria, r.faults);
    if (r.election.candidates.isEmpty() && r.election.meta.kind == Kind::Presidential &&
        r.faults.isEmpty())
        r.faults << QStringLiteral("candidates.csv: no candidate is given");
    return r;
}

} // namespace ElectionFolder
