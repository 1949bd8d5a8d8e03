#include "data/ElectionFile.h"

#include "data/Scale.h"

#include <iterator>
#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSet>
#include <QStringDecoder>
#include <QtEndian>
#include <sqlite3.h>

namespace ElectionFile {

namespace {

// The file's tables, written with these very texts and required to be
// there with them, letter for letter: nothing else may stand in its schema.
const char* const Tables[][2] = {
    {"Election", "CREATE TABLE Election (Title TEXT NOT NULL, Kind TEXT NOT NULL, "
                 "Date TEXT NOT NULL, Publisher TEXT NOT NULL, Made TEXT NOT NULL)"},
    {"Candidates", "CREATE TABLE Candidates (Position INTEGER PRIMARY KEY, Name TEXT NOT NULL, "
                   "Family TEXT NOT NULL, BirthYear INTEGER, Education TEXT NOT NULL, "
                   "Biography TEXT NOT NULL, Picture BLOB)"},
    {"Criteria", "CREATE TABLE Criteria (Position INTEGER PRIMARY KEY, Title TEXT NOT NULL, "
                 "Weight INTEGER, SubCriteria TEXT NOT NULL)"},
};

// clang-format off
const QString TooLarge = QStringLiteral("این فایل بزرگ\u200Cتر از آن است که فایل انتخابات باشد.");
const QString NotOurs = QStringLiteral("این فایل، فایل انتخابات گزیدار نیست.");
const QString Foreign = QStringLiteral("این فایل پایگاه داده برنامه دیگری است، نه فایل انتخابات گزیدار.");
const QString Newer = QStringLiteral("این فایل انتخابات را نسخه تازه\u200Cتری از برنامه ساخته است.");
const QString Damaged = QStringLiteral("فایل انتخابات آسیب دیده یا ناقص است.");
const QString Unreadable = QStringLiteral("فایل انتخابات خوانده نشد.");
const QString BadContent = QStringLiteral("فایل انتخابات درست نیست: %1");
const QString BadPicture = QStringLiteral("تصویر «%1» باز نمی\u200Cشود.");
const QString BadCandidate = QStringLiteral("نامزد شماره %1 درست نیست.");
const QString BadCriterion = QStringLiteral("معیار شماره %1 درست نیست.");
const QString BadElection = QStringLiteral("عنوان، نوع یا تاریخ انتخابات درست نیست.");
const QString Twice = QStringLiteral("«%1» دو بار آمده است.");
const QString Empty = QStringLiteral("نامزد یا معیاری در آن نیست.");
const QString TooMany = QStringLiteral("نامزدها یا معیارهای آن بیش از اندازه است.");
// clang-format on

// A connection of its own, closed when it goes.
struct Handle {
    sqlite3* db = nullptr;
    ~Handle() { sqlite3_close_v2(db); }
};

// A statement of the file's connection, finalized when it goes.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
            stmt = nullptr;
    }
    ~Statement() { sqlite3_finalize(stmt); }
    bool row() { return stmt && sqlite3_step(stmt) == SQLITE_ROW; }
};

// Why a file is refused, thrown inside the reader only.
struct Refused {
    QString why;
};

[[noreturn]] void refuse(const QString& why) {
    throw Refused{why};
}

// A column that must be text of at most chars characters; lineBreaks as in plainText.
QString textColumn(sqlite3_stmt* stmt, int column, int chars, bool lineBreaks, const QString& why) {
    if (sqlite3_column_type(stmt, column) != SQLITE_TEXT)
        refuse(why);
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt, column));
    const int size = sqlite3_column_bytes(stmt, column);
    if (size > chars * 4)
        refuse(why);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(QByteArrayView(bytes, size));
    if (utf8.hasError() || text.size() > chars || !plainText(text, lineBreaks))
        refuse(why);
    return text;
}

// A column that must be an integer in [low, high], or NULL where optional.
std::optional<int> numberColumn(sqlite3_stmt* stmt, int column, int low, int high,
                                const QString& why) {
    const int type = sqlite3_column_type(stmt, column);
    if (type == SQLITE_NULL)
        return std::nullopt;
    const sqlite3_int64 value = sqlite3_column_int64(stmt, column);
    if (type != SQLITE_INTEGER || value < low || value > high)
        refuse(why);
    return int(value);
}

quint32 bigEndian32(const QByteArray& bytes, int at) {
    return qFromBigEndian<quint32>(bytes.constData() + at);
}

// The 100 bytes of an SQLite file's header: whose file it is, of which
// version, and whether it is whole.
void checkHeader(const QByteArray& bytes) {
    static const QByteArray Magic("SQLite format 3\0", 16);
    if (bytes.size() < 512 || !bytes.startsWith(Magic))
        refuse(NotOurs);
    if (qint32(bigEndian32(bytes, 68)) != ApplicationId)
        refuse(Foreign);
    const qint32 version = qint32(bigEndian32(bytes, 60));
    if (version > FormatVersion)
        refuse(Newer);
    if (version != FormatVersion)
        refuse(Damaged);
    quint32 pageSize = qFromBigEndian<quint16>(bytes.constData() + 16);
    if (pageSize == 1)
        pageSize = 65536;
    const quint32 pages = bigEndian32(bytes, 28);
    // The page count is kept by every writer since 3.7.0, valid while the
    // change counter matches the one stored with it.
    if (bigEndian32(bytes, 24) != bigEndian32(bytes, 92) || pageSize < 512 ||
        (pageSize & (pageSize - 1)) != 0 || qint64(pages) * pageSize != bytes.size())
        refuse(Damaged);
}

// The file's connection: in memory, read-only, on the bytes given (which
// must outlive it), with nothing of the file's schema trusted.
void openOn(Handle& h, QByteArray& bytes) {
    if (sqlite3_open_v2(":memory:", &h.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, nullptr) !=
        SQLITE_OK)
        refuse(Unreadable);
    sqlite3_db_config(h.db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(h.db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(h.db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
#ifdef SQLITE_DBCONFIG_ENABLE_VIEW
    sqlite3_db_config(h.db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
#endif
    sqlite3_limit(h.db, SQLITE_LIMIT_ATTACHED, 0);
    sqlite3_limit(h.db, SQLITE_LIMIT_LENGTH, int(Limits::FileBytes));
    sqlite3_limit(h.db, SQLITE_LIMIT_SQL_LENGTH, 100000);
    sqlite3_limit(h.db, SQLITE_LIMIT_COLUMN, 100);
    sqlite3_limit(h.db, SQLITE_LIMIT_EXPR_DEPTH, 100);
    auto* data = reinterpret_cast<unsigned char*>(bytes.data());
    if (sqlite3_deserialize(h.db, "main", data, bytes.size(), bytes.size(),
                            SQLITE_DESERIALIZE_READONLY) != SQLITE_OK)
        refuse(Damaged);
    sqlite3_exec(h.db, "PRAGMA cell_size_check = ON", nullptr, nullptr, nullptr);
}

// The schema holds the file's three tables as written, and nothing else;
// the file is whole by the engine's own check.
void checkSchema(sqlite3* db) {
    Statement whole(db, "PRAGMA integrity_check(1)");
    if (!whole.row() ||
        qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(whole.stmt, 0)), "ok") != 0)
        refuse(Damaged);
    Statement schema(db, "SELECT type, name, tbl_name, sql FROM sqlite_schema");
    int found = 0;
    while (schema.row()) {
        auto column = [&](int i) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(schema.stmt, i));
            return QByteArray(t ? t : "");
        };
        bool known = false;
        for (const auto& table : Tables)
            known = known || (column(0) == "table" && column(1) == table[0] &&
                              column(2) == table[0] && column(3) == table[1]);
        if (!known)
            refuse(Damaged);
        ++found;
    }
    if (found != int(std::size(Tables)))
        refuse(Damaged);
}

Meta readMeta(sqlite3* db) {
    Statement q(db, "SELECT Title, Kind, Date, Publisher, Made FROM Election");
    if (!q.row())
        refuse(BadContent.arg(BadElection));
    Meta m;
    m.title = textColumn(q.stmt, 0, Limits::NameChars, false, BadContent.arg(BadElection));
    const std::optional<Kind> kind =
        kindOf(textColumn(q.stmt, 1, Limits::NameChars, false, BadContent.arg(BadElection)));
    m.date = textColumn(q.stmt, 2, Limits::NameChars, false, BadContent.arg(BadElection));
    m.publisher = textColumn(q.stmt, 3, Limits::NameChars, false, BadContent.arg(BadElection));
    m.made = textColumn(q.stmt, 4, Limits::NameChars, false, BadContent.arg(BadElection));
    if (!kind || m.title.trimmed().isEmpty() || q.row() ||
        !QDateTime::fromString(m.made, Qt::ISODate).isValid())
        refuse(BadContent.arg(BadElection));
    m.kind = *kind;
    return m;
}

QList<Candidate> readCandidates(sqlite3* db) {
    Statement q(db, "SELECT Name, Family, BirthYear, Education, Biography, Picture "
                    "FROM Candidates ORDER BY Position");
    QList<Candidate> list;
    QSet<QString> names;
    while (q.row()) {
        if (list.size() == Limits::Candidates)
            refuse(BadContent.arg(TooMany));
        const QString bad = BadContent.arg(BadCandidate.arg(list.size() + 1));
        Candidate c;
        c.name = textColumn(q.stmt, 0, Limits::NameChars, false, bad);
        c.family = textColumn(q.stmt, 1, Limits::NameChars, false, bad);
        c.birthYear = numberColumn(q.stmt, 2, Limits::FirstYear, Limits::LastYear, bad);
        c.education = textColumn(q.stmt, 3, Limits::NameChars, false, bad);
        c.biography = textColumn(q.stmt, 4, Limits::TextChars, true, bad);
        const int type = sqlite3_column_type(q.stmt, 5);
        if (type != SQLITE_NULL) {
            const int size = sqlite3_column_bytes(q.stmt, 5);
            if (type != SQLITE_BLOB || size > Limits::PictureBytes)
                refuse(BadContent.arg(BadPicture.arg(c.name)));
            c.picture = QByteArray(static_cast<const char*>(sqlite3_column_blob(q.stmt, 5)), size);
            if (!soundPicture(c.picture))
                refuse(BadContent.arg(BadPicture.arg(c.name)));
        }
        if (c.name.trimmed().isEmpty())
            refuse(bad);
        if (names.contains(c.name))
            refuse(BadContent.arg(Twice.arg(c.name)));
        names.insert(c.name);
        list << c;
    }
    return list;
}

QList<Criterion> readCriteria(sqlite3* db) {
    Statement q(db, "SELECT Title, Weight, SubCriteria FROM Criteria ORDER BY Position");
    QList<Criterion> list;
    QSet<QString> titles;
    while (q.row()) {
        if (list.size() == Limits::Criteria)
            refuse(BadContent.arg(TooMany));
        const QString bad = BadContent.arg(BadCriterion.arg(list.size() + 1));
        Criterion c;
        c.title = textColumn(q.stmt, 0, Limits::NameChars, false, bad);
        c.weight = numberColumn(q.stmt, 1, Scale::Min, Scale::Max, bad);
        c.subCriteria = textColumn(q.stmt, 2, Limits::TextChars, true, bad);
        if (c.title.trimmed().isEmpty())
            refuse(bad);
        if (titles.contains(c.title))
            refuse(BadContent.arg(Twice.arg(c.title)));
        titles.insert(c.title);
        list << c;
    }
    return list;
}

// Binds and runs one row of the writer; false on failure.
bool insertRow(sqlite3* db, const char* sql, const QList<QVariant>& values) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
        return false;
    for (int i = 0; i < values.size(); ++i) {
        const QVariant& v = values.at(i);
        if (v.isNull())
            sqlite3_bind_null(stmt, i + 1);
        else if (v.typeId() == QMetaType::Int)
            sqlite3_bind_int(stmt, i + 1, v.toInt());
        else if (v.typeId() == QMetaType::QByteArray) {
            const QByteArray b = v.toByteArray();
            sqlite3_bind_blob(stmt, i + 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        } else {
            const QByteArray t = v.toString().toUtf8();
            sqlite3_bind_text(stmt, i + 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        }
    }
    const bool done = sqlite3_step(stmt) == SQLITE_DONE;
    sqlite3_finalize(stmt);
    return done;
}

QVariant orNull(const std::optional<int>& n) {
    return n ? QVariant(*n) : QVariant();
}

} // namespace

QString kindName(Kind kind) {
    return kind == Kind::Council ? QStringLiteral("council") : QStringLiteral("presidential");
}

std::optional<Kind> kindOf(const QString& name) {
    if (name == QLatin1String("presidential"))
        return Kind::Presidential;
    if (name == QLatin1String("council"))
        return Kind::Council;
    return std::nullopt;
}

QString kindInPersian(Kind kind) {
    return kind == Kind::Council ? QStringLiteral("انتخابات شورا")
                                 : QStringLiteral("انتخابات ریاست\u200Cجمهوری");
}

bool plainText(const QString& text, bool lineBreaks) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate() || c.isNonCharacter())
            return false;
        if (c == u'\n' && lineBreaks)
            continue;
        // The marks that turn the text's direction would make it show
        // otherwise than it reads.
        if ((c >= QChar(0x202A) && c <= QChar(0x202E)) ||
            (c >= QChar(0x2066) && c <= QChar(0x2069)))
            return false;
        if (c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

bool soundPicture(const QByteArray& bytes) {
    if (bytes.isEmpty() || bytes.size() > Limits::PictureBytes)
        return false;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    reader.setDecideFormatFromContent(false);
    const QSize size = reader.size();
    if (!reader.canRead() || !size.isValid() || size.width() > Limits::PictureSide ||
        size.height() > Limits::PictureSide)
        return false;
    return !reader.read().isNull();
}

Read readBytes(const QByteArray& given) {
    QByteArray bytes = given;
    bytes.detach(); // the engine reads it in place
    try {
        if (bytes.size() > Limits::FileBytes)
            refuse(TooLarge);
        checkHeader(bytes);
        Handle h;
        openOn(h, bytes);
        checkSchema(h.db);
        Election e;
        e.meta = readMeta(h.db);
        e.candidates = readCandidates(h.db);
        e.criteria = readCriteria(h.db);
        if (e.criteria.isEmpty() || (e.candidates.isEmpty() && e.meta.kind == Kind::Presidential))
            refuse(BadContent.arg(Empty));
        return {e, {}};
    } catch (const Refused& r) {
        return {std::nullopt, r.why};
    }
}

Read read(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile())
        return {std::nullopt, Unreadable};
    if (info.size() > Limits::FileBytes) // before a byte of it is read
        return {std::nullopt, TooLarge};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {std::nullopt, Unreadable};
    const QByteArray bytes = file.read(Limits::FileBytes + 1);
    return readBytes(bytes);
}

QString write(const QString& path, const Election& e) {
    const QString temp = path + QStringLiteral(".new");
    QFile::remove(temp);
    QString failure;
    {
        Handle h;
        if (sqlite3_open_v2(QFile::encodeName(temp).constData(), &h.db,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
            return QString::fromUtf8(sqlite3_errmsg(h.db));
        auto run = [&](const QByteArray& sql) {
            return sqlite3_exec(h.db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
        };
        bool ok = run("PRAGMA journal_mode = DELETE") &&
                  run("PRAGMA application_id = " + QByteArray::number(ApplicationId)) &&
                  run("PRAGMA user_version = " + QByteArray::number(FormatVersion)) && run("BEGIN");
        for (const auto& table : Tables)
            ok = ok && run(table[1]);
        const Meta& m = e.meta;
        ok = ok && insertRow(h.db, "INSERT INTO Election VALUES (?, ?, ?, ?, ?)",
                             {m.title, kindName(m.kind), m.date, m.publisher, m.made});
        for (const Candidate& c : e.candidates)
            ok = ok && insertRow(h.db,
                                 "INSERT INTO Candidates (Name, Family, BirthYear, Education, "
                                 "Biography, Picture) VALUES (?, ?, ?, ?, ?, ?)",
                                 {c.name, c.family, orNull(c.birthYear), c.education, c.biography,
                                  c.picture.isEmpty() ? QVariant() : QVariant(c.picture)});
        for (const Criterion& c : e.criteria)
            ok = ok &&
                 insertRow(h.db,
                           "INSERT INTO Criteria (Title, Weight, SubCriteria) VALUES (?, ?, ?)",
                           {c.title, orNull(c.weight), c.subCriteria});
        ok = ok && run("COMMIT") && run("VACUUM");
        if (!ok)
            failure = QString::fromUtf8(sqlite3_errmsg(h.db));
    }
    if (failure.isEmpty() && QFile::exists(path) && !QFile::remove(path))
        failure = QStringLiteral("cannot replace ") + path;
    if (failure.isEmpty() && !QFile::rename(temp, path))
        failure = QStringLiteral("cannot move the new file into place: ") + path;
    if (!failure.isEmpty())
        QFile::remove(temp);
    return failure;
}

} // namespace ElectionFile
